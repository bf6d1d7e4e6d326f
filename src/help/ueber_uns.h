#pragma once
#include "system_info.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmor {

struct Session;

// The program's version numbers (major, minor, revision) and the key made of them.
struct ProgramVersion {
    int major = 0, minor = 3, revision = 1;
};
QString version_key(const ProgramVersion& v);
// The decoders a version key stands for, in the session's language.
QString supported_models(const Session& session, const QString& key);

class Ueber_uns : public QDialog {
    Q_OBJECT
  public:
    explicit Ueber_uns(Session& session, QWidget* parent = nullptr);

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    QLabel* Label1 = nullptr; // the web link
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* Command2 = nullptr; // download the update
    QPushButton* Command1 = nullptr; // unpack an update archive
    ProgramStarter start_program = start_detached;
    UrlOpener open_url = open_in_browser;

    void Form_Load(const ProgramVersion& version = {});
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Label1_Click();
    void Command2_Click();
    void Command1_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Session& session_;
};

} // namespace velmor
