#pragma once
#include "system_info.h"
#include "ueber_uns.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace velmor {

struct Session;

// The plain about window: title, version, description, OK and the system information tool.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(Session& session, QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    ProgramStarter start_program = start_detached;

    void Form_Load(const ProgramVersion& version = {});
    void cmdOK_Click();
    void cmdSysInfo_Click();

  private:
    Session& session_;
};

} // namespace velmor
