// What the ZR module's dialogs share: they write only into a ZR module, and every batch of writes
// pauses after each write as planned.
#include "evaluation/generell.h"
#include "evaluation/module_presets.h"
#include "evaluation/receiver_grid.h"
#include "module_lights/lane_control.h"
#include "module_lights/light_events.h"
#include "module_lights/servo.h"
#include "turnout/servo_setup.h"
#include "turnout/toggle.h"
#include "turnout/turnout_logic.h"
#include "turnout/weiche.h"

#include "dialogs/dialog_fixture.h"

#include <QPushButton>
#include <functional>
#include <map>
#include <memory>

using namespace velmor;
using namespace velmor::test;

namespace {

// The fixture supplies the simulated unit, held CVs, scripted prompts, the writes record and the
// reread count.
class ModuleDialogs : public ModuleDialogTest {};

// Clicks a button of the dialog, which is a D.
template <class D> std::function<void(QDialog&)> press(QPushButton* D::*button) {
    // The static_cast assumes the dialog really is a D; click() runs the button's handler as a
    // user would.
    return [button](QDialog& d) { (static_cast<D&>(d).*button)->click(); };
}

// Each dialog opens while the module answers, and a device made from "27" replaces it just before
// the save. The questions are answered first, then the "no module answers" box. Nothing may be
// written, the last message must be m731, no m640 report may appear and nothing is read again.
TEST_F(ModuleDialogs, NothingIsWrittenWhenAVehicleDecoderAnswersInsteadOfTheModule) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(Session&)> open;
        std::function<void(QDialog&)> save;
        std::vector<Answer> questions; // answered before the writes would start
    };
    const auto servo_setup = [](int positions) {
        return [positions](Session& s) { return std::make_unique<Servo_Setup>(s, positions); };
    };
    const Case cases[] = {
        {"general function",
         [](Session& s) { return std::make_unique<Generell>(s); },
         press(&Generell::Command1),
         {Answer::Ok}},
        {"class grid",
         [](Session& s) { return std::make_unique<Receiver>(s, EvaluationKind::Class); },
         press(&Receiver::Command1),
         {Answer::No, Answer::Ok}},
        {"vehicle-number grid",
         [](Session& s) { return std::make_unique<Receiver>(s, EvaluationKind::Vehicle); },
         press(&Receiver::Command1),
         {Answer::No}},
        {"turnout kind",
         [](Session& s) { return std::make_unique<Weiche>(s); },
         press(&Weiche::Command1),
         {}},
        {"two-way servo", servo_setup(2), press(&Servo_Setup::Command2), {}},
        {"three-way servo", servo_setup(3), press(&Servo_Setup::Command2), {}},
        {"four-way servo", servo_setup(4), press(&Servo_Setup::Command2), {}},
        {"return time",
         [](Session& s) { return std::make_unique<RZeit_Setup>(s); },
         press(&RZeit_Setup::Command2),
         {}},
        {"toggle", [](Session& s) { return std::make_unique<Toggle>(s); }, press(&Toggle::Command1), {}},
        {"light events", [](Session& s) { return std::make_unique<Servo>(s); }, press(&Servo::Command1), {}},
    };
    // These CVs are held before the device is copied, so every case starts from the same module
    // state.
    hold(39, 3);
    hold(40, 4);
    hold(41, 4);
    hold(97, 57);
    hold(100, 0);
    for (int cv = 172; cv <= 176; ++cv)
        hold(cv, 0);
    const sim::Device module = unit.device();
    for (const Case& c : cases) {
        // Restored for each case, since the previous case left the other device in place.
        unit.set_device(module);
        rereads = 0;
        prompts.clear();
        s.flags.dialog_cancelled = false;
        const std::unique_ptr<QDialog> d = c.open(s);
        d->show();
        // The swap happens after show(), so the dialog loads from the module and only the save
        // meets the other device.
        unit.set_device(*sim::Device::make(QStringLiteral("27")));
        for (const Answer a : c.questions)
            prompts.expect_answer(a);
        // One Ok per question, then one for this box; an unanswered prompt would show the flow
        // went elsewhere.
        prompts.expect_answer(Answer::Ok); // no module answers
        c.save(*d);
        EXPECT_TRUE(writes().isEmpty()) << c.name << ": " << writes().join(u' ').toStdString();
        EXPECT_EQ(prompts.messages().value(prompts.messages().size() - 1), QStringLiteral("m731")) << c.name;
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m640")), QStringList()) << c.name;
        EXPECT_EQ(rereads, 0) << c.name;
    }
}

// A vehicle decoder swapped in right after the first write of a module dialog's save gets none of
// the rest: the user is told that no module answers and which CVs were left.
TEST_F(ModuleDialogs, AVehicleDecoderSwappedInBetweenTwoWritesGetsNoneOfTheRest) {
    // left lists the CVs that the final report must name, in planned order after the one that went
    // in.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>(Session&)> open;
        std::function<void(QDialog&)> save;
        std::vector<Answer> questions; // answered before the writes start
        const char* left;              // the CVs named as not written
    };
    const Case cases[] = {
        {"class grid",
         [](Session& s) { return std::make_unique<Receiver>(s, EvaluationKind::Class); },
         press(&Receiver::Command1),
         {Answer::No, Answer::Ok},
         "CV98, CV111, CV112, CV113, CV114, CV115, CV116, CV117, CV118, CV140, CV141, CV142, CV143, CV144, "
         "CV145, CV146, CV147, CV148, CV149, CV150, CV151, CV152, CV153, CV154, CV155, CV156, CV157, CV158, "
         "CV159, CV160, CV161, CV162, CV163, CV164, CV165, CV166, CV167, CV168, CV169, CV170"},
        {"two-way servo",
         [](Session& s) { return std::make_unique<Servo_Setup>(s, 2); },
         press(&Servo_Setup::Command2),
         {},
         "CV32, CV42"},
        {"toggle",
         [](Session& s) { return std::make_unique<Toggle>(s); },
         press(&Toggle::Command1),
         {},
         "CV40, CV41, CV42, CV98, CV99, CV100"},
    };
    hold(39, 3);
    hold(40, 4);
    hold(41, 4);
    const sim::Device module = unit.device();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unit.set_device(module);
        unit.clear_received();
        rereads = 0;
        prompts.clear();
        const std::unique_ptr<QDialog> d = c.open(s);
        d->show();
        // Exactly one write reaches the module; every later write meets the device made from "27".
        unit.swap_after_writes(1, *sim::Device::make(QStringLiteral("27")));
        for (const Answer a : c.questions)
            prompts.expect_answer(a);
        prompts.expect_answer(Answer::Ok); // another device answers now
        prompts.expect_answer(Answer::Ok); // the CVs not written
        c.save(*d);
        // Only one frame may go out: the batch stops at the first write the other device gets.
        EXPECT_EQ(frames_sent(), 1);
        EXPECT_TRUE(writes().isEmpty()) << writes().join(u' ').toStdString();
        // One write went in: the box does not say that nothing was written.
        EXPECT_EQ(prompts.messages().mid(qsizetype(c.questions.size())),
                  QStringList({QStringLiteral("m766"), QStringLiteral("m640 ") + QLatin1String(c.left)}));
        // The save did not finish, so the dialog must not close as accepted.
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(rereads, 0);
    }
}

// "cv@pause" per write; "-" where a write leaves its pause to the sequence.
QStringList pauses(const std::vector<CvWrite>& writes) {
    // Shows "cv@pause", or "cv@-" when the write carries no pause of its own.
    QStringList out;
    for (const CvWrite& w : writes)
        out << QStringLiteral("%1@%2").arg(w.cv).arg(w.pause_seconds ? QString::number(*w.pause_seconds)
                                                                     : QStringLiteral("-"));
    return out;
}

// Planned writes always carry a pause, so there is no "-" here.
QStringList pauses(const std::vector<PlannedWrite>& plan) {
    QStringList out;
    for (const PlannedWrite& w : plan)
        out << QStringLiteral("%1@%2").arg(w.cv).arg(w.pause);
    return out;
}

// Like the plan ranges, but with a pause text instead of a value.
QStringList range(int first, int last, const char* pause) {
    QStringList out;
    for (int cv = first; cv <= last; ++cv)
        out << QStringLiteral("%1@%2").arg(cv).arg(QLatin1String(pause));
    return out;
}

TEST(ModuleBatches, EveryWriteIsFollowedByItsPause) {
    // Both grids: slot 1 changed; column 1 changes only its function byte, column 2 both bytes.
    std::map<int, int> stored{{24, 4}};
    const StoredValue value = [&](int cv) -> std::optional<int> {
        const auto it = stored.find(cv);
        // Unlike the earlier grid test, unlisted CVs read as 0 here, so only values that differ
        // from 0 are planned; CV24 is stored as 4.
        return it == stored.end() ? std::optional(0) : std::optional(it->second);
    };
    const auto grid = [](int columns) {
        GridContent g;
        g.slot_values[1] = 3;
        g.function_bytes.assign(std::size_t(columns), 0);
        g.command_bytes.assign(std::size_t(columns), 0);
        g.function_bytes[0] = 1;
        g.function_bytes[1] = 64 + 2;
        g.command_bytes[1] = 5;
        return g;
    };
    // The battery answer has no fourth number, so no CV176 write is planned.
    const BatteryAnswer yes{false, 16, 16, std::nullopt};
    LightEvents no_events;
    no_events.recompute();

    // plan holds the pauses produced, part the expected ones. Some batches are cut with mid() to a
    // leading part, and CV98 in the grid plans and the general function ends with pause 0.
    const struct {
        const char* batch;
        QStringList plan;
        QStringList part;
    } cases[] = {
        {"class grid", pauses(grid_save_plan(EvaluationKind::Class, std::nullopt, grid(16), value)),
         QStringList{"100@0.1", "101@0.1", "120@0.1", "121@0.1", "44@0.1", "98@0"} + range(111, 118, "0.1") +
             range(140, 170, "0.1") + QStringList{"24@0.1"}},
        {"vehicle-number grid", pauses(grid_save_plan(EvaluationKind::Vehicle, yes, grid(32), value)),
         QStringList{"99@0.1", "100@0.1"} + range(101, 108, "0.1") +
             QStringList{"111@0.05", "140@0.05", "141@0", "61@0.05", "98@0"} + range(120, 127, "0.1") +
             QStringList{"24@0.1"}},
        {"general function", pauses(general_function_plan(48, false)), {"98@0.1", "100@0"}},
        {"general function, light", pauses(general_function_plan(16, true)), {"98@0.1"}},
        {"light preset", pauses(preset_writes(*module_preset("mnu_Pre_Licht1"), std::nullopt, 3)),
         range(39, 41, "0.1") + QStringList{"96@0.1", "98@0.1", "99@0.1", "100@0.1"}},
        {"vehicle preset", pauses(preset_writes(*module_preset("mnu_Pre_Fahrzeug1"), false, 2)).mid(0, 4),
         QStringList{"100@0.1"} + range(39, 41, "0.1")},
        {"toggle", pauses(toggle_writes(1)), range(39, 42, "0.1") + range(98, 100, "0.1")},
        {"servo set-up", pauses(servo_setup_writes({50, 100, 150})),
         range(31, 33, "0.1") + QStringList{"42@0"}},
        {"light events", pauses(light_event_writes(no_events, 0)).mid(0, 13),
         range(39, 41, "0") + QStringList{"96@0.1", "100@0.1"} + range(172, 176, "0.1") +
             QStringList{"99@0.1", "98@0.1", "111@0.1"}},
        {"lane control", pauses(lane_control_writes(true, 2)), {"184@0.1", "183@0.1"}},
    };
    // Each batch is named in the failure message.
    for (const auto& c : cases)
        EXPECT_EQ(c.plan, c.part) << c.batch;
}

} // namespace
