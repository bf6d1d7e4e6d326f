#pragma once
#include "evaluation_grid.h"

#include <QDialog>
#include <QString>
#include <array>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;

namespace velmor {

struct Session;

// The general function CV98 as the dialog's buttons build it: one evaluation value (1, 2, 4, 8 or
// 16; none marks No_Function), at most one reset value (32 or 64) and the servo value (128).
class GeneralFunction {
  public:
    // The load from CV98's table text ("" counts as 0).
    void load(const QString& cv98);
    void evaluation_clicked(int k); // k = 1..5 for 1, 2, 4, 8, 16
    void reset_clicked(int k);      // k = 1 (32) or 2 (64)
    void servo_clicked();
    // Everything off, marks included.
    void no_function_marked();

    int field() const { return field_; }
    int evaluation_mode() const { return evaluation_mode_; }
    bool no_function() const { return no_function_; }
    int marked_evaluation() const { return marked_evaluation_; } // 0 = none, else 1..5
    int marked_reset() const { return marked_reset_; }           // 0 = none, else 1..2
    bool servo() const { return servo_; }
    bool flag(int value) const;

  private:
    int& flag_of(int value);
    std::array<int, 8> flags_{};
    int field_ = 0;
    int evaluation_mode_ = 0;
    bool no_function_ = false;
    int marked_evaluation_ = 0;
    int marked_reset_ = 0;
    bool servo_ = false;
};

// The save's writes: CV98 = field, then CV100 = 0 (the light events cleared) unless the light
// function is chosen.
std::vector<PlannedWrite> general_function_plan(int field, bool light);

// The general function of the ZR module (CV98), with the battery-test state of CV100.
class Generell : public QDialog {
    Q_OBJECT
  public:
    explicit Generell(Session& session, QWidget* parent = nullptr);

    QMenuBar* menu_bar = nullptr;
    QAction* mnu_menu = nullptr;
    QAction* mnu_cv99 = nullptr;
    QAction* mnu_abbrechen = nullptr;
    QAction* mnu_hilfe_cv99 = nullptr;
    QAction* mnu_hilfe = nullptr;
    QLabel* Wert = nullptr;
    QLineEdit* CV98 = nullptr;
    QRadioButton* No_Function = nullptr;
    std::array<QRadioButton*, 6> Wert0{}; // 1..5
    std::array<QRadioButton*, 3> Wert1{}; // 1..2
    QRadioButton* Wert2 = nullptr;        // battery test, display only
    QCheckBox* NU_128 = nullptr;
    QPushButton* Command1 = nullptr; // save
    QPushButton* Command2 = nullptr; // cancel

    const GeneralFunction& state() const { return state_; }

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void mnu_hilfe_cv99_Click();
    void mnu_hilfe_Click();

  private:
    void show_state();

    Session& s_;
    GeneralFunction state_;
};

} // namespace velmor
