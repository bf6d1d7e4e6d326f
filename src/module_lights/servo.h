#pragma once
#include "light_events.h"

#include "dialogs/writing_dialog.h"

#include <QDialog>
#include <QListView>
#include <QPointer>
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace velmor {

struct Session;

// The ZR module's reactions to the light events of a passing vehicle: per event the servo, the
// transistor output and the infrared command sent to the vehicle (continuously for at most one).
// The save also sets the turnout to three ways and the light function in CV98, and clears the
// class and vehicle-number evaluations.
class Servo : public WritingDialog {
    Q_OBJECT
  public:
    explicit Servo(Session& session, QListView* main_list = nullptr, QWidget* parent = nullptr);

    QMenuBar* menu_bar = nullptr;
    QMenu* mnu_menu = nullptr;
    QAction* mnu_cv100_save = nullptr;
    QAction* mnu_abbrechen = nullptr;
    QAction* mnu_hilfe_cv100 = nullptr;
    QAction* mnu_hilfe = nullptr;
    QGroupBox* Frame1 = nullptr;
    QCheckBox* No_Function = nullptr;
    std::array<QCheckBox*, 6> Wert0{};     // event boxes, members 1 to 5
    std::array<QCheckBox*, 11> Check{};    // 1 to 5 transistor, 6 to 10 direction (hidden)
    std::array<QLabel*, 8> Wert{};         // 0, 6, 7 value field labels; 1 to 5 IR labels
    std::array<QComboBox*, 5> Combo1{};    // IR command lists
    std::array<QLineEdit*, 5> CV17x{};     // IR value fields CV172 to CV176
    std::array<QCheckBox*, 5> CV17x_128{}; // continuous boxes CV172_128 to CV176_128
    QLineEdit* CV100 = nullptr;
    QLineEdit* CV99 = nullptr;
    QLineEdit* CV96 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // cancel

    void Form_Load();
    void Check_Click(int index);
    void Wert0_Click(int index);
    void No_Function_Click();
    void Combo1_Click(int index);
    void CV17x_128_Click(int row);
    void Command1_Click();
    void Command2_Click();
    void mnu_hilfe_Click();
    void mnu_hilfe_cv100_Click();

    const LightEvents& state() const { return e_; }

  private:
    void show_state();
    void continuous_message(int row);

    Session& s_;
    QPointer<QListView> main_list_;
    LightEvents e_;
    bool showing_ = false; // the boxes are being set to show the state
};

} // namespace velmor
