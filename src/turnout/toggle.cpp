/*
 * Builds a dialog that sets the ZR turnout's toggle mode from two radio options, at array indices
 * 1 and 2, with index 0 unused. Form_Load fills the captions, joins captions 588 to 594 into the
 * read-only explanation and preselects from CV100. Command1 writes the toggle_writes batch. Only a
 * complete run is followed by a read of all CVs and acceptance.
 */
#include "toggle.h"

#include "turnout_logic.h"

#include "dialogs/form_helpers.h"
#include "frame/form_geometry.h"
#include "frame/session.h"
#include "link/cv_writes.h"

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

Toggle::Toggle(Session& session, QListView* main_list, QWidget* parent)
    : WritingDialog(WriteTarget::ZrModule, parent), s_(session), main_list_(main_list) {
    setObjectName(QStringLiteral("Toggle"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    group_ = new QButtonGroup(this);
    for (int k = 1; k <= 2; ++k) {
        Option1[k] = new QRadioButton(this);
        const QByteArray name = "Option1_" + QByteArray::number(k);
        // Options are 420 twips apart, with button ids 1 and 2 equal to the option numbers.
        place(Option1[k], name.constData(), 240, 240 + (k - 1) * 420, 6600, 315);
        group_->addButton(Option1[k], k);
    }
    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 240, 1140, 6600, 1455);
    Text1->setReadOnly(true);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 240, 2760, 2400, 435);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 4440, 2760, 2400, 435);
    setFixedSize(twips(7080), twips(3360));
    connect(Command1, &QPushButton::clicked, this, &Toggle::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Toggle::Command2_Click);
    Form_Load();
}

void Toggle::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(582) + s.caption_text(583));
    Option1[1]->setText(s.caption_text(586));
    Option1[2]->setText(s.caption_text(587));
    QString explanation;
    for (int n = 588; n <= 594; ++n)
        explanation += s.caption_text(n);
    Text1->setPlainText(explanation);
    Command1->setText(s.caption_text(584));
    Command2->setText(s.caption_text(585));
    // toggle_preset gives 0 when CV100 has neither bit, and nothing is then selected.
    select_option(group_, toggle_preset(s.cv_table.cell(100, 2)));
}

void Toggle::Command1_Click() {
    if (saving()) return;
    Session& s = s_;
    // checkedId is -1 with nothing checked. std::max turns that into option 0, which writes 0 to
    // CV98 and CV100.
    const std::vector<CvWrite> writes = toggle_writes(std::max(group_->checkedId(), 0));
    const WriteRun run = save_writes(s, writes, 0.1, main_list_);
    if (!run.complete()) {
        // A run that stopped is reported, and the dialog stays open with nothing read.
        report_failed_writes(s, run, writes);
        return;
    }
    // The read happens before the dialog closes, not through a deferred timer as in the servo
    // forms.
    s.read_all_cvs();
    accept();
}

void Toggle::Command2_Click() {
    reject();
}

} // namespace velmor
