/*
 * Shows one CV's section of the CV help file in a resizable window and lets the user pick another
 * CV or print what is shown. Form_Load opens on the session's chosen CV. Command1_Click reads a
 * number from the text box and calls show_section, which rereads the help file each time and
 * replaces the list. Command3_Click prints the list's current lines.
 */
#include "cvhilfe.h"

#include "cv_search.h"
#include "help_files.h"
#include "line_printer.h"

#include "editing/text_pieces.h"
#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace velmor {

CVHILFE::CVHILFE(Session& session, std::function<void()> clear_main_labels, QWidget* parent)
    : QDialog(parent), session_(session), clear_main_labels_(std::move(clear_main_labels)) {
    setObjectName(QStringLiteral("CVHILFE"));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(this);
    Command3->setObjectName(QStringLiteral("Command3"));
    // The list takes every change of the window's size; the controls below keep theirs.
    auto* grid = new QGridLayout(this);
    grid->addWidget(List1, 0, 0, 1, 4);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Command1, 1, 2);
    grid->addWidget(Command3, 2, 2);
    grid->addWidget(Command2, 2, 3);
    // Only column 1, the text box, stretches sideways.
    grid->setColumnStretch(1, 1);
    resize(twips(8100), twips(6600));
    Command1->setDefault(true);
    // Enter in the text box and the show button do the same.
    connect(Text1, &QLineEdit::returnPressed, this, &CVHILFE::Command1_Click);
    connect(Command1, &QPushButton::clicked, this, &CVHILFE::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CVHILFE::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &CVHILFE::Command3_Click);
    Form_Load();
}

void CVHILFE::Form_Load() {
    const Session& s = session_;
    setWindowTitle(s.caption_text(101));
    Command1->setText(s.caption_text(102));
    Command2->setText(s.caption_text(103));
    Command3->setText(s.caption_text(104));
    Label1->setText(s.caption_text(105));
    Text1->setText(QString::number(s.results.chosen_cv));
    show_section(s.results.chosen_cv);
}

bool CVHILFE::show_section(int cv) {
    Session& s = session_;
    // Changes the whole process's current folder to the program folder before the file is read.
    QDir::setCurrent(s.services.program_folder);
    const HelpFileRead help = read_help_file(s, kCvHelpFile);
    if (!help.ok) {
        if (s.services.prompts) s.services.prompts->message(help_file_missing_text(s, kCvHelpFile));
        // On failure the list keeps what it showed before.
        return false;
    }
    List1->clear();
    // A CV the file does not describe shows nothing rather than some other line of the file.
    List1->addItems(help_section(help.lines, cv));
    return true;
}

void CVHILFE::Command1_Click() {
    const QString typed = Text1->text().trimmed();
    bool digits = !typed.isEmpty();
    for (const QChar c : typed)
        digits = digits && c >= u'0' && c <= u'9';
    // Anything but one to four digits becomes 0: "42" looks for CV 42, while "4 2" or "12345"
    // looks for CV 0.
    const int cv = digits && typed.size() <= 4 ? typed.toInt() : 0;
    if (!show_section(cv)) return;
    // The main window's labels are cleared only when the file could be read.
    if (clear_main_labels_) clear_main_labels_();
}

void CVHILFE::Command2_Click() {
    accept();
}

void CVHILFE::Command3_Click() {
    QStringList lines;
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    // Prints the lines as the list shows them, in the window's font.
    print_lines_or_report(session_, lines, true, font());
}

} // namespace velmor
