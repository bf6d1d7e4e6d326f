/*
 * Builds and runs the dialog of the bus-stop and fire-brigade automatics, one class for both kinds
 * with a subclass for each. The constructor only creates the widgets. Each subclass renames them
 * and then calls Form_Load, which sets the captions of its kind and fills the fields and boxes
 * from column 2 of the CV table. form_loading_ stays set during this filling, so the handlers
 * ignore it. Box clicks then keep the working bit strings stop_light_bits and sound_bits, the two
 * top buttons set cv100_choice, and cmdOK checks the fields, asks, and sends the writes, with
 * writing_ blocking further clicks and closing until they end.
 */
#include "stop_automatic_form.h"

#include "form_helpers.h"
#include "stop_automatic.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/prompts.h"
#include "platform/whole_number.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velmor {

namespace {

// Caption numbers of one kind's form.
struct FormCaptions {
    // Each number is passed to caption_text; title names the window, and on and off name Command1
    // and Command2.
    int title, on, off, cv100;
    std::array<int, 4> headings; // Label2 0..3 (0 = none)
    int cv109, cv110, cv103, cv111, cv105;
    int lights, left, right, hazard, driving, light3, light4;
    int cv104, cv106;
    // The bus form leaves these all zero, because it has no sound boxes.
    std::array<std::array<int, 3>, 3> sound; // Text2 2..4, joined
    int ok, cancel;
};

// The fire-brigade form's second-magnet heading has no caption of its own; the bus form's says
// the same in every language.
constexpr FormCaptions kBusCaptions = {
    57, 58, 59, 290, {61, 64, 74, 0}, 62, 63, 65, 66, 76, 67, 68, 69, 70, 71, 72, 73, 75, 77, {}, 78, 79};
// Only this kind has a fourth heading (307) and the sound captions, matching the Label2[3], CV23
// boxes and Text2 2..4 that build creates only for Fire.
constexpr FormCaptions kFireCaptions = {287, 288, 289, 290, {291, 64, 303, 307},
                                        292, 293, 294, 295, 305,
                                        296, 297, 298, 299, 300,
                                        301, 302, 304, 306, {{{308, 309, 0}, {310, 311, 312}, {313, 314, 0}}},
                                        315, 316};

// Any kind other than Bus gets the fire-brigade captions.
const FormCaptions& captions_of(AutomaticKind kind) {
    return kind == AutomaticKind::Bus ? kBusCaptions : kFireCaptions;
}

// The defaults of an automatic that is off (CV111 = 0), in the order of automatic_fields().
constexpr std::array<const char*, 6> kDefaults = {"5", "10", "20", "5", "10", "2"};

// A stored byte; text that is no number from 0 to 255 counts as 0.
int byte_value(const QString& text) {
    return stored_byte(text).value_or(0);
}

void set_back_color(QWidget* w, const QColor& c, QPalette::ColorRole role) {
    QPalette p = w->palette();
    p.setColor(role, c);
    w->setPalette(p);
    // Auto-fill is turned on only for the Button role and off for any other, such as the Base role
    // used on a refused field.
    w->setAutoFillBackground(role == QPalette::Button);
}

QLabel* wrapped_label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Word wrap lets the long caption texts break within the grid's first column.
    l->setWordWrap(true);
    return l;
}

QCheckBox* check_box(QWidget* parent, const char* name) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace

// Builds the widgets only; the captions and values come later from Form_Load, which both
// subclasses call after renaming the widgets.
StopAutomaticForm::StopAutomaticForm(Session& session, AutomaticKind kind, QListView* list, QWidget* parent)
    : QDialog(parent), session_(session), kind_(kind), list_(list) {
    // A title bar with system menu and close button, without minimize or maximize hints.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    build();
}

StopAutomaticForm::~StopAutomaticForm() = default;

// Maps a CV to its line edit by its place in automatic_fields(); gives null for a CV that has no
// field.
QLineEdit* StopAutomaticForm::field(int cv) const {
    for (std::size_t i = 0; i < automatic_fields().size(); ++i)
        if (automatic_fields()[i].cv == cv) return fields[i];
    return nullptr;
}

// Creates every widget and layout, with the on/off buttons at the top, the two-column group in the
// middle and OK/Cancel at the bottom, and connects the signals; all texts stay empty until
// set_captions.
void StopAutomaticForm::build() {
    const bool fire = kind_ == AutomaticKind::Fire;
    auto* top = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    top->addLayout(buttons);

    fraSample1 = new QGroupBox(session_.caption_text(265), this);
    fraSample1->setObjectName(QStringLiteral("fraSample1"));
    top->addWidget(fraSample1);
    auto* columns = new QHBoxLayout(fraSample1);
    auto* left = new QGridLayout;
    auto* right = new QGridLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    left->setColumnStretch(0, 1);
    right->setColumnStretch(0, 1);

    // CV100 is shown in the gap of its label's text, "CV100 =        (cannot be changed)".
    Label1 = new QLabel(fraSample1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The CV100 field is a child of Label1 and sits in no layout, so set_captions places it by
    // hand.
    cv100_field = new QLineEdit(Label1);
    cv100_field->setObjectName(QStringLiteral("cv100_field"));
    // The width of four zeros plus 8 pixels of margin.
    cv100_field->setFixedWidth(cv100_field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    // The label is at least as tall as the field it carries.
    Label1->setMinimumHeight(cv100_field->sizeHint().height());
    for (std::size_t i = 0; i < Label2.size(); ++i) {
        // Label2[3] exists only in the fire form; in the bus form it stays null, which
        // set_captions checks.
        if (!fire && i == 3) continue;
        Label2[i] = new QLabel(fraSample1);
        Label2[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        QFont bold = Label2[i]->font();
        bold.setBold(true);
        Label2[i]->setFont(bold);
    }
    // Only Label3 slots 0, 1, 2, 5 and 6 are created, and these are the ones set_captions fills.
    for (int i : {0, 1, 2, 5, 6})
        Label3[i] = wrapped_label(fraSample1, QStringLiteral("Label3_%1").arg(i).toLatin1().constData());
    // The fire form gets Text2 0..4, the extra three labelling the sound boxes; the bus form only
    // 0 and 1.
    for (int i = 0; i < (fire ? 5 : 2); ++i)
        Text2[i] = wrapped_label(fraSample1, QStringLiteral("Text2_%1").arg(i).toLatin1().constData());
    // The names follow the order of automatic_fields(): CV109, 110, 103, 104, 105, 106; the
    // subclasses add their prefix later.
    const char* names[] = {"rechts_blinken", "Fahrstufe_abbremsen", "Wartezeit", "Z1", "anfahren_FS", "Z2"};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = number_field(fraSample1, names[i]);
    Licht2 = check_box(fraSample1, "Licht2");

    Frame1 = new QGroupBox(fraSample1);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* lights = new QGridLayout(Frame1);
    BL = check_box(Frame1, "BL");
    BR = check_box(Frame1, "BR");
    WB = check_box(Frame1, "WB");
    Frame2 = new QGroupBox(Frame1);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* magnet = new QVBoxLayout(Frame2);
    FL = check_box(Frame2, "FL");
    L3 = check_box(Frame2, "L3");
    L4 = check_box(Frame2, "L4");
    for (QCheckBox* c : {FL, L3, L4})
        magnet->addWidget(c);
    lights->addWidget(BL, 0, 0);
    lights->addWidget(BR, 1, 0);
    lights->addWidget(WB, 2, 0);
    // The magnet group spans the three indicator rows in the second column.
    lights->addWidget(Frame2, 0, 1, 3, 1);

    int row = 0;
    // Puts a label and an optional control on one row and advances the row counter.
    auto add_row = [](QGridLayout* grid, int& r, QWidget* label, QWidget* control) {
        grid->addWidget(label, r, 0);
        if (control) grid->addWidget(control, r, 1, Qt::AlignTop);
        ++r;
    };
    left->addWidget(Label1, row++, 0, 1, 2);
    left->addWidget(Label2[0], row++, 0, 1, 2);
    add_row(left, row, Label3[0], field(109));
    add_row(left, row, Label3[1], field(110));
    left->addWidget(Label2[1], row++, 0, 1, 2);
    add_row(left, row, Label3[2], field(103));
    add_row(left, row, Label3[5], Licht2);
    left->addWidget(Frame1, row++, 0, 1, 2);
    // A stretching row below the last widget keeps the rows packed at the top.
    left->setRowStretch(row, 1);

    row = 0;
    right->addWidget(Label2[2], row++, 0, 1, 2);
    add_row(right, row, Text2[0], field(104));
    add_row(right, row, Label3[6], field(105));
    add_row(right, row, Text2[1], field(106));
    // Fire form only: the sound heading and three CV23 boxes, each box in column 1 beside its text
    // in column 0.
    if (fire) {
        right->addWidget(Label2[3], row++, 0, 1, 2);
        for (int i = 0; i < 3; ++i) {
            CV23[i] = check_box(fraSample1, QStringLiteral("CV23_%1").arg(i).toLatin1().constData());
            right->addWidget(CV23[i], row, 1, Qt::AlignTop);
            right->addWidget(Text2[2 + i], row++, 0);
        }
    }
    right->setRowStretch(row, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    bottom->addWidget(cmdOK);
    bottom->addWidget(cmdCancel);
    top->addLayout(bottom);

    connect(Command1, &QPushButton::clicked, this, &StopAutomaticForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &StopAutomaticForm::Command2_Click);
    for (QCheckBox* c : {FL, L3, L4})
        connect(c, &QCheckBox::clicked, this, [this, c] { light_box_Click(c); });
    for (QCheckBox* c : {BL, BR, WB})
        connect(c, &QCheckBox::clicked, this, [this, c] { indicator_Click(c); });
    // CV23 holds nulls in the bus form, so nothing is connected there.
    for (int i = 0; i < 3; ++i)
        if (CV23[i]) connect(CV23[i], &QCheckBox::clicked, this, [this, i] { sound_Click(i); });
    // The live checks: CV104 and CV105 in the bus form, the stop time in the fire-brigade form.
    for (const int cv : fire ? std::vector<int>{103} : std::vector<int>{104, 105})
        connect(field(cv), &QLineEdit::textChanged, this, [this, cv] { field_Change(cv); });
    connect(cmdOK, &QPushButton::clicked, this, &StopAutomaticForm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &StopAutomaticForm::cmdCancel_Click);
}

// Fills every text from the caption numbers of the kind; the magnet frame's title is caption 988
// in both kinds.
void StopAutomaticForm::set_captions() {
    const Session& s = session_;
    const FormCaptions& c = captions_of(kind_);
    const auto cap = [&](int n) { return s.caption_text(n); };
    setWindowTitle(cap(c.title));
    Command1->setText(cap(c.on));
    Command2->setText(cap(c.off));
    Label1->setText(cap(c.cv100));
    for (std::size_t i = 0; i < Label2.size(); ++i)
        if (Label2[i]) Label2[i]->setText(cap(c.headings[i]));
    Label3[0]->setText(cap(c.cv109));
    Label3[1]->setText(cap(c.cv110));
    Label3[2]->setText(cap(c.cv103));
    Label3[5]->setText(cap(c.cv111));
    Label3[6]->setText(cap(c.cv105));
    Text2[0]->setText(cap(c.cv104));
    Text2[1]->setText(cap(c.cv106));
    for (int i = 0; i < 3; ++i) {
        // The bus form has no Text2 2..4, so these rows are skipped.
        if (!Text2[2 + i]) continue;
        QString text;
        for (int n : c.sound[i])
            if (n) text += cap(n);
        Text2[2 + i]->setText(text);
    }
    Frame1->setTitle(cap(c.lights));
    Frame2->setTitle(cap(988));
    BL->setText(cap(c.left));
    BR->setText(cap(c.right));
    WB->setText(cap(c.hazard));
    FL->setText(cap(c.driving));
    L3->setText(cap(c.light3));
    L4->setText(cap(c.light4));
    cmdOK->setText(cap(c.ok));
    cmdCancel->setText(cap(c.cancel));
    // The field sits in the gap after "CV100 =".
    const QString head = Label1->text().section(u'=', 0, 0) + u'=';
    // The field starts 6 pixels after the width of the text up to and including "=", on the
    // label's top line.
    cv100_field->move(Label1->fontMetrics().horizontalAdvance(head) + 6, 0);
}

// Runs once after construction; captions come first, because the CV100 field is placed by the
// width of Label1's text.
void StopAutomaticForm::Form_Load() {
    const Session& s = session_;
    const CvTable& t = s.cv_table;
    const bool fire = kind_ == AutomaticKind::Fire;
    set_captions();
    form_loading_ = true;

    // CV100 values: 15 on and 14 off for the bus, 11 on and 10 off for the fire brigade.
    const int on = fire ? 11 : 15, off = fire ? 10 : 14;
    // A non-zero CV111 means the automatic is on; text that is no byte counts as 0, so as off.
    const bool automatic_on = byte_value(t.cell(111, 2)) != 0;
    if (fire) {
        // The fire-brigade form shows CV100 as the table holds it and writes it back unchanged.
        cv100_field->setText(t.cell(100, 2));
        cv100_choice = byte_value(t.cell(100, 2));
        const bool is_off = cv100_choice == off;
        // Only an exact off value (10) marks Command2; any other value, even one that is not 11,
        // marks Command1.
        set_back_color(Command1, is_off ? kOtherColor : kChosenColor, QPalette::Button);
        set_back_color(Command2, is_off ? kChosenColor : kOtherColor, QPalette::Button);
    } else {
        // The bus form shows off (14) only when the automatic is on and CV100 holds 14; every
        // other case starts at on (15), which OK then writes even when no button was clicked.
        choose_cv100(automatic_on && byte_value(t.cell(100, 2)) == off ? off : on);
    }

    const std::array<int, 6> cvs = {109, 110, 103, 104, 105, 106};
    // When off, the fields get kDefaults and the loaded light string is all zeros, so any box set
    // afterwards makes CV112 differ and be written.
    if (!automatic_on) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText(QLatin1String(kDefaults[i]));
        stop_light_bits_loaded = format_bits(0);
    } else {
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText(t.cell(cvs[i], 2));
        // 123 in CV111 means the second light; while the automatic is off the box keeps its
        // unchecked start.
        Licht2->setChecked(byte_value(t.cell(111, 2)) == 123);
        stop_light_bits_loaded = format_bits(byte_value(t.cell(112, 2)));
    }
    // Hazard checks WB alone and leaves BL and BR clear.
    const IndicatorBoxes b = indicator_boxes(stop_light_bits_loaded);
    BL->setChecked(b.left);
    BR->setChecked(b.right);
    WB->setChecked(b.hazard);
    const auto bit = [&](int pos) { return stop_light_bits_loaded.mid(pos - 1, 1) == u"1"; };
    FL->setChecked(bit(kDrivingLightPos));
    L3->setChecked(bit(kLight3Pos));
    L4->setChecked(bit(kLight4Pos));

    if (fire) {
        const int cv23 = byte_value(t.cell(23, 2));
        sound_bits = format_bits(cv23);
        // CV23 of 0 checks box 0, and a set eighth bit checks box 1; a non-zero CV23 with the
        // eighth bit clear checks neither. Box 2 always follows the seventh bit.
        if (cv23 == 0) {
            CV23[0]->setChecked(true);
        } else if (sound_bits.mid(7, 1) == u"1") {
            CV23[1]->setChecked(true);
        }
        CV23[2]->setChecked(sound_bits.mid(6, 1) == u"1");
    }
    // The working copy starts equal to the loaded one, so OK writes CV112 only after a click
    // changed a bit.
    stop_light_bits = stop_light_bits_loaded;
    form_loading_ = false;

    // The size is fitted to the texts just set, then the dialog is centred on its screen.
    layout()->activate();
    adjustSize();
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

// Stores the value that OK writes and colours the buttons; any value other than the kind's on
// value colours Command2 as chosen.
void StopAutomaticForm::choose_cv100(int value) {
    const int on = kind_ == AutomaticKind::Fire ? 11 : 15;
    cv100_choice = value;
    cv100_field->setText(QString::number(value));
    set_back_color(Command1, value == on ? kChosenColor : kOtherColor, QPalette::Button);
    set_back_color(Command2, value == on ? kOtherColor : kChosenColor, QPalette::Button);
}

void StopAutomaticForm::Command1_Click() {
    // Ignored while Form_Load is filling the dialog.
    if (!form_loading_) choose_cv100(kind_ == AutomaticKind::Fire ? 11 : 15);
}

void StopAutomaticForm::Command2_Click() {
    if (!form_loading_) choose_cv100(kind_ == AutomaticKind::Fire ? 10 : 14);
}

void StopAutomaticForm::light_box_Click(QCheckBox* box) {
    if (form_loading_) return;
    // Any box other than FL and L3 is taken as L4.
    const int pos = box == FL ? kDrivingLightPos : box == L3 ? kLight3Pos : kLight4Pos;
    stop_light_bits = with_bit(stop_light_bits, pos, box->isChecked());
}

void StopAutomaticForm::indicator_Click(QCheckBox* box) {
    if (form_loading_) return;
    // One choice of three: the others are cleared, the clicked one keeps what the click gave it.
    for (QCheckBox* other : {BL, BR, WB})
        if (other != box) other->setChecked(false);
    // Hazard sets both positions 7 and 8; unchecking the clicked box clears both.
    stop_light_bits = with_indicators(stop_light_bits, {BL->isChecked(), BR->isChecked(), WB->isChecked()});
}

// Box 0 clears the other two boxes and bits 7 and 8; box 1 sets bit 8, and unchecking it falls
// back to box 0; box 2 toggles bit 7 alone.
void StopAutomaticForm::sound_Click(int index) {
    if (form_loading_) return;
    const bool checked = CV23[index]->isChecked();
    if (index == 0) {
        // An uncheck of box 0 by itself changes no bit.
        if (!checked) return;
        CV23[1]->setChecked(false);
        CV23[2]->setChecked(false);
        sound_bits = with_bit(with_bit(sound_bits, 7, false), 8, false);
    } else if (index == 1) {
        if (checked) {
            CV23[0]->setChecked(false);
            sound_bits = with_bit(sound_bits, 8, true);
        } else {
            CV23[0]->setChecked(true);
            CV23[2]->setChecked(false);
            sound_bits = with_bit(with_bit(sound_bits, 7, false), 8, false);
        }
    } else {
        sound_bits = with_bit(sound_bits, 7, checked);
    }
}

// Shows message text n when a prompt service exists; without one nothing is shown.
void StopAutomaticForm::message(int n) {
    if (Prompts* p = session_.services.prompts) p->message(session_.message_text(n));
}

void StopAutomaticForm::field_Change(int cv) {
    if (form_loading_) return;
    QLineEdit* f = field(cv);
    // Only CV103, 104 and 105 are connected here, each of which has its own field.
    const FieldCheck check = check_automatic_field(automatic_field(cv), f->text());
    // An accepted value is left as typed; the rounding only matters at OK.
    if (check.ok()) return;
    message(check.message);
    // The text put back passes the check it sets off.
    f->setText(check.replacement);
}

// Checks all six fields in order and stops at the first refused one, showing its message, putting
// back its replacement, focusing it and tinting it; nothing is asked or written then.
void StopAutomaticForm::cmdOK_Click() {
    if (form_loading_ || writing_) return;
    Session& s = session_;
    AutomaticEntries e;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        QLineEdit* f = fields[i];
        const FieldCheck check = check_automatic_field(automatic_fields()[i], f->text());
        if (!check.ok()) {
            message(check.message);
            f->setText(check.replacement);
            f->setFocus();
            // The tint goes on the Base role, the line edit's text background.
            set_back_color(f, kRefusedColor, QPalette::Base);
            return;
        }
        e.fields[i] = check.value;
    }
    e.cv100 = cv100_choice;
    e.lights_loaded = stop_light_bits_loaded;
    e.lights = stop_light_bits;
    e.light2 = Licht2->isChecked();
    if (kind_ == AutomaticKind::Fire)
        e.cv23 = (sound_bits.mid(7, 1) != u"0" ? 1 : 0) + (sound_bits.mid(6, 1) == u"1" ? 2 : 0);

    Prompts* p = s.services.prompts;
    // No prompt service counts as No, and the dialog then closes without writing.
    const bool yes = p && p->message(s.message_text(257), Buttons::YesNo) == Answer::Yes;
    if (yes) {
        // A busy unit leaves the dialog open with nothing written.
        if (s.unit_busy()) return;
        // Clicks that arrive during the writes' waits must not close or restart the dialog.
        writing_ = true;
        setEnabled(false);
        const std::vector<AutomaticWrite> writes = automatic_writes(e, s.cv_table);
        const WriteRun run = run_automatic_writes(s, writes, list_);
        // Re-enabled before the run is judged, so the dialog can be used again after a failed
        // write.
        setEnabled(true);
        writing_ = false;
        // Stopped at a write not taken: what is left is named, and the dialog stays open.
        if (!run.complete()) {
            report_failed_writes(s, run, writes);
            return;
        }
    }
    // Reached after a No answer or a complete run.
    close_form();
}

void StopAutomaticForm::close_form() {
    // Closing the fire form moves the main list back to its first line.
    if (kind_ == AutomaticKind::Fire && list_ && session_.main_list.rowCount() > 0)
        list_->setCurrentIndex(session_.main_list.index(0));
    accept();
}

void StopAutomaticForm::cmdCancel_Click() {
    reject();
}

// Escape and Cancel both come through here, so neither closes the dialog while writes are running.
void StopAutomaticForm::reject() {
    if (!writing_) QDialog::reject();
}

// Adds the BA15_ prefix to the shared widgets' names and then loads; since the connections were
// made by pointer, the renaming does not affect them.
Busautomatik::Busautomatik(Session& session, QListView* list, QWidget* parent)
    : StopAutomaticForm(session, AutomaticKind::Bus, list, parent), BA_CV100(cv100_field),
      BA15_rechts_blinken(field(109)), BA15_Fahrstufe_abbremsen(field(110)), BA15_Wartezeit(field(103)),
      BA15_Z1(field(104)), BA15_anfahren_FS(field(105)), BA15_Z2(field(106)), BA15_Licht2(Licht2),
      BA15_BL(BL), BA15_BR(BR), BA15_WB(WB), BA15_FL(FL), BA15_L3(L3), BA15_L4(L4) {
    setObjectName(QStringLiteral("Busautomatik"));
    BA_CV100->setObjectName(QStringLiteral("BA_CV100"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             BA15_rechts_blinken, BA15_Fahrstufe_abbremsen, BA15_Wartezeit, BA15_Z1, BA15_anfahren_FS,
             BA15_Z2, BA15_Licht2, BA15_BL, BA15_BR, BA15_WB, BA15_FL, BA15_L3, BA15_L4})
        w->setObjectName(QStringLiteral("BA15_") + w->objectName());
    Form_Load();
}

// Like the bus form, with the FWE15_ prefix, plus aliases for the three CV23 boxes, which keep
// their names from build.
FW_automatik::FW_automatik(Session& session, QListView* list, QWidget* parent)
    : StopAutomaticForm(session, AutomaticKind::Fire, list, parent), FWE_CV100(cv100_field),
      FWE15_rechts_blinken(field(109)), FWE15_Fahrstufe_abbremsen(field(110)), FWE15_Wartezeit(field(103)),
      FWE15_Z1(field(104)), FWE15_anfahren_FS(field(105)), FWE15_Z2(field(106)), FWE15_Licht2(Licht2),
      FWE15_BL(BL), FWE15_BR(BR), FWE15_WB(WB), FWE15_FL(FL), FWE15_L3(L3), FWE15_L4(L4), CV23_0(CV23[0]),
      CV23_1(CV23[1]), CV23_2(CV23[2]) {
    setObjectName(QStringLiteral("FW_automatik"));
    FWE_CV100->setObjectName(QStringLiteral("FWE_CV100"));
    for (QWidget* w : std::initializer_list<QWidget*>{
             FWE15_rechts_blinken, FWE15_Fahrstufe_abbremsen, FWE15_Wartezeit, FWE15_Z1, FWE15_anfahren_FS,
             FWE15_Z2, FWE15_Licht2, FWE15_BL, FWE15_BR, FWE15_WB, FWE15_FL, FWE15_L3, FWE15_L4})
        w->setObjectName(QStringLiteral("FWE15_") + w->objectName());
    Form_Load();
}

} // namespace velmor
