/*
 * A fixed-size dialog for the battery warning. Two checkboxes set bit 4 in working copies of CV100
 * and CV99. A combo of function command names 0..68, together with a number field, chooses the
 * command in CV176's low seven bits, and a further checkbox sets bit 7. The constructor loads the
 * current values of CVs 176, 100 and 99. After the dialog closes, callers read battery_test_value,
 * battery_test_bit4, cv176 and cancelled.
 */
#include "akku_test.h"

#include "frame/function_commands.h"
#include "frame/session.h"
#include "link/cv_writes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmor {

Akku_Test::Akku_Test(Session& session, QWidget* parent) : QDialog(parent), s_(session) {
    setObjectName(QStringLiteral("Akku_Test"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Session& s = s_;
    auto* layout = new QVBoxLayout(this);
    Wert0_5 = new QCheckBox(this);
    Wert0_5->setObjectName(QStringLiteral("Wert0_5"));
    Check5 = new QCheckBox(this);
    Check5->setObjectName(QStringLiteral("Check5"));
    wert5 = new QLabel(this);
    wert5->setObjectName(QStringLiteral("wert5"));
    layout->addWidget(Wert0_5);
    layout->addWidget(Check5);
    layout->addSpacing(8);
    layout->addWidget(wert5);
    auto* command = new QHBoxLayout;
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMaxVisibleItems(20);
    CV176 = new QLineEdit(this);
    CV176->setObjectName(QStringLiteral("CV176"));
    // The validator keeps typed text within 0..127, the low seven bits of CV176; bit 7 comes only
    // from the checkbox.
    CV176->setValidator(new QIntValidator(0, 127, CV176));
    CV176->setFixedWidth(CV176->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    CV176->setAlignment(Qt::AlignRight);
    command->addWidget(Combo1, 1);
    command->addWidget(CV176);
    layout->addLayout(command);
    CV176_128 = new QCheckBox(this);
    CV176_128->setObjectName(QStringLiteral("CV176_128"));
    layout->addWidget(CV176_128);
    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command1);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    setWindowTitle(s.message_text(577));
    Wert0_5->setText(s.caption_text(505));
    Check5->setText(s.caption_text(527));
    wert5->setText(s.caption_text(514) + s.caption_text(515));
    CV176_128->setText(s.caption_text(524) + s.caption_text(525));
    Command2->setText(s.caption_text(330));
    Command1->setText(s.caption_text(535));
    // Each item's index equals its command number, so choosing an item writes its index straight
    // into the field. A missing name becomes an empty item, which keeps the indexes aligned.
    for (int n = 0; n <= 68; ++n)
        Combo1->addItem(function_command_name(s, n).value_or(QString()));
    Combo1->setMinimumContentsLength(30);

    connect(Combo1, &QComboBox::activated, this,
            [this](int index) { CV176->setText(QString::number(index)); });
    connect(Wert0_5, &QCheckBox::clicked, this, [this](bool on) {
        // OR-ing with 16 sets bit 4 and AND-ing with 239 clears it; the other bits of the working
        // value stay as loaded.
        battery_test_value_ = on ? battery_test_value_ | 16 : battery_test_value_ & 239;
    });
    connect(Check5, &QCheckBox::clicked, this, [this](bool on) {
        battery_test_bit4_ = on ? battery_test_bit4_ | 16 : battery_test_bit4_ & 239;
    });
    connect(Command1, &QPushButton::clicked, this, &Akku_Test::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Akku_Test::Command2_Click);

    // The load.
    if (s.cv_table.cell(176, 2).isEmpty()) s.cv_table.set(176, 2, QStringLiteral("0"));
    // The value is masked to one byte. For example, 133 gives bit 7 set and command 5.
    stored_cv176_ = current_value(s, 176).value_or(0) & 255;
    CV176_128->setChecked(stored_cv176_ & 128);
    const int command_number = stored_cv176_ & 127;
    CV176->setText(QString::number(command_number));
    // A command beyond the last item leaves the combo empty, while the field still shows the
    // number.
    if (command_number < Combo1->count()) {
        Combo1->setCurrentIndex(command_number);
    } else {
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(QString());
    }
    const int cv100 = current_value(s, 100).value_or(0);
    Wert0_5->setChecked(cv100 & 16);
    // Only bits 4 and 7 of CV100 are kept (144 is 128 + 16), while CV99 is kept whole; the
    // checkboxes then change bit 4 alone.
    battery_test_value_ = cv100 & 144;
    const int cv99 = current_value(s, 99).value_or(0);
    Check5->setChecked(cv99 & 16);
    battery_test_bit4_ = cv99;
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int Akku_Test::cv176() const {
    bool ok = false;
    const int typed = CV176->text().toInt(&ok);
    // Text that is not a number, or is outside 0..127, falls back to the stored command. For
    // example, an empty field with stored 133 gives 5, plus 128 if the box is checked.
    const int command = ok && typed >= 0 && typed <= 127 ? typed : stored_cv176_ & 127;
    return command + (CV176_128->isChecked() ? 128 : 0);
}

void Akku_Test::Command1_Click() {
    accept();
}

void Akku_Test::Command2_Click() {
    // A close from the title bar rejects without setting this, so only the cancel button shows as
    // cancelled.
    cancelled_ = true;
    reject();
}

} // namespace velmor
