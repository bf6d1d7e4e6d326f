/*
 * Builds the correction dialog for the turnout's start position (CV40) or reset position (CV41).
 * It has nine radio options in one button group, and Form_Load, run from the constructor, enables
 * only the options whose kind matches the stored CV39 and preselects the CV's stored value.
 * Command1 only stores the chosen position code in the session's result for this CV and sets
 * correction_changed. The caller does any writing. caption() maps each caption number of the CV40
 * form to the matching one of the CV41 form.
 */
#include "korrektur.h"

#include "turnout_logic.h"

#include "dialogs/form_helpers.h"
#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/prompts.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

Korrektur::Korrektur(Session& session, int cv, QWidget* parent) : QDialog(parent), s_(session), cv_(cv) {
    setObjectName(QStringLiteral("Korrektur%1").arg(cv));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Label1 = new QLabel(QStringLiteral("CV39"), this);
    place(Label1, "Label1", 240, 120, 5400, 255);
    Label2 = new QLabel(QStringLiteral("Label2"), this);
    place(Label2, "Label2", 240, 435, 5400, 255);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label2->setStyleSheet(QStringLiteral("color: red"));
    group_ = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        Option1[i] = new QRadioButton(this);
        const QByteArray name = "Option1_" + QByteArray::number(i);
        place(Option1[i], name.constData(), 240, 840 + i * 360, 5400, 315);
        Option1[i]->setEnabled(false);
        group_->addButton(Option1[i], i);
    }
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 240, 4200, 2400, 435);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 3240, 4200, 2400, 435);
    setFixedSize(twips(5880), twips(4800));

    connect(Command1, &QPushButton::clicked, this, &Korrektur::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Korrektur::Command2_Click);
    Form_Load();
}

int Korrektur::caption(int n40) const {
    // The CV41 form's captions lie 18 after the CV40 form's: the title 387 becomes 405.
    return cv_ == 40 ? n40 : n40 + 18;
}

int& Korrektur::result() {
    // A reference, so that Command1_Click assigns straight into the session field for this CV.
    return cv_ == 40 ? s_.results.cv40_correction : s_.results.cv41_correction;
}

void Korrektur::Form_Load() {
    Session& s = s_;
    setWindowTitle(s.caption_text(caption(387)));
    for (int i = 0; i < 9; ++i)
        Option1[i]->setText(s.caption_text(caption(388 + i)));
    Command1->setText(s.caption_text(caption(397)));
    Command2->setText(s.caption_text(caption(398)));
    // Cleared at every load so that a cancel leaves it false; only Command1_Click sets it.
    s.results.correction_changed = false;

    // The kind compared as text: anything but "2", "3" or "4" leaves every option disabled.
    const QString kind_text = s.cv_table.cell(39, 2);
    const int kind = kind_text == u"2" ? 2 : kind_text == u"3" ? 3 : kind_text == u"4" ? 4 : 0;
    if (kind == 0) return;
    setWindowTitle(s.caption_text(caption(399)));
    // The kind caption is caption(398 + kind): kind 2 gives 400 for CV40 and 418 for CV41.
    Label1->setText((cv_ == 40 ? QStringLiteral("CV39 ") : QStringLiteral("CV39 = ")) +
                    s.caption_text(caption(398 + kind)));
    const QString prefix = QStringLiteral("CV%1 = ").arg(cv_);
    const QString stored = s.cv_table.cell(cv_, 2);
    Label2->setText(prefix + stored);
    for (int i = 0; i < 9; ++i)
        Option1[i]->setEnabled(kPositionOptions[i].kind == kind);
    // A three-way position waiting to be written (in brackets on the main list's line) is not
    // preselected.
    if (kind == 3 && find_list_entry(s, prefix) != 999 &&
        s.main_list.stringList().value(s.found_index).contains(u'['))
        return;
    // A stored value that is no code of this kind gives nullopt from position_option, which is
    // passed on as -1.
    if (const auto value = number_value(stored))
        select_option(group_, position_option(kind, *value).value_or(-1));
}

void Korrektur::Command1_Click() {
    Session& s = s_;
    // Reset first, so an unchecked group leaves the code 0.
    int& code = result();
    code = 0;
    const int chosen = group_->checkedId();
    if (chosen >= 0) code = kPositionOptions[chosen].code;
    // Accepted when CV39's number is 2 or less (no number counts as 0), or when a nonzero code was
    // chosen. For kinds 3 and 4 every code is nonzero, so only an unchecked group reaches the
    // question below.
    if (number_value(s.cv_table.cell(39, 2)).value_or(0) <= 2 || code != 0) {
        s.results.correction_changed = true;
        accept();
        return;
    }
    Prompts* p = s.services.prompts;
    // Yes to the two-line question rejects. No, or no prompts service, keeps the dialog open.
    if (p && p->message(s.message_text(186) + QStringLiteral("\r\n") + s.message_text(187), Buttons::YesNo,
                        Icon::None, {}, 2) == Answer::Yes)
        reject();
}

void Korrektur::Command2_Click() {
    reject();
}

} // namespace velmor
