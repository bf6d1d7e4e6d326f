/*
 * Builds the trailer-test dialog, runs the programming unit's port at the trailer's line settings
 * while the dialog lives, and sends one frame of speed step and light states per click. The
 * constructor lays out the controls and calls Form_Load, which fills the texts, keeps the port's
 * current settings and applies kTrailerPortSettings. Command2_Click turns the boxes and the combo
 * into a TrailerLights and a step, builds the frame and exchanges it through the ProgrammerLink.
 * Both done and the destructor call restore_port, whose flag makes the settings go back only once.
 */
#include "lorry.h"

#include "vehicle_settings.h"

#include "frame/form_geometry.h"
#include "frame/hauptform.h"
#include "frame/session.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

Lorry::Lorry(Session& session, Hauptform* main_window, QWidget* parent)
    : QDialog(parent), s_(session), main_window_(main_window) {
    setObjectName(QStringLiteral("Lorry"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // Each box in a frame has the same left edge and sits one row of 300 below the one before it:
    // row 2 starts at 300 + 2 * 300 = 900.
    const auto box = [](QWidget* frame, const char* name, int row) {
        auto* b = new QCheckBox(frame);
        place(b, name, 240, 300 + row * 300, 2250, 285);
        return b;
    };
    Frame1 = new QGroupBox(this);
    place(Frame1, "Frame1", 120, 60, 2610, 2115);
    Blinker_links = box(Frame1, "Blinker_links", 0);
    Blinker_rechts = box(Frame1, "Blinker_rechts", 1);
    Fahrlicht = box(Frame1, "Fahrlicht", 2);
    Bremslicht = box(Frame1, "Bremslicht", 3);
    Licht2 = box(Frame1, "Licht2", 4);
    Blaulicht = box(Frame1, "Blaulicht", 5);
    Frame2 = new QGroupBox(this);
    place(Frame2, "Frame2", 120, 2220, 2610, 1215);
    Licht3 = box(Frame2, "Licht3", 0);
    Licht4 = box(Frame2, "Licht4", 1);
    Frontblitzer = box(Frame2, "Frontblitzer", 2);
    Command1 = new QPushButton(this);
    place(Command1, "Command1", 120, 3510, 2610, 405);

    Text1 = new QPlainTextEdit(this);
    place(Text1, "Text1", 2850, 120, 2580, 1575);
    Text1->setReadOnly(true);
    Frame3 = new QGroupBox(this);
    place(Frame3, "Frame3", 2850, 1800, 2580, 855);
    // A list to choose from: every choice is a speed step the frame can carry.
    Combo1 = new QComboBox(Frame3);
    place(Combo1, "Combo1", 240, 360, 2100, 315);
    Command2 = new QPushButton(this);
    place(Command2, "Command2", 2850, 3510, 2580, 405);
    setFixedSize(twips(5550), twips(4035));

    connect(Command2, &QPushButton::clicked, this, &Lorry::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Lorry::Command1_Click);
    // Form_Load runs last, so every control it labels already exists.
    Form_Load();
}

Lorry::~Lorry() {
    restore_port();
}

void Lorry::Form_Load() {
    setWindowTitle(s_.caption_text(421));
    const std::pair<QAbstractButton*, int> boxes[] = {
        {Blinker_links, 423}, {Blinker_rechts, 424}, {Fahrlicht, 425}, {Bremslicht, 426},
        {Licht2, 427},        {Blaulicht, 428},      {Licht3, 430},    {Licht4, 838},
        {Frontblitzer, 839},  {Command1, 844},       {Command2, 843}};
    for (const auto& [control, n] : boxes)
        control->setText(s_.caption_text(n));
    for (const auto& [frame, n] : {std::pair{Frame1, 422}, {Frame2, 429}, {Frame3, 840}})
        frame->setTitle(s_.caption_text(n));
    // The note: the trailer's decoder needs CV21 = 4, and the unit's RESET comes before the first send.
    Text1->setPlainText(s_.caption_text(841) + u'\n' + s_.caption_text(842));
    // Without a port nothing is saved or changed, and link_settings_ stays empty; restore_port
    // also skips a null port.
    if (ComPort* com = s_.services.com) {
        link_settings_ = com->settings_text();
        com->set_settings(kTrailerPortSettings);
    }
    // Item i is step i, from 0 to 28, so Command2_Click can pass currentIndex() on as the speed
    // step.
    for (int step = 0; step <= 28; ++step)
        Combo1->addItem(QString::number(step));
    Combo1->setCurrentIndex(0);
}

void Lorry::restore_port() {
    // Both done and the destructor call this, and the flag lets the settings be restored at most
    // once.
    if (restored_) return;
    restored_ = true;
    if (ComPort* com = s_.services.com) com->set_settings(link_settings_);
}

void Lorry::done(int result) {
    restore_port();
    QDialog::done(result);
}

void Lorry::Command2_Click() {
    // When UnitCommand converts to false the click does nothing, and no main-window state has been
    // reset yet.
    const UnitCommand command(s_);
    if (!command) return;
    Session& s = s_;
    // main_window_ is a QPointer, so a main window that is already destroyed reads as null and its
    // timers are left alone.
    if (Hauptform* w = main_window_.data()) {
        w->Timer3->stop();
        w->Enter_Taste->setVisible(false);
        w->Timer2->stop();
        w->Start->setText(s.caption_text(884));
    }
    s.files.list_file_path.clear();

    // A box counts only when it is fully checked; a partially checked state reads as off.
    TrailerLights lights;
    lights.left_indicator = Blinker_links->checkState() == Qt::Checked;
    lights.right_indicator = Blinker_rechts->checkState() == Qt::Checked;
    lights.driving_light = Fahrlicht->checkState() == Qt::Checked;
    lights.brake_light = Bremslicht->checkState() == Qt::Checked;
    lights.light2 = Licht2->checkState() == Qt::Checked;
    lights.blue_light = Blaulicht->checkState() == Qt::Checked;
    lights.front_flasher = Frontblitzer->checkState() == Qt::Checked;
    lights.light3 = Licht3->checkState() == Qt::Checked;
    lights.light4 = Licht4->checkState() == Qt::Checked;
    ProgrammerLink* link = s.services.programmer_link;
    if (!link) return;
    // The combo's index is the speed step, because its items were added as 0..28 in order.
    const ExchangeResult r = link->exchange(trailer_send_spec(trailer_frame(Combo1->currentIndex(), lights)));
    if (r.status != ExchangeStatus::PortFailed) return; // nothing is awaited: other failures pass silently
    Prompts* p = s.services.prompts;
    // With no prompts service the port failure is dropped. Otherwise a No answer ends the program
    // and a Yes keeps the dialog open.
    if (p && p->message(r.port_error + kCrLf + kCrLf + s.message_text(35), Buttons::YesNo) == Answer::No)
        s.end_program();
}

void Lorry::Command1_Click() {
    reject();
}

} // namespace velmor
