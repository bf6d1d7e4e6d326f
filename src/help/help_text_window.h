#pragma once
#include "system_info.h"

#include <QDialog>
#include <memory>

class QPlainTextEdit;
class QPushButton;

namespace velmor {

struct Session;

// The three help windows of the ZR module dialogs: one design, each with its file and captions.
struct HelpWindowKind {
    const char* form;
    const QString& file;
    int title, print, sys_info, close;
    int failure_text; // message text that heads the failure message; 0: the file name
};
extern const HelpWindowKind kGenerellHilfe, kVelmorZrHilfe, kServoHilfe;

class HelpTextWindow : public QDialog {
    Q_OBJECT
  public:
    HelpTextWindow(Session& session, const HelpWindowKind& kind, QWidget* parent = nullptr);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Drucken = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmdOK = nullptr;
    ProgramStarter start_program = start_detached;

    // Captions and the text of the file; false (with the failure shown) when it cannot be read.
    bool Form_Load();
    void Drucken_Click();
    void cmdSysInfo_Click();
    void cmdOK_Click();

  private:
    Session& session_;
    const HelpWindowKind& kind_;
};

// A help window loaded for showing, or none when its file could not be read (the user was told).
std::unique_ptr<QDialog> load_help_window(Session& s, const HelpWindowKind& kind);

} // namespace velmor
