/*
 * Tests the Firmware_Auswahl dialog that chooses an explanation file path, and the two pure
 * choosers behind it. general_explanation_file maps a decoder code to a file or to none.
 * decoder_explanation_file compares the preset code with the type reply of the connected decoder
 * and returns a file, no file or a mismatch. The fixture wires a Session to scripted prompts, a
 * port map and a ProgrammerLink, and choose_connected puts a SimulatedUnit on the port, checks the
 * decoder-dependent option and presses OK. Each test then checks the messages, the chosen path,
 * the image read, the session flags and what the Recorder saw; Firmware_Hilfe is checked alone and
 * when opened from the dialog.
 */
#include "cvtable/firmware_auswahl.h"
#include "cvtable/firmware_hilfe.h"
#include "cvtable_fixture.h"
#include "frame/shared_procedures.h"

#include "link/frames.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/waits.h"
#include "sim/simulated_unit.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <map>

namespace velmor {
namespace {

// Time-outs here: 5000 ms become 200 ms (read once, before the first timer starts).
const bool timer_scale_set = [] {
    // The static initializer runs before any test or QTimer exists; the bool result only forces
    // the call.
    qputenv("VELMOR_TIMER_SCALE", "0.2");
    return true;
}();

// In this table only codes 04, 14, 15, 16 and 24 to 26 have a general file, and 04 and 14 share
// one. Codes 27, 28 and an empty code give none, which value_or turns into "-".
TEST(ExplanationChoice, GeneralFilesByDecoderCode) {
    struct {
        const char* code;
        const char* file;
    } cases[] = {{"04", "CV_exp.txt"},
                 {"14", "CV_exp.txt"},
                 {"15", "CV_exp_v1_5.txt"},
                 {"16", "CV_exp_v1_6.txt"},
                 {"24", "CV_exp_Mai10_4.txt"},
                 {"25", "CV_exp_Mai10_5.txt"},
                 {"26", "CV_exp_Mai10_6.txt"},
                 {"27", nullptr},
                 {"28", nullptr},
                 {"", nullptr}};
    for (const auto& c : cases) {
        const auto f = general_explanation_file(QString::fromLatin1(c.code));
        EXPECT_EQ(f.value_or("-"), QString::fromLatin1(c.file ? c.file : "-")) << c.code;
    }
}

// A reply equal to the code gives that code's file, or NoFile for 27. Replies 24 to 26 give their
// own files when the preset code has the same last digit. 14 under 04 and 08 under 28 give NoFile,
// and a different last digit gives Mismatch.
TEST(ExplanationChoice, FilesByTheConnectedDecoder) {
    using C = DecoderExplanationChoice;
    struct {
        const char* code;
        const char* reply;
        C::Kind kind;
        const char* file;
    } cases[] = {{"04", "04", C::File, "CV_exp.txt"},
                 {"14", "14", C::File, "CV_exp.txt"},
                 {"15", "15", C::File, "CV_exp_v1_5.txt"},
                 {"16", "16", C::File, "CV_exp_v1_6.txt"},
                 {"27", "27", C::NoFile, ""},
                 {"04", "24", C::File, "CV_exp_Mai10_4.txt"},
                 {"15", "25", C::File, "CV_exp_Mai10_5.txt"},
                 {"16", "26", C::File, "CV_exp_Mai10_6.txt"},
                 {"04", "14", C::NoFile, ""},
                 {"28", "08", C::NoFile, ""},
                 {"04", "15", C::Mismatch, ""},
                 {"27", "28", C::Mismatch, ""}};
    for (const auto& c : cases) {
        const C r = decoder_explanation_file(QString::fromLatin1(c.code), QString::fromLatin1(c.reply));
        EXPECT_EQ(r.kind, c.kind) << c.code << " " << c.reply;
        EXPECT_EQ(r.file, QString::fromLatin1(c.file)) << c.code << " " << c.reply;
    }
}

// Keeps the last enabled state, caption and visibility set for each control name, so tests can
// read back what the dialog changed in the main window; locking and the busy pointer are ignored.
class Recorder : public LinkControls {
  public:
    void set_enabled(const QString& n, bool on) override { enabled[n] = on; }
    void set_caption(const QString& n, const QString& t) override { caption[n] = t; }
    void set_visible(const QString& n, bool on) override { visible[n] = on; }
    // A name that was never made visible answers false.
    bool is_shown(const QString& n) const override { return visible.count(n) && visible.at(n); }
    void set_locked(const QString&, bool) override {}
    void set_busy_pointer(bool) override {}
    std::map<QString, bool> enabled, visible;
    std::map<QString, QString> caption;
};

class ChooserTest : public ::testing::Test {
  protected:
    // The same port number is used by the settings, the simulated unit and the environment
    // override in the port-failure test.
    static constexpr int kCom = 27;
    ChooserTest() {
        test::fill_texts(s);
        s.services.prompts = &prompts;
        s.services.program_folder = QStringLiteral("/prog");
        s.services.com = &com;
        s.settings.com_port = kCom;
        // Any call to end the program fails the test, unless the test installs its own handler.
        s.procedures.end_program = [] { ADD_FAILURE() << "the program was ended"; };
        // The link's timer starts at the scaled normal time-out; LongImageReadPutsTheTimeOutBack
        // expects this value again after a long read.
        timer1.setInterval(scaled_ms(kNormalTimeoutMs));
        link = std::make_unique<ProgrammerLink>(s, &timer1);
        s.services.programmer_link = link.get();
        // This known previous path lets tests tell a kept path from a newly chosen one.
        s.preset.firmware_help_path = QStringLiteral("/prog/previous.txt");
    }
    // Every scripted answer must be used up, so an expected message box that never came up fails
    // the test.
    ~ChooserTest() override { EXPECT_TRUE(prompts.all_answered()); }

    // The dialog for a preset of decoder_code, with unit behind the port.
    Firmware_Auswahl& open(const char* code) {
        // The code must be set before the dialog is built, because CaptionsOnLoad reads the
        // captions straight after construction.
        s.preset.decoder_code = QString::fromLatin1(code);
        auto rec = std::make_unique<Recorder>();
        // The pointer is taken before ownership moves into the dialog. A second open in the same
        // test destroys the earlier dialog and its Recorder, and window then points at the new
        // one.
        window = rec.get();
        dialog = std::make_unique<Firmware_Auswahl>(s, std::move(rec));
        return *dialog;
    }
    // "Decoder abhängig" for a preset of code with a unit of kind behind the port; the first
    // `boxes` message boxes are answered.
    Firmware_Auswahl& choose_connected(const char* kind, const char* code, int boxes,
                                       std::optional<sim::Fault> fault = {}) {
        // The unit is built for the given kind, e.g. "24", and mapped to kCom, the port the
        // settings name, so the link finds it there.
        unit = std::make_unique<sim::SimulatedUnit>(*sim::Device::make(QString::fromLatin1(kind)));
        EXPECT_TRUE(unit->ok());
        unit->map_to_com(kCom);
        if (fault) unit->add_fault(*fault);
        Firmware_Auswahl& d = open(code);
        // Option1[1] is the decoder-dependent choice; Option1[0], used in GeneralExplanations, is
        // the general one.
        d.Option1[1]->setChecked(true);
        // Answers are queued before OK is pressed because the boxes come up inside OKButton_Click.
        for (int i = 0; i < boxes; ++i)
            prompts.expect_answer(Answer::Ok);
        d.OKButton_Click();
        return d;
    }

    test::ScriptedPrompts prompts;
    PortMap map{nullptr, {}};
    ComPort com{&map};
    QTimer timer1;
    Session s;
    std::unique_ptr<ProgrammerLink> link;
    std::unique_ptr<sim::SimulatedUnit> unit;
    // The dialog is declared last so it is destroyed before the unit, link and session it uses.
    std::unique_ptr<Firmware_Auswahl> dialog;
    Recorder* window = nullptr;
};

TEST_F(ChooserTest, CaptionsOnLoad) {
    Firmware_Auswahl& d = open("24");
    // With the fixture texts, strings such as c253 or m426 name the caption or message entry the
    // dialog looked up.
    EXPECT_EQ(d.windowTitle(), "c253");
    EXPECT_EQ(d.Frame1->title(), "c254");
    EXPECT_EQ(d.Option1[0]->text(), "m426VM04c259");
    EXPECT_EQ(d.Option1[1]->text(), "c260 VM04 c261");
    EXPECT_EQ(d.OKButton->text(), "c257");
    EXPECT_EQ(d.Command2->text(), "c258");
    EXPECT_EQ(d.Command1->text(), "?");
    EXPECT_FALSE(d.Option1[0]->isChecked());
    EXPECT_FALSE(d.Option1[1]->isChecked());
}

TEST_F(ChooserTest, OkWithoutChoiceOnlyCloses) {
    Firmware_Auswahl& d = open("15");
    // OK with no option checked accepts without changing the path or the cancel flag.
    d.OKButton_Click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/previous.txt");
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

TEST_F(ChooserTest, GeneralExplanations) {
    Firmware_Auswahl& d = open("15");
    d.Option1[0]->setChecked(true);
    d.OKButton_Click();
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/CV_exp_v1_5.txt");

    // Code 27 has no general file, so the path from the first choice stays.
    Firmware_Auswahl& d27 = open("27");
    d27.Option1[0]->setChecked(true);
    d27.OKButton_Click();
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/CV_exp_v1_5.txt") << "no general file for VM07: path kept";
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

TEST_F(ChooserTest, CancelSetsTheFlag) {
    Firmware_Auswahl& d = open("04");
    d.Command2_Click();
    EXPECT_TRUE(s.flags.dialog_cancelled);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(ChooserTest, DecoderDependentReadsTheConnectedDecoder) {
    s.link.decoder_type = 7; // the data shown belong to another decoder: the length follows the reply
    Firmware_Auswahl& d = choose_connected("24", "04", 1);
    // On success only one box comes up, the m105 notice.
    EXPECT_EQ(prompts.messages(), QStringList{"m105\r\n\r\n"});
    EXPECT_TRUE(s.flags.serial_ok);
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/CV_exp_Mai10_4.txt");
    EXPECT_EQ(s.link.type_reply, "24");
    EXPECT_EQ(s.image.decoder_type, 4);
    EXPECT_EQ(s.image.bytes, unit->device().image);
    // After the read, the main window's Alle_speichern control is disabled and gets caption c262.
    EXPECT_EQ(window->enabled["Alle_speichern"], false);
    EXPECT_EQ(window->caption["Alle_speichern"], "c262");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

TEST_F(ChooserTest, SameModelOtherGenerationChoosesNothing) {
    // Reply 14 under preset 04 is NoFile in the chooser table, so the previous path stays and
    // nothing is cancelled.
    choose_connected("14", "04", 1);
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/previous.txt");
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

TEST_F(ChooserTest, OtherModelShowsTheMismatch) {
    // Reply 15 under 04 is a Mismatch. A second box shows it, and the dialog is rejected with the
    // cancel flag set.
    Firmware_Auswahl& d = choose_connected("15", "04", 2);
    EXPECT_EQ(prompts.messages().value(1), "m1064 m107\r\nm1085 m109\r\n\r\nm110");
    EXPECT_TRUE(s.flags.dialog_cancelled);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/previous.txt");
}

TEST_F(ChooserTest, LongImageReadPutsTheTimeOutBack) {
    // A type 27 unit yields a 1024-byte image. Whatever time-out the read uses, the timer must be
    // back at the scaled normal value afterwards.
    choose_connected("27", "27", 1);
    EXPECT_TRUE(s.flags.serial_ok);
    EXPECT_EQ(s.image.bytes.size(), 1024);
    EXPECT_EQ(timer1.interval(), scaled_ms(kNormalTimeoutMs));
    EXPECT_EQ(s.preset.firmware_help_path, "/prog/previous.txt") << "no decoder file for VM07";
}

TEST_F(ChooserTest, WrongSumResetsTheMainListAndCancels) {
    s.main_list.setStringList({QStringLiteral("CV1  = 3")});
    s.image = test::numbered_image(512, 5);
    Firmware_Auswahl& d =
        choose_connected("25", "25", 3, sim::Fault{sim::FaultKind::wrong_sum, sim::FaultAt::image});
    EXPECT_EQ(prompts.messages(), (QStringList{"m105\r\n\r\n", "m273", "m111\r\nm110"}));
    EXPECT_FALSE(s.flags.serial_ok);
    EXPECT_EQ(s.image.decoder_type, 5) << "the image held before stays; an unchecked one never replaces it";
    EXPECT_EQ(s.image.bytes, test::numbered_image(512, 5).bytes);
    EXPECT_TRUE(s.main_list.stringList().isEmpty());
    EXPECT_EQ(window->caption["Start"], "c884");
    EXPECT_EQ(window->caption["Programm_Kennung"], "");
    EXPECT_EQ(window->visible["Programm_Kennung"], false);
    EXPECT_EQ(window->caption["CV_Zeile"], "CV_Zeile");
    EXPECT_EQ(window->visible["CV_Zeile"], false);
    EXPECT_TRUE(s.flags.dialog_cancelled);
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(ChooserTest, NoAnswerIsATimeOut) {
    Firmware_Auswahl& d =
        choose_connected("24", "04", 3, sim::Fault{sim::FaultKind::no_answer, sim::FaultAt::identify});
    EXPECT_EQ(prompts.messages(), (QStringList{"m105\r\n\r\n", "m233", "m111\r\nm110"}));
    EXPECT_TRUE(s.flags.dialog_cancelled);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(com.is_open()) << "closed after the identification time-out";
}

TEST_F(ChooserTest, PortThatCannotBeOpenedIsReportedAndTheProgramGoesOn) {
    // Port 27 is pointed at a device path that cannot exist, so opening fails. The variable is
    // cleared after the click so later tests are unaffected.
    qputenv("VELMOR_COM27", "/nonexistent/ttyVELMOR");
    int ended = 0;
    // Calls are counted instead of failing, to show that a port failure does not end the program.
    s.procedures.end_program = [&] { ++ended; };
    Firmware_Auswahl& d = open("04");
    d.Option1[1]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        prompts.expect_answer(Answer::Ok);
    d.OKButton_Click();
    qunsetenv("VELMOR_COM27");
    EXPECT_EQ(ended, 0);
    // The second box must match port_failure_message built from the port's own failure.
    EXPECT_EQ(prompts.messages().value(1), port_failure_message(s, com.failure())) << "why the port failed";
    EXPECT_TRUE(s.flags.dialog_cancelled);
    EXPECT_FALSE(s.flags.serial_ok);
}

TEST_F(ChooserTest, HelpDialog) {
    Firmware_Hilfe h(s);
    EXPECT_EQ(h.windowTitle(), "c862");
    EXPECT_EQ(h.cmdOK->text(), "c266");
    EXPECT_EQ(h.Text1->toPlainText(), "c266c267");
    EXPECT_EQ(h.Text2->toPlainText(), "c268c269c270c271c272c273c274c275");
    h.cmdOK_Click();
    EXPECT_EQ(h.result(), QDialog::Accepted);

    Firmware_Auswahl& d = open("04");
    // The help dialog runs modally inside Command1_Click. A zero-delay timer queued before the
    // click finds it from the event loop and closes it; without this the test would block.
    QTimer::singleShot(0, [] {
        auto* help = qobject_cast<Firmware_Hilfe*>(QApplication::activeModalWidget());
        ASSERT_NE(help, nullptr);
        help->cmdOK_Click();
    });
    d.Command1_Click();
}

} // namespace
} // namespace velmor
