/*
 * Edits the two DCC addresses as a pair of one kind, short or long, and the bit in CV21 that makes
 * the decoder answer to the second address. The constructor lays out the widgets, puts each
 * frame's two radios in a button group and calls Form_Load, which fills the texts and picks the
 * kind from CV29's value in the table. Clicks in either group go through show_kind, which keeps
 * both groups on the same kind and refills both fields from the tables. Command1 checks the
 * entries through address_writes, runs the writes with save_writes and accepts the dialog only
 * when every write completed.
 */
#include "dcc_adresse.h"

#include "form_helpers.h"
#include "vehicle_settings.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"
#include "readall/read_completion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

namespace {
// Joins the parts of the prompt shown when both addresses are the same.
const QString kCrLf = QStringLiteral("\r\n");

// The long address that a high and a low CV hold, as text; empty when either holds no number.
QString long_address_text(const Session& s, int high_cv, int low_cv) {
    // Example: CV17 holding 12 and CV18 holding 34 give 12 * 256 + 34 = 3106.
    const auto high = current_value(s, high_cv);
    const auto low = current_value(s, low_cv);
    if (!high || !low) return {};
    return QString::number(*high * 256 + *low);
}
} // namespace

DCC_Adresse::DCC_Adresse(Session& session, QListView* main_list, QWidget* parent)
    : WritingDialog(parent), s_(session), main_list_(main_list) {
    setObjectName(QStringLiteral("DCC_Adresse"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Frame1 = new QGroupBox(this);
    place(Frame1, "Frame1", 120, 60, 4215, 1095);
    Erste_AD[0] = new QRadioButton(Frame1);
    place(Erste_AD[0], "Erste_AD_0", 240, 330, 1455, 285);
    Erste_AD[1] = new QRadioButton(Frame1);
    place(Erste_AD[1], "Erste_AD_1", 240, 690, 1455, 285);
    Erste_Adresse = new QLineEdit(Frame1);
    place(Erste_Adresse, "Erste_Adresse", 1800, 480, 2175, 315);

    Frame2 = new QGroupBox(this);
    place(Frame2, "Frame2", 120, 1260, 4215, 1755);
    Zweite_AD[0] = new QRadioButton(Frame2);
    place(Zweite_AD[0], "Zweite_AD_0", 240, 330, 1455, 285);
    Zweite_AD[1] = new QRadioButton(Frame2);
    place(Zweite_AD[1], "Zweite_AD_1", 240, 690, 1455, 285);
    Zweite_Adresse = new QLineEdit(Frame2);
    place(Zweite_Adresse, "Zweite_Adresse", 1800, 480, 2175, 315);
    Check2 = new QCheckBox(Frame2);
    place(Check2, "Check2", 240, 1170, 3735, 375);

    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 4455, 120, 3585, 1455);
    Text1->setReadOnly(true);
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 4455, 2580, 2475, 435);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 6990, 2580, 1050, 435);
    setFixedSize(twips(8160), twips(3150));

    // The button ids 0 and 1 are the index that show_kind takes: 0 short, 1 long.
    first_group_ = new QButtonGroup(this);
    second_group_ = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        first_group_->addButton(Erste_AD[i], i);
        second_group_->addButton(Zweite_AD[i], i);
    }
    connect(first_group_, &QButtonGroup::idClicked, this, &DCC_Adresse::Erste_AD_Click);
    connect(second_group_, &QButtonGroup::idClicked, this, &DCC_Adresse::Zweite_AD_Click);
    connect(Command1, &QPushButton::clicked, this, &DCC_Adresse::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &DCC_Adresse::Command2_Click);
    Form_Load();
}

void DCC_Adresse::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(108));
    Command1->setText(s.caption_text(109));
    Command2->setText(s.caption_text(110));
    Frame1->setTitle(s.caption_text(111));
    Frame2->setTitle(s.caption_text(112));
    Check2->setText(s.caption_text(46));
    Erste_AD[0]->setText(s.caption_text(113));
    Erste_AD[1]->setText(s.caption_text(114));
    Zweite_AD[0]->setText(s.caption_text(115));
    Zweite_AD[1]->setText(s.caption_text(116));
    Text1->setPlainText(s.caption_text(117) + u'\n' + s.caption_text(118) + QStringLiteral("\n\n") +
                        s.caption_text(119));

    // Any CV29 value other than the two address kinds gives -1, so no radio is chosen for it and
    // neither field is filled.
    const auto kind = number_value(s.cv_table.cell(29, 2));
    show_kind(kind == kShortAddressKind ? 0 : kind == kLongAddressKind ? 1 : -1);
    // A CV21 that holds no number counts as 0, so the box starts unchecked.
    Check2->setChecked(uses_second_address(current_value(s, 21).value_or(0)));
}

void DCC_Adresse::show_kind(int index) {
    const Session& s = s_;
    // Both groups follow one index, so a click in either frame switches both addresses to that
    // kind.
    select_option(first_group_, index);
    select_option(second_group_, index);
    // Short addresses are shown as the raw column-2 text of CV1 and CV3. Long ones are computed
    // from CV17/18 and CV15/16 and show empty when a CV holds no number.
    if (index == 0) {
        Erste_Adresse->setText(s.cv_table.cell(1, 2));
        Zweite_Adresse->setText(s.cv_table.cell(3, 2));
    } else if (index == 1) {
        Erste_Adresse->setText(long_address_text(s, 17, 18));
        Zweite_Adresse->setText(long_address_text(s, 15, 16));
    }
}

void DCC_Adresse::Erste_AD_Click(int index) {
    show_kind(index);
}

void DCC_Adresse::Zweite_AD_Click(int index) {
    show_kind(index);
}

void DCC_Adresse::message(const QString& text) {
    if (Prompts* p = s_.services.prompts) p->message(text);
}

void DCC_Adresse::Command1_Click() {
    Session& s = s_;
    // A click that arrives while the writes wait must not start them again.
    if (saving() || s.unit_busy()) return;
    // The texts are compared exactly. Without a prompt service, or with any answer but Yes,
    // nothing is written.
    if (Erste_Adresse->text() == Zweite_Adresse->text()) {
        Prompts* p = s.services.prompts;
        if (!p || p->message(s.message_text(101) + kCrLf + kCrLf + s.message_text(102), Buttons::YesNo,
                             Icon::None, {}, 2) != Answer::Yes)
            return;
    }
    const auto writes = address_writes();
    if (!writes) return;
    // One write after the other, without pauses.
    const WriteRun run = save_writes(s, *writes, 0, main_list_);
    // On a partial run the failures are reported and the dialog stays open.
    if (!run.complete()) {
        report_failed_writes(s, run, *writes);
        // The tables hold what the decoder took: a part of an address may give it another one.
        if (run.written > 0) message(s.message_text(741) + u' ' + decoder_address(s.cv_table).first);
        return;
    }
    message(s.message_text(256));
    accept();
}

std::optional<std::vector<CvWrite>> DCC_Adresse::address_writes() {
    Session& s = s_;
    // The kind is read from the first frame only; show_kind keeps the second frame on the same
    // one.
    const bool long_kind = Erste_AD[1]->isChecked();
    const AddressKind kind = long_kind ? AddressKind::Long : AddressKind::Short;
    const auto field_empty = [](const QLineEdit* f) { return f->text().trimmed().isEmpty(); };

    // Checks run in field order and the first refusal ends the save with no writes. A field of
    // only blanks counts as empty and is cleared.
    if (field_empty(Erste_Adresse)) {
        message(s.message_text(254));
        Erste_Adresse->clear();
        return std::nullopt;
    }
    const auto first = address_value(Erste_Adresse->text(), kind);
    // A refused value is replaced by what the tables hold for that address, so the field shows the
    // decoder's value again.
    if (!first) {
        message(s.message_text(long_kind ? 435 : 253));
        Erste_Adresse->setText(long_kind ? long_address_text(s, 17, 18) : s.cv_table.cell(1, 2));
        return std::nullopt;
    }
    if (field_empty(Zweite_Adresse)) {
        message(s.message_text(255));
        Zweite_Adresse->clear();
        return std::nullopt;
    }
    const auto second = address_value(Zweite_Adresse->text(), kind);
    if (!second) {
        message(s.message_text(long_kind ? 436 : 253));
        Zweite_Adresse->setText(long_kind ? long_address_text(s, 15, 16) : s.cv_table.cell(3, 2));
        return std::nullopt;
    }

    std::vector<CvWrite> writes;
    if (long_kind) {
        const auto [high1, low1] = long_address_cvs(*first);
        const auto [high2, low2] = long_address_cvs(*second);
        // A long save always writes all five CVs in this order, whether or not they changed.
        writes = {{17, high1}, {18, low1}, {15, high2}, {16, low2}, {29, kLongAddressKind}};
    } else {
        // An unchanged short address is not written again.
        if (Erste_Adresse->text() != s.cv_table.cell(1, 2)) writes.emplace_back(1, *first);
        if (Zweite_Adresse->text() != s.cv_table.cell(3, 2)) writes.emplace_back(3, *second);
        writes.emplace_back(29, kShortAddressKind);
    }
    // Only the second-address bit is the dialog's; CV21 is written on every save.
    writes.emplace_back(21, with_second_address(current_value(s, 21).value_or(0), Check2->isChecked()));
    // Each value goes into its CV's column 15 too: what was typed for them ends.
    for (CvWrite& w : writes)
        w.typed = TypedValue::Ends;
    return writes;
}

void DCC_Adresse::Command2_Click() {
    // Closes without writing anything.
    reject();
}

} // namespace velmor
