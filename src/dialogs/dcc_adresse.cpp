#include "dcc_adresse.h"

#include "dialog_writes.h"
#include "form_helpers.h"
#include "vehicle_settings.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/prompts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The long address that a high and a low CV hold, as text; empty when either holds no number.
QString long_address_text(const Session& s, int high_cv, int low_cv) {
    const auto high = current_value(s, high_cv);
    const auto low = current_value(s, low_cv);
    if (!high || !low) return {};
    return QString::number(*high * 256 + *low);
}
} // namespace

DCC_Adresse::DCC_Adresse(Session& session, QListView* main_list, QWidget* parent)
    : QDialog(parent), s_(session), main_list_(main_list) {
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
    Check2 = new QCheckBox(QStringLiteral("Diese Adresse verwenden."), Frame2);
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
    Erste_AD[0]->setText(s.caption_text(113));
    Erste_AD[1]->setText(s.caption_text(114));
    Zweite_AD[0]->setText(s.caption_text(115));
    Zweite_AD[1]->setText(s.caption_text(116));
    Text1->setPlainText(s.caption_text(117) + u'\n' + s.caption_text(118) + QStringLiteral("\n\n") +
                        s.caption_text(119));

    const auto kind = number_value(s.cv_table.cell(29, 2));
    show_kind(kind == kShortAddressKind ? 0 : kind == kLongAddressKind ? 1 : -1);
    Check2->setChecked(uses_second_address(current_value(s, 21).value_or(0)));
}

void DCC_Adresse::show_kind(int index) {
    const Session& s = s_;
    select_option(first_group_, index);
    select_option(second_group_, index);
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

bool DCC_Adresse::write(int cv, int value) {
    if (write_dialog_cv(s_, cv, value) != WriteStatus::Written) return false;
    record_written_value(s_, cv, value, main_list_);
    return true;
}

void DCC_Adresse::Command1_Click() {
    const UnitCommand command(s_);
    if (!command) return;
    Session& s = s_;
    if (Erste_Adresse->text() == Zweite_Adresse->text()) {
        Prompts* p = s.services.prompts;
        if (!p || p->message(s.message_text(101) + kCrLf + kCrLf + s.message_text(102), Buttons::YesNo,
                             Icon::None, {}, 2) != Answer::Yes)
            return;
    }
    s.flags.dialog_writing = true;
    const bool saved = save_addresses();
    s.flags.dialog_writing = false;
    if (!saved) return;
    message(s.message_text(256));
    accept();
}

// The checks, then the writes; false when an entry was refused or a write failed (the link has
// said why), and then nothing more is written.
bool DCC_Adresse::save_addresses() {
    Session& s = s_;
    const bool long_kind = Erste_AD[1]->isChecked();
    const AddressKind kind = long_kind ? AddressKind::Long : AddressKind::Short;
    const auto field_empty = [](const QLineEdit* f) { return f->text().trimmed().isEmpty(); };

    if (field_empty(Erste_Adresse)) {
        message(s.message_text(254));
        Erste_Adresse->clear();
        return false;
    }
    const auto first = address_value(Erste_Adresse->text(), kind);
    if (!first) {
        message(long_kind ? QStringLiteral("Erste Adresse ist < 128 oder > 9999 !") : s.message_text(253));
        Erste_Adresse->setText(long_kind ? long_address_text(s, 17, 18) : s.cv_table.cell(1, 2));
        return false;
    }
    if (field_empty(Zweite_Adresse)) {
        message(s.message_text(255));
        Zweite_Adresse->clear();
        return false;
    }
    const auto second = address_value(Zweite_Adresse->text(), kind);
    if (!second) {
        message(long_kind ? QStringLiteral("Zweite Adresse ist < 128 oder > 9999 !") : s.message_text(253));
        Zweite_Adresse->setText(long_kind ? long_address_text(s, 15, 16) : s.cv_table.cell(3, 2));
        return false;
    }

    if (long_kind) {
        const auto [high1, low1] = long_address_cvs(*first);
        const auto [high2, low2] = long_address_cvs(*second);
        if (!write(17, high1) || !write(18, low1) || !write(15, high2) || !write(16, low2) ||
            !write(29, kLongAddressKind))
            return false;
    } else {
        // An unchanged short address is not written again.
        if (Erste_Adresse->text() != s.cv_table.cell(1, 2) && !write(1, *first)) return false;
        if (Zweite_Adresse->text() != s.cv_table.cell(3, 2) && !write(3, *second)) return false;
        if (!write(29, kShortAddressKind)) return false;
    }

    // Only the second-address bit is the dialog's; CV21 is written on every save.
    const int cv21 = with_second_address(current_value(s, 21).value_or(0), Check2->isChecked());
    if (write_dialog_cv(s, 21, cv21) != WriteStatus::Written) return false;
    s.cv_table.set(21, 15, QString::number(cv21));
    s.cv_table.set(21, 2, QString::number(cv21));
    return true;
}

void DCC_Adresse::Command2_Click() {
    reject();
}

} // namespace velmor
