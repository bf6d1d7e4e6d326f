/*
 * Tests run_launcher, which opens the dialog registered for a menu entry and decides what follows.
 * That can be a re-read of all CVs, a follow-on dialog, a message or nothing. LauncherTest
 * registers fake dialogs that run a script when shown and record their name. read_all_cvs and
 * List1_DblClick only append "read" and "dblclick", so each test compares the event list and the
 * dialog_cancelled flag. Registering a name again replaces its script for the calls that follow.
 */
#include "frame_fixture.h"

#include "frame/launchers.h"

#include <QAction>
#include <QDialog>
#include <map>

using namespace velmor;
using namespace velmor::test;

namespace {

// Registers fake dialog forms that record their showing and do what the test scripts:
// cancel (dialog_cancelled := True and not accepted), close by the close box (not accepted, flag
// untouched), leave an evaluation mode, or a chosen CV.
class LauncherTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Both procedures only log, so the order of reads shows in events.
        session.procedures.read_all_cvs = [this] { events << "read"; };
        session.procedures.List1_DblClick = [this] { events << "dblclick"; };
    }
    struct Script {
        bool cancel = false;
        bool close_box = false;
        int evaluation_mode = -1;
        int chosen_cv = 0;
    };
    void add(const QString& form) { add(form, Script{}); }
    void add(const QString& form, Script script) {
        // The factory builds a new QDialog for each launch.
        session.dialogs.add(form, [this, form, script](Session& s) {
            auto d = std::make_unique<QDialog>();
            // The zero-delay shot runs once an event loop turns, such as the one a modal exec
            // runs. It is dropped if the dialog is destroyed first, and it holds the session by
            // reference.
            QTimer::singleShot(0, d.get(), [this, form, script, &s, raw = d.get()] {
                events << form;
                if (script.cancel) s.flags.dialog_cancelled = true;
                if (script.evaluation_mode >= 0) s.results.evaluation_mode = script.evaluation_mode;
                // chosen_cv is written on every run and stays 0 unless the script sets it.
                s.results.chosen_cv = script.chosen_cv;
                // Both Cancel and the close box reject; only Cancel also sets dialog_cancelled.
                raw->done(script.cancel || script.close_box ? QDialog::Rejected : QDialog::Accepted);
            });
            return d;
        });
    }
    QStringList events;
};

TEST_F(LauncherTest, WhatFollowsEachKindOfDialog) {
    const struct {
        const char* entry;
        const char* form;
        bool cancel;
        bool stale_flag; // dialog_cancelled left True by an earlier dialog
        QStringList events;
        bool flag_after;
    } cases[] = {
        {"mnu_about", "Ueber_uns", false, false, {"Ueber_uns"}, false},
        {"mnu_bremsen", "Bremsen", true, false, {"Bremsen", "read"}, true}, // nothing resets it here
        {"mnu_bus", "Busautomatik", false, false, {"Busautomatik", "read"}, false},
        {"mnu_dcc_adresse", "DCC_Adresse", false, true, {"DCC_Adresse", "read"}, true},
        {"mnu_licht60", "Lichtfunktion", false, false, {"Lichtfunktion", "read"}, false},
        {"mnu_blaulicht", "Blaulicht", false, false, {"Blaulicht", "read"}, false},
        {"mnu_Feuerwehr_Einsatz", "FW_automatik", false, false, {"FW_automatik", "read"}, false},
        {"mnu_RCV_Servo", "Servo", false, false, {"Servo", "read"}, false},
        {"mnu_RCV_Servo", "Servo", true, false, {"Servo"}, false},
        // A Cancel left over from another dialog no longer suppresses the re-read.
        {"mnu_RCV_Servo", "Servo", false, true, {"Servo", "read"}, false},
        {"mnu_auswerten_G", "G_Receiver", true, false, {"G_Receiver"}, false},
        {"mnu_auswerten_F", "F_Receiver", false, true, {"F_Receiver", "read"}, false},
        {"mnu_auswerten_GF", "GF_Receiver", false, false, {"GF_Receiver", "read"}, false},
        {"mnu_auswerten_GPF", "GPF_Receiver", true, false, {"GPF_Receiver"}, false},
        {"mnu_tsop", "TSOP", false, true, {"TSOP"}, true},
        {"mnu_Lorry", "Lorry", false, false, {"Lorry"}, false},
        {"mnu_vergleichen", "Vergleichen", false, false, {"Vergleichen"}, false},
        {"mnu_wartung_save", "WartungWrite", false, false, {"WartungWrite"}, false},
        {"mnu_RZeit_setup", "RZeit_Setup", false, false, {"RZeit_Setup"}, false},
    };
    // The cases show three patterns. Some dialogs never read. Some read even when cancelled and
    // leave the flag as they found it (Bremsen, DCC_Adresse). The rest clear a stale flag, skip
    // the read on Cancel and leave the flag false (Servo and the receiver evaluations).
    for (const auto& c : cases) {
        Script script;
        script.cancel = c.cancel;
        add(c.form, script);
        events.clear();
        // The flag is set after add, so each case starts from its own stale value.
        session.flags.dialog_cancelled = c.stale_flag;
        run_launcher(session, c.entry);
        EXPECT_EQ(events, c.events) << c.entry;
        EXPECT_EQ(session.flags.dialog_cancelled, c.flag_after) << c.entry;
    }
}

TEST_F(LauncherTest, UnregisteredDialogsDoNothing) {
    // No factory is registered in this test, so every launcher does nothing, not even the read.
    // decoder_read and CV 39 = "2" meet the read and turnout-kind checks tested below.
    for (const Launcher& l : launchers()) {
        events.clear();
        session.flags.decoder_read = true;
        session.cv_table.set(39, 2, "2");
        run_launcher(session, l.menu_entry);
        EXPECT_TRUE(events.isEmpty()) << l.menu_entry;
    }
    EXPECT_EQ(launchers().size(), 30u);
}

TEST_F(LauncherTest, GenerellChainsToTheEvaluationOfItsMode) {
    const struct {
        bool cancel;
        int mode;
        QStringList events;
    } cases[] = {
        {false, 2, {"Generell", "read", "G_Receiver", "read"}},
        {true, 4, {"Generell", "F_Receiver", "read"}}, // cancelled, the mode it leaves still counts
        {false, 1, {"Generell", "read"}},
        {false, 0, {"Generell", "read"}},
        {false, 16, {"Generell", "read"}},
    };
    // Modes 2 and 4 chain to G_Receiver and F_Receiver; modes 0, 1 and 16 chain to nothing. A
    // cancelled Generell skips its own read, yet its mode still chains.
    add("G_Receiver");
    add("F_Receiver");
    for (const auto& c : cases) {
        Script s;
        s.cancel = c.cancel;
        s.evaluation_mode = c.mode;
        add("Generell", s);
        events.clear();
        run_launcher(session, "mnu_RCV_generell");
        EXPECT_EQ(events, c.events) << c.mode;
        // The flag set by the cancel is cleared again every time.
        EXPECT_FALSE(session.flags.dialog_cancelled);
    }
}

TEST_F(LauncherTest, ServoSetupByTurnoutKind) {
    // Message 776 is what the user sees when CV 39 holds no usable kind.
    session.texts.var_texts.set_entry(776, "0776set the turnout kind first");
    add("Servo_Setup2");
    add("Servo_Setup3");
    add("Servo_Setup4");
    const struct {
        const char* kind;
        QStringList events;
        bool told; // the user learns that the turnout kind comes first
    } cases[] = {
        {"2", {"Servo_Setup2", "read"}, false},
        {"3", {"Servo_Setup3", "read"}, false},
        {"4", {"Servo_Setup4", "read"}, false},
        {"0", {"read"}, true},
        {"", {"read"}, true},
        {" 2", {"read"}, true},
    };
    // Only exactly "2", "3" or "4" opens the Servo_Setup with that digit. "0", empty and " 2" show
    // message 776 instead, and a read follows in every case.
    for (const auto& c : cases) {
        session.cv_table.set(39, 2, c.kind);
        events.clear();
        prompts.clear();
        // The message needs a scripted answer only when it is expected.
        if (c.told) prompts.expect_answer(Answer::Ok);
        run_launcher(session, "mnu_servo_setup");
        EXPECT_EQ(events, c.events) << c.kind;
        EXPECT_EQ(prompts.messages(), c.told ? QStringList{"set the turnout kind first"} : QStringList{})
            << c.kind;
    }
}

TEST_F(LauncherTest, WeicheLeadsIntoTheServoSetup) {
    session.cv_table.set(39, 2, "3");
    Script cancel;
    cancel.cancel = true;
    add("Weiche");
    add("Servo_Setup3", cancel);
    events.clear();
    // An accepted Weiche opens the Servo_Setup matching CV 39 = "3".
    run_launcher(session, "mnu_RCV_weiche");
    // The servo dialog was cancelled: only the outer launcher reads.
    EXPECT_EQ(events, (QStringList{"Weiche", "Servo_Setup3", "read"}));
    add("Servo_Setup3");
    events.clear();
    run_launcher(session, "mnu_RCV_weiche");
    // Once accepted, the inner servo dialog reads too, followed by the outer launcher's read.
    EXPECT_EQ(events, (QStringList{"Weiche", "Servo_Setup3", "read", "read"}));
    add("Weiche", cancel);
    events.clear();
    run_launcher(session, "mnu_RCV_weiche");
    // A cancelled Weiche opens no servo dialog and reads nothing, and the flag is cleared.
    EXPECT_EQ(events, QStringList{"Weiche"});
    EXPECT_FALSE(session.flags.dialog_cancelled);
}

TEST_F(LauncherTest, TurnoutDialogsClosedByTheCloseBoxCountAsCancelled) {
    session.cv_table.set(39, 2, "2");
    Script close_box;
    close_box.close_box = true;
    add("Servo_Setup2");
    const struct {
        const char* entry;
        const char* form;
        QStringList events;
    } cases[] = {
        {"mnu_RCV_weiche", "Weiche", {"Weiche"}},
        {"mnu_servo_setup", "Servo_Setup2", {"Servo_Setup2"}},
    };
    for (const auto& c : cases) {
        // The close box rejects without setting dialog_cancelled, yet neither launcher reads.
        add(c.form, close_box);
        events.clear();
        run_launcher(session, c.entry);
        EXPECT_EQ(events, c.events) << c.entry;
        EXPECT_FALSE(session.flags.dialog_cancelled);
    }
}

TEST_F(LauncherTest, IndexSearchNeedsAReadDecoder) {
    // Message 282 is shown while no decoder image is loaded.
    session.texts.var_texts.set_entry(282, "0282read first");
    Script chosen;
    chosen.chosen_cv = 29;
    add("Suchen_Index", chosen);
    prompts.expect_answer(Answer::Ok);
    run_launcher(session, "mnu_index");
    EXPECT_EQ(prompts.messages(), QStringList{"read first"});
    EXPECT_TRUE(events.isEmpty());

    // These image values are enough for the launcher to open the search.
    session.image.bytes = QByteArray(1024, '\0');
    session.image.bytes[504] = 'V';
    session.image.decoder_type = 7;
    run_launcher(session, "mnu_index");
    // A chosen CV of 29 is followed by the double-click procedure; a choice of -1 is not.
    EXPECT_EQ(events, (QStringList{"Suchen_Index", "dblclick"}));
    Script cancelled;
    cancelled.chosen_cv = -1;
    add("Suchen_Index", cancelled);
    events.clear();
    run_launcher(session, "mnu_index");
    EXPECT_EQ(events, QStringList{"Suchen_Index"});
}

TEST_F(LauncherTest, ModuleHelpOnlyAfterARead) {
    add("Information");
    // Without decoder_read the help dialog is not opened.
    run_launcher(session, "mnu_hilfe_ZR");
    EXPECT_TRUE(events.isEmpty());
    session.flags.decoder_read = true;
    run_launcher(session, "mnu_hilfe_ZR");
    EXPECT_EQ(events, QStringList{"Information"});
}

TEST_F(LauncherTest, MenuEntriesRunTheirLaunchers) {
    Hauptform form(session);
    add("Bremsen");
    // The menu action is wired to run_launcher, so the full sequence, including the read, happens.
    form.action("mnu_bremsen")->trigger();
    EXPECT_EQ(events, (QStringList{"Bremsen", "read"}));
}

} // namespace
