/*
 * Shows and prints the maintenance log in the session's memory image. Command2 decodes the log
 * into the list when the image holds one, and otherwise offers to read the decoder again. Command3
 * asks for a heading and prints the list's rows under it.
 */
#include "wartung_read.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "help/line_printer.h"
#include "platform/prompts.h"
#include "tools/maintenance_log.h"

#include <QListWidget>
#include <QPushButton>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

WartungRead::WartungRead(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("WartungRead"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 120, 4800, 3600);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 5040, 120, 1680, 375);
    Command3 = new QPushButton(this);
    place(Command3, "Command3", 5040, 600, 1680, 375);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 5040, 3345, 1680, 375);
    setFixedSize(twips(6840), twips(3840));
    setWindowTitle(session.caption_text(819));
    Command1->setText(session.caption_text(820));
    Command2->setText(session.caption_text(821));
    Command3->setText(session.caption_text(822));
    connect(Command1, &QPushButton::clicked, this, &WartungRead::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &WartungRead::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &WartungRead::Command3_Click);
}

void WartungRead::Command2_Click() {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    // The list is cleared first, so it stays empty when no log is decoded.
    List1->clear();
    // Only the image of a read of this decoder family holds a log; nothing else is decoded.
    if (!has_maintenance_log(s.image)) {
        const QString question = s.message_text(20) + kCrLf + s.message_text(21) + kCrLf +
                                 s.message_text(22) + kCrLf + s.message_text(23);
        // Without prompts the question is skipped and nothing is read.
        if (p && p->message(question, Buttons::YesNo, Icon::None, s.message_text(283)) == Answer::Yes)
            s.read_answering(); // the decoder connected, whatever the window shows
        return;
    }
    const MaintenanceLog log = read_maintenance_log(s.image);
    // Both conditions are needed; an empty log with byte 77 not 0 still fills the list with its
    // lines.
    if (log.no_entries && s.image.byte(77) == 0) {
        // Any header line goes with the dialog.
        if (p) p->message(s.message_text(188));
        reject();
        return;
    }
    List1->addItems(log.lines);
}

// Example: heading "X" and rows a, b give 8 lines: X, three empty lines, text 443, an empty line,
// a and b.
QStringList maintenance_print_lines(const Session& s, const QString& heading, const QStringList& rows) {
    return QStringList{heading, QString(), QString(), QString(), s.message_text(443), QString()} + rows;
}

void WartungRead::Command3_Click() {
    Session& s = session_;
    Prompts* p = s.services.prompts;
    if (!p) return;
    const std::optional<QString> heading = p->input_box(s.message_text(293), QString(), QString());
    // A cancelled or empty heading prints nothing.
    if (!heading || heading->isEmpty()) return;
    QStringList rows;
    for (int i = 0; i < List1->count(); ++i)
        rows << List1->item(i)->text();
    print_lines_or_report(s, maintenance_print_lines(s, *heading, rows));
    if (List1->count() > 0) List1->setCurrentRow(0);
}

} // namespace velmor
