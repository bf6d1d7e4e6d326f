/*
 * Edits the on and off timing of four blue lights. Each light has two value boxes with sliders,
 * three mode buttons, a lamp that blinks as a preview on a single-shot timer, and buttons to
 * restore the CV table's or the factory values or to write that light alone. The first value picks
 * the mode: 0 always off, 255 or more always on, anything else flashing. setting_slider_ marks
 * slider changes made by code so they are not taken for user moves.
 */
#include "blaulicht.h"

#include "form_helpers.h"

#include "frame/form_geometry.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "platform/whole_number.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

namespace velmor {

namespace {
// Size of each light's group box in the units place() takes; the four boxes sit on a two-by-two
// grid, 5520 apart across and 3060 down.
constexpr int kFrameWidth = 5400;
constexpr int kFrameHeight = 2940;
// The preview lamp is blue while lit and white while dark.
const QColor kLampOn(0, 0, 255);
const QColor kLampOff(255, 255, 255);

// The option members of a light's modes, numbered through all four lights.
int option_number(int light, int mode) {
    // Light n's modes get 3n+1 to 3n+3; e.g. light index 2 with mode 2 gives 6 + 2 + 1, Option9.
    return light * 3 + mode + 1;
}

int mode_index(BlueMode m) {
    // Flashing is button 0, AlwaysOff 1, AlwaysOn 2: the order the buttons are built in, which
    // idClicked reports and the click handler's mode table repeats.
    return m == BlueMode::Flashing ? 0 : m == BlueMode::AlwaysOff ? 1 : 2;
}

} // namespace

Blaulicht::Blaulicht(Session& session, QWidget* parent) : WritingDialog(parent), s_(session) {
    setObjectName(QStringLiteral("Blaulicht"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    for (int n = 0; n < 4; ++n)
        build_light(n);
    Abbrechen = new QPushButton(this);
    place(Abbrechen, "Abbrechen", 7680, 6240, 1500, 435);
    Speichern = new QPushButton(this);
    place(Speichern, "Speichern", 9300, 6240, 1740, 435);
    setFixedSize(twips(11160), twips(6840));
    connect(Speichern, &QPushButton::clicked, this, &Blaulicht::Speichern_Click);
    connect(Abbrechen, &QPushButton::clicked, this, &Blaulicht::Abbrechen_Click);
    Form_Load();
}

void Blaulicht::build_light(int n) {
    const BlueLight& b = kBlueLights[n];
    Light& l = lights[n];
    const auto name = [](const QString& text) { return text.toLatin1(); };
    l.frame = new QGroupBox(this);
    place(l.frame, name(QStringLiteral("F_Blaulicht%1").arg(n + 1)), 120 + (n % 2) * 5520,
          120 + (n / 2) * 3060, kFrameWidth, kFrameHeight);

    const int cvs[] = {b.first_cv, b.second_cv};
    for (int i = 0; i < 2; ++i) {
        const int top = 330 + i * 420;
        l.value_labels[i] = new QLabel(QStringLiteral("CV%1:").arg(cvs[i]), l.frame);
        place(l.value_labels[i], name(QStringLiteral("Label2_%1").arg(n * 2 + i)), 120, top + 30, 675, 255);
        auto* box = new QLineEdit(l.frame);
        place(box, name(QStringLiteral("CV%1").arg(cvs[i])), 810, top, 615, 315);
        auto* slider = new QSlider(Qt::Horizontal, l.frame);
        place(slider, name(QStringLiteral("Slider%1").arg(cvs[i])), 1530, top - 15, 3750, 375);
        slider->setRange(i == 0 ? 0 : 1, i == 0 ? 255 : 254);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(16);
        (i == 0 ? l.first : l.second) = box;
        (i == 0 ? l.first_slider : l.second_slider) = slider;
    }
    // Only the first box is watched, since its value chooses the mode; the second box's text is
    // used only by the save.
    connect(l.first, &QLineEdit::textChanged, this, [this, n] { first_text_changed(n); });

    auto* group = new QButtonGroup(this);
    for (int m = 0; m < 3; ++m) {
        l.mode_titles[m] = new QLabel(l.frame);
        place(l.mode_titles[m], name(QStringLiteral("Label1_%1_%2").arg(n).arg(m)), 120 + m * 1380, 1200,
              1320, 255);
        l.modes[m] = new QRadioButton(l.frame);
        place(l.modes[m], name(QStringLiteral("Option%1").arg(option_number(n, m))), 120 + m * 1380, 1470,
              300, 285);
        group->addButton(l.modes[m], m);
    }
    group->setExclusive(false); // the dialog keeps the choice itself: a light may show no mode
    connect(group, &QButtonGroup::idClicked, this, [this, n](int m) {
        const BlueMode modes[] = {BlueMode::Flashing, BlueMode::AlwaysOff, BlueMode::AlwaysOn};
        // A click on the selected mode leaves it selected.
        if (lights[n].mode) lights[n].modes[mode_index(*lights[n].mode)]->setChecked(true);
        // select_mode returns at once when this mode is already stored, so a repeated click
        // changes nothing; for a new mode it checks that button and unchecks the other two.
        select_mode(n, modes[m]);
    });

    l.lamp = new QFrame(l.frame);
    place(l.lamp, name(QStringLiteral("Blaulicht%1").arg(n + 1)), 4620, 1260, 480, 480);
    l.lamp->setFrameShape(QFrame::Box);
    l.lamp->setAutoFillBackground(true);
    set_lamp(n, false);
    l.timer = new QTimer(this);
    l.timer->setObjectName(QStringLiteral("Timer%1").arg(n + 1));
    // Single-shot, so each tick can restart it with the interval of the phase that follows,
    // letting the lit and dark times differ.
    l.timer->setSingleShot(true);
    connect(l.timer, &QTimer::timeout, this, [this, n] { timer_tick(n); });

    l.back = new QPushButton(l.frame);
    place(l.back, name(QStringLiteral("CV%1").arg(n + 1)), 120, 1950, 2550, 405);
    l.factory = new QPushButton(l.frame);
    place(l.factory, name(QStringLiteral("Fabrik%1").arg(n + 1)), 2730, 1950, 2550, 405);
    l.save = new QPushButton(l.frame);
    place(l.save, name(QStringLiteral("Save%1").arg(n + 1)), 120, 2415, 5160, 405);
    connect(l.back, &QPushButton::clicked, this, [this, n] { back_to_cv_values(n); });
    connect(l.factory, &QPushButton::clicked, this, [this, n] { back_to_factory_values(n); });
    connect(l.save, &QPushButton::clicked, this, [this, n] { save_light(n); });

    // Light 1's first slider acts on every move; the others when the mouse lets go of them.
    if (n == 0) {
        // set_slider raises setting_slider_ around its setValue, so value changes made by code
        // leave the remembered values and the box alone.
        connect(l.first_slider, &QSlider::valueChanged, this, [this](int v) {
            if (!setting_slider_) slider_moved(0, true, v);
        });
        l.second_slider->installEventFilter(this);
    } else {
        l.first_slider->installEventFilter(this);
        l.second_slider->installEventFilter(this);
    }
}

bool Blaulicht::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease)
        for (int n = 0; n < 4; ++n)
            for (const bool first : {true, false}) {
                QSlider* slider = first ? lights[n].first_slider : lights[n].second_slider;
                // All eight sliders are compared; the value is read on a zero-delay timer so it is
                // the one the slider settles on after handling the release.
                if (watched != slider) continue;
                // After the slider has taken the release.
                QTimer::singleShot(0, this,
                                   [this, n, first, slider] { slider_moved(n, first, slider->value()); });
            }
    return QDialog::eventFilter(watched, event);
}

void Blaulicht::Form_Load() {
    const Session& s = s_;
    setWindowTitle(s.caption_text(39));
    for (int n = 0; n < 4; ++n) {
        const BlueLight& b = kBlueLights[n];
        Light& l = lights[n];
        l.frame->setTitle(s.caption_text(45) + u' ' + QString::number(n + 1));
        const QStringList words = heading_columns(s.caption_text(b.header_caption));
        for (int m = 0; m < 3; ++m)
            l.mode_titles[m]->setText(m < words.size() ? words[m] : QString());
        l.back->setText(s.caption_text(b.back_caption));
        l.factory->setText(s.caption_text(b.factory_caption));
        l.save->setText(s.caption_text(b.save_caption));
    }
    Abbrechen->setText(s.caption_text(48));
    Speichern->setText(s.caption_text(49));

    for (int n = 0; n < 4; ++n) {
        const BlueLight& b = kBlueLights[n];
        Light& l = lights[n];
        const auto first = current_value(s, b.first_cv);
        const auto second = current_value(s, b.second_cv);
        // A CV without a value shows empty boxes and no mode.
        if (!first || !second) continue;
        // The lamp starts lit and the first tick comes after the second value's interval; later
        // ticks follow timer_tick's dark and lit phases.
        start_timer(n, *second);
        set_lamp(n, true);
        set_slider(l.first_slider, *first);
        set_slider(l.second_slider, *second);
        l.remembered_first = *first;
        l.remembered_second = *second;
        // The first box is set last: its textChanged runs first_text_changed, which picks the mode
        // with the remembered values already in place, so 0 ends dark and stopped and 255 lit
        // steady.
        set_text(l.first, QString::number(*first));
        set_text(l.second, QString::number(*second));
    }
}

void Blaulicht::set_text(QLineEdit* box, const QString& text) {
    // Setting only on a real change keeps textChanged, and with it first_text_changed, from firing
    // for an equal text.
    if (box->text() != text) box->setText(text);
}

void Blaulicht::set_slider(QSlider* slider, int value) {
    // setValue emits valueChanged before it returns, so the flag is up while light 1's handler
    // runs.
    setting_slider_ = true;
    slider->setValue(value);
    setting_slider_ = false;
}

void Blaulicht::set_lamp(int light, bool on) {
    Light& l = lights[light];
    l.lamp_on = on;
    QPalette p = l.lamp->palette();
    p.setColor(QPalette::Window, on ? kLampOn : kLampOff);
    l.lamp->setPalette(p);
}

// An interval of 0 leaves the timer stopped.
void Blaulicht::start_timer(int light, int ticks) {
    QTimer* t = lights[light].timer;
    t->stop();
    if (ticks <= 0) return;
    t->start(scaled_ms(ticks * kBlueTickMs));
}

void Blaulicht::first_text_changed(int light) {
    Light& l = lights[light];
    const auto v = number_value(l.first->text());
    // Text that is no number leaves mode, slider and preview unchanged.
    if (!v) return;
    if (*v == 0) {
        select_mode(light, BlueMode::AlwaysOff);
    } else if (*v >= 255) {
        select_mode(light, BlueMode::AlwaysOn);
        // select_mode writes 255 only when the mode changes; this covers e.g. 300 typed while
        // already AlwaysOn, which becomes 255.
        set_text(l.first, QStringLiteral("255"));
    } else {
        // The value typed or put in stays: the remembered values are for a click on the mode.
        select_mode(light, BlueMode::Flashing, false);
    }
    if (const auto now = number_value(l.first->text())) set_slider(l.first_slider, clamped_whole<int>(*now));
}

void Blaulicht::select_mode(int light, BlueMode mode, bool remembered_values) {
    Light& l = lights[light];
    if (l.mode == mode) return;
    // Stored before any box is set, so the textChanged those sets cause re-enters
    // first_text_changed, finds this mode and returns at the check above.
    l.mode = mode;
    for (int m = 0; m < 3; ++m)
        l.modes[m]->setChecked(m == mode_index(mode));
    switch (mode) {
    case BlueMode::Flashing:
        // The timer and second slider take the remembered second value, and the lamp restarts lit
        // whatever phase it was in.
        start_timer(light, l.remembered_second);
        set_lamp(light, true);
        set_slider(l.second_slider, l.remembered_second);
        if (remembered_values) {
            set_slider(l.first_slider, l.remembered_first);
            set_text(l.first, QString::number(l.remembered_first));
        }
        break;
    case BlueMode::AlwaysOff:
        l.timer->stop();
        set_text(l.first, QStringLiteral("0"));
        set_slider(l.first_slider, 0);
        set_lamp(light, false);
        break;
    case BlueMode::AlwaysOn:
        l.timer->stop();
        set_text(l.first, QStringLiteral("255"));
        set_slider(l.first_slider, 255);
        set_lamp(light, true);
        break;
    }
}

void Blaulicht::slider_moved(int light, bool first, int position) {
    Light& l = lights[light];
    (first ? l.remembered_first : l.remembered_second) = position;
    set_text(first ? l.first : l.second, QString::number(position));
}

void Blaulicht::timer_tick(int light) {
    Light& l = lights[light];
    // The next interval comes from the sliders, not the boxes: a lit lamp goes dark for the second
    // slider's value, a dark one lights for the first's; 0 stops the preview.
    l.timer->stop();
    const bool was_on = l.lamp_on;
    set_lamp(light, !was_on);
    start_timer(light, was_on ? l.second_slider->value() : l.first_slider->value());
}

void Blaulicht::back_to_cv_values(int light) {
    const BlueLight& b = kBlueLights[light];
    Light& l = lights[light];
    const CvTable& t = s_.cv_table;
    // The boxes take column 2's text as it stands; a slider moves only when current_value yields a
    // number for that CV.
    set_text(l.first, t.cell(b.first_cv, 2));
    if (const auto v = current_value(s_, b.first_cv)) set_slider(l.first_slider, *v);
    set_text(l.second, t.cell(b.second_cv, 2));
    if (const auto v = current_value(s_, b.second_cv)) set_slider(l.second_slider, *v);
}

void Blaulicht::back_to_factory_values(int light) {
    const BlueLight& b = kBlueLights[light];
    Light& l = lights[light];
    set_text(l.first, QString::number(b.factory_first));
    set_slider(l.first_slider, b.factory_first);
    set_text(l.second, QString::number(b.factory_second));
    set_slider(l.second_slider, b.factory_second);
}

std::optional<std::pair<int, int>> Blaulicht::values_to_write(int light) {
    const BlueLight& b = kBlueLights[light];
    const Light& l = lights[light];
    const std::pair<int, QLineEdit*> boxes[] = {{b.first_cv, l.first}, {b.second_cv, l.second}};
    std::array<int, 2> values{};
    for (int i = 0; i < 2; ++i) {
        // Both boxes must hold a value cv_byte accepts; the first that doesn't is named by CV
        // number with text 191 and gets the focus.
        const auto v = cv_byte(boxes[i].second->text());
        if (!v) {
            if (Prompts* p = s_.services.prompts)
                p->message(QStringLiteral("CV%1: ").arg(boxes[i].first) + s_.message_text(191));
            boxes[i].second->setFocus();
            return std::nullopt;
        }
        values[i] = *v;
    }
    return std::pair{values[0], values[1]};
}

bool Blaulicht::write_lights(const std::vector<CvWrite>& writes) {
    Session& s = s_;
    WriteRun run;
    {
        // The preview keeps blinking.
        const Saving during(*this);
        run = write_cv_sequence(s, writes, {.pause_seconds = 0.1, .busy_widget = this});
    }
    // Writes not taken are named here; the result is true only when the run completed every write.
    report_failed_writes(s, run, writes);
    return run.complete();
}

void Blaulicht::save_light(int light) {
    // A click that arrives while the writes wait must not start them again.
    if (saving() || s_.unit_busy()) return;
    const auto values = values_to_write(light);
    if (!values) return;
    const BlueLight& b = kBlueLights[light];
    // The first CV, 0.1 s, the second.
    if (!write_lights({{b.first_cv, values->first}, {b.second_cv, values->second, 0.0}})) return;
    // The light's own saved text shows only when both writes were taken.
    if (Prompts* p = s_.services.prompts) p->message(s_.message_text(b.saved_message));
}

void Blaulicht::Speichern_Click() {
    if (saving() || s_.unit_busy()) return;
    std::vector<CvWrite> writes;
    for (int n = 0; n < 4; ++n) {
        const auto v = values_to_write(n);
        // One light without a valid value stops the save before any CV is written.
        if (!v) return;
        writes.emplace_back(kBlueLights[n].first_cv, v->first);
        writes.emplace_back(kBlueLights[n].second_cv, v->second);
    }
    writes.back().pause_seconds = 0.0; // 0.1 s after each write but the last
    if (!write_lights(writes)) return;
    if (Prompts* p = s_.services.prompts) p->message(s_.message_text(243));
}

void Blaulicht::Abbrechen_Click() {
    reject();
}

} // namespace velmor
