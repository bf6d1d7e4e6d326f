#pragma once
#include "dialogs/writing_dialog.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The toggle mode of the ZR module's turnout (CV100 = 32 every pass, 64 at random): saving makes
// it a two-way turnout changing over between positions 1 and 2, then reads the module again.
class Toggle : public WritingDialog {
    Q_OBJECT
  public:
    explicit Toggle(Session& session, QListView* main_list = nullptr, QWidget* parent = nullptr);

    std::array<QRadioButton*, 3> Option1{}; // elements 1 and 2
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

  private:
    Session& s_;
    QListView* main_list_;
    QButtonGroup* group_ = nullptr;
};

} // namespace velmor
