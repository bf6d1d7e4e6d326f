/*
 * Dialog that writes a decoder's lane control: a checkbox for the switch (CV184) and four radio
 * buttons for the lane (CV183). Form_Load sets the texts and shows the session's stored decoder
 * values. The Save button turns the choice into writes with lane_control_writes, runs them and
 * reports the result. When anything was written, it then reads all CVs back before closing.
 */
#include "lane_control.h"

#include "dialogs/form_helpers.h"
#include "frame/session.h"
#include "platform/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmor {

std::vector<CvWrite> lane_control_writes(bool on, int lane) {
    // The switch and the lane are CV184 and CV183 (image bytes 815 and 814), where the read takes
    // them from; a firmware-6 decoder has no CV162 to CV179.
    std::vector<CvWrite> writes{{184, on ? 1 : 0, 0.1}};
    // With no lane chosen (0), or a lane outside 1..4, only the switch is written. For example, on
    // with lane 3 gives CV184 = 1, then CV183 = 3.
    if (lane >= 1 && lane <= 4) writes.push_back({183, lane, 0.1});
    return writes;
}

LaneControl::LaneControl(Session& session, QListView* main_list, QWidget* parent)
    : WritingDialog(WriteTarget::ReadDecoder, parent), s_(session), main_list_(main_list) {
    setObjectName(QStringLiteral("LaneControl"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* outer = new QVBoxLayout(this);
    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    outer->addWidget(Check1);
    outer->addSpacing(6);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // Button id i stands for lane i + 1; lane() and Form_Load both use this mapping.
        group_->addButton(Option1[i], i);
        outer->addWidget(Option1[i]);
    }
    outer->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);
    connect(Command1, &QPushButton::clicked, this, &LaneControl::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LaneControl::Command2_Click);
    // Texts are filled before sizing, because the fixed size depends on the window title and the
    // widgets' size hints.
    Form_Load();
    // Wide enough for the caption in the title bar.
    const int title = fontMetrics().horizontalAdvance(windowTitle()) + 120;
    setFixedSize(std::max(sizeHint().width(), title), sizeHint().height());
}

void LaneControl::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(923));
    Check1->setText(s.caption_text(924));
    for (int i = 0; i < 4; ++i)
        Option1[i]->setText(s.caption_text(925 + i));
    Command1->setText(s.caption_text(929));
    Command2->setText(s.caption_text(536));
    Check1->setChecked(s.decoder.lane_control_on == 1);
    const int lane = s.decoder.lane_choice;
    // A stored lane outside 1..4 leaves every option unselected.
    select_option(group_, lane >= 1 && lane <= 4 ? lane - 1 : -1);
}

int LaneControl::lane() const {
    const int id = group_->checkedId();
    // checkedId is -1 with nothing selected, which gives lane 0.
    return id >= 0 ? id + 1 : 0;
}

void LaneControl::Command1_Click() {
    Session& s = s_;
    // While a save is still running or the unit is busy, the click is ignored, so writes never
    // overlap.
    if (saving() || s.unit_busy()) return;
    const std::vector<CvWrite> writes = lane_control_writes(Check1->isChecked(), lane());
    const WriteRun run = save_writes(s, writes, 0.1, main_list_);
    if (run.complete()) {
        if (Prompts* p = s.services.prompts) p->message(s.message_text(198));
    } else {
        report_failed_writes(s, run, writes);
    }
    // Read back what the decoder now holds; with nothing written there is nothing new to read.
    if (run.written > 0) s.read_all_cvs();
    // The dialog closes whatever the outcome; a failure has already been reported above.
    accept();
}

void LaneControl::Command2_Click() {
    // Cancel closes without writing anything.
    reject();
}

} // namespace velmor
