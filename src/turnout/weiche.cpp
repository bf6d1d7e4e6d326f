/*
 * Builds the dialog for the turnout kind in CV39: three radio options for kinds 2 to 4, set in a
 * frame, plus a number box. Clicking an option copies its number into the box. Form_Load fills the
 * box from the CV table and preselects the matching option. Command1 runs save, which writes CV39,
 * reads all CVs, corrects CV40 and CV41 values lying outside the new kind and reads again. Its
 * SaveEnd decides whether the dialog accepts, rejects or stays open.
 */
#include "weiche.h"

#include "turnout_logic.h"

#include "dialogs/form_helpers.h"
#include "editing/write_rules.h"
#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

Weiche::Weiche(Session& session, QWidget* parent)
    : WritingDialog(WriteTarget::ZrModule, parent), s_(session) {
    setObjectName(QStringLiteral("Weiche"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);
    place(Frame1, "Frame1", 120, 120, 3600, 1275);
    group_ = new QButtonGroup(this);
    for (int k = 2; k <= 4; ++k) {
        // The options are children of the frame, and their button ids 2 to 4 equal the kind.
        Wert0[k] = new QRadioButton(Frame1);
        const QByteArray name = "Wert0_" + QByteArray::number(k);
        place(Wert0[k], name.constData(), 180, 120 + (k - 2) * 375, 3300, 315);
        group_->addButton(Wert0[k], k);
    }
    Wert = new QLabel(this);
    place(Wert, "Wert", 3900, 270, 1800, 255);
    CV39 = number_field(this, "CV39");
    place(CV39, "CV39", 3900, 600, 900, 315);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 120, 1560, 2400, 435);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 3900, 1560, 1800, 435);
    setFixedSize(twips(5850), twips(2160));

    connect(group_, &QButtonGroup::idClicked, this, &Weiche::Wert0_Click);
    connect(Command1, &QPushButton::clicked, this, &Weiche::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Weiche::Command2_Click);
    Form_Load();
}

void Weiche::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(831));
    Command1->setText(s.caption_text(832));
    Command2->setText(s.caption_text(833));
    Wert->setText(s.caption_text(834));
    for (int k = 2; k <= 4; ++k)
        Wert0[k]->setText(s.caption_text(833 + k));
    // loading_ keeps Wert0_Click from rewriting the box while the option is preselected.
    loading_ = true;
    const QString stored = s.cv_table.cell(39, 2);
    // An empty cell shows 0, which preselects no option.
    CV39->setText(stored.isEmpty() ? QStringLiteral("0") : stored);
    select_option(group_, turnout_kind_preset(CV39->text()));
    loading_ = false;
}

void Weiche::Wert0_Click(int index) {
    if (loading_) return;
    // Clicking the three-way option sets the box to 3, replacing any typed text.
    CV39->setText(QString::number(index));
}

bool Weiche::write(int cv, int value) {
    return write_one(s_, cv, value);
}

void Weiche::Command1_Click() {
    if (saving()) return;
    const UnitCommand command(s_);
    // A command that tests false ends the click with nothing done.
    if (!command) return;
    SaveEnd end = SaveEnd::Stay;
    {
        // Saving is held for the length of save, so saving() is true and a repeated click returns
        // early.
        const Saving during(*this);
        setEnabled(false);
        end = save();
        setEnabled(true);
    }
    // Written accepts, and NothingToWrite or DeviceGone rejects. Stay keeps the dialog open for
    // another try.
    if (end == SaveEnd::Written) accept();
    if (end == SaveEnd::NothingToWrite || end == SaveEnd::DeviceGone) reject();
}

// Stays open after a typed kind that is no number, or after a write the unit did not acknowledge;
// then nothing more is written or read.
Weiche::SaveEnd Weiche::save() {
    Session& s = s_;
    // A checked option overrides the typed text. With none checked, the typed number is written as
    // it stands, e.g. 6.
    for (int k = 2; k <= 4; ++k)
        if (Wert0[k]->isChecked()) CV39->setText(QString::number(k));
    // Without a decoder read there is nothing to compare against, so the dialog shows the message
    // and closes.
    if (!s.flags.decoder_read) {
        if (Prompts* p = s.services.prompts)
            p->message(s.message_text(180) + QStringLiteral("\r\n") + s.message_text(181), Buttons::Ok,
                       Icon::Information);
        return SaveEnd::NothingToWrite;
    }
    const auto kind = whole_value<int>(CV39->text(), Rounding::Nearest);
    // Any whole number from 0 to 255 is written, including values that match none of the three
    // options.
    if (!kind || *kind < 0 || *kind > 255) {
        CV39->setFocus();
        CV39->selectAll();
        return SaveEnd::Stay;
    }
    // The kind and its corrections are one batch for the module shown: a correction another device
    // refuses is told as a write that stopped after the kind went in.
    const WriteDevice shown = shown_device(s);
    const WriteDeviceScope module(s, shown.target == WriteTarget::ZrModule ? shown : WriteDevice{target()});
    if (!write(39, *kind)) return SaveEnd::Stay;
    // The correction (and the set-up after this dialog) only for the device that took the kind.
    ReadNotice notice;
    // Computed from the kind just written and the CV40 and CV41 cells as they stood before the
    // read.
    notice.left = turnout_cvs_outside(QString::number(*kind), s.cv_table.cell(40, 2), s.cv_table.cell(41, 2));
    if (!s.read_all_cvs(notice)) return SaveEnd::DeviceGone;

    // Both checks use the values of this read; a correction written for CV40 changes nothing here.
    const QString& kind_read = s.cv_table.cell(39, 2);
    // A read kind without a turnout range ends as Written, with no correction.
    if (!turnout_range(kind_read)) return SaveEnd::Written;
    const std::vector<int> outside =
        turnout_cvs_outside(kind_read, s.cv_table.cell(40, 2), s.cv_table.cell(41, 2));
    // This local write sends through write_dialog_cv to the dialog's target, unlike the member
    // write used for CV39.
    const auto write = [this](int cv, int value) { return write_dialog_cv(s_, cv, value, target()); };
    switch (correct_turnout_positions(s, outside, write, true)) {
    case CorrectionEnd::DeviceGone:
        return SaveEnd::DeviceGone;
    case CorrectionEnd::NotTaken:
        return SaveEnd::Stay;
    case CorrectionEnd::Done:
        break;
    }
    // A final read after the corrections; if it fails, the result is DeviceGone.
    return s.read_all_cvs() ? SaveEnd::Written : SaveEnd::DeviceGone;
}

void Weiche::Command2_Click() {
    reject();
}

} // namespace velmor
