#include "suchen_index.h"

#include "cv_search.h"
#include "line_printer.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace velmor {

Suchen_Index::Suchen_Index(Session& session, QWidget* parent) : QDialog(parent), session_(session) {
    setObjectName(QStringLiteral("Suchen_Index"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    List1 = new QListWidget(this);
    place(List1, "List1", 120, 120, 6255, 3975);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 120, 4215, 6255, 375);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 120, 4710, 3060, 375);
    Command3 = new QPushButton(this);
    place(Command3, "Command3", 3315, 4710, 3060, 375);
    setFixedSize(twips(6495), twips(5205));
    // A line counts as chosen once it is selected: by a click or by the arrow keys, not by the
    // list taking the focus.
    connect(List1, &QListWidget::itemSelectionChanged, this, &Suchen_Index::List1_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(Command1, &QPushButton::clicked, this, &Suchen_Index::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Suchen_Index::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Suchen_Index::Command3_Click);
    Form_Activate();
}

void Suchen_Index::Form_Activate() {
    const Session& s = session_;
    setWindowTitle(s.caption_text(569));
    Command1->setText(s.caption_text(570));
    Command2->setText(s.caption_text(571));
    Command3->setText(s.caption_text(572));
    List1->addItems(index_lines(s.explanation_table, s.link.decoder_type));
    // No line is current yet, so the first arrow key selects the first line.
    List1->setCurrentIndex(QModelIndex());
}

void Suchen_Index::List1_Click() {
    const QList<QListWidgetItem*> selected = List1->selectedItems();
    if (selected.isEmpty()) return;
    if (const auto cv = index_line_cv(selected.first()->text())) session_.results.chosen_cv = *cv;
}

void Suchen_Index::List1_DblClick() {
    const QListWidgetItem* item = List1->currentItem();
    if (!item) return;
    const auto cv = index_line_cv(item->text());
    if (!cv) return;
    session_.results.chosen_cv = *cv;
    accept();
}

void Suchen_Index::Command1_Click() {
    session_.results.chosen_cv = -1;
    reject();
}

// Escape is the cancel button; the close box keeps what was chosen.
void Suchen_Index::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        Command1_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Suchen_Index::Command2_Click() {
    if (session_.services.prompts) session_.services.prompts->message(session_.message_text(137));
}

void Suchen_Index::Command3_Click() {
    QStringList lines{QString(), QStringLiteral("\r\n\r\n")};
    for (int i = 0; i < List1->count(); ++i)
        lines << List1->item(i)->text();
    // The lines are selected as they print, so the first one counts as chosen afterwards.
    if (print_lines_or_report(session_, lines, true, font()) == PrintOutcome::Printed && List1->count() > 0) {
        List1->setCurrentRow(List1->count() - 1);
        List1->setCurrentRow(0);
    }
}

} // namespace velmor
