/*
 * Shows the ZR module report in a list and prints it under a heading the user types. The
 * constructor builds a fixed-size window and fills the list through Form_Load. Command2_Click
 * reads the list back, so the printout holds whatever Form_Load listed.
 */
#include "anzeigen.h"

#include "line_printer.h"
#include "zr_report.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QListWidget>
#include <QPushButton>

namespace velmor {

Anzeigen::Anzeigen(Session& session, std::function<void()> clear_main_labels, QWidget* parent)
    : QDialog(parent), session_(session), clear_main_labels_(std::move(clear_main_labels)) {
    setObjectName(QStringLiteral("Anzeigen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 120, 6975, 6375);
    Command2 = new QPushButton(session.caption_text(104), this);
    place(Command2, "Command2", 120, 6645, 1695, 375);
    Command1 = new QPushButton(session.caption_text(103), this);
    place(Command1, "Command1", 5400, 6645, 1695, 375);
    // Enter closes the window.
    Command1->setDefault(true);
    setFixedSize(twips(7215), twips(7140));
    connect(Command2, &QPushButton::clicked, this, &Anzeigen::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Anzeigen::Command1_Click);
    Form_Load();
}

void Anzeigen::Form_Load() {
    const ZrReport report = zr_report(session_);
    setWindowTitle(report.caption);
    List1->clear();
    if (clear_main_labels_) clear_main_labels_();
    for (const QString& line : report.lines)
        List1->addItem(QString(line).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString Anzeigen::column_heading() const {
    QString heading = session_.message_text(485);
    const auto twips_wide = [this](const QString& t) {
        // Pixels become twips at the screen's logical DPI: at 96 DPI, 2400 twips are 160 pixels.
        // The max keeps a DPI of 0 from dividing by zero.
        return fontMetrics().horizontalAdvance(t) * 1440 / std::max(1, logicalDpiX());
    };
    while (twips_wide(heading) < 2400)
        heading += u' ';
    return heading + session_.caption_text(992);
}

void Anzeigen::Command2_Click() {
    Session& s = session_;
    Prompts* prompts = s.services.prompts;
    if (!prompts) return;
    // A report kind without a heading prompt cannot be printed; message 984 says so.
    const int prompt = zr_report_heading_prompt(zr_report_kind(s.cv_table));
    if (prompt == 0) {
        prompts->message(s.message_text(984));
        return;
    }
    const QString heading =
        prompts->input_box(s.message_text(prompt), QString(), QString()).value_or(QString());
    // A cancelled or empty input stops the print.
    if (heading.isEmpty()) return;
    QStringList lines{heading, QStringLiteral("\r\n\r\n"), column_heading() + QStringLiteral("\r\n\r\n")};
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    // The first row is selected only after a print that went through.
    if (print_lines_or_report(s, lines, true, font()) == PrintOutcome::Printed && List1->count() > 0)
        List1->setCurrentRow(0);
}

void Anzeigen::Command1_Click() {
    accept();
}

} // namespace velmor
