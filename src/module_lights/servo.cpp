/*
 * Builds the servo dialog, captions it from the session's texts and keeps every box, list and
 * field a view of one LightEvents state, e_. Each user change goes to a LightEvents method, and
 * show_state then redraws all controls from e_ with showing_ set, so the redraw does not run the
 * click handlers again. The constructor calls Form_Load last, once every widget exists, because
 * Form_Load fills the command lists and loads e_ from the session's CV table. Saving recomputes
 * e_, asks for confirmation when cv100 is above zero, and hands the writes to save_writes.
 * Cancelling only marks the session's dialog as cancelled.
 */
#include "servo.h"

#include "dialogs/form_helpers.h"
#include "frame/function_commands.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace velmor {

namespace {
// Joins the parts of a message; two in a row leave a blank line between them.
const QString kCrLf = QStringLiteral("\r\n");

// A bare, named check box; its caption is set later, in Form_Load.
QCheckBox* box(QWidget* parent, const QString& name) {
    auto* b = new QCheckBox(parent);
    b->setObjectName(name);
    return b;
}

// number_field builds the field; it starts at "0" until show_state writes the state's value into
// it.
QLineEdit* value_field(QWidget* parent, const QString& name) {
    QLineEdit* f = number_field(parent, name.toLatin1().constData());
    // A running display of what is chosen; the save takes its values from the boxes and lists.
    f->setReadOnly(true);
    f->setText(QStringLiteral("0"));
    return f;
}
} // namespace

Servo::Servo(Session& session, QListView* main_list, QWidget* parent)
    : WritingDialog(WriteTarget::ZrModule, parent), s_(session), main_list_(main_list) {
    setObjectName(QStringLiteral("Servo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* outer = new QVBoxLayout(this);
    menu_bar = new QMenuBar(this);
    menu_bar->setObjectName(QStringLiteral("menu_bar"));
    outer->setMenuBar(menu_bar);
    // The menu and its actions start with no text; Form_Load sets it from menu texts 150 to 154.
    // The shortcuts are Ctrl+S to save, Ctrl+A to cancel, Ctrl+H for servo help and F1 for general
    // help.
    mnu_menu = menu_bar->addMenu(QString());
    mnu_menu->setObjectName(QStringLiteral("mnu_menu"));
    mnu_cv100_save = mnu_menu->addAction(QString());
    mnu_cv100_save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnu_abbrechen = mnu_menu->addAction(QString());
    mnu_abbrechen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnu_menu->addSeparator();
    mnu_hilfe_cv100 = mnu_menu->addAction(QString());
    mnu_hilfe_cv100->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnu_hilfe = mnu_menu->addAction(QString());
    mnu_hilfe->setShortcut(QKeySequence(Qt::Key_F1));

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame = new QGridLayout(Frame1);
    No_Function = box(Frame1, QStringLiteral("No_Function"));
    frame->addWidget(No_Function, 0, 0);
    // Grid rows 1 to 5 hold, for event k, the event box in column 0, the transistor box in column
    // 1 and the direction box in column 2; row 0 holds No_Function. Index 0 of Wert0 and Check is
    // never filled.
    for (int k = 1; k <= 5; ++k) {
        Wert0[k] = box(Frame1, QStringLiteral("Wert0_%1").arg(k));
        Check[k] = box(Frame1, QStringLiteral("Check%1").arg(k));
        Check[k + 5] = box(Frame1, QStringLiteral("Check%1").arg(k + 5));
        // The servo direction is loaded and saved but not offered.
        Check[k + 5]->setVisible(false);
        Check[k + 5]->setEnabled(false);
        frame->addWidget(Wert0[k], k, 0);
        frame->addWidget(Check[k], k, 1);
        frame->addWidget(Check[k + 5], k, 2);
    }
    frame->setColumnStretch(0, 1);
    outer->addWidget(Frame1);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    outer->addWidget(Label3);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    outer->addWidget(Label1);

    // Adds a sunken horizontal rule to the outer layout.
    const auto line = [&](const QString& name) {
        auto* l = new QFrame(this);
        l->setObjectName(name);
        l->setFrameShape(QFrame::HLine);
        l->setFrameShadow(QFrame::Sunken);
        outer->addWidget(l);
    };
    line(QStringLiteral("Line1"));
    auto* ir = new QGridLayout;
    ir->setVerticalSpacing(3);
    // The controls are indexed from 0, but their labels use Wert 1 to 5. The names come from the
    // row's command CV, so a command_cv of 172 gives the names CV172 and CV172_128.
    for (int r = 0; r < 5; ++r) {
        const int k = r + 1;
        const QString cv = QString::number(kLightEventRows[r].command_cv);
        Wert[k] = new QLabel(this);
        Wert[k]->setObjectName(QStringLiteral("Wert_%1").arg(k));
        Combo1[r] = new QComboBox(this);
        Combo1[r]->setObjectName(QStringLiteral("Combo1_%1").arg(r));
        Combo1[r]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        CV17x[r] = value_field(this, QStringLiteral("CV") + cv);
        CV17x_128[r] = box(this, QStringLiteral("CV%1_128").arg(cv));
        // Each event's label, then its list, field and box; a gap before the next event.
        const int top = 3 * r;
        // With three grid rows per event, event 1 uses rows 0 and 1, row 2 is a 6-pixel gap, and
        // event 2 starts at row 3.
        if (r > 0) ir->setRowMinimumHeight(top - 1, 6);
        ir->addWidget(Wert[k], top, 0, 1, 3);
        ir->addWidget(Combo1[r], top + 1, 0);
        ir->addWidget(CV17x[r], top + 1, 1);
        ir->addWidget(CV17x_128[r], top + 1, 2);
    }
    ir->setColumnStretch(2, 1);
    outer->addLayout(ir);
    line(QStringLiteral("Line2"));

    auto* fields = new QHBoxLayout;
    // The label index is the Wert slot whose caption Form_Load sets: 0 for CV100 (caption 496), 7
    // for CV99 (caption 497) and 6 for CV96 (caption 498).
    const auto add_field = [&](int label, const char* name) {
        Wert[label] = new QLabel(this);
        Wert[label]->setObjectName(QStringLiteral("Wert_%1").arg(label));
        QLineEdit* f = value_field(this, QLatin1String(name));
        fields->addWidget(Wert[label]);
        fields->addWidget(f);
        fields->addSpacing(16);
        return f;
    };
    CV100 = add_field(0, "CV100");
    CV99 = add_field(7, "CV99");
    CV96 = add_field(6, "CV96");
    fields->addStretch(1);
    outer->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    outer->addLayout(buttons);

    // A box changed by the user (by mouse, key or an assistive tool) runs its rule; one the dialog
    // sets itself to show its state runs nothing.
    const auto on_toggle = [this](QCheckBox* b, auto handler) {
        connect(b, &QCheckBox::toggled, this, [this, handler] {
            // toggled fires for setChecked as well as for a click, so showing_ is read each time
            // the signal arrives, not when the connection is made.
            if (!showing_) handler();
        });
    };
    on_toggle(No_Function, [this] { No_Function_Click(); });
    // Wert0 has boxes only for 1 to 5, while Check has 1 to 10. Check_Click tells the transistor
    // boxes from the direction boxes by their index.
    for (int k = 1; k <= 10; ++k) {
        if (k <= 5) on_toggle(Wert0[k], [this, k] { Wert0_Click(k); });
        on_toggle(Check[k], [this, k] { Check_Click(k); });
    }
    for (int r = 0; r < 5; ++r) {
        // activated is emitted only when the user picks an entry, not for setCurrentIndex, so the
        // lists need no showing_ test.
        connect(Combo1[r], &QComboBox::activated, this, [this, r] { Combo1_Click(r); });
        on_toggle(CV17x_128[r], [this, r] { CV17x_128_Click(r); });
    }
    connect(Command1, &QPushButton::clicked, this, &Servo::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Servo::Command2_Click);
    // The menu's save and cancel run the same slots as the two buttons.
    connect(mnu_cv100_save, &QAction::triggered, this, &Servo::Command1_Click);
    connect(mnu_abbrechen, &QAction::triggered, this, &Servo::Command2_Click);
    connect(mnu_hilfe_cv100, &QAction::triggered, this, &Servo::mnu_hilfe_cv100_Click);
    connect(mnu_hilfe, &QAction::triggered, this, &Servo::mnu_hilfe_Click);
    // This must come last: Form_Load captions and fills the widgets made above.
    Form_Load();
}

void Servo::Form_Load() {
    Session& s = s_;
    const auto cap = [&](int n) { return s.caption_text(n); };
    setWindowTitle(cap(495));
    Wert[0]->setText(cap(496));
    Wert[7]->setText(cap(497));
    Wert[6]->setText(cap(498));
    Frame1->setTitle(cap(499));
    No_Function->setText(cap(500).trimmed());
    for (int k = 1; k <= 5; ++k) {
        Wert0[k]->setText(cap(500 + k));
        // Each IR label joins two captions: event 1 takes 506 and 507, event 5 takes 514 and 515.
        // Each continuous box takes 516 and 517 for event 1, up to 524 and 525 for event 5.
        Wert[k]->setText(cap(504 + 2 * k) + cap(505 + 2 * k));
        CV17x_128[k - 1]->setText(cap(514 + 2 * k) + cap(515 + 2 * k));
        Check[k]->setText(cap(527));
        Check[k + 5]->setText(cap(526));
    }
    Label3->setText(cap(530) + cap(531) + cap(532));
    Label1->setText(cap(533) + cap(534));
    Command1->setText(cap(535));
    Command2->setText(cap(536));
    // Each menu text gets a leading space.
    mnu_menu->setTitle(u' ' + s.menu_text(150));
    mnu_cv100_save->setText(u' ' + s.menu_text(151));
    mnu_abbrechen->setText(u' ' + s.menu_text(152));
    mnu_hilfe_cv100->setText(u' ' + s.menu_text(153));
    mnu_hilfe->setText(u' ' + s.menu_text(154));

    // There is one entry per command number, with an empty entry where no name exists, so a list's
    // index equals the command it stands for.
    QStringList commands;
    for (int n = 0; n <= 68; ++n)
        commands << function_command_name(s, n).value_or(QString());
    // Commands 69 and 70 are listed, indented by four spaces, only when module_byte_477 is above
    // zero.
    if (s.decoder.module_byte_477 > 0)
        for (int n : {69, 70})
            commands << QStringLiteral("    ") + function_command_name(s, n).value_or(QString());
    for (QComboBox* c : Combo1)
        c->addItems(commands);
    // On modules below version 2 the continuous boxes are hidden, but their state is still loaded
    // and saved.
    if (s.decoder.module_version < 2)
        for (QCheckBox* b : CV17x_128)
            b->setVisible(false);

    // What the module holds no command for is taken as no command, in the table too.
    for (const LightEventRow& row : kLightEventRows)
        if (s.cv_table.cell(row.command_cv, 2).isEmpty())
            s.cv_table.set(row.command_cv, 2, QStringLiteral("0"));
    std::vector<int> reported;
    // The loader fills reported with rows, and each reported row gets its continuous message.
    e_ = LightEvents::loaded(s.cv_table, &reported);
    for (const int row : reported)
        continuous_message(row);
    show_state();
}

void Servo::show_state() {
    // QScopedValueRollback restores the earlier value of showing_ on return, so a nested call
    // leaves it set.
    const QScopedValueRollback guard(showing_, true);
    No_Function->setChecked(e_.no_function);
    for (int k = 1; k <= 5; ++k) {
        Wert0[k]->setChecked(e_.event[k - 1]);
        Check[k]->setChecked(e_.transistor[k - 1]);
        Check[k + 5]->setChecked(e_.direction[k - 1]);
    }
    for (int r = 0; r < 5; ++r) {
        // A stored command the list does not name shows no entry; the field and the save keep it.
        Combo1[r]->setCurrentIndex(e_.command[r] < Combo1[r]->count() ? e_.command[r] : -1);
        CV17x[r]->setText(QString::number(e_.command[r]));
        CV17x_128[r]->setChecked(e_.continuous[r]);
    }
    CV100->setText(QString::number(e_.cv100));
    CV99->setText(QString::number(e_.cv99));
    CV96->setText(QString::number(e_.cv96));
}

void Servo::continuous_message(int row) {
    Session& s = s_;
    // Without a prompts service, no message is shown. The message is text 95, a blank line, the
    // row's own message, a new line and text 156.
    if (Prompts* p = s.services.prompts)
        p->message(s.message_text(95) + kCrLf + kCrLf +
                   s.message_text(kLightEventRows[row].continuous_message) + kCrLf + s.message_text(156));
}

void Servo::Check_Click(int index) {
    // Boxes 1 to 5 are transistor rows 0 to 4, and boxes 6 to 10 are direction rows 0 to 4; for
    // example, Check[7] changes direction row 1.
    if (index <= 5)
        e_.transistor_clicked(index - 1, Check[index]->isChecked());
    else
        e_.direction_clicked(index - 6, Check[index]->isChecked());
    show_state();
}

void Servo::Wert0_Click(int index) {
    e_.event_clicked(index - 1, Wert0[index]->isChecked());
    // show_state redraws every control from e_, so all that the call changed is shown.
    show_state();
}

void Servo::No_Function_Click() {
    e_.no_function_clicked(No_Function->isChecked());
    show_state();
}

void Servo::Combo1_Click(int index) {
    const int chosen = Combo1[index]->currentIndex();
    // currentIndex is -1 when the list shows no entry; e_ then stays as it was, and the redraw
    // restores the controls.
    if (chosen >= 0) e_.command_chosen(index, chosen);
    show_state();
}

void Servo::CV17x_128_Click(int row) {
    const bool pushed_out = e_.continuous_clicked(row, CV17x_128[row]->isChecked());
    show_state();
    // The message comes after the redraw, so the boxes already show the new state while it waits.
    if (pushed_out) continuous_message(row);
}

void Servo::Command1_Click() {
    Session& s = s_;
    // A click that arrives while the writes wait must not start a second run of them.
    if (saving() || s.unit_busy()) return;
    // The state is recomputed and shown first, so the fields show the values about to be written.
    e_.recompute();
    show_state();
    Prompts* p = s.services.prompts;
    // When cv100 is above zero, the writes go out only after an Ok answer. Without a prompts
    // service, or with any other answer, the dialog closes with accept, nothing is written, and
    // dialog_cancelled is left unset.
    if (e_.cv100 > 0) {
        if (!p || p->message(light_event_question(s), Buttons::OkCancel, Icon::None, s.message_text(290)) !=
                      Answer::Ok) {
            accept();
            return;
        }
    }
    const std::vector<CvWrite> writes =
        light_event_writes(e_, stored_byte(s.cv_table.cell(98, 2)).value_or(0));
    const WriteRun run = save_writes(s, writes, 0.1, main_list_);
    if (!run.complete()) {
        report_failed_writes(s, run, writes);
        // Nothing reached the module: there is nothing to read back.
        if (run.written == 0) s.flags.dialog_cancelled = true;
    }
    // Every save that reaches here closes with accept, whether the writes were complete or not.
    accept();
}

void Servo::Command2_Click() {
    // A cancel is ignored while the writes run. Otherwise the session learns of the cancel before
    // the dialog closes.
    if (saving()) return;
    s_.flags.dialog_cancelled = true;
    QDialog::reject();
}

void Servo::mnu_hilfe_Click() {
    // Help dialogs are opened by name through the session's dialog registry and run modally.
    s_.dialogs.show_modal(s_, QStringLiteral("VelmorZR_Hilfe"));
}

void Servo::mnu_hilfe_cv100_Click() {
    s_.dialogs.show_modal(s_, QStringLiteral("Servo_Hilfe"));
}

} // namespace velmor
