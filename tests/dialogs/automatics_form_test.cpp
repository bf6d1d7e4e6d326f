// The automatic dialogs and the clear commands against the simulated unit, and the preset choosers.
#include "automatics_fixture.h"

#include "dialogs/automatic_choosers.h"
#include "dialogs/automatic_record.h"
#include "dialogs/stop_automatic_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace velmor::test {
namespace {

// A button counts as chosen by its palette colour, not by a checked state.
bool chosen(const QPushButton* b) {
    return b->palette().color(QPalette::Button) == StopAutomaticForm::kChosenColor;
}

bool red(const QLineEdit* e) {
    return e->palette().color(QPalette::Base) == StopAutomaticForm::kRefusedColor;
}

// One character per box in the order listed, '1' when checked: "001000" means only the third box.
QString boxes(const StopAutomaticForm& f) {
    QString out;
    for (const auto* b : {f.BL, f.BR, f.WB, f.FL, f.L3, f.L4})
        out += b->isChecked() ? u'1' : u'0';
    return out;
}

// ---- the bus-stop automatic ----

TEST_F(AutomaticsTest, AutomaticOffShowsTheDefaultsAndOkWritesThem) {
    // With CV111 at 0 the dialog opens with its defaults, and OK writes them in the order checked
    // below. CV112 stays at 200 and is not sent.
    hold(111, 0);
    hold(112, 200);
    Busautomatik f(s, form->List1);
    EXPECT_EQ(f.BA15_rechts_blinken->text(), "5");
    EXPECT_EQ(f.BA15_Wartezeit->text(), "20");
    EXPECT_EQ(f.BA15_Z2->text(), "2");
    EXPECT_EQ(f.BA_CV100->text(), "15");
    EXPECT_TRUE(chosen(f.Command1));
    EXPECT_FALSE(chosen(f.Command2));
    EXPECT_EQ(boxes(f), "000000");
    EXPECT_FALSE(f.BA15_Licht2->isChecked());

    prompts.expect_answer(Answer::Yes);
    f.cmdOK->click();
    EXPECT_EQ(shown(), QStringList{"m257"});
    // Frames follow the dialog's write order, starting with CV100 and ending with CV111.
    EXPECT_EQ(frames(),
              QStringList({"100=15", "109=5", "110=10", "103=20", "104=5", "105=10", "106=2", "111=1"}));
    EXPECT_EQ(held(112), 200);
    EXPECT_EQ(held(111), 1);
    for (const auto& [cv, value] : {std::pair{100, "15"}, {103, "20"}, {111, "1"}}) {
        EXPECT_EQ(s.cv_table.cell(cv, 2), QLatin1String(value));
        EXPECT_EQ(s.cv_table.cell(cv, 15), QString()) << "a value written no longer waits";
        EXPECT_EQ(line_of(cv), cv_line(cv, QLatin1String(value)));
    }
    // The dialog's writing flag is cleared again once the sequence ends.
    EXPECT_FALSE(s.flags.dialog_writing);
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

// The three CVs are loaded before the dialog opens. off_chosen says whether Command2 rather than
// Command1 comes up chosen.
struct LoadCase {
    int cv100, cv111, cv112;
    const char* boxes; // BL BR WB FL L3 L4
    bool off_chosen;
    bool light2;
};

class BusLoad : public AutomaticsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(BusLoad, BoxesAndButtonsFollowTheTable) {
    const LoadCase c = GetParam();
    hold(100, c.cv100);
    hold(111, c.cv111);
    hold(112, c.cv112);
    Busautomatik f(s, form->List1);
    EXPECT_EQ(boxes(f), QLatin1String(c.boxes));
    EXPECT_EQ(chosen(f.Command2), c.off_chosen);
    EXPECT_EQ(chosen(f.Command1), !c.off_chosen);
    EXPECT_EQ(f.cv100_choice, c.off_chosen ? 14 : 15);
    EXPECT_EQ(f.BA15_Licht2->isChecked(), c.light2);
}

// In these rows CV100 14 chooses Command2, while 11 and 15 choose Command1. CV112 3 shows the
// third box, 164 the fourth, 131 the third and fourth, and 24 the last two. Licht2 is checked only
// in the row with CV111 123.
INSTANTIATE_TEST_SUITE_P(Table, BusLoad,
                         ::testing::Values(LoadCase{15, 1, 3, "001000", false, false},
                                           LoadCase{14, 1, 1, "100000", true, false},
                                           LoadCase{11, 123, 2, "010000", false, true},
                                           LoadCase{15, 1, 164, "000100", false, false},
                                           LoadCase{15, 1, 131, "001100", false, false},
                                           LoadCase{15, 1, 24, "000011", false, false}));

TEST_F(AutomaticsTest, LightsWithoutBoxSurviveAChangeAndUnchangedLightsAreNotWritten) {
    hold(111, 1);
    hold(112, 164); // driving light, blue light and light 2
    {
        // Clicking a box twice leaves it as loaded, so CV112 has not changed and must not be sent.
        Busautomatik f(s, form->List1);
        f.BA15_L3->click();
        f.BA15_L3->click(); // back as loaded
        prompts.expect_answer(Answer::Yes);
        f.cmdOK->click();
        EXPECT_FALSE(frames().join(u' ').contains("112="));
    }
    unit.clear_received();
    // A fresh dialog with one click changes CV112 from 164 to 172, a difference of 8, and that
    // value is written.
    Busautomatik f(s, form->List1);
    f.BA15_L3->click();
    prompts.expect_answer(Answer::Yes);
    f.cmdOK->click();
    EXPECT_TRUE(frames().contains("112=172"))
        << qPrintable(frames().join(u' ')) << qPrintable(shown().join(u'|'));
    EXPECT_EQ(held(112), 172);
}

TEST_F(AutomaticsTest, IndicatorsAreOneChoice) {
    hold(111, 1);
    hold(112, 1);
    Busautomatik f(s, form->List1);
    f.BA15_BR->click();
    EXPECT_TRUE(f.BA15_BR->isChecked());
    EXPECT_FALSE(f.BA15_BL->isChecked());
    EXPECT_EQ(f.stop_light_bits.right(2), "10");
    f.BA15_WB->click();
    EXPECT_EQ(f.stop_light_bits.right(2), "11");
    f.BA15_WB->click();
    EXPECT_EQ(f.stop_light_bits.right(2), "00");
}

// Both fields are out of range, but only the first is reported. It is set to 28, turned red and
// focused, while the second keeps its colour.
TEST_F(AutomaticsTest, TheFirstRefusedFieldStopsOkAndNothingIsWritten) {
    hold(111, 1);
    Busautomatik f(s, form->List1);
    // The dialog is shown and activated so that focus can move to the refused field, which
    // focusWidget then reports.
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.BA15_Fahrstufe_abbremsen->setText("29");
    f.BA15_Z2->setText("99");
    prompts.expect_answer(Answer::Ok);
    f.cmdOK->click();
    EXPECT_EQ(shown(), QStringList{"m249"});
    EXPECT_EQ(f.BA15_Fahrstufe_abbremsen->text(), "28");
    EXPECT_TRUE(red(f.BA15_Fahrstufe_abbremsen));
    EXPECT_FALSE(red(f.BA15_Z2));
    EXPECT_EQ(QApplication::focusWidget(), f.BA15_Fahrstufe_abbremsen);
    EXPECT_TRUE(unit.received().empty());
    // Result 0: the refusal kept the dialog from being accepted.
    EXPECT_EQ(f.result(), 0);
}

// The live check runs on each edit. Emptying the start step puts 1 back and 70 becomes 63, each
// with one message, so two Ok answers are scripted in order.
TEST_F(AutomaticsTest, LiveCheckPutsItsTextBackOnce) {
    hold(111, 1);
    Busautomatik f(s, form->List1);
    prompts.expect_answer(Answer::Ok);
    f.BA15_anfahren_FS->clear();
    EXPECT_EQ(f.BA15_anfahren_FS->text(), "1");
    prompts.expect_answer(Answer::Ok);
    f.BA15_Z1->setText("70");
    EXPECT_EQ(f.BA15_Z1->text(), "63");
    EXPECT_EQ(shown(), QStringList({"m247", "m251"}));
}

TEST_F(AutomaticsTest, ARefusedWriteStopsTheSequenceAndIsNotRecorded) {
    hold(111, 1);
    hold(100, 14);
    Busautomatik f(s, form->List1);
    // Command1 turns CV100 from 14 into 15, the first value written. The unit refuses that frame,
    // so CV100 keeps 14 in device, table and list.
    f.Command1->click();
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // the refusal
    prompts.expect_answer(Answer::Ok);
    f.cmdOK->click();
    EXPECT_EQ(held(100), 14);
    EXPECT_EQ(s.cv_table.cell(100, 2), "14");
    EXPECT_EQ(s.cv_table.cell(100, 15), QString());
    EXPECT_EQ(line_of(100), "CV100 = 14");
    // Nothing after the refusal was sent.
    int frames_sent = 0;
    for (const auto& r : unit.received())
        if (r.what.startsWith("frame")) ++frames_sent;
    EXPECT_EQ(frames_sent, 1);
    EXPECT_FALSE(s.flags.dialog_writing);
    EXPECT_TRUE(f.isEnabled());
}

// With CV111 at 0 the same eight writes as in the first test are planned. CV100 and CV109 go
// through, CV110 is refused, and the last message lists CV110 and every CV still unwritten after
// it.
TEST_F(AutomaticsTest, ARefusedWriteKeepsTheDialogOpenAndNamesTheCvsLeft) {
    hold(111, 0);
    Busautomatik f(s, form->List1);
    f.show();
    // Only the third write is refused: one sent after it would be taken.
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, 2});
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // the refusal
    prompts.expect_answer(Answer::Ok);
    f.cmdOK->click();
    // frames() lists only accepted frames: the refused third frame reaches the unit but is not
    // among them.
    EXPECT_EQ(frames(), QStringList({"100=15", "109=5"}));
    int frames_sent = 0;
    for (const auto& r : unit.received())
        if (r.what.startsWith("frame")) ++frames_sent;
    EXPECT_EQ(frames_sent, 3);
    EXPECT_EQ(shown(),
              QStringList({"m257", "m83\r\nCV 110 m94", "m640 CV110, CV103, CV104, CV105, CV106, CV111"}));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(s.cv_table.cell(109, 2), "5");
    EXPECT_EQ(line_of(109), "CV109 = 5");
    EXPECT_FALSE(s.flags.dialog_writing);
}

// Answering No to the confirmation leaves unit, main list and table untouched.
TEST_F(AutomaticsTest, AnswerNoWritesNothing) {
    hold(111, 1);
    Busautomatik f(s, form->List1);
    const QStringList before = s.main_list.stringList();
    prompts.expect_answer(Answer::No);
    f.cmdOK->click();
    EXPECT_TRUE(unit.received().empty());
    EXPECT_EQ(s.main_list.stringList(), before);
    EXPECT_EQ(s.cv_table.cell(100, 15), QString());
}

// ---- the fire-brigade automatic ----

struct SoundCase {
    // cv23 is loaded, boxes are the expected box states, and saved is what OK writes back.
    int cv23;
    const char* boxes; // CV23_0 CV23_1 CV23_2
    int saved;
};

class FireSound : public AutomaticsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(FireSound, SoundBoxesLoadAndSave) {
    const SoundCase c = GetParam();
    hold(111, 1);
    hold(23, c.cv23);
    FW_automatik f(s, form->List1);
    QString shown_boxes;
    for (const auto* b : {f.CV23_0, f.CV23_1, f.CV23_2})
        shown_boxes += b->isChecked() ? u'1' : u'0';
    EXPECT_EQ(shown_boxes, QLatin1String(c.boxes));
    prompts.expect_answer(Answer::Yes);
    f.cmdOK->click();
    EXPECT_EQ(frames().last(), QStringLiteral("23=%1").arg(c.saved));
    EXPECT_EQ(held(23), c.saved);
    EXPECT_EQ(line_of(23), cv_line(23, c.saved));
}

// Values 0 to 3 load as they are and save unchanged. 5 shows the same boxes as 1 and saves 1, so
// the extra bit is dropped.
INSTANTIATE_TEST_SUITE_P(Table, FireSound,
                         ::testing::Values(SoundCase{0, "100", 0}, SoundCase{1, "010", 1},
                                           SoundCase{2, "001", 2}, SoundCase{3, "011", 3},
                                           SoundCase{5, "010", 1}));

// Starting from 3, unchecking CV23_1 leaves only CV23_0. Checking CV23_2 and then toggling CV23_0
// off and on clears CV23_2 again, so OK writes 0.
TEST_F(AutomaticsTest, FireSoundRule) {
    hold(111, 1);
    hold(23, 3);
    FW_automatik f(s, form->List1);
    f.CV23_1->click(); // unchecked: back to "minus while flashing" only
    EXPECT_TRUE(f.CV23_0->isChecked());
    EXPECT_FALSE(f.CV23_2->isChecked());
    f.CV23_2->click();
    f.CV23_0->click(); // already checked: unchecks, changes nothing else
    f.CV23_0->click();
    EXPECT_FALSE(f.CV23_2->isChecked());
    prompts.expect_answer(Answer::Yes);
    f.cmdOK->click();
    EXPECT_EQ(held(23), 0);
}

// CV112 129 loads as the first and fourth boxes plus Licht2. Unchecking both boxes, a stop time of
// 0 and Command2 (CV100 11 to 10) make OK write 0 to CV112 and CV103, while CV111 keeps 123.
TEST_F(AutomaticsTest, FireWritesClearedLightsAndAStopTimeOfZero) {
    hold(100, 11);
    hold(111, 123);
    hold(103, 20);
    hold(112, 129);
    FW_automatik f(s, form->List1);
    EXPECT_EQ(f.FWE_CV100->text(), "11");
    EXPECT_TRUE(chosen(f.Command1));
    EXPECT_TRUE(f.FWE15_Licht2->isChecked());
    EXPECT_EQ(boxes(f), "100100");
    f.FWE15_FL->click();
    f.FWE15_BL->click();
    f.FWE15_Wartezeit->setText("0");
    f.Command2->click();
    EXPECT_EQ(f.FWE_CV100->text(), "10");
    prompts.expect_answer(Answer::Yes);
    f.cmdOK->click();
    EXPECT_EQ(held(112), 0);
    EXPECT_EQ(held(103), 0);
    EXPECT_EQ(held(100), 10);
    EXPECT_EQ(held(111), 123);
    EXPECT_EQ(s.cv_table.cell(112, 2), "0");
    // After the writes the main list selection returns to its first row.
    EXPECT_EQ(form->List1->currentIndex().row(), 0); // the first line is selected at the end
}

TEST_F(AutomaticsTest, FireStopTimeLiveCheck) {
    hold(111, 1);
    FW_automatik f(s, form->List1);
    prompts.expect_answer(Answer::Ok);
    f.FWE15_Wartezeit->setText("64");
    EXPECT_EQ(f.FWE15_Wartezeit->text(), "63");
    prompts.expect_answer(Answer::Ok);
    f.FWE15_Wartezeit->clear();
    EXPECT_EQ(f.FWE15_Wartezeit->text(), "0");
    EXPECT_EQ(shown(), QStringList({"m251", "m247"}));
}

// ---- the clear commands ----

TEST_F(AutomaticsTest, ClearWritesCv111AndRecordsItOnlyAfterTheUnitAcknowledged) {
    // Three runs of the clear commands. No sends nothing, a refused frame leaves CV111 at 123
    // everywhere, and only the acknowledged third run records 0 and selects its line.
    hold(111, 123);
    prompts.expect_answer(Answer::No);
    mnu_bus_clear_Click(*form);
    EXPECT_TRUE(unit.received().empty());
    EXPECT_EQ(s.cv_table.cell(111, 2), "123");

    // The refusal applies to the fire-brigade clear, which must leave CV111 unrecorded just as the
    // bus clear would.
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // the refusal
    mnu_feuerwehr_clear_Click(*form);
    EXPECT_EQ(held(111), 123);
    EXPECT_EQ(s.cv_table.cell(111, 2), "123");
    EXPECT_EQ(s.cv_table.cell(111, 15), QString());
    EXPECT_EQ(line_of(111), "CV111 = 123");

    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok); // "CV 111 written"
    mnu_bus_clear_Click(*form);
    EXPECT_EQ(shown().first(), "m13\r\nm14");
    EXPECT_EQ(held(111), 0);
    EXPECT_EQ(s.cv_table.cell(111, 2), "0");
    EXPECT_EQ(s.cv_table.cell(111, 15), "") << "a value written no longer waits";
    // The selected main list row is the line of CV111, as recorded after the write.
    const int row = form->List1->currentIndex().row();
    EXPECT_EQ(s.main_list.stringList().value(row), "CV111 = 0");
    EXPECT_EQ(reads, 0);
}

// Unlike the clear commands, this menu command requests one read-all, counted by the fixture's
// reads.
TEST_F(AutomaticsTest, SimpleFireBrigadeAutomaticReadsTheDecoderAgain) {
    hold(111, 1);
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok);
    mnu_feuerwehr_Click(*form);
    EXPECT_EQ(shown().first(), "m34\r\nm14");
    EXPECT_EQ(held(111), 0);
    EXPECT_EQ(reads, 1);
}

// ---- the choosers ----

TEST_F(AutomaticsTest, ChooserCancelReturnsNoVariantAndOkNeedsOne) {
    // settings_set is set beforehand to show that opening the chooser clears it.
    s.automatics.bus.settings_set = true;
    VariantChooser chooser(s, AutomaticKind::Bus);
    EXPECT_FALSE(s.automatics.bus.settings_set); // forgotten when the chooser opens
    prompts.expect_answer(Answer::Ok);
    chooser.OKButton->click();
    EXPECT_EQ(shown(), QStringList{"m291"});
    // Option1 is indexed from 0 while the variant counts from 1, so Option1[2] gives variant 3.
    // Command2 then resets the variant to 0 and rejects.
    chooser.Option1[2]->click();
    EXPECT_EQ(s.automatics.bus.variant, 3);
    chooser.Option1[1]->click();
    chooser.Command2->click();
    EXPECT_EQ(s.automatics.bus.variant, 0);
    EXPECT_EQ(chooser.result(), QDialog::Rejected);
}

// Loads the CVs the settings dialog reads its starting state from.
TEST_F(AutomaticsTest, AdvancedSettingsFillTheRecordOfTheirKind) {
    hold(21, 26);
    hold(112, 3);
    hold(111, 123);
    VariantChooser chooser(s, AutomaticKind::Fire);
    chooser.Option1[0]->click();
    // Command1 opens the settings dialog and returns only after it closes. The scripted clicks
    // therefore run from a zero-time timer inside its event loop, finding the dialog among the
    // visible top-level widgets.
    QTimer::singleShot(0, [this] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<AutomaticSettingsDialog*>(w); d && d->isVisible()) {
                EXPECT_TRUE(s.automatics.fire.settings_set);
                EXPECT_EQ(d->TSOP[1], nullptr); // no Tessivo mode for the fire brigade
                EXPECT_FALSE(d->TSOP[0]->isChecked() || d->TSOP[2]->isChecked()); // 26 is compared whole
                EXPECT_TRUE(d->Blinker[2]->isChecked());
                EXPECT_TRUE(d->Licht2->isChecked());
                d->Option1[3]->click();
                d->tbsOptions->setCurrentIndex(4);
                d->TSOP[2]->click();
                d->tbsOptions->setCurrentIndex(1);
                d->Blaulicht->click();
                d->Haltezeit->setText("30");
                d->cmdOK->click();
            }
    });
    chooser.Command1->click();
    const AutomaticRecord& r = s.automatics.fire;
    EXPECT_EQ(r.variant, 4);
    EXPECT_TRUE(r.settings_set);
    EXPECT_EQ(r.settings[4], 30);
    EXPECT_EQ(r.settings[7], 1);
    EXPECT_EQ(r.settings[10], -1);
    EXPECT_EQ(r.settings[14], 1);
    EXPECT_EQ(r.settings[18], 0);
    EXPECT_EQ(r.settings[19], -1);
    // The dialog filled only the fire record, so the bus record stays at its defaults.
    EXPECT_EQ(s.automatics.bus.settings, AutomaticSettings{});
}

// A step of 40 is refused with one message, set back to 28 and its tab (index 3) brought forward.
// The record is not marked as set.
TEST_F(AutomaticsTest, AdvancedSettingsRefuseNumbersTheAutomaticsWouldRefuse) {
    AutomaticSettingsDialog d(s, AutomaticKind::Bus);
    d.Option1[0]->click();
    d.Fahrstufe_1->setText("40");
    prompts.expect_answer(Answer::Ok);
    d.cmdOK->click();
    EXPECT_EQ(shown(), QStringList{"m249"});
    EXPECT_EQ(d.Fahrstufe_1->text(), "28");
    EXPECT_EQ(d.tbsOptions->currentIndex(), 3);
    EXPECT_FALSE(s.automatics.bus.settings_set);
}

// The variant clicks preset Licht2 and a Blinker choice. Ctrl+Tab from tab 4 lands on tab 0, while
// Ctrl+Shift+Tab from tab 0 stays on tab 0, and only the current tab's picture is enabled.
TEST_F(AutomaticsTest, AdvancedSettingsVariantClicksAndCtrlTab) {
    AutomaticSettingsDialog d(s, AutomaticKind::Bus);
    d.Option1[1]->click();
    EXPECT_TRUE(d.Licht2->isChecked());
    EXPECT_TRUE(d.Blinker[2]->isChecked());
    d.Option1[2]->click();
    EXPECT_FALSE(d.Licht2->isChecked());
    EXPECT_TRUE(d.Blinker[2]->isChecked());
    d.show();
    d.tbsOptions->setCurrentIndex(4);
    EXPECT_TRUE(d.picOptions[4]->isEnabled());
    EXPECT_FALSE(d.picOptions[0]->isEnabled());
    QTest::keyClick(d.Haltezeit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(d.tbsOptions->currentIndex(), 0);
    QTest::keyClick(d.Haltezeit, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(d.tbsOptions->currentIndex(), 0);
    d.Command1->click();
    EXPECT_EQ(s.automatics.bus.variant, 0);
}

// Cancel keeps the stored 0. The choice is stored counting from 1 at each click, so clicking
// Option1[0] and then Option1[1] leaves 2 even though Command2 closes the chooser.
TEST_F(AutomaticsTest, InfraredSourceChooserLeavesTheLastClick) {
    s.automatics.ir_source_choice = 0;
    V_TSOP chooser(s);
    chooser.Command2->click();
    EXPECT_EQ(s.automatics.ir_source_choice, 0);
    V_TSOP again(s);
    again.Option1[0]->click();
    again.Option1[1]->click();
    again.Command2->click();
    EXPECT_EQ(s.automatics.ir_source_choice, 2);
}

} // namespace
} // namespace velmor::test
