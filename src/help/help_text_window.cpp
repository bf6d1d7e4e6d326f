/*
 * Shows one help text file in a fixed-size, read-only dialog, with captions and the file chosen by
 * a HelpWindowKind. The constructor only lays out the widgets and connects the buttons. Form_Load
 * must run next: it fills in the captions and the text, or reports the read failure.
 * load_help_window does both steps and keeps the window only when loading worked. The print button
 * sends the shown text to the default printer, and the system-info button starts a program through
 * start_program.
 */
#include "help_text_window.h"

#include "help_files.h"
#include "line_printer.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace velmor {

// Fields in order: form name, file, caption numbers for title, print, system info and close, then
// the failure heading (0 means the file name heads it). The window keeps a reference to its kind,
// and these namespace-scope constants outlive every window.
const HelpWindowKind kGenerellHilfe{"Generell_Hilfe", kGeneralHelpFile, 354, 355, 356, 357, 0};
const HelpWindowKind kVelmorZrHilfe{"VelmorZR_Hilfe", kModuleHelpFile, 122, 123, 125, 124, 238};
const HelpWindowKind kServoHilfe{"Servo_Hilfe", kServoHelpFile, 539, 540, 542, 541, 0};

HelpTextWindow::HelpTextWindow(Session& session, const HelpWindowKind& kind, QWidget* parent)
    : QDialog(parent), session_(session), kind_(kind) {
    setObjectName(QLatin1String(kind.form));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 120, 120, 9615, 6255);
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Drucken = new QPushButton(this);
    place(Drucken, "Drucken", 120, 6525, 2415, 375);
    cmdSysInfo = new QPushButton(this);
    place(cmdSysInfo, "cmdSysInfo", 2655, 6525, 2415, 375);
    cmdOK = new QPushButton(this);
    place(cmdOK, "cmdOK", 7320, 6525, 2415, 375);
    cmdOK->setDefault(true);
    setFixedSize(twips(9855), twips(7020));
    connect(Drucken, &QPushButton::clicked, this, &HelpTextWindow::Drucken_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &HelpTextWindow::cmdSysInfo_Click);
    connect(cmdOK, &QPushButton::clicked, this, &HelpTextWindow::cmdOK_Click);
}

bool HelpTextWindow::Form_Load() {
    Session& s = session_;
    setWindowTitle(s.caption_text(kind_.title));
    Drucken->setText(s.caption_text(kind_.print));
    cmdSysInfo->setText(s.caption_text(kind_.sys_info));
    cmdOK->setText(s.caption_text(kind_.close));
    const HelpFileRead read = read_help_file(s, kind_.file);
    // The message is the heading, a blank line, the error number, two spaces and the error text.
    if (!read.ok) {
        const QString first = kind_.failure_text ? s.message_text(kind_.failure_text) : kind_.file;
        // With no prompts service the failure is silent, but Form_Load still returns false.
        if (s.services.prompts)
            s.services.prompts->message(first + QStringLiteral("\r\n\r\n") +
                                        QString::number(read.error_number) + QStringLiteral("  ") +
                                        read.error);
        return false;
    }
    QString text;
    // Every line, the last included, ends in '\n'. A file with no lines leaves the box empty.
    for (const QString& line : read.lines)
        text += line + u'\n';
    Text1->setPlainText(text);
    return true;
}

void HelpTextWindow::Drucken_Click() {
    // The default printer, no dialog; the job is ended here so it prints at once.
    print_lines_or_report(session_, {Text1->toPlainText()}, false, font());
}

void HelpTextWindow::cmdSysInfo_Click() {
    StartSysInfo(session_, start_program);
}

void HelpTextWindow::cmdOK_Click() {
    accept();
}

std::unique_ptr<QDialog> load_help_window(Session& s, const HelpWindowKind& kind) {
    auto window = std::make_unique<HelpTextWindow>(s, kind);
    // The window is destroyed on failure; the caller gets null and the user has already been told.
    if (!window->Form_Load()) return nullptr;
    return window;
}

} // namespace velmor
