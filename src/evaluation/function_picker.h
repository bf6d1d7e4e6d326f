#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace velmor {

struct Session;

enum class PickerKind { F_Gattung, F_Fahrzeugnummer, T_Gattung, T_Funktion };

// The numbered list of function commands a picker offers: " 0 = ..." to "68 = ...", and with
// extra commands (module image byte 477 above 0) "69 =     ..." and "70 =     ...".
QStringList function_command_list(const Session& s, PickerKind kind);

// Picks the function command of one grid column: column c stands for class or vehicle number c - 1.
class FunctionPicker : public QDialog {
    Q_OBJECT
  public:
    FunctionPicker(Session& session, PickerKind kind, int column, int command, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr; // cancel
    QPushButton* Command2 = nullptr; // take

    // The command after the picker closed: the chosen entry after Übernehmen; -1 when typed text
    // matches no entry; otherwise the command it was opened with.
    int command() const { return command_; }

    void Command1_Click();
    void Command2_Click();

  private:
    PickerKind kind_;
    int command_;
};

} // namespace velmor
