#pragma once
#include <QDialog>
#include <optional>

class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace velmor {

struct Session;
class EepromProgrammer;
enum class ProgrammingResult;

// Programs a decoder's EEPROM from an Intel HEX image through an STK500v2 programmer on its own
// port (setting "STK500_Port", COM1 unless set), and starts the programmer maker's tool.
class Upgrade : public QDialog {
    Q_OBJECT
  public:
    explicit Upgrade(Session& session, QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr; // what to do
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* Command1 = nullptr; // start the programming tool
    QPushButton* Command2 = nullptr; // close

    // The programming run: choose the file, check it, program it. nullopt when nothing was sent.
    std::optional<ProgrammingResult> Form_Load();
    void Command1_Click();
    void Command2_Click() { reject(); }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void message(const QString& text);
    Session& session_;
    bool ran_ = false;
};

// The programmer's port number: setting "STK500_Port" in section "Parameter", 1 when unset or bad.
int programmer_port_number(const Session& s);

// What the user is told of a programming run that programmer ended with result.
QString programming_message(const Session& s, const EepromProgrammer& programmer, ProgrammingResult result);

} // namespace velmor
