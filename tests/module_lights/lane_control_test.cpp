// Lane control: the preset from the listing's variables, the save against the simulated decoder,
// and a save that the decoder or the port does not take.
#include "module_lights/lane_control.h"

#include "dialogs/dialog_fixture.h"
#include "readall/read_steps.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace velmor::test {
namespace {

class LaneControlTest : public DialogTest {
  protected:
    LaneControlTest() {
        // Read-all is replaced by a counter, so each test can count the read-backs that follow a
        // save.
        s.procedures.read_all_cvs = [this] { ++reads; };
    }
    int reads = 0;
};

// CV184's stored 1 ticks the box. 0, 2 and 255 leave it unticked and write 0. Choices 1 to 4
// select that lane and write CV183. Choices 0 and 5 select none and write no CV183.
TEST_F(LaneControlTest, PresetAndWhatTheSaveWrites) {
    struct Case {
        int on, choice;
        bool checked;
        int lane;
        const char* writes;
    } cases[] = {
        {1, 3, true, 3, "184=1 183=3"},  {1, 1, true, 1, "184=1 183=1"}, {0, 4, false, 4, "184=0 183=4"},
        {2, 2, false, 2, "184=0 183=2"}, {255, 0, false, 0, "184=0"},    {1, 5, true, 0, "184=1"},
    };
    for (const Case& c : cases) {
        s.decoder.lane_control_on = c.on;
        s.decoder.lane_choice = c.choice;
        // Cleared so each case sees only its own save's writes.
        unit.device().written_cvs.clear();
        LaneControl d(s);
        EXPECT_EQ(d.Check1->isChecked(), c.checked) << c.on;
        EXPECT_EQ(d.lane(), c.lane) << c.choice;
        prompts.expect_answer(Answer::Ok);
        d.Command1->click();
        EXPECT_EQ(writes().join(u' '), QString::fromLatin1(c.writes)) << c.on << "/" << c.choice;
        EXPECT_EQ(prompts.messages().value(0), "m198") << "one confirmation, none per write";
        prompts.clear();
    }
    // One read-back after each of the six saves.
    EXPECT_EQ(reads, 6);
}

TEST_F(LaneControlTest, ChangedChoicesAreWrittenAndRecorded) {
    s.decoder.lane_control_on = 0;
    s.decoder.lane_choice = 0;
    LaneControl d(s);
    // Ticks lane control and picks the second lane, so the save writes 184=1 and 183=2 and updates
    // the table.
    d.Check1->click();
    d.Option1[1]->click();
    prompts.expect_answer(Answer::Ok);
    d.Command1->click();
    EXPECT_EQ(held(184), 1);
    EXPECT_EQ(held(183), 2);
    EXPECT_EQ(s.cv_table.cell(183, 2), "2");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// CV184 goes through, CV183 is refused. The device and the table keep 4, the second message lists
// CV183, and no confirmation follows.
TEST_F(LaneControlTest, RefusedWriteIsNotConfirmed) {
    s.decoder.lane_control_on = 1;
    s.decoder.lane_choice = 2;
    hold(183, 4);
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, 1});
    LaneControl d(s);
    prompts.expect_answer(Answer::Ok); // the refusal
    prompts.expect_answer(Answer::Ok); // what was not written
    d.Command1->click();
    EXPECT_EQ(writes().join(u' '), "184=1");
    EXPECT_EQ(held(183), 4);
    EXPECT_EQ(s.cv_table.cell(183, 2), "4");
    ASSERT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().at(1), "m640 CV183");
    EXPECT_FALSE(prompts.messages().contains("m198"));
    EXPECT_EQ(reads, 1) << "CV184 was written: read back";
}

TEST_F(LaneControlTest, PortProblemEndsTheSaveNotTheProgram) {
    // COM9 is pointed at a path that does not exist, so opening the port fails before any write.
    qputenv("VELMOR_COM9", "/nonexistent/ttyVELMOR");
    s.settings.com_port = 9;
    s.decoder.lane_control_on = 1;
    s.decoder.lane_choice = 1;
    LaneControl d(s);
    prompts.expect_answer(Answer::Ok); // the port
    prompts.expect_answer(Answer::Ok); // what was not written
    d.Command1->click();
    qunsetenv("VELMOR_COM9");
    EXPECT_TRUE(writes().isEmpty());
    ASSERT_EQ(prompts.messages().size(), 2);
    // The unwritten CVs are listed in write order, and the program is not ended.
    EXPECT_EQ(prompts.messages().at(1), "m640 CV184, CV183");
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(reads, 0);
}

TEST_F(LaneControlTest, AModuleAnsweringInsteadOfTheDecoderGetsNothing) {
    s.decoder.lane_control_on = 1;
    s.decoder.lane_choice = 2;
    // The device answering is type 80, so the save stops with m215, writes nothing and still
    // accepts the dialog.
    unit.set_device(*sim::Device::make(QStringLiteral("80")));
    LaneControl d(s);
    prompts.expect_answer(Answer::Ok); // not the decoder read
    d.Command1->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.messages(), QStringList{"m215"});
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(LaneControlTest, CancelWritesNothing) {
    s.decoder.lane_control_on = 1;
    s.decoder.lane_choice = 1;
    LaneControl d(s);
    // Cancel rejects the dialog without writing or reading back.
    d.Command2->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(reads, 0);
}

// A firmware-6 decoder with lane control, read as read-all reads it: the lane values come from the
// image the decoder holds.
class LaneControlRead : public DialogTest {
  protected:
    LaneControlRead() : DialogTest("28-fw6-lane") {
        // Read-all copies the simulated device's image and type into the decoder state through
        // take_identity, so a dialog is preset from what the device holds.
        s.procedures.read_all_cvs = [this] {
            DecoderImage image;
            image.bytes = unit.device().image;
            image.decoder_type = unit.device().decoder_type;
            take_identity(s.decoder, image);
        };
        // One read at construction, so the first dialog already shows the device's values.
        s.read_all_cvs();
    }
};

TEST_F(LaneControlRead, TheDialogShowsWhatItWroteAfterTheReadBack) {
    const struct {
        bool on;
        int lane;
    } choices[] = {{true, 3}, {false, 2}, {true, 4}, {true, 1}};
    for (const auto& c : choices) {
        {
            // The scope closes this dialog before the next one is built from the read-back values.
            LaneControl d(s);
            d.Check1->setChecked(c.on);
            // Option1 is indexed from 0, and lanes count from 1.
            d.Option1[c.lane - 1]->click();
            prompts.expect_answer(Answer::Ok);
            d.Command1->click();
        }
        LaneControl again(s);
        EXPECT_EQ(again.Check1->isChecked(), c.on) << c.lane;
        EXPECT_EQ(again.lane(), c.lane);
    }
}

} // namespace
} // namespace velmor::test
