/*
 * A dialog that edits the general-function value CV98: an evaluation choice (1, 2, 4, 8 or 16, or
 * none), a reset choice (32 or 64) and the servo bit 128. GeneralFunction holds this state; each
 * widget click calls one of its methods and then show_state copies the state back into the
 * widgets, the CV98 display and the session's evaluation_mode. Form_Load sets the captions and
 * loads the state from the table text of CV98 before the dialog is shown. Command1_Click may ask
 * and remind the user, then writes CV98, and CV100 = 0 unless evaluation 16 is chosen, closing
 * only when the writes complete.
 */
#include "generell.h"

#include "module_writes.h"

#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmor {

namespace {
// Index k is the value of radio button Wert0[k]; index 0 stands for no evaluation.
constexpr int kEvaluationValues[] = {0, 1, 2, 4, 8, 16};

// Gives the index of the highest set bit: 16 gives 4, 128 gives 7; 0 and 1 both give 0.
int bit_index(int value) {
    int i = 0;
    while (value > 1) {
        value >>= 1;
        ++i;
    }
    return i;
}
} // namespace

// Values that are not single bits share a slot with their highest bit.
int& GeneralFunction::flag_of(int value) {
    return flags_[bit_index(value)];
}

// A slot holds 1 after load or a servo click but the bit value after an evaluation or reset click;
// the test covers both.
bool GeneralFunction::flag(int value) const {
    return flags_[bit_index(value)] > 0;
}

// evaluation_mode_ is left at 0 by the reset. The "0" check compares the untrimmed text.
void GeneralFunction::load(const QString& cv98) {
    *this = GeneralFunction{};
    bool ok = false;
    const int value = cv98.trimmed().toInt(&ok);
    if (cv98.isEmpty() || cv98 == u"0" || !ok) {
        no_function_marked();
        return;
    }
    // field_ takes the full number, also above 255; the flags use only the low byte.
    field_ = value;
    const int bits = value & 255;
    if (bits & 128) servo_ = true;
    if (bits & 64) marked_reset_ = 2;
    // With both reset bits set, 32 is marked, since it is tested last.
    if (bits & 32) marked_reset_ = 1;
    // The group marks one button: the lowest evaluation bit wins; every set bit keeps its flag.
    for (int k = 5; k >= 1; --k)
        if (bits & kEvaluationValues[k]) marked_evaluation_ = k;
    // Example: CV98 = 6 marks evaluation 2 (value 2) but keeps flags for 2 and 4. Bits without an
    // evaluation bit leave marked_evaluation_ 0 with no_function_ false.
    for (int b = 0; b < 8; ++b)
        flags_[b] = bits >> b & 1;
}

// Only the chosen evaluation keeps its flag. The field is rebuilt from the choice plus the reset
// and servo flags. Example: field 160, clicking evaluation 3 gives 4 + 32 + 128 = 164.
void GeneralFunction::evaluation_clicked(int k) {
    const int b = kEvaluationValues[k];
    for (int k2 = 1; k2 <= 5; ++k2)
        flag_of(kEvaluationValues[k2]) = k2 == k ? b : 0;
    evaluation_mode_ = b;
    no_function_ = false;
    marked_evaluation_ = k;
    field_ = b + (flag(32) ? 32 : 0) + (flag(64) ? 64 : 0) + (flag(128) ? 128 : 0);
}

// flags_[5] and flags_[6] hold 32 or 64 at this point, so they add directly. The low four bits of
// field_ are kept and 16 comes from its flag. Example: field 68 with reset 1 clicked gives 4 + 32
// = 36.
void GeneralFunction::reset_clicked(int k) {
    flag_of(32) = k == 1 ? 32 : 0;
    flag_of(64) = k == 2 ? 64 : 0;
    marked_reset_ = k;
    field_ = (field_ & 15) + flags_[5] + flags_[6] + (flag(16) ? 16 : 0) + (flag(128) ? 128 : 0);
}

// Adding or subtracting 128 relies on the flag matching bit 7 of field_.
void GeneralFunction::servo_clicked() {
    if (flag(128)) {
        flag_of(128) = 0;
        field_ -= 128;
    } else {
        flag_of(128) = 1;
        field_ += 128;
    }
    servo_ = flag(128);
}

void GeneralFunction::no_function_marked() {
    flags_.fill(0);
    field_ = 0;
    evaluation_mode_ = 0;
    no_function_ = true;
    marked_evaluation_ = 0;
    // What is shown is what CV98 = 0 means: no reset and the servo left on.
    marked_reset_ = 0;
    servo_ = false;
}

// CV98 is written as its low byte with a 0.1 pause; neither write is counted.
std::vector<PlannedWrite> general_function_plan(int field, bool light) {
    std::vector<PlannedWrite> plan{{98, field & 255, 0.1, false}};
    if (!light) plan.push_back({100, 0, 0, false});
    return plan;
}

// The radio buttons are not auto-exclusive, so which button is checked comes only from show_state.
// Form_Load runs once the widgets exist, and the fixed size is set after it filled in the
// captions.
Generell::Generell(Session& session, QWidget* parent) : QDialog(parent), s_(session) {
    setObjectName(QStringLiteral("Generell"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    menu_bar = new QMenuBar(this);
    layout->setMenuBar(menu_bar);
    QMenu* menu = menu_bar->addMenu(QString());
    mnu_menu = menu->menuAction();
    mnu_cv99 = menu->addAction(QString());
    mnu_cv99->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    mnu_abbrechen = menu->addAction(QString());
    mnu_abbrechen->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    menu->addSeparator();
    mnu_hilfe_cv99 = menu->addAction(QString());
    mnu_hilfe_cv99->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    mnu_hilfe = menu->addAction(QString());
    mnu_hilfe->setShortcut(QKeySequence(Qt::Key_F1));

    auto* top = new QHBoxLayout;
    Wert = new QLabel(this);
    Wert->setObjectName(QStringLiteral("Wert"));
    CV98 = new QLineEdit(this);
    CV98->setObjectName(QStringLiteral("CV98"));
    CV98->setEnabled(false);
    CV98->setFixedWidth(CV98->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    top->addWidget(Wert);
    top->addWidget(CV98);
    top->addStretch();
    layout->addLayout(top);

    const auto frame = [&](const char* name) {
        auto* f = new QGroupBox(this);
        f->setObjectName(QLatin1String(name));
        layout->addWidget(f);
        return new QVBoxLayout(f);
    };
    const auto option = [&](QVBoxLayout* in, const QString& name) {
        auto* b = new QRadioButton(this);
        b->setObjectName(name);
        b->setAutoExclusive(false);
        in->addWidget(b);
        return b;
    };
    QVBoxLayout* frame1 = frame("Frame1");
    No_Function = option(frame1, QStringLiteral("No_Function"));
    for (int k = 1; k <= 5; ++k)
        Wert0[k] = option(frame1, QStringLiteral("Wert0_%1").arg(k));
    // Evaluation 1 and 8 are not offered; the load may still mark them.
    Wert0[1]->hide();
    Wert0[4]->hide();
    QVBoxLayout* frame2 = frame("Frame2");
    for (int k = 1; k <= 2; ++k)
        Wert1[k] = option(frame2, QStringLiteral("Wert1_%1").arg(k));
    QVBoxLayout* frame4 = frame("Frame4");
    Wert2 = option(frame4, QStringLiteral("Wert2_1"));
    // Wert2 only shows the battery bit of CV100: it takes no mouse input or focus.
    Wert2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Wert2->setFocusPolicy(Qt::NoFocus);
    QVBoxLayout* frame3 = frame("Frame3");
    NU_128 = new QCheckBox(this);
    NU_128->setObjectName(QStringLiteral("NU_128"));
    frame3->addWidget(NU_128);

    auto* buttons = new QHBoxLayout;
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    buttons->addWidget(Command2);
    buttons->addStretch();
    buttons->addWidget(Command1);
    layout->addLayout(buttons);

    // Each handler changes the state first, because show_state reads it.
    connect(No_Function, &QRadioButton::clicked, this, [this] {
        state_.no_function_marked();
        show_state();
    });
    for (int k = 1; k <= 5; ++k)
        connect(Wert0[k], &QRadioButton::clicked, this, [this, k] {
            state_.evaluation_clicked(k);
            show_state();
        });
    for (int k = 1; k <= 2; ++k)
        connect(Wert1[k], &QRadioButton::clicked, this, [this, k] {
            state_.reset_clicked(k);
            show_state();
        });
    connect(NU_128, &QCheckBox::clicked, this, [this] {
        state_.servo_clicked();
        show_state();
    });
    connect(Command1, &QPushButton::clicked, this, &Generell::Command1_Click);
    // The menu entries share the buttons' handlers: save with Command1, cancel with Command2.
    connect(mnu_cv99, &QAction::triggered, this, &Generell::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Generell::Command2_Click);
    connect(mnu_abbrechen, &QAction::triggered, this, &Generell::Command2_Click);
    connect(mnu_hilfe_cv99, &QAction::triggered, this, &Generell::mnu_hilfe_cv99_Click);
    connect(mnu_hilfe, &QAction::triggered, this, &Generell::mnu_hilfe_Click);
    Form_Load();
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void Generell::Form_Load() {
    const Session& s = s_;
    const auto menu_text = [&](int n) { return u' ' + s.menu_text(n); };
    mnu_menu->setText(menu_text(144));
    mnu_cv99->setText(menu_text(145));
    mnu_abbrechen->setText(menu_text(146));
    mnu_hilfe_cv99->setText(menu_text(147));
    mnu_hilfe->setText(menu_text(148));
    setWindowTitle(s.caption_text(865));
    Wert->setText(s.caption_text(904));
    No_Function->setText(s.caption_text(866));
    Wert0[1]->setText(s.caption_text(867) + s.caption_text(868));
    Wert0[2]->setText(s.caption_text(343));
    Wert0[3]->setText(s.caption_text(344));
    Wert0[4]->setText(s.caption_text(345) + s.caption_text(346));
    Wert0[5]->setText(s.caption_text(347));
    Wert1[1]->setText(s.caption_text(348));
    Wert1[2]->setText(s.caption_text(349));
    NU_128->setText(s.caption_text(350));
    Command2->setText(s.caption_text(330));
    Command1->setText(s.caption_text(351));

    // The state comes from the text of column 2 of the CV98 row.
    state_.load(s.cv_table.cell(98, 2));
    show_state(); // leaves evaluation_mode 0
    // The table text, or "0" when empty, replaces the number show_state put in the field; text
    // that is not a number is shown as it stands.
    CV98->setText(s.cv_table.cell(98, 2).isEmpty() ? QStringLiteral("0") : s.cv_table.cell(98, 2));
    // Bit value 16 of CV100 marks the battery warning; an unknown CV100 counts as 0.
    const bool battery = current_value(s, 100).value_or(0) & 16;
    Wert2->setChecked(battery);
    Wert2->setText(battery ? s.message_text(577) + u' ' + s.message_text(578) : s.message_text(577));
}

void Generell::show_state() {
    const GeneralFunction& g = state_;
    // Runs on every change; after load it writes 0, since load never sets evaluation_mode_.
    s_.results.evaluation_mode = g.evaluation_mode();
    CV98->setText(QString::number(g.field()));
    No_Function->setChecked(g.no_function());
    for (int k = 1; k <= 5; ++k)
        Wert0[k]->setChecked(g.marked_evaluation() == k);
    for (int k = 1; k <= 2; ++k)
        Wert1[k]->setChecked(g.marked_reset() == k);
    NU_128->setChecked(g.servo());
}

void Generell::Command1_Click() {
    Session& s = s_;
    // The write sequence takes the unit itself.
    if (s.unit_busy()) return;
    Prompts* p = s.services.prompts;
    // Evaluation 5 (value 16) is the only choice that leaves CV100 unwritten.
    const bool light = state_.marked_evaluation() == 5;
    if (!light && current_value(s, 100).value_or(0) > 0) {
        const QString q = s.message_text(138) + QStringLiteral("\r\n") + s.message_text(139) +
                          QStringLiteral("\r\n\r\n") + s.message_text(140);
        // No answer, or no prompt service, closes the dialog without writing and without setting
        // dialog_cancelled.
        if (!p || p->message(q, Buttons::YesNo) != Answer::Yes) {
            reject();
            return;
        }
    }
    const QString kind = s.cv_table.cell(39, 2);
    int reminder = 0;
    // A current CV39 of 0 takes precedence over its table text; any other kind gets no reminder.
    // The reminder's answer is not used.
    if (current_value(s, 39) == 0)
        reminder = 141;
    else if (kind == u"2")
        reminder = 142;
    else if (kind == u"3")
        reminder = 143;
    else if (kind == u"4")
        reminder = 144;
    if (reminder && p) p->message(s.message_text(reminder), Buttons::Ok, Icon::Information);

    // Set before the writes start. Example: evaluation 3 gives 4; no marked evaluation gives 0.
    s.results.evaluation_mode = state_.no_function() ? 0 : kEvaluationValues[state_.marked_evaluation()];
    // After a write that did not go through the dialog stays open: nothing is confirmed.
    if (run_planned_writes(s, general_function_plan(state_.field(), light), this).complete) accept();
}

void Generell::Command2_Click() {
    // Only this path sets the session's cancelled flag; the rejections in Command1_Click leave it
    // alone.
    s_.flags.dialog_cancelled = true;
    reject();
}

void Generell::mnu_hilfe_cv99_Click() {
    // The CV98 help opens modal; the general help opens modeless.
    s_.dialogs.show_modal(s_, QStringLiteral("Generell_Hilfe"));
}

void Generell::mnu_hilfe_Click() {
    s_.dialogs.show_modeless(s_, QStringLiteral("VelmorZR_Hilfe"));
}

} // namespace velmor
