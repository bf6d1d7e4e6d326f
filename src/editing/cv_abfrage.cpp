/*
 * A modal dialog listing the CVs that writeback_offer proposes, one marked line each, with the CV
 * number kept in the item's user data. Save copies the values of the marked lines into the
 * session's writeback_values and closes the dialog as accepted. Cancel, Escape and the close box
 * set dialog_cancelled. The constructor builds the widgets and then runs Form_Load, which replaces
 * the built-in German captions with caption texts and fills the list.
 */
#include "cv_abfrage.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

namespace velmor {

CV_Abfrage::CV_Abfrage(Session& session, QWidget* parent, std::vector<int> typed_put_in)
    : QDialog(parent), s_(session), typed_put_in_(std::move(typed_put_in)) {
    setObjectName(QStringLiteral("CV_Abfrage"));
    setWindowTitle(QStringLiteral("CV Abfrage"));
    setModal(true);
    // Sizes and positions are given in twips and converted for Qt.
    setFixedSize(twips(6645), twips(4830));

    CV_Update = new QListWidget(this);
    place(CV_Update, "CV_Update", 360, 240, 3855, 3210);
    Text1 = new QPlainTextEdit(this);
    Text1->setReadOnly(true);
    {
        QPalette p = Text1->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 192));
        p.setColor(QPalette::Text, Qt::black);
        Text1->setPalette(p);
    }
    place(Text1, "Text1", 360, 3600, 3855, 1095);
    auto button = [this](const char* name, const char* text, int top, int height) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        // With auto-default off, Enter does not press whichever of these buttons has focus.
        b->setAutoDefault(false);
        place(b, name, 4440, top, 2055, height);
        return b;
    };
    Command4 = button("Command4", "Abbrechen", 240, 375);
    Command1 = button("Command1", "Alle auswählen", 2640, 375);
    Command2 = button("Command2", "Alle abwählen", 3120, 375);
    Command3 = button("Command3", "CVs speichern", 3600, 1095);
    setTabOrder(CV_Update, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Text1);
    setTabOrder(Text1, Command4);

    // A click on a line toggles its mark.
    connect(CV_Update, &QListWidget::itemClicked, this, [](QListWidgetItem* item) {
        // The items lack ItemIsUserCheckable, so this click handler and the two mark-all buttons
        // are the only ways a mark changes.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    });
    connect(Command1, &QPushButton::clicked, this, &CV_Abfrage::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &CV_Abfrage::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &CV_Abfrage::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &CV_Abfrage::Command4_Click);
    // Form_Load sets widget texts, so it must run after every widget above exists.
    Form_Load();
}

void CV_Abfrage::Form_Load() {
    setWindowTitle(s_.caption_text(89));
    Command1->setText(s_.caption_text(90));
    Command2->setText(s_.caption_text(91));
    Command3->setText(s_.caption_text(92));
    Command4->setText(s_.caption_text(93));
    Text1->setPlainText(s_.caption_text(94) + s_.caption_text(95) + s_.caption_text(96) +
                        s_.caption_text(97) + s_.caption_text(98));
    // The offer is kept so that Save can look up each marked CV's value with writeback_value.
    offer_ = writeback_offer(s_, typed_put_in_);
    for (const WritebackLine& line : offer_.lines) {
        auto* item = new QListWidgetItem(line.text, CV_Update);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
        // Storing the CV number here spares Save from parsing the line text.
        item->setData(Qt::UserRole, line.cv);
    }
    // NoUpdate moves the current row to the first line without selecting it.
    if (CV_Update->count() > 0) CV_Update->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void CV_Abfrage::set_all_marks(bool marked) {
    for (int i = 0; i < CV_Update->count(); ++i)
        CV_Update->item(i)->setCheckState(marked ? Qt::Checked : Qt::Unchecked);
    if (CV_Update->count() > 0) CV_Update->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void CV_Abfrage::Command1_Click() {
    set_all_marks(true);
}
void CV_Abfrage::Command2_Click() {
    set_all_marks(false);
}

void CV_Abfrage::Command3_Click() {
    auto& to_write = s_.writing.writeback_values;
    // Slots 1 to 200 are emptied first, so a CV left unmarked ends with an empty value rather than
    // one from an earlier save.
    for (int n = 1; n <= 200; ++n)
        to_write[n].clear();
    for (int i = 0; i < CV_Update->count(); ++i) {
        const QListWidgetItem* item = CV_Update->item(i);
        if (item->checkState() != Qt::Checked) continue;
        const int cv = item->data(Qt::UserRole).toInt();
        // CV162, while it is also the current CV, needs a confirmation. Without a prompts service
        // it counts as Cancel. The slots already cleared and filled for earlier lines stay as they
        // are.
        if (cv == 162 && s_.current_cv == 162) {
            Prompts* p = s_.services.prompts;
            if (!p || p->message(s_.message_text(478), Buttons::OkCancel, Icon::None,
                                 QStringLiteral("CV162")) == Answer::Cancel)
                return; // the dialog stays open
        }
        // The value goes into the slot that writeback_slot gives for the CV, which need not equal
        // the CV number.
        to_write[writeback_slot(cv)] = writeback_value(offer_, cv);
    }
    // This flag is set only when the save runs to the end.
    s_.flags.skip_list_warning = true;
    accept();
}

void CV_Abfrage::Command4_Click() {
    reject();
}

// Overriding reject makes Escape and the close box set dialog_cancelled, just as Command4 does.
void CV_Abfrage::reject() {
    // Cancel, Escape and the close box alike: nothing is written.
    s_.flags.dialog_cancelled = true;
    QDialog::reject();
}

} // namespace velmor
