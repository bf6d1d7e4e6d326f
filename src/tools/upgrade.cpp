/*
 * Runs the EEPROM upgrade dialog. The first time it is shown, it asks for a HEX file and checks
 * its first line before parsing it. It then programs the file through an EepromProgrammer on the
 * port named by setting STK500_Port, moves the progress bar and reports the outcome through the
 * session's prompts. programming_message turns each ProgrammingResult into a message text, adding
 * text 742 when a page was sent. Command1 starts the external tool named by setting STK500_Tool.
 */
#include "upgrade.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/com_port.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "platform/waits.h"
#include "platform/whole_number.h"
#include "tools/stk500.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kSection = QStringLiteral("Parameter");
constexpr int kReplyTimeoutMs = 5000;

QString setting(const Session& s, const QString& key) {
    // Without a settings store every setting reads as an empty string.
    return s.services.settings ? s.services.settings->get_setting(kAppTitle, kSection, key) : QString();
}
} // namespace

// The setting is read as a number and passed through whole_number; no result, or one outside
// kFirstComPort to kLastComPort, gives port 1.
int programmer_port_number(const Session& s) {
    bool ok = false;
    const double v = setting(s, QStringLiteral("STK500_Port")).trimmed().toDouble(&ok);
    const auto n = ok ? whole_number<int>(v) : std::nullopt;
    return n && *n >= kFirstComPort && *n <= kLastComPort ? *n : 1;
}

Upgrade::Upgrade(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Upgrade"));
    setWindowTitle(session.caption_text(264));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 120, 120, 6240, 1800);
    Text1->setReadOnly(true);
    ProgressBar1 = new QProgressBar(this);
    place(ProgressBar1, "ProgressBar1", 120, 2040, 6240, 300);
    // The range 0 to 1 at 0 shows an empty bar until the first progress call sets the real total.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 120, 2460, 3360, 375);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 4680, 2460, 1680, 375);
    setFixedSize(twips(6480), twips(2955));
    const Session& s = session_;
    Text1->setPlainText(s.message_text(308) + kCrLf + kCrLf + s.message_text(309) + kCrLf +
                        s.message_text(310) + kCrLf + s.message_text(311) + kCrLf + s.message_text(324));
    Command1->setText(s.caption_text(999));
    Command2->setText(s.caption_text(820));
    connect(Command1, &QPushButton::clicked, this, &Upgrade::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Upgrade::Command2_Click);
}

void Upgrade::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // ran_ limits the programming run to the first time the dialog is shown.
    if (ran_) return;
    ran_ = true;
    // The zero-time timer starts Form_Load from the event loop after the show event has finished.
    QTimer::singleShot(0, this, [this] { Form_Load(); });
}

void Upgrade::message(const QString& text) {
    if (Prompts* p = session_.services.prompts) p->message(text);
}

// Every return before the programmer runs is nullopt, so a result means the port was tried.
std::optional<ProgrammingResult> Upgrade::Form_Load() {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    if (!p) return std::nullopt;
    FileDialogRequest request;
    request.folder = map_windows_folder(QStringLiteral("C:\\Upgrade"));
    request.file_name = QStringLiteral("eeprom_reset_Chip_6D_30April23_Spur=AUS.hex");
    request.filter = QStringLiteral("*.hex");
    const std::optional<QString> chosen = p->open_file(request);
    if (!chosen) return std::nullopt; // cancelled: nothing to say
    // An empty name, or one that is only the filter pattern, counts as no file.
    if (chosen->isEmpty() || QFileInfo(*chosen).fileName() == u"*.hex") {
        message(s.message_text(223));
        return std::nullopt;
    }
    const TextReadResult read = read_text_lines(*chosen);
    if (!read.ok) {
        message(s.message_text(1) + u' ' + *chosen + u' ' + s.message_text(2) + kCrLf + kCrLf + read.error);
        return std::nullopt;
    }
    // A file whose first line does not begin with kImageFirstLine is not parsed and gets the same
    // message as one that fails to parse.
    const auto eeprom = read.lines.value(0).startsWith(stk500::kImageFirstLine)
                            ? stk500::eeprom_from_hex(read.lines)
                            : std::nullopt;
    if (!eeprom) {
        message(s.message_text(36).left(22) + u'!');
        return std::nullopt;
    }

    ComPort port(s.services.port_map);
    port.set_port_number(programmer_port_number(s));
    EepromProgrammer programmer(port, scaled_ms(kReplyTimeoutMs));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The range is set on each call because the total is known only inside program.
    const ProgrammingResult result = programmer.program(*eeprom, [this](int done, int total) {
        ProgressBar1->setRange(0, total);
        ProgressBar1->setValue(done);
    });
    // The wait cursor is restored before the result message is shown.
    QApplication::restoreOverrideCursor();
    message(programming_message(s, programmer, result));
    return result;
}

QString programming_message(const Session& s, const EepromProgrammer& programmer, ProgrammingResult result) {
    // A run that fails after a page went out may have left the EEPROM half-written.
    const QString partly = programmer.eeprom_touched() ? kCrLf + kCrLf + s.message_text(742) : QString();
    switch (result) {
    case ProgrammingResult::Done:
        return s.message_text(722);
    case ProgrammingResult::PortFailed:
        return port_failure_message(s, programmer.port_failure());
    case ProgrammingResult::NoAnswer:
    case ProgrammingResult::NotStk500:
        return s.message_text(624) + partly;
    case ProgrammingResult::BadAnswer:
        return s.message_text(625) + partly;
    case ProgrammingResult::Refused:
        return s.message_text(723); // says so itself
    }
    // Reached only for a value outside the enumeration.
    return {};
}

void Upgrade::Command1_Click() {
    // The maker's tool is not shipped: the setting names it, with its arguments, if it is there.
    QStringList words = QProcess::splitCommand(setting(session_, QStringLiteral("STK500_Tool")));
    // An empty setting and a failed start both give message 724.
    if (words.isEmpty() || !QProcess::startDetached(words.takeFirst(), words))
        message(session_.message_text(724));
}

} // namespace velmor
