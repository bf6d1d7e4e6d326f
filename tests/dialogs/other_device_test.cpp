// Another device behind the unit than the one the main window shows: the reset, the batches that
// it stops and the write-back check of a list, as a user runs them.
#include "../frame/frame_fixture.h"
#include "../lists/list_window_fixture.h"

#include "dialogs/bremsen.h"
#include "dialogs/fahrstufen.h"
#include "dialogs/lichtfunktion.h"
#include "dialogs/speed_commands.h"
#include "dialogs/tsop.h"
#include "dialogs/vehicle_dialogs.h"
#include "editing/cv_abfrage.h"
#include "editing/cv_editor.h"
#include "evaluation/evaluation_commands.h"
#include "evaluation/generell.h"
#include "evaluation/receiver_grid.h"
#include "frame/image_positions.h"
#include "frame/launchers.h"
#include "frame/main_list_lines.h"
#include "frame/waiting_marks.h"
#include "link/cv_writes.h"
#include "lists/model_standard_lists.h"
#include "lists/saved_lists.h"
#include "module_lights/lane_control.h"
#include "module_lights/module_lights_install.h"
#include "platform/text_file.h"
#include "tools/wartung_write.h"
#include "turnout/korrektur.h"
#include "turnout/servo_setup.h"
#include "turnout/turnout_install.h"
#include "turnout/weiche.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>

namespace velmor::test {
namespace {

class OtherDevice : public ListWindowFixture {
  protected:
    OtherDevice() {
        install_evaluation(*form);
        install_module_lights(*form);
        install_speed_steps(*form);
        install_vehicle_dialogs(*form);
        install_turnout(*form);
        install_saved_lists();
    }
    void put_behind_the_unit(const char* kind) { unit->set_device(*sim::Device::make(QLatin1String(kind))); }
    int image_reads() const {
        int n = 0;
        for (const sim::Received& r : unit->received())
            n += r.what == u"ER";
        return n;
    }
    void reset() {
        QAction* entry = form->action(QStringLiteral("mnu_reset"));
        ASSERT_TRUE(entry->isEnabled());
        entry->trigger();
    }
    bool input_box_shown() const {
        for (const auto& p : prompts.shown())
            if (p.kind == ScriptedPrompts::Shown::Input) return true;
        return false;
    }
    // The window still shows what it showed, and the value typed still waits.
    void expect_window_kept(int type, int cv, const QString& value) {
        EXPECT_EQ(s.image.decoder_type, type);
        EXPECT_EQ(shown_decoder_type(s), type);
        EXPECT_EQ(s.cv_table.cell(cv, 15), value);
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m743")), QStringList());
    }
    // A module whose turnouts are three-way (CV39 = 3), with positions that fit no other kind, read.
    void read_module_of_kind3() {
        sim::Device& module = connect_device(QStringLiteral("80"));
        module.write_cv(39, 3);
        module.write_cv(40, 5);
        module.write_cv(41, 6);
        read_connected();
    }
    enum class KindPath { SingleWrite, ServoChain, WriteBack };
    // A module of kind 3 read, then kind 4 set through path: by a single write, in the turnout dialog
    // of the servo chain, or by the write-back of the module's own list with that kind and positions
    // that fit it. Every correction is changed; the module is taken away while the correction
    // dialog of CV gone_at is open. told: how many boxes are answered. Returns the dialogs opened.
    int set_kind4_until_the_module_leaves(KindPath path, int gone_at, qsizetype told) {
        read_module_of_kind3();
        if (path == KindPath::WriteBack)
            open_list(
                save_module_list(QStringLiteral("module-kind4.txt"), {{39, "4"}, {40, "20"}, {41, "30"}}),
                true);
        else if (path == KindPath::SingleWrite)
            type_value(39, QStringLiteral("4"));
        unit->clear_received();
        prompts.clear();
        for (qsizetype i = 0; i < told; ++i)
            prompts.expect_answer(Answer::Ok);
        ModalAnswerer<Korrektur> correction([this, gone_at](Korrektur& d) {
            const bool cv40 = d.objectName().endsWith(u"40");
            if (gone_at == (cv40 ? 40 : 41)) put_behind_the_unit("27");
            d.Option1[cv40 ? 5 : 6]->click();
            d.Command1->click();
        });
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) {
            d.Command1->click(); // all of the list
            d.Command3->click();
        });
        ModalAnswerer<Weiche> kind([](Weiche& d) {
            d.Wert0[4]->click();
            d.Command1->click();
        });
        ModalAnswerer<Servo_Setup> setup([](Servo_Setup& d) { d.reject(); });
        switch (path) {
        case KindPath::SingleWrite:
            form->Einzelne_speichern->click();
            break;
        case KindPath::ServoChain:
            form->action(QStringLiteral("mnu_RCV_weiche"))->trigger();
            EXPECT_EQ(kind.count, 1);
            break;
        case KindPath::WriteBack:
            form->Alle_speichern->click();
            EXPECT_EQ(choose.count, 1);
            break;
        }
        EXPECT_EQ(setup.count, 0);
        return correction.count;
    }
    // The VM08 behind the unit, a VM07 shown: its single write is refused.
    void single_write_into_a_vm08() {
        put_behind_the_unit("28");
        editor->select_cv_index(29);
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // the matching decoder, please
        form->Einzelne_speichern->click();
        ASSERT_EQ(prompts.messages(), QStringList{QStringLiteral("m215")});
    }
    // The user starts something new (a key pressed in the main window), after which a refused read
    // tells again.
    void new_user_action() { QTest::keyClick(form->List1, Qt::Key_Shift); }
    // The brake dialog through its menu entry, closed by Cancel: the dialog's read follows.
    void cancel_brakes() {
        ModalAnswerer<Bremsen> cancel([](Bremsen& d) { d.CancelButton->click(); });
        run_launcher(s, QStringLiteral("mnu_bremsen"));
        EXPECT_EQ(cancel.count, 1);
    }

    // The brake dialog through its menu entry: "Write CVs", then Cancel.
    void save_brakes_and_cancel() {
        ModalAnswerer<Bremsen> save([](Bremsen& d) {
            d.OKButton->click();
            d.CancelButton->click();
        });
        run_launcher(s, QStringLiteral("mnu_bremsen"));
        EXPECT_EQ(save.count, 1);
    }
};

constexpr const char* kVehicleQuestion = "m88\r\nm89\r\nm90\r\n\r\nm92 3 m93\r\n\r\nm91";
constexpr const char* kModuleQuestion = "m88\r\nm89\r\nm90\r\n\r\nm91";

// While a device is shown, the reset goes only into a device that fits it; another one answering
// is told about before any question, and takes nothing.
TEST_F(OtherDevice, TheResetGoesOnlyIntoTheDeviceShown) {
    const struct {
        const char* shown;
        const char* behind;
        const char* told;
    } cases[] = {{"27", "80", "m215"}, {"27", "28", "m215"}, {"80", "27", "m731"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " shown, " + c.behind + " behind");
        read(c.shown);
        put_behind_the_unit(c.behind);
        const QStringList lines = s.main_list.stringList();
        prompts.expect_answer(Answer::Ok);
        reset();
        EXPECT_EQ(prompts.messages(), QStringList{QLatin1String(c.told)});
        EXPECT_FALSE(input_box_shown());
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
        EXPECT_TRUE(unit->device().written_cvs.empty());
        EXPECT_EQ(s.main_list.stringList(), lines);
    }
    // The device shown takes it.
    read("27");
    prompts.expect_text(QStringLiteral("3"));
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // reset done
    prompts.expect_answer(Answer::Ok); // CV59 written
    reset();
    EXPECT_EQ(prompts.messages().value(0), QLatin1String(kVehicleQuestion));
    EXPECT_EQ(frames(), QStringList{QStringLiteral("59=3")});
}

// With nothing shown, the reset goes to what answers, and its questions name that device.
TEST_F(OtherDevice, WithNothingShownTheResetNamesTheDeviceThatAnswers) {
    const struct {
        const char* read_before;
        const char* behind;
        bool value_asked;
        const char* question;
        const char* frame;
        const char* done;
    } cases[] = {{"27", "80", false, kModuleQuestion, "59=0", "m85\r\nm86"},
                 {"80", "27", true, kVehicleQuestion, "59=3", "m87\r\nm86"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.read_before) + " cleared, " + c.behind + " behind");
        read(c.read_before);
        form->action(QStringLiteral("mnu_clear"))->trigger();
        ASSERT_EQ(s.main_list.rowCount(), 0);
        put_behind_the_unit(c.behind);
        if (c.value_asked) prompts.expect_text(QStringLiteral("3"));
        prompts.expect_answer(Answer::Yes);
        prompts.expect_answer(Answer::Ok);
        prompts.expect_answer(Answer::Ok);
        reset();
        EXPECT_EQ(input_box_shown(), c.value_asked);
        EXPECT_EQ(prompts.messages(), QStringList({QLatin1String(c.question), QLatin1String(c.done),
                                                   QStringLiteral("CV 59  m297")}));
        EXPECT_EQ(frames(), QStringList{QLatin1String(c.frame)});
        EXPECT_EQ(unit->device().cv_value(59).value_or(-1), QString::fromLatin1(c.frame).mid(3).toInt());
    }
}

// A device swapped in while the reset question is open takes nothing.
TEST_F(OtherDevice, ADeviceSwappedInWhileTheResetQuestionIsOpenTakesNothing) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "decoder shown" : "nothing shown");
        read("27");
        if (!shown) form->action(QStringLiteral("mnu_clear"))->trigger();
        prompts.expect_text(QStringLiteral("3"));
        prompts.expect_answer(Answer::Yes, [this] { put_behind_the_unit("80"); });
        prompts.expect_answer(Answer::Ok);
        reset();
        EXPECT_EQ(prompts.messages(), QStringList({QLatin1String(kVehicleQuestion), QStringLiteral("m215")}));
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
        EXPECT_TRUE(unit->device().written_cvs.empty());
    }
}

// A module preset stopped by a vehicle decoder swapped in after its first write reads nothing: the
// window keeps the module and the value typed for it, and the user learns what went in and what not.
TEST_F(OtherDevice, AModulePresetStoppedByAnotherDeviceReadsNothing) {
    read("80");
    type_value(30, QStringLiteral("7"));
    unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("27")));
    if (current_value(s, 42) != 1) prompts.expect_answer(Answer::Ok); // servo warning
    prompts.expect_answer(Answer::Ok);                                // confirmation
    prompts.expect_answer(Answer::Ok);                                // another device answers now
    prompts.expect_answer(Answer::Ok);                                // what was left
    QAction* entry = form->action(QStringLiteral("mnu_Pre_Licht2"));
    ASSERT_TRUE(entry);
    entry->trigger();
    EXPECT_EQ(frames(), QStringList{QStringLiteral("39=3")});
    const QStringList told = prompts.messages().mid(prompts.messages().size() - 2);
    EXPECT_EQ(told, QStringList({QStringLiteral("m766"),
                                 QStringLiteral("m640 CV40, CV41, CV96, CV98, CV99, CV100")}));
    EXPECT_EQ(image_reads(), 0);
    expect_window_kept(80, 30, QStringLiteral("7"));
    // What went in shows as written.
    EXPECT_EQ(s.cv_table.cell(39, 2), QStringLiteral("3"));
}

// Lane control stopped by a module swapped in after its first write reads nothing.
TEST_F(OtherDevice, LaneControlStoppedByAnotherDeviceReadsNothing) {
    read("27-fw6");
    type_value(30, QStringLiteral("7"));
    unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("80")));
    prompts.expect_answer(Answer::Ok); // another device answers now
    prompts.expect_answer(Answer::Ok); // what was left
    ModalAnswerer<LaneControl> save([&](LaneControl& d) {
        d.Option1[1]->click();
        d.Command1->click();
    });
    run_launcher(s, QStringLiteral("mnu_spur"));
    EXPECT_EQ(save.count, 1);
    EXPECT_EQ(frames().size(), 1);
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("m766"), QStringLiteral("m640 CV183")}));
    EXPECT_EQ(image_reads(), 0);
    expect_window_kept(7, 30, QStringLiteral("7"));
}

// A dialog's save stopped by another device after its first write: closing the dialog reads
// nothing, and the window shows what went in.
TEST_F(OtherDevice, ClosingADialogWhoseSaveAnotherDeviceStoppedReadsNothing) {
    read("27");
    type_value(30, QStringLiteral("7"));
    sim::Device vm07 = unit->device();
    unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("80")));
    prompts.expect_answer(Answer::Ok); // another device answers now
    prompts.expect_answer(Answer::Ok); // what was left
    save_brakes_and_cancel();
    const QStringList went_in = frames();
    ASSERT_EQ(went_in.size(), 1);
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages()[0], QStringLiteral("m766"));
    EXPECT_TRUE(prompts.messages()[1].startsWith(QStringLiteral("m640 CV")))
        << prompts.messages()[1].toStdString();
    EXPECT_EQ(image_reads(), 0);
    expect_window_kept(7, 30, QStringLiteral("7"));
    EXPECT_EQ(s.cv_table.cell(went_in[0].section(u'=', 0, 0).toInt(), 2), went_in[0].section(u'=', 1));

    // With the decoder back, a save that goes through is read back after the dialog, and what was
    // typed for the decoder still waits.
    vm07.write_cv(went_in[0].section(u'=', 0, 0).toInt(), went_in[0].section(u'=', 1).toInt());
    unit->set_device(vm07);
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // written
    ModalAnswerer<Bremsen> again([](Bremsen& d) { d.OKButton->click(); });
    run_launcher(s, QStringLiteral("mnu_bremsen"));
    EXPECT_EQ(again.count, 1);
    EXPECT_EQ(image_reads(), 1);
    EXPECT_EQ(s.cv_table.cell(30, 15), QStringLiteral("7"));
}

// A refusal in the middle of a save is the decoder meant answering: closing the dialog reads it.
TEST_F(OtherDevice, ADialogWhoseSaveTheDecoderRefusedInTheMiddleIsReadAfterIt) {
    read("27");
    type_value(30, QStringLiteral("7"));
    unit->add_fault(*sim::parse_fault(QStringLiteral("refuse-once:frame:1")));
    prompts.expect_answer(Answer::Ok); // the refusal
    prompts.expect_answer(Answer::Ok); // what was left
    save_brakes_and_cancel();
    EXPECT_EQ(frames().size(), 2); // the first went in, the second was refused
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("m83")))
        << prompts.messages()[0].toStdString();
    EXPECT_TRUE(prompts.messages()[1].startsWith(QStringLiteral("m640 CV")))
        << prompts.messages()[1].toStdString();
    EXPECT_EQ(image_reads(), 1);
    // The same decoder was read: what was typed for it still waits.
    EXPECT_EQ(s.cv_table.cell(30, 15), QStringLiteral("7"));
}

// The write-back check judges the device on its identification: a device whose image is laid out
// otherwise is told about at once, and not reported as a line fault.
TEST_F(OtherDevice, TheWriteBackCheckTellsAboutADeviceOfAnotherImageAtOnce) {
    const struct {
        const char* list;
        const char* behind;
        const char* told;
    } cases[] = {{"27", "80", "m215"}, {"27", "14", "m215"}, {"14", "27", "m215"}, {"80", "27", "m731"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " list, " + c.behind + " behind");
        read(c.list);
        const QString path =
            save_list(QStringLiteral("list%1-%2.txt").arg(QLatin1String(c.list), QLatin1String(c.behind)));
        const bool module = is_zr_module(s.link.decoder_type);
        if (module) {
            // The module's names carry its mark in the files it ships with.
            TextReadResult saved = read_text_lines(path);
            ASSERT_TRUE(saved.ok);
            QStringList fields = saved.lines[1].split(u';');
            fields[3].prepend(QStringLiteral("DE05-VU ")); // CV1's name
            saved.lines[1] = fields.join(u';');
            ASSERT_TRUE(write_text_lines(path, saved.lines).ok);
        }
        open_list(path, module);
        put_behind_the_unit(c.behind);
        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        EXPECT_FALSE(editor->Alle_speichern_Click());
        EXPECT_EQ(prompts.messages(), QStringList{QLatin1String(c.told)});
        EXPECT_EQ(image_reads(), 0);
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
        EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
        EXPECT_EQ(s.files.list_file_path, path);
    }
    // A model's standard list with a module behind the unit.
    read("27");
    mnu_VM08_Click(*form);
    prompts.clear();
    put_behind_the_unit("80");
    prompts.expect_answer(Answer::Ok);
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m215")});
    EXPECT_TRUE(frames().isEmpty());
}

// An opened list and a decoder of another type reply behind the unit: "continue anyway" writes
// into the decoder that answers; No writes nothing.
TEST_F(OtherDevice, TheAnswerToTheTypeQuestionMeansWhatItSays) {
    read("27");
    const QString path = save_list(QStringLiteral("vm07.txt"));
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        connect_device(QStringLiteral("28"));
        open_list(path);
        type_value(3, QStringLiteral("17"));
        prompts.clear();
        prompts.expect_answer(answer); // another type reply: continue?
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) { d.Command4->click(); });
        if (answer == Answer::Yes) {
            prompts.expect_answer(Answer::No); // no speed steps from the list
            prompts.expect_answer(Answer::Ok); // what was written
            EXPECT_FALSE(editor->Alle_speichern_Click());
            EXPECT_EQ(prompts.messages().value(0), QStringLiteral("m95\r\nm96"));
            EXPECT_EQ(choose.count, 1);
            EXPECT_EQ(frames(), QStringList{QStringLiteral("3=17")});
            EXPECT_EQ(unit->device().cv_value(3), 17);
            EXPECT_EQ(prompts.messages().filter(QStringLiteral("m215")), QStringList());
        } else {
            prompts.expect_answer(Answer::Ok); // the decoder does not fit the list
            prompts.expect_answer(Answer::Ok); // another device answers: not read
            EXPECT_FALSE(editor->Alle_speichern_Click());
            EXPECT_EQ(choose.count, 0);
            EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
            EXPECT_TRUE(unit->device().written_cvs.empty());
            // The closing read reads no VM08, and is not announced: the list and what waits for it stay.
            EXPECT_EQ(prompts.messages().mid(2), QStringList{QStringLiteral("m767")});
            EXPECT_EQ(image_reads(), 1); // the check's
            EXPECT_EQ(s.files.list_file_path, path);
            EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
            EXPECT_EQ(shown_decoder_type(s), 7);
            EXPECT_EQ(s.cv_table.cell(3, 15), QStringLiteral("17"));

            // With the matching decoder connected, the list goes in.
            put_behind_the_unit("27");
            unit->clear_received();
            prompts.clear();
            prompts.expect_answer(Answer::No); // no speed steps from the list
            prompts.expect_answer(Answer::Ok); // what was written
            EXPECT_FALSE(editor->Alle_speichern_Click());
            EXPECT_EQ(choose.count, 1);
            EXPECT_EQ(prompts.messages().value(1), QStringLiteral("m745 CV3\r\nm629"));
            EXPECT_EQ(frames(), QStringList{QStringLiteral("3=17")});
            EXPECT_EQ(unit->device().cv_value(3), 17);
        }
    }
}

// The value entry's own write (CV39 asked for before CV40's value is taken) goes only into the device
// shown: a vehicle decoder answering in place of the module takes nothing, and CV39 keeps waiting.
TEST_F(OtherDevice, AWriteFromTheValueEntryGoesOnlyIntoTheDeviceShown) {
    read("80");
    ASSERT_EQ(s.cv_table.cell(39, 2), QStringLiteral("3"));
    type_value(39, QStringLiteral("2"));
    put_behind_the_unit("27");
    prompts.expect_answer(Answer::Yes); // write CV39 now?
    prompts.expect_answer(Answer::Ok);  // no ZR module answers
    editor->select_cv_index(39);
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, QStringLiteral("20"));
    QTest::keyClick(form->CV_Wert, Qt::Key_Return);
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("m445\r\nm446"), QStringLiteral("m731")}));
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
    EXPECT_TRUE(unit->device().written_cvs.empty());
    EXPECT_EQ(s.cv_table.cell(39, 2), QStringLiteral("3"));
    expect_window_kept(80, 39, QStringLiteral("2"));
    // CV40's value was typed and waits: it shows as waiting.
    EXPECT_EQ(s.cv_table.cell(40, 15), QStringLiteral("20"));
    EXPECT_EQ(form->CV_Wert->text(), QStringLiteral("20"));
    const QStringList lines = s.main_list.stringList();
    EXPECT_TRUE(lines.value(cv_line_index(lines, 40)).endsWith(QStringLiteral("[20]")))
        << lines.value(cv_line_index(lines, 40)).toStdString();
}

// A write that no batch puts in a scope goes into the device shown and no other; with nothing shown,
// into whatever answers.
TEST_F(OtherDevice, AWriteWithoutAScopeGoesOnlyIntoTheDeviceShown) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "decoder shown" : "nothing shown");
        read("27");
        if (!shown) form->action(QStringLiteral("mnu_clear"))->trigger();
        put_behind_the_unit("80");
        unit->clear_received();
        prompts.clear();
        if (shown) prompts.expect_answer(Answer::Ok); // the matching decoder, please
        s.flags.dialog_writing = true;                // no confirmation
        const WriteStatus status = write_dialog_cv(s, 30, 5);
        s.flags.dialog_writing = false;
        EXPECT_EQ(status, shown ? WriteStatus::OtherDevice : WriteStatus::Written);
        EXPECT_EQ(prompts.messages(), shown ? QStringList{QStringLiteral("m215")} : QStringList());
        EXPECT_EQ(frames(), shown ? QStringList() : QStringList{QStringLiteral("30=5")});
    }
}

// The general dialog of a module, stopped by a vehicle decoder (or a module of a type the unit cannot
// write) swapped in after its first write, then closed by Escape or its window button: its read finds
// another device, and the evaluation grid the chain would open for the module does not open. Closed by
// its Cancel button it reads nothing and the grid opens; the grid, closed, reads nothing either. The
// window keeps the module and CV30.
TEST_F(OtherDevice, ADialogChainClosedAfterAStopReadsNothing) {
    enum Close { Escape, WindowButton, CancelButton };
    const struct {
        const char* swapped_in;
        Close close;
        const char* told;
    } cases[] = {{"27", Escape, "m766"},
                 {"27", WindowButton, "m766"},
                 {"81", Escape, "m234\r\nm572"},
                 {"27", CancelButton, "m766"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.swapped_in) + " close " + std::to_string(c.close));
        read("80");
        type_value(30, QStringLiteral("7"));
        unit->swap_after_writes(1, *sim::Device::make(QLatin1String(c.swapped_in)));
        const auto close = [](QDialog& d, Close how) {
            if (how == Escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                d.close();
        };
        if (current_value(s, 100).value_or(0) > 0) prompts.expect_answer(Answer::Yes); // CV100 goes
        prompts.expect_answer(Answer::Ok);                                             // turnout reminder
        prompts.expect_answer(Answer::Ok);                                             // another device
        prompts.expect_answer(Answer::Ok);                                             // what was left
        ModalAnswerer<Generell> general([&](Generell& d) {
            d.Wert0[2]->click();
            d.Command1->click();
            if (c.close == CancelButton)
                d.Command2->click();
            else
                close(d, c.close);
        });
        ModalAnswerer<Receiver> grid([&](Receiver& d) { close(d, Escape); });
        run_launcher(s, QStringLiteral("mnu_RCV_generell"));
        EXPECT_EQ(general.count, 1);
        EXPECT_EQ(grid.count, c.close == CancelButton ? 1 : 0);
        ASSERT_EQ(frames().size(), 1);
        EXPECT_TRUE(frames()[0].startsWith(QStringLiteral("98="))) << frames()[0].toStdString();
        const QStringList told = prompts.messages().mid(prompts.messages().size() - 2);
        EXPECT_EQ(told, QStringList({QLatin1String(c.told), QStringLiteral("m640 CV100")}));
        EXPECT_EQ(image_reads(), 0);
        expect_window_kept(80, 30, QStringLiteral("7"));
        EXPECT_TRUE(prompts.all_answered());
        s.cv_table.set(30, 15, QString()); // the next case starts from a read with nothing waiting
    }
}

// The general dialog saved whole, with a vehicle decoder swapped in just after: its read finds
// another device, and the evaluation grid, which is for the module, does not open.
TEST_F(OtherDevice, NoEvaluationGridFollowsARefusedRead) {
    read("80");
    if (current_value(s, 100).value_or(0) > 0) prompts.expect_answer(Answer::Yes); // CV100 goes
    prompts.expect_answer(Answer::Ok);                                             // turnout reminder
    prompts.expect_answer(Answer::Ok);                                             // not read
    ModalAnswerer<Generell> general([&](Generell& d) {
        d.Wert0[2]->click();
        d.Command1->click();
        put_behind_the_unit("27");
    });
    ModalAnswerer<Receiver> grid([](Receiver& d) { d.close(); });
    run_launcher(s, QStringLiteral("mnu_RCV_generell"));
    EXPECT_EQ(general.count, 1);
    EXPECT_EQ(grid.count, 0);
    EXPECT_FALSE(frames().isEmpty());
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m767"));
    EXPECT_EQ(image_reads(), 0);
    EXPECT_EQ(s.image.decoder_type, 80);
    EXPECT_TRUE(prompts.all_answered());
}

// Light functions whose writes all went in, with a module swapped in just after the last one: the
// read after the dialog reads nothing, says so once, and the window shows what went in.
TEST_F(OtherDevice, AReadAfterADialogWhoseWritesAllWentInReadsOnlyTheDeviceShown) {
    sim::Device& vm07 = connect_device(QStringLiteral("27"));
    vm07.write_cv(60, 7); // neither can the boxes show: only CV24 is written
    vm07.write_cv(61, 7);
    read_connected();
    type_value(30, QStringLiteral("7"));
    unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("80")));
    prompts.expect_answer(Answer::Ok); // CV24 written
    prompts.expect_answer(Answer::Ok); // another device answers: not read
    ModalAnswerer<Lichtfunktion> save([](Lichtfunktion& d) {
        d.CV24[0]->click();
        d.Command2->click();
        if (d.isVisible()) d.reject();
    });
    run_launcher(s, QStringLiteral("mnu_licht60"));
    EXPECT_EQ(save.count, 1);
    ASSERT_EQ(frames().size(), 1);
    EXPECT_TRUE(frames()[0].startsWith(QStringLiteral("24="))) << frames()[0].toStdString();
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("CV 24  m297"), QStringLiteral("m767")}));
    EXPECT_EQ(image_reads(), 0);
    expect_window_kept(7, 30, QStringLiteral("7"));
    EXPECT_EQ(s.cv_table.cell(24, 2), frames()[0].mid(3));
}

// A single write of a group stopped by another device after its first write names what of the group
// was left.
TEST_F(OtherDevice, AGroupStoppedAfterItsFirstWriteNamesWhatWasLeft) {
    const struct {
        const char* shown;
        const char* behind;
        int cv;
        const char* value;
        const char* left;
    } cases[] = {{"80", "27", 24, "1", "m640 CV98"},
                 {"27-byte80", "80", 22, "64", "m640 CV243, CV244, CV245, CV246"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        read(c.shown);
        type_value(c.cv, QLatin1String(c.value));
        unit->swap_after_writes(1, *sim::Device::make(QLatin1String(c.behind)));
        prompts.clear();
        for (int i = 0; i < 3; ++i) // the first write confirmed, another device, what was left
            prompts.expect_answer(Answer::Ok);
        ASSERT_TRUE(form->Einzelne_speichern->isEnabled());
        form->Einzelne_speichern->click();
        EXPECT_EQ(frames().size(), 1) << frames().join(u' ').toStdString();
        const QStringList told = prompts.messages().mid(prompts.messages().size() - 2);
        EXPECT_EQ(told, QStringList({QStringLiteral("m766"), QLatin1String(c.left)}));
        EXPECT_EQ(image_reads(), 0);
    }
}

// Only what says so goes into whatever answers: the direct write on key "c", and the read after it.
TEST_F(OtherDevice, TheDirectWriteOnKeyCGoesIntoWhateverAnswers) {
    read("27");
    put_behind_the_unit("80");
    prompts.expect_text(QStringLiteral("30"));
    prompts.expect_text(QStringLiteral("5"));
    prompts.expect_answer(Answer::Ok); // written
    form->Start->setFocus();
    QTest::keyClick(form->Start, 'c');
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("CV 30  m297")});
    EXPECT_EQ(frames(), QStringList{QStringLiteral("30=5")});
    EXPECT_EQ(unit->device().cv_value(30), 5);
    EXPECT_EQ(image_reads(), 1);
    EXPECT_EQ(s.image.decoder_type, 80);
}

// A maintenance entry goes only into the device shown; the read after it reads no other.
TEST_F(OtherDevice, AMaintenanceEntryGoesOnlyIntoTheDeviceShown) {
    read("27");
    put_behind_the_unit("80");
    WartungWrite dialog(s, QDate(2024, 11, 3));
    dialog.List1->setCurrentRow(8);
    dialog.List1_DblClick();
    prompts.expect_answer(Answer::Ok); // the matching decoder, please
    dialog.Command1->click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m215")});
    EXPECT_TRUE(unit->device().maintenance_frames.empty());
    EXPECT_EQ(image_reads(), 0);
    EXPECT_EQ(s.image.decoder_type, 7);
}

// A read the program runs by itself that finds another device shows what went into the device shown
// since its read, but never over a value the user has entered since.
TEST_F(OtherDevice, ARefusedReadShowsWhatWentInAndKeepsWhatWasEnteredSince) {
    read("27");
    s.flags.dialog_writing = true; // writes that record nothing themselves, as a dialog's
    ASSERT_EQ(write_dialog_cv(s, 30, 5), WriteStatus::Written);
    ASSERT_EQ(write_dialog_cv(s, 31, 4), WriteStatus::Written);
    s.flags.dialog_writing = false;
    type_value(30, QStringLiteral("9"));
    put_behind_the_unit("80");
    prompts.expect_answer(Answer::Ok); // another device answers: not read
    s.read_all_cvs();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
    EXPECT_EQ(image_reads(), 0);
    EXPECT_EQ(s.cv_table.cell(31, 2), QStringLiteral("4"));
    expect_window_kept(7, 30, QStringLiteral("9"));
}

// What went into another device, before the window showed what it shows now, never shows as written
// in it: a refused read after File > Open (or a model's standard list) keeps the list's own values,
// and saving writes them.
TEST_F(OtherDevice, ARefusedReadShowsNothingThatWentIntoADeviceShownBefore) {
    sim::Device& vm07 = connect_device(QStringLiteral("27"));
    vm07.write_cv(21, 0);
    vm07.write_cv(59, 0);
    read_connected();
    // The VM07's own list, and a model's standard list.
    const QString path = save_list(QStringLiteral("vm07.txt"));
    ASSERT_TRUE(file_line(path, 21).startsWith(QStringLiteral("21;0;"))) << file_line(path, 21).toStdString();
    ASSERT_TRUE(file_line(path, 59).startsWith(QStringLiteral("59;0;"))) << file_line(path, 59).toStdString();
    const struct {
        const char* what;
        int cv;
        std::function<void()> write;
    } cases[] = {
        {"TSOP", 21,
         [this] {
             ModalAnswerer<TSOP> save([](TSOP& d) {
                 d.Option1_Click(2);
                 d.Command2->click();
             });
             prompts.expect_answer(Answer::Ok); // CV21 written
             run_launcher(s, QStringLiteral("mnu_tsop"));
             EXPECT_EQ(save.count, 1);
         }},
        {"reset", 59,
         [this] {
             prompts.expect_text(QStringLiteral("3"));
             prompts.expect_answer(Answer::Yes);
             prompts.expect_answer(Answer::Ok); // reset done
             prompts.expect_answer(Answer::Ok); // CV59 written
             reset();
         }},
    };
    for (const auto& c : cases) {
        for (const bool standard_list : {false, true}) {
            SCOPED_TRACE(std::string(c.what) +
                         (standard_list ? ", the VM07's standard list" : ", File > Open"));
            read("28");
            const QString vm08_value = QString::number(unit->device().cv_value(c.cv).value_or(-1));
            c.write();
            const QString went_in = QString::number(unit->device().cv_value(c.cv).value_or(-1));
            ASSERT_NE(went_in, vm08_value);
            // What the VM07 is shown by, with the VM08 still behind the unit; the dialog's read is refused.
            if (standard_list)
                mnu_VM07_Click(*form);
            else
                open_list(path, true);
            const QString shown = s.cv_table.cell(c.cv, 2);
            ASSERT_NE(shown, went_in);
            new_user_action();
            prompts.clear();
            prompts.expect_answer(Answer::Ok); // another device answers: not read
            if (standard_list)
                read_all->Timer3_Timer(); // a deferred read
            else
                cancel_brakes();
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
            EXPECT_EQ(image_reads(), 0);
            EXPECT_EQ(s.cv_table.cell(c.cv, 2), shown);
            QString saved = path;
            if (standard_list) {
                saved = save_list(QStringLiteral("standard-%1.txt").arg(c.cv));
            } else {
                EXPECT_EQ(s.files.list_file_path, path);
                prompts.expect_answer(Answer::Yes); // replace the file
                lists->mnu_save_Click();
            }
            EXPECT_TRUE(file_line(saved, c.cv).startsWith(QStringLiteral("%1;%2;").arg(c.cv).arg(shown)))
                << file_line(saved, c.cv).toStdString();
        }
    }
}

// A VM04 of the other generation (another type reply, the same type number) is another decoder: the
// reads the program runs by itself read none, both ways, and after "No" to the type question the list
// and what was typed for it stay.
TEST_F(OtherDevice, TheProgramsOwnReadsJudgeTheTypeReply) {
    const std::pair<const char*, const char*> pairs[] = {{"14", "04"}, {"04", "14"}};
    for (const auto& [shown, behind] : pairs) {
        SCOPED_TRACE(std::string(shown) + " shown, " + behind + " behind");
        read(shown);
        put_behind_the_unit(behind);
        prompts.expect_answer(Answer::Ok); // another device answers: not read
        cancel_brakes();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
        EXPECT_EQ(image_reads(), 0);
        EXPECT_EQ(s.writing.shown_decoder.type_reply, QLatin1String(shown));
    }
    // A read after a dialog, and the write-back answered "No".
    read("14");
    const QString path = save_list(QStringLiteral("vm04.txt"));
    connect_device(QStringLiteral("04"));
    open_list(path);
    type_value(3, QStringLiteral("17"));
    prompts.clear();
    prompts.expect_answer(Answer::No); // another type reply: continue?
    prompts.expect_answer(Answer::Ok); // the decoder does not fit the list
    prompts.expect_answer(Answer::Ok); // another device answers: not read
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(prompts.messages().value(0), QStringLiteral("m95\r\nm96"));
    EXPECT_EQ(prompts.messages().mid(2), QStringList{QStringLiteral("m767")});
    EXPECT_EQ(image_reads(), 1); // the check's
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
    EXPECT_EQ(s.files.list_file_path, path);
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    EXPECT_EQ(s.cv_table.cell(3, 15), QStringLiteral("17"));
    EXPECT_EQ(s.writing.shown_decoder.type_reply, QStringLiteral("14"));
}

// When the read after a new turnout kind finds another device, the correction does not start for the
// device that is gone: one box says so and names CV40 and CV41, which it still needs.
TEST_F(OtherDevice, TheTurnoutCorrectionWaitsForTheModuleThatTookTheKind) {
    const struct {
        const char* path;
        std::function<void()> write_kind;
    } cases[] = {
        {"single write",
         [this] {
             type_value(39, QStringLiteral("4"));
             form->Einzelne_speichern->click();
         }},
        {"servo chain",
         [this] {
             ModalAnswerer<Weiche> kind([](Weiche& d) {
                 d.Wert0[4]->click();
                 d.Command1->click();
             });
             ModalAnswerer<Servo_Setup> setup([](Servo_Setup& d) { d.reject(); });
             run_launcher(s, QStringLiteral("mnu_RCV_weiche"));
             EXPECT_EQ(kind.count, 1);
             EXPECT_EQ(setup.count, 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        read_module_of_kind3();
        unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("27")));
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // CV39 written
        prompts.expect_answer(Answer::Ok); // another device answers, CV40 and CV41 still needed
        ModalAnswerer<Korrektur> correction([](Korrektur& d) { d.Command2->click(); });
        c.write_kind();
        EXPECT_EQ(frames(), QStringList{QStringLiteral("39=4")});
        EXPECT_EQ(correction.count, 0);
        EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("CV 39  m297"),
                                                   QStringLiteral("m767\r\n\r\nm768 CV40, CV41")}));
        EXPECT_EQ(image_reads(), 0);
        EXPECT_EQ(s.image.decoder_type, 80);
        EXPECT_EQ(s.cv_table.cell(39, 2), QStringLiteral("4"));
        EXPECT_TRUE(prompts.all_answered());
    }
    // The write-back of a module list, with a vehicle decoder swapped in after its first write: the read
    // after it (a new kind's, or the correction check's) is refused, and the rest of the list is left and
    // named. The list's kind differs (its positions fit it), or only two other CVs do.
    const struct {
        const char* list;
        std::map<int, QString> values;
        const char* written;
        const char* left;
    } writebacks[] = {{"new kind", {{39, "4"}, {40, "20"}, {41, "30"}}, "39=4", "m640 CV40, CV41"},
                      {"same kind", {{30, "9"}, {31, "9"}}, "30=9", "m640 CV31"}};
    for (const auto& w : writebacks) {
        SCOPED_TRACE(w.list);
        sim::Device& module = connect_device(QStringLiteral("80"));
        for (const auto& [cv, value] : std::map<int, int>{{30, 1}, {31, 1}, {39, 3}, {40, 5}, {41, 6}})
            module.write_cv(cv, value);
        read_connected();
        const QString path =
            save_module_list(QStringLiteral("module-%1.txt").arg(QLatin1String(w.written)), w.values);
        open_list(path, true);
        unit->clear_received();
        unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("27")));
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // another device answers
        prompts.expect_answer(Answer::Ok); // what was left
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) {
            d.Command1->click(); // all of the list
            d.Command3->click();
        });
        ModalAnswerer<Korrektur> correction([](Korrektur& d) { d.Command2->click(); });
        EXPECT_FALSE(editor->Alle_speichern_Click());
        EXPECT_EQ(choose.count, 1);
        EXPECT_EQ(correction.count, 0);
        EXPECT_EQ(frames(), QStringList{QLatin1String(w.written)});
        EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("m767"), QLatin1String(w.left)}));
        EXPECT_EQ(image_reads(), 1); // the check's
        EXPECT_EQ(s.files.list_file_path, path);
    }
}

// The servo chain after corrections that all went in, with a vehicle decoder swapped in just after
// the last one: the dialog's read is refused, and the set-up for the module does not open.
TEST_F(OtherDevice, TheServoChainEndsWhereItsReadIsRefused) {
    read_module_of_kind3();
    unit->swap_after_writes(3, *sim::Device::make(QStringLiteral("27")));
    for (int i = 0; i < 6; ++i) // the kind written, two corrections asked and written, not read
        prompts.expect_answer(Answer::Ok);
    ModalAnswerer<Weiche> kind([](Weiche& d) {
        d.Wert0[4]->click();
        d.Command1->click();
    });
    ModalAnswerer<Korrektur> correction([](Korrektur& d) {
        d.Option1[d.objectName().endsWith(u"40") ? 5 : 6]->click(); // 16 and 32 fit the four-way kind
        d.Command1->click();
    });
    ModalAnswerer<Servo_Setup> setup([](Servo_Setup& d) { d.reject(); });
    run_launcher(s, QStringLiteral("mnu_RCV_weiche"));
    EXPECT_EQ(kind.count, 1);
    EXPECT_EQ(correction.count, 2);
    EXPECT_EQ(setup.count, 0);
    EXPECT_EQ(frames(),
              QStringList({QStringLiteral("39=4"), QStringLiteral("40=16"), QStringLiteral("41=32")}));
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m767"));
    EXPECT_EQ(image_reads(), 1); // the read after the kind
    EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(QStringLiteral(" | ")).toStdString();
}

// A refused read tells the user, unless the same action has already said that another device
// answers: a box from an earlier action about a device since read silences nothing.
TEST_F(OtherDevice, ARefusedReadTellsUnlessTheSameActionSaidSo) {
    read("27");
    const QString path = save_list(QStringLiteral("vm07.txt"));
    single_write_into_a_vm08();
    // The user reads the VM08, opens the VM07's list again, and closes a dialog.
    read_connected();
    open_list(path, true);
    new_user_action();
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    cancel_brakes();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
    EXPECT_EQ(image_reads(), 0);
}

// A VM04 of the other generation (the same type number, another type reply) behind the unit takes no
// write meant for the one shown, whatever writes it, both ways: it is refused as another device is, what
// was typed still waits and shows so, and the list saved holds what the device shown holds.
TEST_F(OtherDevice, TheOtherVm04GenerationTakesNoWriteMeantForTheOneShown) {
    const std::pair<const char*, const char*> pairs[] = {{"14", "04"}, {"04", "14"}};
    const struct {
        const char* what;
        int cv;
        bool typed; // the value is typed in the main window (else the dialog's field takes it)
        std::function<void(const QString& value)> write;
    } paths[] = {
        {"single write", 3, true,
         [this](const QString&) {
             editor->select_cv_index(2);
             form->Einzelne_speichern->click();
         }},
        {"write-all", 3, true, [this](const QString&) { form->Alle_speichern->click(); }},
        {"brake dialog", 48, false,
         [this](const QString& value) {
             ModalAnswerer<Bremsen> save([value](Bremsen& d) {
                 d.Text1->setText(value);
                 d.OKButton->click();
                 d.CancelButton->click();
             });
             form->action(QStringLiteral("mnu_bremsen"))->trigger();
             EXPECT_EQ(save.count, 1);
         }},
    };
    for (const auto& [shown, behind] : pairs) {
        for (const auto& p : paths) {
            SCOPED_TRACE(std::string(shown) + " shown, " + behind + " behind, " + p.what);
            read(shown);
            const QString path =
                save_list(QStringLiteral("vm04-%1-%2.txt").arg(QLatin1String(shown), p.what));
            const QString held = s.cv_table.cell(p.cv, 2);
            const QString value = held == u"17" ? QStringLiteral("18") : QStringLiteral("17");
            if (p.typed) type_value(p.cv, value);
            put_behind_the_unit(behind);
            unit->clear_received();
            prompts.clear();
            // The matching decoder, please; meanwhile no button says that a CV is being written.
            prompts.expect_answer(Answer::Ok,
                                  [this] { EXPECT_EQ(form->Alle_speichern->text(), write_all_caption(s)); });
            p.write(value);
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m215")});
            EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
            EXPECT_TRUE(unit->device().written_cvs.empty());
            EXPECT_EQ(image_reads(), 0);
            EXPECT_EQ(s.cv_table.cell(p.cv, 2), held);
            if (p.typed) {
                EXPECT_EQ(s.cv_table.cell(p.cv, 15), value);
                const QStringList lines = s.main_list.stringList();
                const QString line = lines.value(cv_line_index(lines, p.cv));
                EXPECT_TRUE(line.endsWith(u'[' + value + u']')) << line.toStdString();
                prompts.expect_answer(Answer::No); // save without what waits
            }
            prompts.expect_answer(Answer::Yes); // replace the file
            lists->mnu_save_Click();
            EXPECT_TRUE(file_line(path, p.cv).startsWith(QStringLiteral("%1;%2;").arg(p.cv).arg(held)))
                << file_line(path, p.cv).toStdString();
            EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
            s.cv_table.set(p.cv, 15, QString()); // the next case starts from a read with nothing waiting
        }
    }
}

// The write-back of a VM04's own list with the other generation swapped in after its first write: the
// rest goes into no other decoder, is named and still waits, no read follows, and the list stays.
TEST_F(OtherDevice, AWriteBackStopsWhereTheOtherVm04GenerationComesIn) {
    const std::pair<const char*, const char*> pairs[] = {{"14", "04"}, {"04", "14"}};
    for (const auto& [shown, behind] : pairs) {
        SCOPED_TRACE(std::string(shown) + " shown, " + behind + " behind");
        read(shown);
        const QString path = save_list(QStringLiteral("vm04-%1.txt").arg(QLatin1String(shown)));
        open_list(path);
        const auto other = [this](int cv) {
            return QString::number(s.cv_table.cell(cv, 2).toInt() == 17 ? 18 : 17);
        };
        const QString cv3 = other(3), cv4 = other(4);
        type_value(3, cv3);
        type_value(4, cv4);
        unit->clear_received();
        unit->swap_after_writes(1, *sim::Device::make(QLatin1String(behind)));
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // another device answers now
        prompts.expect_answer(Answer::Ok); // what was left
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) { d.Command4->click(); });
        form->Alle_speichern->click();
        EXPECT_EQ(choose.count, 0);
        EXPECT_EQ(frames(), QStringList{QStringLiteral("3=") + cv3});
        EXPECT_TRUE(unit->device().written_cvs.empty());
        EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("m766"), QStringLiteral("m640 CV4")}));
        EXPECT_EQ(image_reads(), 1); // the check's
        EXPECT_EQ(s.files.list_file_path, path);
        EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
        EXPECT_EQ(s.cv_table.cell(3, 2), cv3);
        EXPECT_EQ(s.cv_table.cell(4, 15), cv4);
        s.cv_table.set(4, 15, QString());
    }
}

// A list that names no type reply judges none: the write-back asks no type question against the reply
// of a decoder read before the list was opened.
TEST_F(OtherDevice, AListThatNamesNoTypeReplyIsAskedNoTypeQuestion) {
    read("04");
    const QString path = save_list(QStringLiteral("vm04-old.txt"));
    // An older list: the header and rows, no footer.
    TextReadResult saved = read_text_lines(path);
    ASSERT_TRUE(saved.ok);
    ASSERT_GT(saved.lines.indexOf(QStringLiteral("Ende CV")), 100);
    ASSERT_TRUE(write_text_lines(path, saved.lines.mid(0, 101)).ok);
    read("14");
    open_list(path);
    ASSERT_EQ(s.files.line_count, 101);
    type_value(3, s.cv_table.cell(3, 2) == u"17" ? QStringLiteral("18") : QStringLiteral("17"));
    put_behind_the_unit("04");
    prompts.clear();
    for (int i = 0; i < 3; ++i) // the decoder does not fit the list (the identity of the 14 read), the read
        prompts.expect_answer(Answer::Ok);
    ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) { d.Command4->click(); });
    form->Alle_speichern->click();
    EXPECT_EQ(prompts.messages().filter(QStringLiteral("m95")), QStringList())
        << prompts.messages().join(" | ").toStdString();
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
}

// The module taken away while a correction dialog is open: the correction's write is refused, nothing
// more is asked or read for the module that is gone, and one box names what it still needs. So after a
// single write of a new turnout kind, in the turnout dialog of the servo chain (whose set-up does not
// open), and in the write-back of a module list with that kind and its own positions, which the box of
// what the list left names.
TEST_F(OtherDevice, ARefusedCorrectionWriteEndsTheCorrection) {
    const QStringList corrected_then_gone{QStringLiteral("CV 39  m297"), QStringLiteral("m178"),
                                          QStringLiteral("m766"), QStringLiteral("m768 CV40, CV41")};
    const struct {
        const char* what;
        KindPath path;
        QStringList told;
    } cases[] = {
        {"single write", KindPath::SingleWrite, corrected_then_gone},
        {"servo chain", KindPath::ServoChain, corrected_then_gone},
        {"write-back",
         KindPath::WriteBack,
         {QStringLiteral("m178"), QStringLiteral("m766"), QStringLiteral("m640 CV40, CV41")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(set_kind4_until_the_module_leaves(c.path, 40, c.told.size()), 1);
        EXPECT_EQ(frames(), QStringList{QStringLiteral("39=4")});
        EXPECT_TRUE(unit->device().written_cvs.empty());
        EXPECT_EQ(prompts.messages(), c.told);
        EXPECT_EQ(image_reads(),
                  c.path == KindPath::WriteBack ? 2 : 1); // (the check's and) the read after the kind
        EXPECT_EQ(s.image.decoder_type, 80);
        EXPECT_EQ(s.cv_table.cell(39, 2), QStringLiteral("4"));
        EXPECT_TRUE(prompts.all_answered());
    }
}

// Every action the user starts counts, whatever the input: a menu entry chosen through the
// accessibility interface (as a screen reader or voice control does), and a shortcut pressed again
// while its modifier is held. A refused read that such an action runs tells, once.
TEST_F(OtherDevice, EveryUserActionCountsWhateverTheInput) {
    read("27");
    single_write_into_a_vm08();

    // The brake dialog chosen three times through the accessibility interface, and cancelled.
    QAction* brakes = form->action(QStringLiteral("mnu_bremsen"));
    ASSERT_TRUE(brakes && brakes->isEnabled());
    const auto choose_accessibly = [](QAction* entry) {
        const QList<QObject*> menus = entry->associatedObjects();
        ASSERT_FALSE(menus.isEmpty());
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(menus.first());
        ASSERT_NE(menu, nullptr);
        for (int i = 0; i < menu->childCount(); ++i) {
            QAccessibleInterface* item = menu->child(i);
            if (item && item->object() == entry && item->actionInterface()) {
                item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
        ADD_FAILURE() << "no accessible menu item";
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // not read
        ModalAnswerer<Bremsen> cancel([](Bremsen& d) { d.CancelButton->click(); });
        choose_accessibly(brakes);
        EXPECT_EQ(cancel.count, 1);
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
    }

    // Ctrl+F twice with Ctrl held: the speed-step table, cancelled, each time.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->List1->setFocus();
    QWindow* window = form->windowHandle();
    QTest::keyPress(window, Qt::Key_Control);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // not read
        ModalAnswerer<Fahrstufen> cancel([](Fahrstufen& d) { d.Abbrechen->click(); });
        form->activateWindow(); // as the window manager does when the dialog has closed
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::simulateEvent(window, true, Qt::Key_F, Qt::ControlModifier, QString(), false);
        QTest::simulateEvent(window, false, Qt::Key_F, Qt::ControlModifier, QString(), false);
        EXPECT_EQ(cancel.count, 1);
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
    }
    QTest::keyRelease(window, Qt::Key_Control);
    EXPECT_EQ(image_reads(), 0);
}

// "Yes" to the type question lets that batch write into the decoder that answers. Where the batch
// then writes and reads nothing, the window still shows its own list and judges its decoder: that
// decoder takes the next write and the read after a dialog, the other one takes neither.
TEST_F(OtherDevice, AfterYesThatWroteNothingTheWindowJudgesItsOwnList) {
    enum Close { CancelButton, Escape, CloseBox };
    const struct {
        const char* what;
        const char* own;
        const char* other;
        bool typed;  // a value waits, and the other decoder does not acknowledge its write
        Close close; // how the choice of values is left
    } cases[] = {
        // The value that still waits after the last case is nobody's concern.
        {"choice cancelled", "27", "28", false, CancelButton},
        {"choice closed by its window button", "27", "28", false, CloseBox},
        {"module, choice left with Escape", "80", "81", false, Escape},
        {"first write not acknowledged", "27", "28", true, CancelButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool module = c.own == std::string("80");
        read(c.own);
        const QString name = QStringLiteral("own-%1.txt").arg(&c - cases);
        const QString path = module ? save_module_list(name, {}) : save_list(name);
        connect_device(QLatin1String(c.other));
        open_list(path, module);
        if (c.typed) {
            type_value(3, other_value(3));
            unit->add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
        }
        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(Answer::Yes); // another type reply: continue?
        if (c.typed) {
            prompts.expect_answer(Answer::Ok); // not acknowledged
            prompts.expect_answer(Answer::Ok); // what was left
        } else if (!module) {
            prompts.expect_answer(Answer::No); // no speed steps from the list
        }
        ModalAnswerer<CV_Abfrage> choose([&c](CV_Abfrage& d) {
            if (c.close == CancelButton) d.Command4->click();
            if (c.close == Escape) QTest::keyClick(&d, Qt::Key_Escape);
            if (c.close == CloseBox) d.close();
        });
        form->Alle_speichern->click();
        EXPECT_EQ(prompts.messages().value(0), QStringLiteral("m95\r\nm96"));
        EXPECT_EQ(choose.count, c.typed ? 0 : 1);
        EXPECT_TRUE(unit->device().written_cvs.empty());
        EXPECT_EQ(image_reads(), 1); // the check's
        ASSERT_EQ(s.files.list_file_path, path);

        // The other decoder takes no write meant for the window.
        const QString cv4 = other_value(4);
        type_value(4, cv4);
        new_user_action();
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // the matching device, please
        form->Einzelne_speichern->click();
        EXPECT_EQ(prompts.messages(), QStringList{QLatin1String(module ? "m731" : "m215")});
        EXPECT_TRUE(unit->device().written_cvs.empty());

        // The list's own decoder takes it, and the read after a dialog reads it.
        put_behind_the_unit(c.own);
        new_user_action();
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // written
        form->Einzelne_speichern->click();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("CV 4  m297")});
        EXPECT_EQ(unit->device().cv_value(4), cv4.toInt());
        if (!module) {
            unit->clear_received();
            prompts.clear();
            cancel_brakes();
            EXPECT_EQ(prompts.messages().filter(QStringLiteral("m767")), QStringList());
            EXPECT_EQ(image_reads(), 1);
        }
    }
}

// "Yes" takes the decoder for the batch through its closing read, also where the decoder then does
// not fit the list: nothing is written, and the read after the mismatch box shows that decoder, which
// drops the value typed for the list (and says so).
TEST_F(OtherDevice, AfterYesADecoderThatDoesNotFitTheListIsReadByTheBatch) {
    read("27");
    const QString path = save_list(QStringLiteral("vm07-fit.txt"));
    sim::DeviceOptions other_chip;
    other_chip.chip_code = 0; // another chip than the list's
    connect_device(QStringLiteral("28"), other_chip);
    open_list(path);
    type_value(3, other_value(3));
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::Yes); // another type reply: continue?
    for (int i = 0; i < 3; ++i)         // the decoder does not fit the list; the read; what was dropped
        prompts.expect_answer(Answer::Ok);
    ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) { d.Command4->click(); });
    form->Alle_speichern->click();
    EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(choose.count, 0);
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
    EXPECT_EQ(prompts.messages().value(0), QStringLiteral("m95\r\nm96"));
    EXPECT_EQ(prompts.messages().mid(2), QStringList({QStringLiteral("m629"), QStringLiteral("m743 1")}));
    EXPECT_EQ(image_reads(), 2); // the check's and the batch's closing read
    EXPECT_EQ(s.image.decoder_type, 8);
    EXPECT_EQ(s.writing.shown_decoder.type_reply, QStringLiteral("28"));
    EXPECT_TRUE(s.files.list_file_path.isEmpty());
}

// What another decoder took after "Yes" is not the list's value: with the list's own decoder swapped
// in after that write (between two writes, or just after the last one, before the read that closes
// the batch), the list keeps its own value, the value typed for it still waits, and the list saved
// holds the list's value.
TEST_F(OtherDevice, WhatTheOtherDecoderTookAfterYesIsNotTheListsValue) {
    const struct {
        const char* what;
        bool two_values;
        QStringList told;
    } cases[] = {
        {"between two writes", true, {"m95\r\nm96", "m766", "m640 CV4"}},
        {"after the last write", false, {"m95\r\nm96", "m200", "m745 CV3\r\nm767"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read("27");
        const QString path = save_list(QStringLiteral("vm07-%1.txt").arg(c.two_values));
        connect_device(QStringLiteral("28"));
        open_list(path);
        const QString own = s.cv_table.cell(3, 2);
        const QString cv3 = other_value(3), cv4 = other_value(4);
        type_value(3, cv3);
        if (c.two_values) type_value(4, cv4);
        unit->clear_received();
        unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("27")));
        prompts.clear();
        prompts.expect_answer(Answer::Yes);                   // another type reply: continue?
        if (!c.two_values) prompts.expect_answer(Answer::No); // no speed steps from the list
        prompts.expect_answer(Answer::Ok);                    // another device answers now
        if (c.two_values) prompts.expect_answer(Answer::Ok);  // what was left
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        form->Alle_speichern->click();
        EXPECT_EQ(choose.count, c.two_values ? 0 : 1);
        EXPECT_EQ(frames(), QStringList{QStringLiteral("3=") + cv3});
        EXPECT_EQ(prompts.messages(), c.told);
        EXPECT_TRUE(unit->device().written_cvs.empty());
        EXPECT_EQ(image_reads(), 1); // the check's
        EXPECT_EQ(s.files.list_file_path, path);
        EXPECT_EQ(s.cv_table.cell(3, 2), own);
        EXPECT_EQ(s.cv_table.cell(3, 15), cv3);
        EXPECT_EQ(s.cv_table.cell(4, 15), c.two_values ? cv4 : QString());

        prompts.clear();
        prompts.expect_answer(Answer::No);  // save without the values that wait
        prompts.expect_answer(Answer::Yes); // replace the file
        form->action(QStringLiteral("mnu_save"))->trigger();
        EXPECT_TRUE(prompts.all_answered());
        EXPECT_TRUE(file_line(path, 3).startsWith(QStringLiteral("3;%1;").arg(own)))
            << file_line(path, 3).toStdString();

        // They wait until the user's own read drops them, and says so.
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        form->Start->click();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m746 %1").arg(c.two_values ? 2 : 1)});
    }
}

// A correction the module took shows as written where the module is taken away before the next one
// and no read follows: after a single write of a new turnout kind, in the turnout dialog of the servo
// chain, and in the write-back of a module list; the list saved then holds it.
TEST_F(OtherDevice, ACorrectionTheModuleTookShowsWhenItLeavesBeforeTheNext) {
    const QStringList both_corrected_then_gone{QStringLiteral("CV 39  m297"), QStringLiteral("m178"),
                                               QStringLiteral("CV 40  m297"), QStringLiteral("m179"),
                                               QStringLiteral("m766"),        QStringLiteral("m768 CV41")};
    const struct {
        const char* what;
        KindPath path;
        QStringList told;
    } cases[] = {
        {"single write", KindPath::SingleWrite, both_corrected_then_gone},
        {"servo chain", KindPath::ServoChain, both_corrected_then_gone},
        {"write-back",
         KindPath::WriteBack,
         {QStringLiteral("m178"), QStringLiteral("m179"), QStringLiteral("m766"),
          QStringLiteral("m640 CV40, CV41")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(set_kind4_until_the_module_leaves(c.path, 41, c.told.size()), 2);
        const QStringList written = frames();
        ASSERT_EQ(written.size(), 2);
        EXPECT_EQ(written[0], QStringLiteral("39=4"));
        ASSERT_TRUE(written[1].startsWith(QStringLiteral("40="))) << written[1].toStdString();
        const QString corrected = written[1].mid(3);
        EXPECT_EQ(prompts.messages(), c.told);
        EXPECT_EQ(s.image.decoder_type, 80);
        EXPECT_EQ(s.cv_table.cell(40, 2), corrected);
        const int line = cv_line_index(s.main_list.stringList(), 40);
        ASSERT_GE(line, 0);
        EXPECT_EQ(s.main_list.stringList()[line], cv_line(40, corrected));
        const QString saved = save_list(QStringLiteral("after-%1.txt").arg(int(c.path)));
        EXPECT_TRUE(file_line(saved, 40).startsWith(QStringLiteral("40;%1;").arg(corrected)))
            << file_line(saved, 40).toStdString();
    }
}

// A save that waits on writes another device refuses says that the list was not saved, and the file
// stays as it was: the device swapped before the first write, or between two writes (what went in
// shows as written, what was left still waits). With the decoder shown back, the same entry writes what
// waits and saves it.
TEST_F(OtherDevice, ASaveThatWaitedOnARefusedWriteSaysSo) {
    const struct {
        const char* entry;
        bool between_writes;
        QStringList told;
    } cases[] = {
        {"mnu_save", false, {"m215", "m769"}},
        {"mnu_save_as", false, {"m215", "m769"}},
        {"mnu_save", true, {"m766", "m640 CV3", "m769"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + (c.between_writes ? ", between two writes" : ""));
        read("27");
        const QString path = save_list(QStringLiteral("vm07-%1.txt").arg(&c - cases));
        const QString before2 = file_line(path, 2), before3 = file_line(path, 3);
        const QString cv2 = other_value(2), cv3 = other_value(3);
        type_value(2, cv2);
        type_value(3, cv3);
        if (c.between_writes)
            unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("28")));
        else
            put_behind_the_unit("28");
        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(Answer::Yes); // write them first, then save
        for (qsizetype i = 0; i < c.told.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        form->action(QLatin1String(c.entry))->trigger();
        EXPECT_EQ(prompts.messages().mid(1), c.told);
        EXPECT_TRUE(prompts.all_answered());
        EXPECT_EQ(frames(), c.between_writes ? QStringList{QStringLiteral("2=") + cv2} : QStringList());
        EXPECT_EQ(file_line(path, 2), before2);
        EXPECT_EQ(file_line(path, 3), before3);
        // What went in shows as written; what was left still waits.
        EXPECT_EQ(s.cv_table.cell(2, 15), c.between_writes ? QString() : cv2);
        if (c.between_writes) {
            EXPECT_EQ(s.cv_table.cell(2, 2), cv2);
        }
        EXPECT_EQ(s.cv_table.cell(3, 15), cv3);

        put_behind_the_unit("27");
        prompts.clear();
        prompts.expect_answer(Answer::Yes); // write them first, then save
        prompts.expect_answer(Answer::Ok);  // what was written; the decoder is read again
        if (QLatin1String(c.entry) == u"mnu_save_as") prompts.expect_text(path);
        prompts.expect_answer(Answer::Yes); // replace the file
        form->action(QLatin1String(c.entry))->trigger();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(unit->device().cv_value(3), cv3.toInt());
        if (!c.between_writes) {
            EXPECT_EQ(unit->device().cv_value(2), cv2.toInt());
        }
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
        // The list saved holds what the decoder holds.
        for (const int cv : {2, 3}) {
            const QString held = QString::number(unit->device().cv_value(cv).value_or(-1));
            EXPECT_TRUE(file_line(path, cv).startsWith(QStringLiteral("%1;%2;").arg(cv).arg(held)))
                << file_line(path, cv).toStdString();
        }
    }
}

} // namespace
} // namespace velmor::test
