#pragma once
#include "writing_dialog.h"

#include <QDialog>
#include <QListView>
#include <QPointer>
#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;

class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The first and second DCC address, their kind (both short or both long) and whether the
// decoder answers to the second address; checked, written and mirrored in the tables.
class DCC_Adresse : public WritingDialog {
    Q_OBJECT
  public:
    // main_list: the main window's list, whose replaced lines are selected (may be null).
    explicit DCC_Adresse(Session& session, QListView* main_list = nullptr, QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLineEdit* Erste_Adresse = nullptr;
    std::array<QRadioButton*, 2> Erste_AD{}; // 0 short, 1 long
    QGroupBox* Frame2 = nullptr;
    QLineEdit* Zweite_Adresse = nullptr;
    std::array<QRadioButton*, 2> Zweite_AD{};
    QCheckBox* Check2 = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Erste_AD_Click(int index);
    void Zweite_AD_Click(int index);
    void Command1_Click();
    void Command2_Click();

  private:
    void show_kind(int index); // -1: no kind
    // The writes of a save in their order; nullopt when an entry was refused (the user has been
    // told and the field put back).
    std::optional<std::vector<CvWrite>> address_writes();
    void message(const QString& text);

    Session& s_;
    QPointer<QListView> main_list_;
    QButtonGroup* first_group_ = nullptr;
    QButtonGroup* second_group_ = nullptr;
};

} // namespace velmor
