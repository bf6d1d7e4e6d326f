#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// Shows a CV in the main window: the CV selector and the CV's line of the main list.
using ShowCvInMainWindow = std::function<void(int cv)>;

// Search by text in the CV help file and the explanations.
class Suchen_Text : public QDialog {
    Q_OBJECT
  public:
    Suchen_Text(Session& session, ShowCvInMainWindow show_cv, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command2 = nullptr; // search
    QPushButton* Command1 = nullptr; // close
    QPushButton* Command3 = nullptr; // print the list
    QListWidget* List1 = nullptr;
    QLabel* Label2 = nullptr;

    void Form_Load();
    void Command2_Click();
    void List1_Click();
    void Command1_Click();
    void Command3_Click();

  private:
    Session& session_;
    ShowCvInMainWindow show_cv_;
};

} // namespace velmor
