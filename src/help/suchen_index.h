#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// Search by CV number: the CVs of the explanation table; the choice goes to chosen_cv.
class Suchen_Index : public QDialog {
    Q_OBJECT
  public:
    explicit Suchen_Index(Session& session, QWidget* parent = nullptr);

    QListWidget* List1 = nullptr;
    QPushButton* Command1 = nullptr; // cancel
    QPushButton* Command2 = nullptr; // information
    QPushButton* Command3 = nullptr; // print the list

    void Form_Activate();
    void List1_Click();
    void List1_DblClick();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Session& session_;
};

} // namespace velmor
