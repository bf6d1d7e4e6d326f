#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velmor {

struct Session;

// One CV's section of the CV help file; opens on chosen_cv.
class CVHILFE : public QDialog {
    Q_OBJECT
  public:
    // clear_main_labels: empties and hides the main window's identification and summary lines.
    CVHILFE(Session& session, std::function<void()> clear_main_labels = {}, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // show
    QPushButton* Command2 = nullptr; // close
    QPushButton* Command3 = nullptr; // print
    QListWidget* List1 = nullptr;

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

  private:
    // The section of cv into the list; false when the help file cannot be read (said so).
    bool show_section(int cv);
    Session& session_;
    std::function<void()> clear_main_labels_;
};

} // namespace velmor
