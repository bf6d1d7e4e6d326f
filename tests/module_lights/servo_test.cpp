// The light-event dialog against the simulated ZR module: its load, the save with the values it
// leaves in the module, a write the module refuses, and clicks that arrive while the save runs.
#include "module_lights/servo.h"

#include "dialogs/dialog_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace velmor::test {
namespace {

class ServoTest : public ModuleDialogTest {
  protected:
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice, so
    // the signal is emitted by hand to run the dialog's handler as a real pick would.
    void choose(Servo& d, int row, int command) {
        d.Combo1[row]->setCurrentIndex(command);
        emit d.Combo1[row]->activated(command);
    }
    // The question expected when CV39 holds 2; the two-way-turnout test shows that other CV39
    // values leave out the "m153" line.
    QString question() const { return QStringLiteral("m150\r\nm151\r\nm152\r\nm153\r\n\r\nm154"); }
};

// The values are put into the simulated module before the dialog is built, because the constructor
// reads them; the one message it shows is answered by the queued Ok.
TEST_F(ServoTest, LoadShowsTheStoredSetting) {
    hold(100, 21);
    hold(99, 226);
    hold(172, 130);
    hold(174, 129);
    s.cv_table.set(175, 2, QString());
    prompts.expect_answer(Answer::Ok);
    Servo d(s);
    EXPECT_EQ(prompts.messages(), QStringList{"m95\r\n\r\nm158\r\nm156"});
    EXPECT_EQ(d.windowTitle(), "c495");
    EXPECT_FALSE(d.No_Function->isChecked());
    // CV100 = 21 is 10101 in binary, and the boxes expected checked are Wert0[1], [3] and [5].
    EXPECT_TRUE(d.Wert0[1]->isChecked() && d.Wert0[3]->isChecked() && d.Wert0[5]->isChecked());
    EXPECT_FALSE(d.Wert0[2]->isChecked() || d.Wert0[4]->isChecked());
    EXPECT_TRUE(d.Check[2]->isChecked());
    // The field shows 2, not the stored byte 226, so the dialog derives this value from the byte.
    EXPECT_EQ(d.CV99->text(), "2");
    EXPECT_EQ(d.CV100->text(), "21");
    // With the default module the list has 69 commands; the next test shows two more when the
    // module's byte 477 and version are both 1.
    EXPECT_EQ(d.Combo1[0]->count(), 69);
    EXPECT_EQ(d.Combo1[0]->currentIndex(), 2);
    EXPECT_EQ(d.Combo1[0]->currentText(), "c136");
    // Row 2 is CV174 = 129 = 128 + 1: the field shows the 1 and the row's 128 box is checked.
    EXPECT_EQ(d.CV17x[2]->text(), "1");
    // CV172 = 130 puts Combo1[0] at index 2, yet its 128 box stays clear.
    EXPECT_FALSE(d.CV17x_128[0]->isChecked());
    EXPECT_TRUE(d.CV17x_128[2]->isChecked());
    // The 128 boxes are visible with the default module; the next test hides them all.
    EXPECT_TRUE(d.CV17x_128[2]->isVisibleTo(&d));
    EXPECT_FALSE(d.Check[7]->isVisibleTo(&d));
    EXPECT_EQ(s.cv_table.cell(175, 2), "0") << "an empty command is taken as none";
    EXPECT_EQ(d.mnu_cv100_save->text(), " c151");
}

TEST_F(ServoTest, CommandListsAndContinuousBoxesFollowTheModule) {
    s.decoder.module_byte_477 = 1;
    s.decoder.module_version = 1;
    Servo d(s);
    // 71 entries: the 69 of the default list plus the two at indexes 69 and 70.
    EXPECT_EQ(d.Combo1[4]->count(), 71);
    EXPECT_EQ(d.Combo1[4]->itemText(69), "    c989");
    EXPECT_EQ(d.Combo1[4]->itemText(70), "    c990");
    for (QCheckBox* b : d.CV17x_128)
        EXPECT_FALSE(b->isVisibleTo(&d));
}

// The clicks change CV100 from 0 to 145, which is 1 + 16 + 128; the save is then confirmed with
// Ok.
TEST_F(ServoTest, SaveLeavesTheSettingInTheModule) {
    hold(39, 2);
    hold(96, 1);
    hold(100, 0);
    hold(98, 7);
    hold(111, 2);
    hold(140, 8);
    hold(130, 9);
    Servo d(s);
    d.Wert0[1]->click();
    d.Wert0[5]->click();
    choose(d, 2, 5);
    d.Check[1]->click();
    d.CV17x_128[1]->click();
    EXPECT_EQ(d.CV100->text(), "145");
    prompts.expect_answer(Answer::Ok);
    d.Command1->click();

    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.text, question());
    EXPECT_EQ(prompts.shown()[0].message.title, "m290");
    EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::OkCancel);
    // 67 writes in all for one save, of which the loop below checks only some.
    EXPECT_EQ(writes().size(), 67);
    for (const auto& [cv, value] : {std::pair{39, 3},
                                    {40, 4},
                                    {41, 4},
                                    {96, 1},
                                    {100, 145},
                                    {172, 0},
                                    {173, 128},
                                    {174, 5},
                                    {99, 1},
                                    {98, 16},
                                    {111, 0},
                                    {140, 0},
                                    {170, 0},
                                    {101, 0},
                                    {127, 0}}) {
        // Each value must be both in the simulated module and in column 2 of the CV table.
        EXPECT_EQ(held(cv), value) << "CV" << cv;
        EXPECT_EQ(s.cv_table.cell(cv, 2), QString::number(value)) << "CV" << cv;
    }
    EXPECT_EQ(held(130), 9) << "CV128 to CV139 are not the light function's";
    // The list line for CV100 must match the form cv_line builds.
    EXPECT_EQ(line_of(100), cv_line(100, 145));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

// Each case answers the question with Cancel, so only the question's text is checked and nothing
// may be written.
TEST_F(ServoTest, TheQuestionSpeaksOfATwoWayTurnoutOnlyWhenTheModuleHasOne) {
    const std::pair<int, const char*> cases[] = {
        {2, "m150\r\nm151\r\nm152\r\nm153\r\n\r\nm154"},
        {0, "m150\r\nm151\r\nm152\r\n\r\nm154"},
        {3, "m150\r\nm151\r\nm152\r\n\r\nm154"},
        {4, "m150\r\nm151\r\nm152\r\n\r\nm154"},
    };
    for (const auto& [cv39, text] : cases) {
        hold(39, cv39);
        hold(100, 1);
        Servo d(s);
        prompts.expect_answer(Answer::Cancel);
        d.Command1->click();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].message.text, QString::fromLatin1(text)) << "CV39 = " << cv39;
        // Cleared so that each case sees exactly one shown prompt.
        prompts.clear();
    }
    EXPECT_TRUE(writes().isEmpty());
}

// The save order starts CV39, CV40, CV41, CV96, CV100, CV172 to CV176, so the ten writes that pass
// end at CV176 and the refused one is CV99.
TEST_F(ServoTest, RefusedWriteStopsTheSaveAndNamesWhatIsLeft) {
    hold(100, 1);
    hold(98, 7);
    hold(99, 4);
    // The eleventh write, CV99, is refused.
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, 10});
    Servo d(s);
    d.Check[1]->click();
    prompts.expect_answer(Answer::Ok); // the question
    prompts.expect_answer(Answer::Ok); // the refusal
    prompts.expect_answer(Answer::Ok); // what was not written
    d.Command1->click();
    EXPECT_EQ(writes().size(), 10);
    // CV176, the tenth write, did reach the module.
    EXPECT_EQ(held(176), 0);
    // The refused CV and the ones after it keep their old values in the module and in the table.
    EXPECT_EQ(held(99), 4);
    EXPECT_EQ(held(98), 7);
    EXPECT_EQ(s.cv_table.cell(99, 2), "4");
    ASSERT_EQ(prompts.messages().size(), 3);
    // The third message lists the unwritten CVs, starting with the refused one.
    EXPECT_TRUE(prompts.messages().at(2).startsWith("m640 CV99, CV98, CV111, CV112,"))
        << prompts.messages().at(2);
    EXPECT_TRUE(prompts.messages().at(2).endsWith("CV127"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(s.flags.dialog_cancelled) << "the module changed: read it back";
}

// Port 9 is mapped through the environment to a path that does not exist, so opening fails before
// any write.
TEST_F(ServoTest, NothingWrittenWhenThePortFails) {
    qputenv("VELMOR_COM9", "/nonexistent/ttyVELMOR");
    s.settings.com_port = 9;
    hold(100, 0);
    Servo d(s);
    prompts.expect_answer(Answer::Ok); // the port
    prompts.expect_answer(Answer::Ok); // what was not written
    d.Command1->click();
    qunsetenv("VELMOR_COM9");
    EXPECT_TRUE(writes().isEmpty());
    // With no write done, the list of what is left starts at the very first CV of the save.
    EXPECT_TRUE(prompts.messages().value(1).startsWith("m640 CV39, CV40, CV41, CV96,"));
    // The save never reached its end.
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(s.flags.dialog_cancelled) << "nothing to read back";
}

// The timer fires 30 ms into the save, while its waits serve events; from inside it every way to
// start a save or leave the dialog is tried once.
TEST_F(ServoTest, ClicksDuringTheSaveStartNothing) {
    hold(100, 0);
    Servo d(s);
    bool enabled_during = true;
    bool saving_seen = false;
    QTimer::singleShot(30, &d, [&] {
        saving_seen = d.saving();
        enabled_during = d.isEnabled();
        d.Command1->click();
        d.mnu_cv100_save->trigger();
        d.Command1_Click();
        d.Command2_Click();
        d.close();
    });
    d.Command1->click();
    EXPECT_TRUE(saving_seen);
    EXPECT_FALSE(enabled_during);
    // Still the 67 writes of one save: none of the clicks started a second one.
    EXPECT_EQ(writes().size(), 67);
    // No prompt at all is shown, neither for this save nor for the clicks made during it.
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

TEST_F(ServoTest, CancelInTheQuestionWritesNothing) {
    hold(100, 1);
    Servo d(s);
    prompts.expect_answer(Answer::Cancel);
    d.Command1->click();
    EXPECT_TRUE(writes().isEmpty());
    // Cancel leaves the module as it was but still counts as a finished dialog.
    EXPECT_FALSE(s.flags.dialog_cancelled) << "the menu command reads the module again";
    Servo again(s);
    // Leaving through Command2 without saving writes nothing and marks the dialog cancelled.
    again.Command2->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_TRUE(s.flags.dialog_cancelled);
}

} // namespace
} // namespace velmor::test
