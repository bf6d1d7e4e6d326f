/*
 * Builds the text-search dialog. A keyword typed into Text1 is looked up in the CV help file and
 * in the explanation table, on Return or the search button, and the hits fill List1. Clicking a
 * hit whose line yields a CV number hands that number to the show_cv callback and accepts the
 * dialog. The close button sets chosen_cv to -1 and rejects. Form_Load sets every caption from the
 * session's texts, so it must run after the widgets exist.
 */
#include "suchen_text.h"

#include "cv_search.h"
#include "help_files.h"
#include "line_printer.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace velmor {

Suchen_Text::Suchen_Text(Session& session, ShowCvInMainWindow show_cv, QWidget* parent)
    : QDialog(parent), session_(session), show_cv_(std::move(show_cv)) {
    setObjectName(QStringLiteral("Suchen_Text"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(this);
    place(Label1, "Label1", 120, 165, 1095, 255);
    Text1 = new QLineEdit(this);
    place(Text1, "Text1", 1335, 120, 3375, 315);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 4830, 105, 1545, 345);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 570, 8655, 4560);
    Label2 = new QLabel(this);
    place(Label2, "Label2", 120, 5220, 8655, 255);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 5400, 5640, 1605, 375);
    Command3 = new QPushButton(this);
    place(Command3, "Command3", 7170, 5640, 1605, 375);
    setFixedSize(twips(8895), twips(6135));
    Command2->setDefault(true);
    // Return in the field and the default search button both lead to Command2_Click, whose guard
    // below filters out what neither path should start.
    connect(Text1, &QLineEdit::returnPressed, this, &Suchen_Text::Command2_Click);
    connect(Command2, &QPushButton::clicked, this, &Suchen_Text::Command2_Click);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(Command1, &QPushButton::clicked, this, &Suchen_Text::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &Suchen_Text::Command3_Click);
    Form_Load();
    Text1->setFocus();
}

void Suchen_Text::Form_Load() {
    const Session& s = session_;
    setWindowTitle(s.caption_text(575));
    Label1->setText(s.caption_text(579));
    Command2->setText(s.caption_text(577));
    Command1->setText(s.caption_text(576));
    Command3->setText(s.caption_text(578));
    Label2->setText(s.message_text(579));
}

void Suchen_Text::Command2_Click() {
    // Nothing happens while the field is disabled or empty. It is disabled during a search and
    // stays disabled after a failed read of the help file.
    if (!Text1->isEnabled() || Text1->text().isEmpty()) return;
    Session& s = session_;
    List1->clear();
    // The keyword is kept before the field is overwritten with the busy text (message 442) and
    // disabled. It goes back into the field only once the hits are listed.
    const QString keyword = Text1->text();
    Command2->setEnabled(false);
    Text1->setText(s.message_text(442));
    Text1->setEnabled(false);
    QDir::setCurrent(s.services.program_folder);
    const HelpFileRead help = read_help_file(s, kCvHelpFile);
    if (!help.ok) {
        // Field and button stay disabled: only printing and closing remain.
        if (s.services.prompts) s.services.prompts->message(help_file_missing_text(s, kCvHelpFile));
        return;
    }
    // Help-file hits are listed ahead of explanation-table hits, each source in the order it
    // returns them.
    List1->addItems(help_file_hits(help.lines, keyword));
    List1->addItems(explanation_hits(s.explanation_table, keyword));
    Text1->setText(keyword);
    Command2->setEnabled(true);
    Text1->setEnabled(true);
    Text1->setFocus();
}

void Suchen_Text::List1_Click() {
    const QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    // A line that yields no CV number is ignored and the dialog stays open. A hit reaches the main
    // window only through show_cv_ and leaves chosen_cv untouched.
    const auto cv = result_line_cv(item->text());
    if (!cv) return;
    if (show_cv_) show_cv_(*cv);
    accept();
}

void Suchen_Text::Command1_Click() {
    // Only the close button writes chosen_cv here, with -1.
    session_.results.chosen_cv = -1;
    reject();
}

void Suchen_Text::Command3_Click() {
    // The printout starts with an empty heading line and a spacer of two line breaks, followed by
    // every listed line in list order.
    QStringList lines{QString(), QStringLiteral("\r\n\r\n")};
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    // Selecting the first line is no click: it would move the main window and close the search.
    if (print_lines_or_report(session_, lines, true, font()) == PrintOutcome::Printed && List1->count() > 0)
        List1->setCurrentRow(0);
}

} // namespace velmor
