/*
 * Tests the dialogs that send servo positions and the return time live to the module on each tick
 * of their Timer1, and save them as CV writes. The fixture reads what the simulated unit received,
 * loads positions into CV31 onward, imitates mouse drags, and waits for ticks or live values up to
 * a deadline. Every dialog gets a callback that counts the read it requests after a save, so tests
 * can tell a finished save from a stopped one. The cases cover the first send on opening, range
 * limits, dropped intermediate values, devices that are not the module, save order and refusals,
 * and cancelling.
 */
#include "dialogs/dialog_fixture.h"

#include "turnout/servo_setup.h"
#include "turnout/turnout_logic.h"

#include "platform/waits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

using namespace velmor;
using namespace velmor::test;

namespace {

// Message boxes that, like modal ones, let events run while they are open.
class OpenBoxes : public ScriptedPrompts {
  public:
    // Called before the scripted answer is returned. A test can use it to drag sliders and wait
    // for Timer1 ticks as if the box were still open.
    std::function<void()> while_open;
    Answer message_box(const MessageBoxRequest& request) override {
        if (while_open) while_open();
        return ScriptedPrompts::message_box(request);
    }
};

// The live values the module received: "selector:value".
class LiveSetupTest : public ModuleDialogTest {
  protected:
    // Lists values in the order the simulated device recorded them, so selector 2 with value 120
    // reads "2:120".
    QStringList live() const {
        QStringList out;
        for (const auto& v : unit.device().live_values)
            out << QStringLiteral("%1:%2").arg(v.selector).arg(v.value);
        return out;
    }
    // What the unit received: "%", "EWM", "frame EWM" ...
    QStringList asked() const {
        QStringList out;
        for (const auto& r : unit.received())
            out << r.what;
        return out;
    }
    // Fills consecutive CVs starting at 31. For example, {90, 120, 150} puts 90 in CV31, 120 in
    // CV32 and 150 in CV33, and the servo dialogs open with those slider values.
    void hold_positions(std::initializer_list<int> values) {
        int cv = 31;
        for (const int v : values)
            hold(cv++, v);
    }
    // A drag of the slider to value, as the user's mouse makes it.
    static void drag(QSlider* slider, int value) {
        // Pressing the slider before moving it and releasing it afterwards lets the dialog see the
        // same press, move and release signals a real drag would give.
        slider->setSliderDown(true);
        slider->setSliderPosition(value);
        slider->setSliderDown(false);
    }
    // Long enough for a tick and its exchanges on a heavily loaded machine.
    static constexpr int kDeadlineMs = 20000;
    // How many live values the module has received, once it has n or after the deadline.
    qsizetype live_count_after(qsizetype n) {
        // Returns the count even when the deadline passes, so a caller's ASSERT_EQ fails with a
        // number instead of hanging.
        wait_until([&] { return live().size() >= n; }, kDeadlineMs);
        return live().size();
    }
    // Ticks of the dialog's Timer1 that have run to their end.
    int ticks = 0;
    // The dialog is the context object, so the connection ends when the dialog is destroyed. In
    // Qt's connection order, this slot runs after any timeout slot the dialog connected while it
    // was being built.
    void count_ticks(LiveSetup& d) {
        QObject::connect(d.Timer1, &QTimer::timeout, &d, [this] { ++ticks; });
    }
    // Waits until a tick after the ticks seen so far has run, and nothing more is due: Timer1 idle,
    // the link free.
    bool next_tick_settled(const LiveSetup& d) {
        // Recorded before waiting, so a tick that had already run before this call cannot satisfy
        // the wait.
        const int seen = ticks;
        return wait_until([&] { return ticks > seen && !d.Timer1->isActive() && !link.busy(); }, kDeadlineMs);
    }
    int deferred_reads = 0;
    // Each call of the returned callback counts one read. Tests expect 1 after a successful save
    // and 0 after a refusal, a cancel or a device that is not the module.
    std::function<void()> deferred_read() {
        return [this] { ++deferred_reads; };
    }
    // Each dialog that sends live values.
    struct Opener {
        const char* name;
        std::function<std::unique_ptr<LiveSetup>()> open;
    };
    // Builds a fresh opener for each dialog, so a loop can create a new dialog per iteration. All
    // four openers share the session and the deferred_reads counter.
    std::vector<Opener> live_dialogs() {
        return {
            {"two-way servo", [this] { return std::make_unique<Servo_Setup>(s, 2, deferred_read()); }},
            {"three-way servo", [this] { return std::make_unique<Servo_Setup>(s, 3, deferred_read()); }},
            {"four-way servo", [this] { return std::make_unique<Servo_Setup>(s, 4, deferred_read()); }},
            {"return time", [this] { return std::make_unique<RZeit_Setup>(s, deferred_read()); }},
        };
    }
};

// With 90, 120 and 150 held, only the first position goes out, as "1:90", and only once.
TEST_F(LiveSetupTest, OpeningSendsTheFirstPositionOnce) {
    hold_positions({90, 120, 150});
    Servo_Setup d(s, 3, deferred_read());
    EXPECT_EQ(d.objectName(), QStringLiteral("Servo_Setup3"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("c552"));
    EXPECT_EQ(d.positions()[2].label->text(), QStringLiteral("c555"));
    EXPECT_EQ(d.Command1->text(), QStringLiteral("c556"));
    EXPECT_EQ(d.Command2->text(), QStringLiteral("c557"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.positions()[k].slider->value(), 90 + 30 * k);
        EXPECT_EQ(d.positions()[k].box->text(), QString::number(90 + 30 * k));
    }
    // Half a second lets Timer1 fire several times, so a second "1:90" would show up as a resend.
    QTest::qWait(500);
    EXPECT_EQ(live(), QStringList{"1:90"});
}

// Drags are limited to a span, and the dialog chooses the selector, not the slider's index. For
// example, two positions with slider 2 dragged to 20 holds at 44 and sends "3:44"; slider 1
// dragged to 230 holds at 200 and sends "2:200"; the fourth slider of four goes out as selector 3.
TEST_F(LiveSetupTest, AMovedSliderIsHeldToItsSpanAndSentAtTheTick) {
    const struct {
        int positions;
        int slider; // from 1
        int to;
        int held;
        QString sent;
    } cases[] = {
        {2, 2, 20, 44, "3:44"},    {2, 1, 230, 200, "2:200"}, {4, 4, 120, 120, "3:120"},
        {3, 1, 100, 100, "2:100"}, {4, 2, 0, 44, "3:44"},
    };
    for (const auto& c : cases) {
        const QString name =
            QStringLiteral("%1 positions, slider %2 to %3").arg(c.positions).arg(c.slider).arg(c.to);
        // Resets the positions and the recorded values for each case, because every new dialog
        // sends "1:90" on opening.
        hold_positions({90, 90, 90, 90});
        unit.device().live_values.clear();
        Servo_Setup d(s, c.positions, deferred_read());
        QSlider* slider = d.positions()[c.slider - 1].slider;
        drag(slider, c.to);
        EXPECT_EQ(slider->value(), c.held) << name;
        // Nothing goes out before the tick.
        EXPECT_EQ(live(), QStringList{"1:90"}) << name;
        // The second live value only appears after a tick. The box shows the held value
        // afterwards, not the dragged one.
        ASSERT_EQ(live_count_after(2), 2) << name;
        EXPECT_EQ(live().last(), c.sent) << name;
        EXPECT_EQ(d.positions()[c.slider - 1].box->text(), QString::number(c.held)) << name;
    }
}

// Choosing the third option sends that slider's value, 80, as "3:80". The 33 typed into the box
// without Enter is replaced by the slider's value.
TEST_F(LiveSetupTest, ChoosingAPositionSendsItsSlider) {
    hold_positions({60, 70, 80, 90});
    Servo_Setup d(s, 4, deferred_read());
    d.positions()[2].box->setText(QStringLiteral("33"));
    d.positions()[2].option->click();
    ASSERT_EQ(live_count_after(2), 2);
    EXPECT_EQ(live(), (QStringList{"1:60", "3:80"}));
    EXPECT_EQ(d.positions()[2].box->text(), QStringLiteral("80"));
}

TEST_F(LiveSetupTest, EnterTakesATypedValueUnheld) {
    hold_positions({60, 70});
    Servo_Setup d(s, 2, deferred_read());
    // Shown so the key event reaches the box and isVisible can later prove that Enter did not
    // close the dialog.
    d.show();
    QLineEdit* box = d.positions()[1].box;
    box->setText(QStringLiteral("250"));
    QTest::keyClick(box, Qt::Key_Return);
    // A typed value bypasses the drag limit: 250 is above the 200 a drag is held to, yet the
    // slider takes it and "3:250" is sent.
    EXPECT_EQ(d.positions()[1].slider->value(), 250);
    EXPECT_TRUE(d.positions()[1].option->isChecked());
    ASSERT_EQ(live_count_after(2), 2);
    EXPECT_EQ(live().last(), QStringLiteral("3:250"));
    // Enter pressed no button.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(writes().isEmpty());
    d.Command2->click();
    // The save writes the positions first and CV42 last, and takes the 250 typed earlier.
    EXPECT_EQ(writes(), (QStringList{"31=60", "32=250", "42=1"}));
}

// While the frame for "2:100" is with the module, the user drags to 120 and then 130, with a
// direct tick after each. Only the newest value, 130, follows, and 120 is never sent.
TEST_F(LiveSetupTest, WhileAValueIsUnderWayOnlyTheNewestWaits) {
    hold_positions({60, 70});
    Servo_Setup d(s, 2, deferred_read());
    QSlider* slider = d.positions()[0].slider;
    bool moved = false;
    std::vector<LiveStatus> meanwhile;
    // While the module takes the first moved value, the user moves on twice and two ticks come.
    QObject::connect(&unit, &sim::SimulatedUnit::got, &d, [&](const sim::Received& r) {
        // The moved flag makes the handler act on only the first matching frame, so the frames it
        // causes itself do not start it again.
        if (moved || r.what != u"frame EWM" || quint8(r.bytes[0]) != 2) return;
        moved = true;
        for (const int v : {120, 130}) {
            drag(slider, v);
            d.Timer1_Timer();
        }
    });
    drag(slider, 100);
    // Three values must arrive. The extra half second then shows that nothing more follows, such
    // as a late "2:120".
    ASSERT_EQ(live_count_after(3), 3);
    QTest::qWait(500);
    EXPECT_EQ(live(), (QStringList{"1:60", "2:100", "2:130"}));
    EXPECT_EQ(d.positions()[0].box->text(), QStringLiteral("130"));
}

// Device "27" answers in place of the module. Each dialog shows message m731 once for the drag and
// the option together, not once per tick. The save shows it a second time and writes nothing.
TEST_F(LiveSetupTest, NoLiveValueReachesAnotherDeviceThanTheModule) {
    hold_positions({60, 70, 80, 90});
    hold(97, 100);
    for (const auto& c : live_dialogs()) {
        // Set again in each iteration because every opener must meet the non-module device from
        // its first exchange.
        unit.set_device(*sim::Device::make(QStringLiteral("27")));
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // no module answers
        const std::unique_ptr<LiveSetup> d = c.open();
        d->show();
        // A moved slider and a chosen position, each with its tick.
        drag(d->positions().front().slider, 120);
        d->Timer1_Timer();
        d->positions().back().option->click();
        d->Timer1_Timer();
        QTest::qWait(400);
        EXPECT_EQ(live(), QStringList()) << c.name;
        EXPECT_EQ(prompts.messages(), QStringList{"m731"}) << c.name;
        // The save checks on its own.
        prompts.expect_answer(Answer::Ok);
        d->Command2->click();
        EXPECT_TRUE(writes().isEmpty()) << c.name;
        EXPECT_EQ(prompts.messages(), (QStringList{"m731", "m731"})) << c.name;
        EXPECT_EQ(deferred_reads, 0) << c.name;
    }
}

TEST_F(LiveSetupTest, ADeviceSwappedInWhileTheDialogIsOpenGetsNoLiveValue) {
    hold_positions({60, 70, 80, 90});
    hold(97, 100);
    // Copied so that every iteration can start again with the module in place.
    const sim::Device module = unit.device();
    for (const auto& c : live_dialogs()) {
        unit.set_device(module);
        prompts.clear();
        const std::unique_ptr<LiveSetup> d = c.open();
        d->show();
        QSlider* slider = d->positions().front().slider;
        drag(slider, 120);
        ASSERT_EQ(live_count_after(2), 2) << c.name;
        EXPECT_EQ(live().last(), QStringLiteral("2:120")) << c.name;

        unit.set_device(*sim::Device::make(QStringLiteral("27")));
        // Cleared so that asked() shows only what happens after the swap.
        unit.clear_received();
        OpenBoxes boxes;
        // Uses OpenBoxes for the swap phase. The fixture's prompts are put back at the end of each
        // iteration, before boxes goes out of scope.
        s.services.prompts = &boxes;
        boxes.expect_answer(Answer::Ok); // no module answers
        count_ticks(*d);
        // The user drags on while the message is open, and a tick comes meanwhile.
        boxes.while_open = [&] {
            drag(slider, 135);
            const int seen = ticks;
            EXPECT_TRUE(wait_until([&] { return ticks > seen; }, kDeadlineMs)) << c.name;
        };
        drag(slider, 130);
        EXPECT_TRUE(next_tick_settled(*d)) << c.name;
        // Filtering on "EWM" catches both the "EWM" and "frame EWM" requests.
        EXPECT_EQ(asked().filter(u"EWM"), QStringList()) << c.name;
        EXPECT_EQ(live(), QStringList()) << c.name;
        EXPECT_EQ(boxes.messages(), QStringList{"m731"}) << c.name;
        EXPECT_TRUE(boxes.all_answered()) << c.name;

        // Later moves and a chosen position ask nothing of the unit.
        unit.clear_received();
        // Once the dialog has found that the device is not the module, later drags, ticks and
        // options ask the unit nothing and show no further message.
        drag(slider, 140);
        EXPECT_TRUE(next_tick_settled(*d)) << c.name;
        d->positions().back().option->click();
        EXPECT_TRUE(next_tick_settled(*d)) << c.name;
        EXPECT_EQ(asked(), QStringList()) << c.name;
        EXPECT_EQ(boxes.messages(), QStringList{"m731"}) << c.name;
        s.services.prompts = &prompts;
    }
}

// The four positions are written as CV31 to CV34, followed by CV42 = 1. The CV table and the main
// list take the new values, one read is requested, and the dialog is accepted.
TEST_F(LiveSetupTest, SaveWritesThePositionsThenCv42) {
    hold_positions({60, 70, 80, 90});
    Servo_Setup d(s, 4, deferred_read());
    d.show();
    // Typed without Enter: written all the same, never sent.
    d.positions()[0].box->setText(QStringLiteral("61"));
    d.Command2->click();
    EXPECT_EQ(writes(), (QStringList{"31=61", "32=70", "33=80", "34=90", "42=1"}));
    // Column 2 of the CV table holds the value just written.
    EXPECT_EQ(s.cv_table.cell(31, 2), QStringLiteral("61"));
    EXPECT_EQ(line_of(42), cv_line(42, 1));
    EXPECT_EQ(deferred_reads, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(live(), QStringList{"1:60"});
}

// Each text that is not an integer from 0 to 255 stops the save before any write, and the dialog
// stays open.
TEST_F(LiveSetupTest, SaveRefusesABoxThatHoldsNoByte) {
    for (const char* text : {"x", "256", "-1", ""}) {
        hold_positions({60, 70});
        Servo_Setup d(s, 2, deferred_read());
        d.show();
        d.positions()[1].box->setText(QLatin1String(text));
        d.Command2->click();
        EXPECT_TRUE(writes().isEmpty()) << text;
        EXPECT_TRUE(d.isVisible()) << text;
    }
}

// The first write frame is refused, so only CV31 is written. The closing message starts with m640
// and names CV32, which was left unwritten. The dialog is disabled during the writes and enabled
// again afterwards.
TEST_F(LiveSetupTest, ARefusedWriteStopsTheSaveAndNamesWhatWasLeft) {
    hold_positions({60, 70, 80});
    Servo_Setup d(s, 3, deferred_read());
    d.show();
    bool locked = true;
    int frames = 0;
    during_writes(&d, [&](int n) {
        frames = n;
        locked = locked && !d.isEnabled();
        // Calling Save again from inside a write adds nothing: writes() still shows only CV31.
        d.Command2_Click(); // a second Save while the first runs starts nothing
        if (n == 1) refuse_next_frame();
    });
    prompts.expect_answer(Answer::Ok); // the link's refusal
    prompts.expect_answer(Answer::Ok); // what was left
    d.Command2->click();
    EXPECT_EQ(writes(), QStringList{"31=60"});
    EXPECT_EQ(frames, 2);
    EXPECT_TRUE(locked);
    EXPECT_TRUE(prompts.messages().last().startsWith(u"m640")) << prompts.messages().last();
    EXPECT_TRUE(prompts.messages().last().contains(u"32")) << prompts.messages().last();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
    EXPECT_EQ(deferred_reads, 0);
}

// Both ways of closing reject the dialog, drop the typed 99, and send nothing beyond the opening
// value. The 400 ms wait gives any stray send time to appear.
TEST_F(LiveSetupTest, CancelAndTheCloseBoxWriteAndSendNothing) {
    for (const bool close_box : {false, true}) {
        hold_positions({60, 70});
        unit.device().live_values.clear();
        Servo_Setup d(s, 2, deferred_read());
        d.show();
        d.positions()[0].box->setText(QStringLiteral("99"));
        if (close_box)
            d.close();
        else
            d.Command1->click();
        QTest::qWait(400);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(writes().isEmpty());
        EXPECT_EQ(live(), QStringList{"1:60"});
        EXPECT_EQ(deferred_reads, 0);
    }
}

// CV97 = 100 shows as "7" seconds, and a drag to 15 shows 1.05, so each step is 0.07 s. The
// decimal point follows the system locale.
TEST_F(LiveSetupTest, ReturnTimeShowsSecondsAndSendsLive) {
    hold(97, 100);
    RZeit_Setup d(s, deferred_read());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("c488"));
    EXPECT_EQ(d.positions()[0].box->text(), QStringLiteral("100"));
    EXPECT_EQ(d.R_Zeit->text(), QStringLiteral("7"));
    drag(d.positions()[0].slider, 15);
    // Typing does not change the seconds; the tick does.
    ASSERT_EQ(live_count_after(2), 2);
    EXPECT_EQ(live(), (QStringList{"1:100", "2:15"}));
    EXPECT_EQ(d.positions()[0].box->text(), QStringLiteral("15"));
    EXPECT_EQ(d.R_Zeit->text(),
              QStringLiteral("1") + QLocale::system().decimalPoint() + QStringLiteral("05"));
    // Typing into the box without a tick leaves the seconds at 1.05.
    d.positions()[0].box->setText(QStringLiteral("30"));
    EXPECT_EQ(d.R_Zeit->text(),
              QStringLiteral("1") + QLocale::system().decimalPoint() + QStringLiteral("05"));
}

// The values 0 and 300 and non-numeric text are refused with message m185, with no write and no
// read; 1 and 255 are written to CV97.
TEST_F(LiveSetupTest, ReturnTimeSaveTakesOneTo255) {
    const struct {
        const char* typed;
        QStringList writes;
    } cases[] = {{"0", {}}, {"300", {}}, {"x", {}}, {"255", {"97=255"}}, {"1", {"97=1"}}};
    for (const auto& c : cases) {
        hold(97, 100);
        deferred_reads = 0;
        RZeit_Setup d(s, deferred_read());
        d.show();
        d.positions()[0].box->setText(QLatin1String(c.typed));
        if (c.writes.isEmpty()) prompts.expect_answer(Answer::Ok);
        d.Command2->click();
        EXPECT_EQ(writes(), c.writes) << c.typed;
        EXPECT_EQ(d.isVisible(), c.writes.isEmpty()) << c.typed;
        EXPECT_EQ(deferred_reads, c.writes.isEmpty() ? 0 : 1) << c.typed;
        if (c.writes.isEmpty()) {
            EXPECT_EQ(prompts.messages().last(), QStringLiteral("m185"));
        }
        // Cleared so that the next case's expected writes start from none.
        unit.device().written_cvs.clear();
    }
}

} // namespace
