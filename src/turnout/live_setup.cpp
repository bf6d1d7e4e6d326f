#include "live_setup.h"

#include "turnout_logic.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "link/programmer_link.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <optional>

namespace velmor {

LiveSetup::LiveSetup(Session& session, QWidget* parent)
    : WritingDialog(WriteTarget::ZrModule, parent), s_(session) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    // Enter belongs to the text boxes: it takes a typed value, it does not press a button.
    for (QPushButton* b : {Command1, Command2})
        b->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(333);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &LiveSetup::Timer1_Timer);
    connect(Command1, &QPushButton::clicked, this, &LiveSetup::Command1_Click);
}

LiveSetup::Position& LiveSetup::add_position(int slider_min, int slider_max, int move_min, int move_max) {
    const int k = int(positions_.size()) + 1;
    Position p;
    p.slider = new QSlider(Qt::Horizontal, this);
    p.slider->setRange(slider_min, slider_max);
    p.slider->setSingleStep(1);
    p.slider->setPageStep(5);
    p.box = new QLineEdit(this);
    p.option = new QRadioButton(this);
    p.label = new QLabel(this);
    // A user's move comes as an action; a value set from code raises none.
    connect(p.slider, &QSlider::actionTriggered, this, [this, k] { Slider_Scroll(k); });
    connect(p.option, &QRadioButton::clicked, this, [this, k] { Option_Click(k); });
    connect(p.box, &QLineEdit::returnPressed, this, [this, k] { Box_Enter(k); });
    positions_.push_back(p);
    move_spans_.push_back({move_min, move_max});
    return positions_.back();
}

void LiveSetup::load_position(int k, int cv) {
    const Position& p = positions_[k - 1];
    const QString stored = s_.cv_table.cell(cv, 2);
    // A cell without a number (no module data) leaves the slider where it is.
    if (const auto v = whole_value<int>(stored, Rounding::Nearest)) p.slider->setValue(*v);
    p.box->setText(stored);
}

namespace {
// The box's value as a byte; nullopt for text that is none.
std::optional<int> live_byte(const QLineEdit* box) {
    const auto v = whole_value<int>(box->text(), Rounding::Nearest);
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return v;
}
} // namespace

// Live values go only to a ZR module: what answers is checked before each value.
void LiveSetup::send_first_value() {
    // No answer as the dialog opens ends the live values too; the link has told the user why.
    live_ = identify_target(s_, WriteTarget::ZrModule) == DeviceAnswer::Target;
    const auto v = live_byte(positions_.front().box);
    if (live_ && v) s_.services.programmer_link->send_live_value(1, *v);
    selected_position = 0;
}

void LiveSetup::send(int selector, const QLineEdit* box) {
    const auto v = live_byte(box);
    ProgrammerLink* link = s_.services.programmer_link;
    if (!live_ || !v || !link) return;
    // The port is taken, or the message about another device is open: a later tick sends the
    // newest value.
    if (checking_ || link->busy()) {
        Timer1->start();
        return;
    }
    checking_ = true;
    const DeviceAnswer answer = identify_target(s_, WriteTarget::ZrModule);
    checking_ = false;
    // Another device: the user has been told, once; nothing more is sent.
    if (answer == DeviceAnswer::Other) live_ = false;
    if (answer == DeviceAnswer::Target) link->send_live_value(selector, *v);
}

void LiveSetup::Option_Click(int k) {
    selected_position = k;
    if (!Timer1->isActive()) Timer1->start();
    positions_[k - 1].slider->setFocus();
}

void LiveSetup::Slider_Scroll(int k) {
    QSlider* slider = positions_[k - 1].slider;
    const Span span = move_spans_[k - 1];
    if (slider->sliderPosition() < span.low) slider->setSliderPosition(span.low);
    if (slider->sliderPosition() > span.high) slider->setSliderPosition(span.high);
    selected_position = k;
    if (!Timer1->isActive()) Timer1->start();
}

void LiveSetup::Box_Enter(int k) {
    const Position& p = positions_[k - 1];
    const auto v = whole_value<int>(p.box->text(), Rounding::Nearest);
    if (!v) return;
    // The typed value is not held to the moving span; the slider holds what its range allows.
    p.slider->setValue(*v);
    selected_position = k;
    if (!Timer1->isActive()) Timer1->start();
    if (!p.option->isChecked()) {
        p.option->setChecked(true);
        Option_Click(k);
    }
}

void LiveSetup::Timer1_Timer() {
    Timer1->stop();
    const int k = selected_position;
    if (k < 1 || k > int(positions_.size()) || saving()) return;
    const Position& p = positions_[k - 1];
    p.box->setText(QString::number(p.slider->value()));
    copied(k);
    send(k == 1 ? 2 : 3, p.box);
}

void LiveSetup::Command1_Click() {
    reject();
}

WriteRun LiveSetup::save_positions(const std::vector<CvWrite>& writes, double pause_seconds,
                                   QListView* list) {
    Timer1->stop();
    return save_writes(s_, writes, pause_seconds, list);
}

} // namespace velmor
