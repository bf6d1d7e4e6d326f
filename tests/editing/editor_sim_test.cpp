// Writing against the simulated programming unit: what the decoder holds afterwards.
#include "editing/cv_abfrage.h"
#include "editing/write_rules.h"
#include "editor_fixture.h"
#include "frame/frame_fixture.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/waits.h"
#include "sim/simulated_unit.h"

#include <QDialog>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>

namespace velmor::test {
namespace {

// Time-outs: 5000 ms become 200 ms (read once, before the first timer is made).
const bool timer_scale_set = [] {
    qputenv("VELMOR_TIMER_SCALE", "0.2");
    return true;
}();

constexpr int kCom = 27;

// A type 7 decoder (firmware 7, sublevel 3) behind the unit; the tables hold what it holds.
class EditorSimTest : public EditorTest {
  protected:
    EditorSimTest() : unit(*sim::Device::make("27")), controls(form.get()), link(s, form->Timer1, &controls) {
        EXPECT_TRUE(timer_scale_set);
        unit.map_to_com(kCom);
        s.services.com = &com;
        s.services.programmer_link = &link;
        s.settings.com_port = kCom;
        s.link.decoder_type = 7;
        s.writing.shown_decoder.type_reply = "27";
        s.decoder.firmware_number = 7;
        s.decoder.firmware_sublevel = 3;
        s.identity.decoder_id_text = "VM07    ";
        const sim::Device& d = unit.device();
        s.identity.chip_code = d.byte(192);
        s.identity.chip_is_168 = d.byte(192) == 0;
        s.identity.chip_is_328 = d.byte(192) != 0;
        s.identity.speed_range_text = s.message_text(d.byte(1) + d.byte(2) == 184 ? 299 : 298);
        for (int n = 1; n <= 200; ++n) {
            const auto v = d.cv_value(n);
            s.cv_table.set(n, 2, v ? QString::number(*v) : QString());
        }
        s.cv_table.set(39, 2, "0");
    }
    ~EditorSimTest() override {
        if (com.is_open()) com.close();
    }
    int held(int cv) const { return unit.device().cv_value(cv).value_or(-1); }
    // The CV has a value waiting, confirmed as a user would.
    void make_pending(int cv, const QString& value) {
        select(cv);
        type_and_enter(value);
        ASSERT_EQ(s.cv_table.cell(cv, 15), value);
    }
    // Image byte 80 set, CV22 shown at 0 and value typed into the field.
    void show_cv22_of_battery_group(const QString& value) {
        s.decoder.image_byte_80 = 1;
        s.explanation_table.set(22, 1, "x");
        set_cv(22, "0", "0 - 255");
        select(22);
        s.cv_table.set(22, 15, "");
        form->CV_Wert->setText(value);
    }
    QStringList frames() const {
        QStringList out;
        for (const auto& r : unit.received())
            if (r.what.startsWith("frame"))
                out << QStringLiteral("%1=%2").arg(quint8(r.bytes[0]) + 1).arg(quint8(r.bytes[1]));
        return out;
    }

    sim::SimulatedUnit unit;
    PortMap map{nullptr, {}};
    ComPort com{&map};
    WidgetLinkControls controls;
    ProgrammerLink link;
};

TEST_F(EditorSimTest, WritesOneCvAndReadsBack) {
    make_pending(29, "6");
    prompts.expect_answer(Answer::Ok); // "CV29  written"
    form->Einzelne_speichern->click();
    EXPECT_EQ(held(29), 6);
    EXPECT_EQ(shown().last(), "CV 29  m297");
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(form->Start->isEnabled());
}

TEST_F(EditorSimTest, RefusedWriteRecordsNothing) {
    const QString before = s.cv_table.cell(29, 2);
    make_pending(29, "6");
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    prompts.expect_answer(Answer::Ok);
    form->Einzelne_speichern->click();
    EXPECT_EQ(shown().last(), "m83\r\nCV 29 m94");
    EXPECT_EQ(held(29), before.toInt());
    EXPECT_EQ(s.cv_table.cell(29, 2), before);
    EXPECT_EQ(s.cv_table.cell(29, 15), "6");
    EXPECT_TRUE(line_of(29).endsWith("[6]"));
    EXPECT_EQ(reads, 0);
}

TEST_F(EditorSimTest, CvOutsideTheWritableRangeIsNotSentAndTheUserIsTold) {
    select(190);
    prompts.expect_answer(Answer::Ok);
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(shown().last(), "CV190 m593");
    auto lines = s.main_list.stringList();
    lines[30 + 149] = "CV150 = ---";
    s.main_list.setStringList(lines);
    select(150);
    prompts.expect_answer(Answer::Ok);
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(shown().last(), "CV150 m593");
    EXPECT_TRUE(unit.received().empty());
    EXPECT_EQ(reads, 0);
}

TEST_F(EditorSimTest, BatteryGateSendsNothing) {
    select(170);
    prompts.expect_answer(Answer::Ok);
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(shown().last(), "m612\r\nm613");
    EXPECT_TRUE(unit.received().empty());
}

TEST_F(EditorSimTest, ServoAddressInAccessoryForm) {
    s.decoder.maintenance_byte = 1;
    s.decoder.image_byte_78 = 250; // neither 0 nor 1: the accessory form all the same
    select(11);
    form->Servo_Addr->setText("400");
    form->Enter_Taste->click();
    prompts.expect_answer(Answer::Ok); // "CV11 + CV12  written"
    form->Einzelne_speichern->click();
    // 400: output 3 of accessory address 100 (low 36, high 1); then the address 1 * 256 + 144.
    EXPECT_EQ(frames(), QStringList({"11=1", "12=36", "251=3", "247=1", "248=144"}));
    EXPECT_EQ(shown().last(), "CV11 + CV12  m297");
    EXPECT_TRUE(form->Servo_Addr->isHidden());
    EXPECT_EQ(reads, 1);
}

TEST_F(EditorSimTest, ServoAddressInDirectForm) {
    s.decoder.maintenance_byte = 1;
    s.decoder.image_byte_78 = 1;
    select(12);
    form->Servo_Addr->setText("300");
    form->Enter_Taste->click();
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(frames(), QStringList({"11=1", "12=44"}));
    EXPECT_FALSE(s.flags.writing_busy);
}

TEST_F(EditorSimTest, Cv39WriteChecksTheTurnoutCorrections) {
    set_cv(39, "3", "0 - 255");
    set_cv(40, "1", "0 - 255");
    set_cv(41, "5", "0 - 255");
    make_pending(39, "3");
    prompts.expect_answer(Answer::Ok); // "CV39  written"
    prompts.expect_answer(Answer::Ok); // m178: CV40 does not fit turnout mode 3
    form->Einzelne_speichern->click();
    EXPECT_EQ(shown().mid(shown().size() - 2), QStringList({"CV 39  m297", "m178"}));
    EXPECT_EQ(reads, 2); // after the write and after the check
}

TEST_F(EditorSimTest, WritesAllPendingValues) {
    make_pending(29, "6");
    make_pending(30, "7");
    make_pending(31, "8");
    const qsizetype before = shown().size();
    prompts.expect_answer(Answer::Ok); // one closing message, no confirmation per write
    EXPECT_TRUE(editor->Alle_speichern_Click());
    EXPECT_EQ(frames(), QStringList({"29=6", "30=7", "31=8"}));
    EXPECT_EQ(held(29), 6);
    EXPECT_EQ(held(31), 8);
    EXPECT_EQ(shown().mid(before), QStringList({"m745 CV29, CV30, CV31\r\nm629"}));
    EXPECT_EQ(reads, 1);
}

// Another device in place of the decoder shown: neither the single write nor write-all sends it
// anything, the user is told, and the value still waits.
TEST_F(EditorSimTest, NothingIsWrittenIntoAnotherDeviceThanTheOneShown) {
    const struct {
        const char* device;
        bool write_all;
    } cases[] = {{"80", false}, {"80", true}, {"28", false}, {"28", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.write_all ? " write-all" : " single write"));
        unit.set_device(*sim::Device::make("27"));
        make_pending(29, "6");
        unit.set_device(*sim::Device::make(c.device));
        unit.clear_received();
        prompts.clear();
        reads = 0;
        prompts.expect_answer(Answer::Ok); // m215
        if (c.write_all)
            EXPECT_FALSE(editor->Alle_speichern_Click());
        else
            form->Einzelne_speichern->click();
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
        EXPECT_EQ(shown(), QStringList{"m215"});
        EXPECT_EQ(s.cv_table.cell(29, 15), "6");
        EXPECT_EQ(reads, 0);
    }
}

TEST_F(EditorSimTest, TimeOutInTheMiddleStopsTheBatch) {
    make_pending(29, "6");
    make_pending(30, "7");
    make_pending(31, "8");
    int commands = 0;
    QObject::connect(&unit, &sim::SimulatedUnit::got, &unit, [&](const sim::Received& r) {
        if (r.what == "EWS" && ++commands == 2)
            unit.add_fault({sim::FaultKind::no_answer, sim::FaultAt::frame, 1});
    });
    prompts.expect_answer(Answer::Ok); // time-out
    prompts.expect_answer(Answer::Ok); // what was not written
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(shown().mid(shown().size() - 2), QStringList({"m233", "m640 CV30, CV31"}));
    EXPECT_TRUE(line_of(30).endsWith("[7]"));
    EXPECT_TRUE(line_of(31).endsWith("[8]"));
    EXPECT_EQ(held(29), 6);
    EXPECT_NE(held(30), 7);
    EXPECT_EQ(frames(), QStringList({"29=6", "30=7"}));
    EXPECT_EQ(s.cv_table.cell(30, 15), "7");
    EXPECT_EQ(s.cv_table.cell(31, 15), "8");
    EXPECT_EQ(reads, 1); // what was acknowledged is read back
}

TEST_F(EditorSimTest, ExitWithYesEndsOnlyWhenEverythingWasWritten) {
    s.flags.speed_table_changed = true;
    make_pending(30, "7");
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // refused
    prompts.expect_answer(Answer::Ok); // not written: CV30
    form->action("mnu_exit")->trigger();
    EXPECT_EQ(prompts.shown()[prompts.shown().size() - 3].message.text, "m30\r\n\r\nm31");
    EXPECT_EQ(shown().last(), "m640 CV30");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(s.cv_table.cell(30, 15), "7");

    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // what was written
    form->action("mnu_exit")->trigger();
    EXPECT_EQ(shown().last(), "m745 CV30\r\nm629");
    EXPECT_EQ(held(30), 7);
    EXPECT_EQ(ended, 1);
}

TEST_F(EditorSimTest, SingleWriteGroups) {
    // CV52 takes the value the limit check stored, whatever the field shows.
    set_cv(52, "142", "96 - 150");
    make_pending(52, "100");
    form->CV_Wert->setText("120");
    prompts.expect_answer(Answer::Ok);
    editor->Einzelne_speichern_Click();
    // Image byte 80 set: CV22 above 32 brings the four pseudo CVs.
    show_cv22_of_battery_group("40");
    prompts.expect_answer(Answer::Ok); // "CV22  written"; none for the pseudo CVs
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(shown().mid(shown().size() - 2), QStringList({"CV 52  m297", "CV 22  m297"}));
    EXPECT_EQ(frames(), QStringList({"52=100", "22=40", "243=1", "244=20", "245=20", "246=1"}));
    EXPECT_EQ(reads, 2);
}

TEST_F(EditorSimTest, FailedGroupWriteLeavesTheShownCvCurrent) {
    // CV22 acknowledged, pseudo CV 243 refused: the next write must still go to CV22.
    show_cv22_of_battery_group("40");
    int commands = 0;
    QObject::connect(&unit, &sim::SimulatedUnit::got, &unit, [&](const sim::Received& r) {
        if (r.what == "EWS" && ++commands == 2)
            unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    });
    prompts.expect_answer(Answer::Ok); // "CV22  written"
    prompts.expect_answer(Answer::Ok); // 243 refused
    prompts.expect_answer(Answer::Ok); // what of the group was left
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(shown().last(), "m640 CV243, CV244, CV245, CV246");
    EXPECT_EQ(frames(), QStringList({"22=40", "243=1"}));
    EXPECT_EQ(s.current_cv, 22);
    EXPECT_EQ(reads, 0);
}

TEST_F(EditorSimTest, SingleWriteNeverSendsAValueNobodyGave) {
    // CV52 with nothing confirmed takes the value shown, not 0.
    set_cv(52, "142", "96 - 150");
    select(52);
    prompts.expect_answer(Answer::Ok); // "CV52  written"
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(frames(), QStringList({"52=142"}));
    // An empty value field (a CV without a value) is not written as 0.
    set_cv(40, "", "0 - 255");
    select(40);
    prompts.expect_answer(Answer::Ok);
    editor->Einzelne_speichern_Click();
    EXPECT_EQ(shown().last(), "m191");
    EXPECT_EQ(frames(), QStringList({"52=142"}));
    EXPECT_EQ(reads, 1);
}

TEST_F(EditorSimTest, FailedBatchLeavesThePanelOnTheShownCv) {
    make_pending(29, "6");
    make_pending(30, "7");
    set_cv(1, "3", "0 - 255");
    select(1);
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    prompts.expect_answer(Answer::Ok); // CV29 refused
    prompts.expect_answer(Answer::Ok); // m640 CV29, CV30
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(frames(), QStringList({"29=6"}));
    EXPECT_EQ(reads, 0);
    // Nothing was read back: the panel, the current CV and the confirm button are as before.
    EXPECT_EQ(s.current_cv, 1);
    EXPECT_EQ(form->CV_Wert->text(), "3");
    EXPECT_FALSE(pending_look());
    EXPECT_TRUE(form->Enter_Taste->isHidden());
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_EQ(s.cv_table.cell(1, 15), "");
}

TEST_F(EditorSimTest, ResetAsksForAValueInRange) {
    s.flags.dialog_writing = true; // only the link's CV59 messages
    for (const char* answer : {"300", "-1", "x", "2.9"})
        prompts.expect_text(QString::fromLatin1(answer));
    prompts.expect_answer(Answer::Yes); // the link's CV59 question
    prompts.expect_answer(Answer::Ok);  // m87, m86
    form->action("mnu_reset")->setEnabled(true);
    form->action("mnu_reset")->trigger();
    EXPECT_EQ(frames(), QStringList({"59=2"}));
    EXPECT_TRUE(s.main_list.stringList().isEmpty());
    EXPECT_EQ(reads, 0);
    prompts.expect_text(std::nullopt);
    editor->mnu_reset_Click();
    EXPECT_EQ(frames().size(), 1);
}

// The reset of a module asks no value; the module shown answers at the unit (a type 81 takes no
// write: the unit's table for writes does not know it).
TEST_F(EditorSimTest, ModuleResetAsksNoValue) {
    for (const int type : {80, 81}) {
        unit.set_device(*sim::Device::make(QString::number(type)));
        s.link.decoder_type = type;
        s.writing.shown_decoder.type_reply = QString::number(type);
        s.flags.dialog_writing = true;
        prompts.expect_answer(Answer::Yes); // the link's CV59 question
        prompts.expect_answer(Answer::Ok);
        editor->mnu_reset_Click();
        ASSERT_GE(prompts.shown().size(), 2u) << type;
        const auto& shown = prompts.shown();
        EXPECT_FALSE(shown[shown.size() - 2].message.text.contains("m92")) << type;
        for (const auto& p : shown)
            EXPECT_NE(p.kind, ScriptedPrompts::Shown::Input) << type;
    }
    EXPECT_EQ(frames(), QStringList({"59=0"}));
    EXPECT_EQ(shown().last(), "m234\r\nm572");
}

TEST_F(EditorSimTest, DirectWriteOnKeyC) {
    form->Start->setFocus();
    QTest::keyClick(form->Start, 'C');
    EXPECT_TRUE(prompts.shown().empty());
    struct {
        const char* cv;
        const char* value;
        const char* message;
    } refused[] = {{"0", "5", "CV0 m593"},
                   {"257", "5", "CV257 m593"},
                   {"x", "5", "CVx m593"},
                   {"29", "256", "m191"},
                   {"29", "", "m191"}};
    for (const auto& r : refused) {
        prompts.expect_text(QString::fromLatin1(r.cv));
        prompts.expect_text(QString::fromLatin1(r.value));
        prompts.expect_answer(Answer::Ok);
        QTest::keyClick(form->Start, 'c');
        EXPECT_EQ(shown().last(), QString::fromLatin1(r.message));
    }
    EXPECT_TRUE(unit.received().empty());
    prompts.expect_text(QStringLiteral("29"));
    prompts.expect_text(QStringLiteral("9"));
    prompts.expect_answer(Answer::Ok);
    QTest::keyClick(form->Start, 'c');
    EXPECT_EQ(held(29), 9);
    EXPECT_EQ(reads, 1);
}

TEST_F(EditorSimTest, ExitWithoutChangedTable) {
    form->action("mnu_exit")->trigger();
    EXPECT_EQ(ended, 1); // the close check finds nothing to warn about
    s.main_list.setStringList({});
    form->action("mnu_exit")->trigger();
    EXPECT_EQ(ended, 2);
    // A speed table taken over earlier, of which nothing waits any more: nothing to ask.
    s.flags.speed_table_changed = true;
    form->action("mnu_exit")->trigger();
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(ended, 3);
}

// A single write that fails before its frame leaves the button writing the pending values: the
// next click writes them, and no write-back check offers values nobody gave.
TEST_F(EditorSimTest, WriteAllAfterAFailedSingleWriteWritesThePendingValues) {
    make_pending(29, "6");
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::command, 1});
    prompts.expect_answer(Answer::Ok); // m294
    form->Einzelne_speichern->click();
    EXPECT_EQ(shown().last(), "m294");
    EXPECT_EQ(form->Alle_speichern->text(), "c873"); // not the progress caption
    EXPECT_TRUE(form->Alle_speichern->isEnabled());

    ModalAnswerer<CV_Abfrage> writeback([](CV_Abfrage& d) { d.Command4->click(); });
    prompts.expect_answer(Answer::Ok); // what was written
    form->Alle_speichern->click();
    EXPECT_EQ(writeback.count, 0);
    EXPECT_EQ(frames(), QStringList({"29=6"}));
    EXPECT_EQ(held(29), 6);
    EXPECT_EQ(shown().mid(1), QStringList({"m745 CV29\r\nm629"}));
}

// While an exchange runs, its waits serve events: no command that talks to the unit, opens a
// dialog that does or ends the program starts meanwhile, and the exchange keeps its reply.
TEST_F(EditorSimTest, CommandsDuringAnExchangeAreRefused) {
    make_pending(29, "6");
    select(30);
    form->CV_Wert->setText("9");
    form->action("mnu_reset")->setEnabled(true);
    int dialogs = 0;
    s.dialogs.add(QStringLiteral("Bremsen"), [&](Session&) {
        ++dialogs;
        auto d = std::make_unique<QDialog>();
        QTimer::singleShot(0, d.get(), [raw = d.get()] { raw->done(0); });
        return d;
    });
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"write all", [&] { form->Alle_speichern->click(); }},
        {"write one", [&] { form->Einzelne_speichern->click(); }},
        {"menu write all", [&] { form->action("mnu_write_all")->trigger(); }},
        {"menu write one", [&] { form->action("mnu_write_single")->trigger(); }},
        {"menu read all", [&] { form->action("mnu_read_all")->trigger(); }},
        {"menu reset", [&] { form->action("mnu_reset")->trigger(); }},
        {"direct write", [&] { QTest::keyClick(form->Start, 'c'); }},
        {"dialog", [&] { form->action("mnu_bremsen")->trigger(); }},
        {"exit", [&] { form->action("mnu_exit")->trigger(); }},
        {"close box", [&] { form->close(); }},
        {"port chooser", [&] { form->select_com_entry(kCom - 2); }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        bool ran = false;
        QTimer::singleShot(0, form.get(), [&, command = command] {
            ASSERT_TRUE(s.unit_busy());
            command();
            ran = true;
        });
        const ExchangeResult r = link.exchange(read_all_spec());
        EXPECT_TRUE(ran);
        EXPECT_EQ(r.status, ExchangeStatus::Done);
        controls.set_busy_pointer(false);
    }
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(s.cv_table.cell(29, 15), "6");
    EXPECT_EQ(s.settings.com_port, kCom);
    EXPECT_FALSE(s.unit_busy());
}

// Closing the window with values not yet written asks as the exit command does.
TEST_F(EditorSimTest, CloseBoxAsksAboutUnwrittenValues) {
    struct Case {
        const char* what;
        bool pending, table_changed;
        std::optional<Answer> answer; // none: nothing is asked
        int ended;
        QString written;
    };
    const std::vector<Case> cases = {
        {"nothing changed", false, false, std::nullopt, 1, {}},
        {"pending, cancel", true, false, Answer::Cancel, 0, {}},
        {"pending, no", true, false, Answer::No, 1, {}},
        {"pending, yes", true, false, Answer::Yes, 1, "29=6"},
        {"speed table, cancel", true, true, Answer::Cancel, 0, {}},
        // A read dropped what the editor took over: nothing is left to ask about.
        {"speed table, nothing waits", false, true, std::nullopt, 1, {}},
    };
    // Reads are not run here: each case starts from the value shown before any was written.
    const QString shown29 = s.cv_table.cell(29, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ended = 0;
        prompts.clear();
        unit.clear_received();
        s.flags.speed_table_changed = c.table_changed;
        s.cv_table.set(29, 2, shown29);
        s.cv_table.set(29, 15, QString());
        if (c.pending) make_pending(29, "6");
        if (c.answer) prompts.expect_answer(*c.answer);
        if (c.answer == Answer::Yes) prompts.expect_answer(Answer::Ok); // what was written
        form->close();
        if (c.answer)
            EXPECT_EQ(prompts.shown().front().message.text,
                      c.table_changed ? "m30\r\n\r\nm31" : "m641\r\n\r\nm31");
        else
            EXPECT_TRUE(shown().isEmpty());
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(frames().join(u' '), c.written);
    }
}

// Write-back: the decoder's image is read again and the choice offers what differs.
class WritebackTest : public EditorSimTest {
  protected:
    WritebackTest() : old29(held(29)), old30(held(30)) {
        s.writing.write_all_mode = WriteAllMode::WriteBack; // a loaded list
        s.files.line_count = 40;
        s.cv_table.set(29, 2, "6"); // the loaded list's values
        s.cv_table.set(30, 2, "77");
        for (int n = 0; n <= 256; ++n)
            for (int c : {2, 15})
                table_before << s.cv_table.cell(n, c);
        prompts.expect_answer(Answer::No); // m200: no speed steps
    }
    QStringList table() const {
        QStringList t;
        for (int n = 0; n <= 256; ++n)
            for (int c : {2, 15})
                t << s.cv_table.cell(n, c);
        return t;
    }
    // The choice: what it offers goes into offered, then none but CV29 is ticked and written.
    static std::function<void(CV_Abfrage&)> tick_only_cv29(QStringList& offered) {
        return [&offered](CV_Abfrage& d) {
            for (int i = 0; i < d.CV_Update->count(); ++i)
                offered << d.CV_Update->item(i)->text();
            d.Command2->click();
            for (int i = 0; i < d.CV_Update->count(); ++i)
                if (d.CV_Update->item(i)->text().startsWith("CV29 "))
                    d.CV_Update->item(i)->setCheckState(Qt::Checked);
            d.Command3->click();
        };
    }
    int old29, old30;
    QStringList table_before;
};

TEST_F(WritebackTest, SaveWritesTheMarkedLines) {
    QStringList offered;
    ModalAnswerer<CV_Abfrage> answer(tick_only_cv29(offered));
    prompts.expect_answer(Answer::Ok); // what was written
    EXPECT_TRUE(editor->Alle_speichern_Click());
    EXPECT_EQ(answer.count, 1);
    EXPECT_TRUE(offered.contains(QStringLiteral("CV29 Alt = %1 Neu = 6").arg(old29)))
        << offered.join('|').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("CV30 Alt = %1 Neu = 77").arg(old30)));
    EXPECT_TRUE(offered.filter("CV31 ").isEmpty());
    EXPECT_EQ(frames(), QStringList({"29=6"}));
    EXPECT_EQ(held(29), 6);
    EXPECT_TRUE(s.flags.skip_list_warning);
    EXPECT_EQ(reads, 1);
}

// A value waiting to be written over a loaded list (a curve taken over after File > Open) goes in
// first; the list's choice follows and no longer offers the list's old value for that CV.
TEST_F(WritebackTest, WaitingValuesGoInFirstThenTheListIsOffered) {
    s.cv_table.set(31, 2, "12"); // the list's value
    s.cv_table.set(31, 15, "9"); // taken over after the list was opened
    EXPECT_EQ(write_all_caption(s), "c885");
    QStringList offered;
    ModalAnswerer<CV_Abfrage> answer(tick_only_cv29(offered));
    prompts.expect_answer(Answer::Ok); // what was written
    EXPECT_TRUE(editor->Alle_speichern_Click());
    EXPECT_EQ(answer.count, 1);
    EXPECT_EQ(frames(), QStringList({"31=9", "29=6"}));
    EXPECT_TRUE(offered.filter("CV31 ").isEmpty()) << offered.join('|').toStdString();
    EXPECT_EQ(held(31), 9);
    EXPECT_EQ(shown().last(), "m745 CV31, CV29\r\nm629");
}

// The unit refuses the waiting value: nothing of the list is offered or written.
TEST_F(WritebackTest, ARefusedWaitingValueStopsBeforeTheList) {
    s.cv_table.set(31, 15, "9");
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    ModalAnswerer<CV_Abfrage> answer([](CV_Abfrage& d) { d.Command4->click(); });
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // refused
    prompts.expect_answer(Answer::Ok); // not written: CV31
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(answer.count, 0);
    EXPECT_EQ(frames(), QStringList({"31=9"}));
    EXPECT_EQ(shown().last(), "m640 CV31");
    EXPECT_EQ(s.cv_table.cell(31, 15), "9");
    // The list is still there to be written back, after the value that waits.
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    EXPECT_EQ(form->Alle_speichern->text(), "c885");
    EXPECT_TRUE(form->Alle_speichern->isEnabled());
}

TEST_F(EditorSimTest, FailedWriteBackReadIsNotCalledAMismatch) {
    s.writing.write_all_mode = WriteAllMode::WriteBack;
    s.files.line_count = 40;
    unit.add_fault({sim::FaultKind::no_answer, sim::FaultAt::image, 1, 0});
    prompts.expect_answer(Answer::Ok); // the link's time-out message
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(shown(), QStringList{"m233"}) << "only the time-out; the decoder was not judged";
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(form->Alle_speichern->isEnabled());
}

TEST_F(WritebackTest, CancelAndCloseBoxWriteNothingAndChangeNoCell) {
    for (const bool close_box : {false, true}) {
        SCOPED_TRACE(close_box ? "close box" : "cancel");
        if (close_box) prompts.expect_answer(Answer::No);
        ModalAnswerer<CV_Abfrage> answer([&](CV_Abfrage& d) {
            if (close_box)
                d.close();
            else
                d.Command4->click();
        });
        EXPECT_FALSE(editor->Alle_speichern_Click());
        EXPECT_EQ(answer.count, 1);
        EXPECT_TRUE(frames().isEmpty());
        EXPECT_FALSE(s.flags.dialog_cancelled);
        EXPECT_EQ(table(), table_before);
        EXPECT_EQ(form->Alle_speichern->text(), "c873");
        EXPECT_EQ(reads, 0);
        s.writing.write_all_mode = WriteAllMode::WriteBack; // a loaded list
    }
}

// A write-back that writes nothing says so: no closing box claims that writing has finished.
TEST_F(EditorSimTest, WriteBackThatWritesNothingSaysWhatHappened) {
    struct Case {
        const char* what;
        bool garbled;            // the answer to "%" is garbage
        const char* shown_reply; // the type reply of the data shown
        bool other_range;        // the data shown has the other speed-step range
        std::vector<Answer> answers;
        QStringList messages; // "mismatch": the mismatch message
        int reads;
    };
    const Case cases[] = {
        {"garbled identification", true, "27", false, {Answer::Ok}, {"m234\r\nm572"}, 0},
        {"another type, declined",
         false,
         "26",
         false,
         {Answer::No, Answer::Ok, Answer::Ok},
         {"m95\r\nm96", "mismatch", "m629"},
         1},
        {"another speed-step range", false, "27", true, {Answer::Ok, Answer::Ok}, {"mismatch", "m629"}, 1},
    };
    const QString range = s.identity.speed_range_text;
    const QString other_range = s.message_text(range == s.message_text(299) ? 298 : 299);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts.clear();
        unit.clear_faults();
        unit.clear_received();
        reads = 0;
        s.writing.write_all_mode = WriteAllMode::WriteBack; // a loaded list
        s.files.line_count = 40;
        s.writing.shown_decoder.type_reply = c.shown_reply;
        s.identity.speed_range_text = c.other_range ? other_range : range;
        if (c.garbled) unit.add_fault({sim::FaultKind::garbage, sim::FaultAt::identify, 1, 0});
        for (const Answer a : c.answers)
            prompts.expect_answer(a);
        ModalAnswerer<CV_Abfrage> choice([](CV_Abfrage& d) { d.Command4->click(); });
        EXPECT_FALSE(editor->Alle_speichern_Click());
        EXPECT_EQ(choice.count, 0) << "nothing is offered for writing";
        QStringList expected = c.messages;
        expected.replaceInStrings(QRegularExpression("^mismatch$"), mismatch_message(s));
        EXPECT_EQ(shown(), expected);
        EXPECT_TRUE(frames().isEmpty());
        EXPECT_EQ(reads, c.reads);
        EXPECT_TRUE(form->Alle_speichern->isEnabled());
        EXPECT_TRUE(form->Start->isEnabled());
    }
}

} // namespace
} // namespace velmor::test
