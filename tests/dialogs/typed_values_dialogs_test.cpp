// A value typed in the main window still waits after a write that is not its own (a dialog's save, or
// what the main window's write of another CV brings along) puts another value into its CV, and
// write-all then writes it as typed.
#include "../frame/frame_fixture.h"
#include "../lists/list_window_fixture.h"

#include "dialogs/automatics_commands.h"
#include "dialogs/dcc_adresse.h"
#include "dialogs/pre_fahrstufen.h"
#include "dialogs/speed_commands.h"
#include "dialogs/stop_automatic_form.h"
#include "dialogs/tsop.h"
#include "dialogs/vehicle_dialogs.h"
#include "evaluation/evaluation_commands.h"
#include "evaluation/generell.h"
#include "evaluation/receiver_grid.h"
#include "module_lights/lane_control.h"
#include "module_lights/module_lights_install.h"
#include "module_lights/servo.h"
#include "platform/text_file.h"
#include "turnout/toggle.h"
#include "turnout/turnout_install.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace velmor::test {
namespace {

class TypedValuesAndDialogs : public ListWindowFixture {
  protected:
    TypedValuesAndDialogs() {
        install_evaluation(*form);
        install_module_lights(*form);
        install_speed_steps(*form);
        install_vehicle_dialogs(*form);
        install_turnout(*form);
        install_automatics(*form);
        install_saved_lists();
        // The speed-step preset of the MQ-26 drive at 1.2 V, as shipped.
        const QString preset = dir.filePath(QStringLiteral("FS_Listen/") + speed_preset_file(1));
        QDir().mkpath(QFileInfo(preset).absolutePath());
        write_text_lines(preset, {QStringLiteral("CV-Nummer;CV-Wert;CV-Text"),
                                  QStringLiteral("2;20;Fahrstufe 1"), QStringLiteral("5;168;Fahrstufe 28")});
    }
    // The menu entry chosen as a user does: it must be offered.
    void trigger(const char* entry) {
        QAction* a = form->action(QLatin1String(entry));
        ASSERT_TRUE(a && a->isEnabled()) << entry;
        a->trigger();
    }
    // The user's steps (write, which sets up the boxes it answers) write `written` into CV cv: every
    // box was answered, the unit took it and the table shows it.
    void write_as_user(const std::function<void()>& write, int cv, int written) {
        unit->clear_received();
        prompts.clear();
        write();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_TRUE(frames().contains(QStringLiteral("%1=%2").arg(cv).arg(written)))
            << frames().join(u' ').toStdString();
        EXPECT_EQ(s.cv_table.cell(cv, 2), QString::number(written));
    }
    // The dialog opened from its menu entry, and act (its save) done in it.
    template <class D> void save_from(const char* entry, const std::function<void(D&)>& act) {
        ModalAnswerer<D> save(act);
        trigger(entry);
        EXPECT_EQ(save.count, 1);
    }
};

// Dialogs that write one of their CVs with a value of their own, and the module's CV24 mode that
// clears two bits of CV98 along with it: the value typed for that CV still waits after the write
// (the table shows what the decoder took), and write-all then writes it as typed.
TEST_F(TypedValuesAndDialogs, TheValueTypedStillWaitsAfterAWriteThatIsNotItsOwn) {
    const struct {
        const char* entry;
        const char* device;
        int cv;
        int held;    // in the decoder before the read
        int written; // what the dialog's save writes into it
        int typed;
        std::function<void()> save; // opens the dialog from its entry, saves it, answers its boxes
    } cases[] = {
        {"mnu_tsop", "27-fw6", 21, 4, 4, 5,
         [this] {
             prompts.expect_answer(Answer::Ok);                                 // CV21 written
             save_from<TSOP>("mnu_tsop", [](TSOP& d) { d.Command2->click(); }); // the booster, as shown
         }},
        {"mnu_spur", "27-fw6", 183, 2, 2, 3,
         [this] {
             prompts.expect_answer(Answer::Ok); // written
             save_from<LaneControl>("mnu_spur", [](LaneControl& d) { d.Command1->click(); });
         }},
        {"mnu_sonder_fct", "80", 99, 0, 0, 5,
         [this] { save_from<Toggle>("mnu_sonder_fct", [](Toggle& d) { d.Command1->click(); }); }},
        {"mnu_RCV_generell", "80", 98, 2, 2, 4,
         [this] {
             prompts.expect_answer(Answer::Ok); // the turnout reminder
             ModalAnswerer<Generell> save([](Generell& d) { d.Command1->click(); });
             ModalAnswerer<Receiver> grid([](Receiver& d) { d.Command3->click(); });
             trigger("mnu_RCV_generell");
             EXPECT_EQ(save.count, 1);
             EXPECT_EQ(grid.count, 1);
         }},
        {"mnu_auswerten_G", "80", 98, 2, 2, 4,
         [this] {
             prompts.expect_answer(Answer::No); // no battery warning
             prompts.expect_answer(Answer::Ok); // the class notice
             prompts.expect_answer(Answer::Ok); // what changed
             save_from<Receiver>("mnu_auswerten_G", [](Receiver& d) { d.Command1->click(); });
         }},
        {"mnu_RCV_Servo", "80", 98, 2, 16, 4,
         [this] { save_from<Servo>("mnu_RCV_Servo", [](Servo& d) { d.Command1->click(); }); }},
        {"mnu_Feuerwehr_Einsatz", "27", 23, 1, 1, 2, // CV23 is not the automatic's own
         [this] {
             prompts.expect_answer(Answer::Yes); // write the automatic
             save_from<FW_automatik>("mnu_Feuerwehr_Einsatz", [](FW_automatik& d) { d.cmdOK->click(); });
         }},
        {"mnu_FS_MQ26_1", "27", 5, 168, 168, 150,
         [this] {
             prompts.expect_answer(Answer::Ok); // written
             save_from<Pre_Fahrstufen>("mnu_FS_MQ26_1", [](Pre_Fahrstufen& d) { d.Command1->click(); });
         }},
        {"single write of CV24 = 1", "80", 98, 50, 50 & 207, 4,
         [this] {
             type_value(24, QStringLiteral("1"));
             prompts.expect_answer(Answer::Ok); // CV24 written
             prompts.expect_answer(Answer::Ok); // CV98 written
             form->Einzelne_speichern->click();
         }},
    };
    const auto run = [this](const auto& c) {
        connect_device(QLatin1String(c.device)).write_cv(c.cv, c.held);
        read_connected();
        ASSERT_EQ(s.cv_table.cell(c.cv, 2), QString::number(c.held));
        const QString typed = QString::number(c.typed);
        const QString marked = u'[' + typed + u']';
        type_value(c.cv, typed);
        ASSERT_TRUE(line_of(c.cv).endsWith(marked)) << line_of(c.cv).toStdString();
        write_as_user(c.save, c.cv, c.written);
        EXPECT_EQ(unit->device().cv_value(c.cv), c.written);
        EXPECT_TRUE(line_of(c.cv).endsWith(marked)) << line_of(c.cv).toStdString();
        ASSERT_EQ(s.cv_table.cell(c.cv, 15), typed);

        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        form->Alle_speichern->click();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(frames(), QStringList{QStringLiteral("%1=%2").arg(c.cv).arg(typed)});
        EXPECT_EQ(unit->device().cv_value(c.cv), c.typed);
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        run(c);
    }
}

// The main window's direct write, and the dialogs that put their value into the waiting column
// themselves, end what was typed for the CV they write.
TEST_F(TypedValuesAndDialogs, TheDirectWriteAndTheDialogsThatSetTheWaitingColumnEndWhatWasTyped) {
    const struct {
        const char* what;
        int cv;
        int held;
        int written;
        std::function<void()> write; // writes the CV as a user does, answering the boxes
    } cases[] = {
        {"direct write on key c", 21, 4, 6,
         [this] {
             prompts.expect_text(QStringLiteral("21"));
             prompts.expect_text(QStringLiteral("6"));
             prompts.expect_answer(Answer::Ok); // written
             form->Start->setFocus();
             QTest::keyClick(form->Start, 'c');
         }},
        {"DCC address", 21, 4, 4,
         [this] {
             if (s.cv_table.cell(1, 2) == s.cv_table.cell(3, 2)) prompts.expect_answer(Answer::Yes); // same
             prompts.expect_answer(Answer::Ok); // the address written
             save_from<DCC_Adresse>("mnu_dcc_adresse", [](DCC_Adresse& d) { d.Command1->click(); });
         }},
        {"bus-stop automatic", 111, 0, 1,
         [this] {
             prompts.expect_answer(Answer::Yes); // write the automatic
             save_from<Busautomatik>("mnu_bus", [](Busautomatik& d) { d.cmdOK->click(); });
         }},
        {"automatic cleared", 111, 1, 0,
         [this] {
             prompts.expect_answer(Answer::Yes); // clear it
             prompts.expect_answer(Answer::Ok);  // written
             trigger("mnu_bus_clear");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connect_device(QStringLiteral("27")).write_cv(c.cv, c.held);
        read_connected();
        type_value(c.cv, QString::number(c.written + 3));
        write_as_user(c.write, c.cv, c.written);
        EXPECT_FALSE(line_of(c.cv).contains(u'[')) << line_of(c.cv).toStdString();
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
    }
}

} // namespace
} // namespace velmor::test
