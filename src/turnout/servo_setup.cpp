/*
 * Builds two live set-up forms on top of LiveSetup. Servo_Setup has one row per servo position,
 * for CV31 to CV30 + n. RZeit_Setup has a single row for CV97 plus a read-only box showing the
 * return time in seconds. Each constructor adds its positions, lays out the rows and buttons, then
 * runs Form_Load, which sets captions, loads the sliders and boxes from the CV table and sends the
 * first live value. Command2 checks the boxes, writes through save_positions, and only after a
 * complete run asks for the deferred read and accepts.
 */
#include "servo_setup.h"

#include "turnout_logic.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace velmor {

namespace {
// Caption numbers of the servo forms: the form; the labels, Command1 and Command2 follow it.
int first_caption(int positions) {
    // Two positions use 545 for the title, 546 and 547 for the labels, 548 for Command1 and 549
    // for Command2. Three positions start at 552, four at 560.
    return positions == 2 ? 545 : positions == 3 ? 552 : 560;
}

// One row of a position: label, slider, option, box; row r from 0.
void place_row(const LiveSetup::Position& p, int r, const QByteArray& box_name) {
    // Rows are 600 twips apart: row 0 at 240, row 1 at 840.
    const int top = 240 + r * 600;
    const QByteArray k = QByteArray::number(r + 1);
    // Label names count from 0, while slider and option names count from 1; row 0 gives Label1_0,
    // Slider1 and Option1.
    place(p.label, ("Label1_" + QByteArray::number(r)).constData(), 120, top + 30, 2520, 255);
    place(p.slider, ("Slider" + k).constData(), 2700, top - 30, 3480, 375);
    place(p.option, ("Option" + k).constData(), 6300, top + 15, 255, 255);
    place(p.box, box_name.constData(), 6660, top - 15, 720, 315);
    p.box->setAlignment(Qt::AlignRight);
}

// The writes of a save, or the box whose text is no value a CV can take.
struct SaveValues {
    std::vector<CvWrite> writes;
    QLineEdit* unusable = nullptr;
};
} // namespace

Servo_Setup::Servo_Setup(Session& session, int positions, std::function<void()> deferred_read,
                         QListView* main_list, QWidget* parent)
    : LiveSetup(session, parent), n_(positions), deferred_read_(std::move(deferred_read)),
      main_list_(main_list) {
    setObjectName(QStringLiteral("Servo_Setup%1").arg(positions));
    // The three-way form's sliders cover only the span a move is held to.
    const bool narrow = positions == 3;
    for (int k = 1; k <= n_; ++k) {
        // For 2 or 4 positions the slider spans 0 to 255, but Slider_Scroll holds a user's move to
        // 44 to 200.
        const Position& p = add_position(narrow ? 44 : 0, narrow ? 200 : 255, 44, 200);
        // Box k is named after its CV: k = 2 gives CV32.
        place_row(p, k - 1, "CV" + QByteArray::number(30 + k));
    }
    // The buttons sit below the last row. With n = 4, bottom is 2640 and the dialog is 3240 twips
    // high.
    const int bottom = 240 + n_ * 600;
    place(Command2, "Command2", 3900, bottom, 1650, 435);
    place(Command1, "Command1", 5730, bottom, 1650, 435);
    setFixedSize(twips(7560), twips(bottom + 600));
    connect(Command2, &QPushButton::clicked, this, &Servo_Setup::Command2_Click);
    Form_Load();
}

void Servo_Setup::Form_Load() {
    const Session& s = s_;
    const int first = first_caption(n_);
    setWindowTitle(s.caption_text(first));
    for (int k = 1; k <= n_; ++k)
        positions()[k - 1].label->setText(s.caption_text(first + k));
    Command1->setText(s.caption_text(first + n_ + 1));
    Command2->setText(s.caption_text(first + n_ + 2));
    for (int k = 1; k <= n_; ++k)
        load_position(k, 30 + k);
    send_first_value();
}

void Servo_Setup::Command2_Click() {
    // While a save runs, further clicks are ignored.
    if (saving()) return;
    std::vector<int> values;
    for (int k = 1; k <= n_; ++k) {
        QLineEdit* box = positions()[k - 1].box;
        const auto v = whole_value<int>(box->text(), Rounding::Nearest);
        // The first box that holds no byte gets focus with its text selected, and nothing is
        // written.
        if (!v || *v < 0 || *v > 255) {
            box->setFocus();
            box->selectAll();
            return;
        }
        values.push_back(*v);
    }
    // The box values in row order become CV31 onwards, followed by CV42 = 1.
    const std::vector<CvWrite> writes = servo_setup_writes(values);
    Session& s = s_;
    const WriteRun run = save_positions(writes, 0.1, main_list_);
    if (!run.complete()) {
        // A run that stopped is reported, and the dialog stays open.
        report_failed_writes(s, run, writes);
        return;
    }
    // The read is only requested here: the installed callback starts the main form's Timer3, so
    // the read comes after accept.
    if (deferred_read_) deferred_read_();
    accept();
}

RZeit_Setup::RZeit_Setup(Session& session, std::function<void()> deferred_read, QListView* main_list,
                         QWidget* parent)
    : LiveSetup(session, parent), deferred_read_(std::move(deferred_read)), main_list_(main_list) {
    setObjectName(QStringLiteral("RZeit_Setup"));
    // The slider range and the move span are the same, 1 to 255.
    const Position& p = add_position(1, 255, 1, 255);
    place_row(p, 0, "CV97");
    Label2 = new QLabel(this);
    place(Label2, "Label2", 120, 870, 2520, 255);
    R_Zeit = new QLineEdit(this);
    place(R_Zeit, "R_Zeit", 6660, 825, 720, 315);
    R_Zeit->setAlignment(Qt::AlignRight);
    R_Zeit->setReadOnly(true);
    place(Command2, "Command2", 3900, 1440, 1650, 435);
    place(Command1, "Command1", 5730, 1440, 1650, 435);
    setFixedSize(twips(7560), twips(2040));
    connect(Command2, &QPushButton::clicked, this, &RZeit_Setup::Command2_Click);
    Form_Load();
}

void RZeit_Setup::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(488));
    Command1->setText(s.caption_text(489));
    Command2->setText(s.caption_text(490));
    positions()[0].label->setText(s.caption_text(491));
    Label2->setText(s.caption_text(492));
    load_position(1, 97);
    // Called directly so that R_Zeit shows the loaded value before any tick.
    copied(1);
    send_first_value();
}

void RZeit_Setup::copied(int) {
    const auto v = whole_value<int>(positions()[0].box->text(), Rounding::Nearest);
    // A box value of 10 shows 0.7; a box with no number leaves R_Zeit empty.
    R_Zeit->setText(v ? return_time_text(*v) : QString());
}

void RZeit_Setup::Command2_Click() {
    if (saving()) return;
    Session& s = s_;
    const auto v = whole_value<int>(positions()[0].box->text(), Rounding::Nearest);
    // CV97 takes 1 to 255, so 0 is refused with message 185.
    if (!v || *v < 1 || *v > 255) {
        if (Prompts* p = s.services.prompts) p->message(s.message_text(185));
        return;
    }
    const std::vector<CvWrite> writes{{97, *v}};
    // Unlike Servo_Setup, failed writes are not reported through report_failed_writes.
    const WriteRun run = save_positions(writes, 0, main_list_);
    if (!run.complete()) return; // the link has said why
    if (deferred_read_) deferred_read_();
    accept();
}

} // namespace velmor
