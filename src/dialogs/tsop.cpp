/*
 * Builds a fixed-size dialog that picks where the infrared receiver takes its commands from, and
 * saves that choice into CV21. The constructor places the widgets, wires the radio group and the
 * two buttons, then calls Form_Load. Form_Load sets the captions and preselects the option that
 * matches the source read from CV21. Option1_Click records the choice in chosen_. Command2_Click
 * needs a unit and a choice, writes CV21, selects its line in the main list and closes.
 */
#include "tsop.h"

#include "form_helpers.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

TSOP::TSOP(Session& session, QListView* main_list, QWidget* parent)
    : WritingDialog(parent), s_(session), main_list_(main_list) {
    setObjectName(QStringLiteral("TSOP"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Frame1 = new QGroupBox(this);
    place(Frame1, "Frame1", 120, 60, 5700, 1575);
    Option1[0] = new QRadioButton(Frame1);
    place(Option1[0], "Option1_0", 240, 420, 5340, 315);
    Option1[2] = new QRadioButton(Frame1);
    place(Option1[2], "Option1_2", 240, 960, 5340, 315);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 1800, 2190, 1500, 435);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 3360, 2190, 2460, 435);
    setFixedSize(twips(5940), twips(2850));

    // The group ids 0 and 2 equal the Option1 indices, so idClicked hands the array index straight
    // to Option1_Click.
    group_ = new QButtonGroup(this);
    group_->addButton(Option1[0], 0);
    group_->addButton(Option1[2], 2);
    connect(group_, &QButtonGroup::idClicked, this, &TSOP::Option1_Click);
    connect(Command1, &QPushButton::clicked, this, &TSOP::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &TSOP::Command2_Click);
    Form_Load();
}

void TSOP::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(597));
    Frame1->setTitle(s.caption_text(598));
    Option1[0]->setText(s.caption_text(599));
    Option1[2]->setText(s.caption_text(600));
    Command1->setText(s.caption_text(601));
    Command2->setText(s.caption_text(602));

    // A missing CV21 value is read as 0.
    const std::optional<IrSource> source = ir_source_of(current_value(s, 21).value_or(0));
    // Clearing both the choice and the selection first means a repeated load never keeps a stale
    // choice.
    chosen_.reset();
    select_option(group_, -1);
    // When CV21 maps to no source, messages 103 and 104 are shown and no option is chosen, so a
    // save is refused until the user picks one.
    if (!source) {
        if (Prompts* p = s_.services.prompts)
            p->message(s.message_text(103) + kCrLf + kCrLf + s.message_text(104));
        return;
    }
    // No source and the Tessivo mode, which is not offered here, show no option: a save needs a choice.
    if (*source == IrSource::DccBooster) Option1_Click(0);
    if (*source == IrSource::PcVelmor) Option1_Click(2);
}

void TSOP::Option1_Click(int index) {
    select_option(group_, index);
    // Any index other than 0 counts as the PC transmitter.
    chosen_ = index == 0 ? IrSource::DccBooster : IrSource::PcVelmor;
}

void TSOP::Command2_Click() {
    const UnitCommand command(s_);
    // Without a unit the save returns here and shows no message.
    if (!command) return;
    Session& s = s_;
    if (!chosen_) {
        if (Prompts* p = s.services.prompts) p->message(s.message_text(104));
        return;
    }
    // Starts from the current CV21 value, so the bits with_ir_source leaves alone stay as they
    // are.
    const int cv21 = with_ir_source(current_value(s, 21).value_or(0), *chosen_);
    // If the write fails the dialog stays open.
    if (!write_one(s, 21, cv21)) return;
    select_cv_line(s, 21, main_list_);
    accept();
}

void TSOP::Command1_Click() {
    reject();
}

} // namespace velmor
