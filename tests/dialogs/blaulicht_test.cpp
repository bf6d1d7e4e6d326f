// The blue-light dialog: modes, preview, sliders and its writes against the simulated unit.
#include "dialog_fixture.h"

#include "dialogs/blaulicht.h"
#include "platform/waits.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace velmor::test {
namespace {

class BlueLightTest : public DialogTest {
  protected:
    BlueLightTest() {
        // Each light owns two CVs: light 0 owns 34/35, light 1 owns 36/37, light 2 owns 32/33 and
        // light 3 owns 136/137. The first values, 23, 255, 0 and 20, choose the modes the next
        // test expects.
        const std::pair<int, int> values[] = {{34, 23}, {35, 76}, {36, 255}, {37, 70},
                                              {32, 0},  {33, 78}, {136, 20}, {137, 75}};
        for (const auto& [cv, value] : values)
            hold(cv, value);
    }
    static bool lamp_blue(const Blaulicht::Light& l) {
        // The lamp counts as blue only when its window colour is exactly (0, 0, 255).
        return l.lamp->palette().color(QPalette::Window) == QColor(0, 0, 255);
    }
};

TEST_F(BlueLightTest, LoadSelectsEachLightsModeFromItsOnTime) {
    Blaulicht d(s);
    struct Expect {
        int light;
        BlueMode mode;
        bool blue;
        bool blinking;
    };
    // A first value of 255 means always on and 0 means always off. Any value in between, such as
    // 23 or 20, means flashing, and only flashing runs the preview timer.
    const Expect expected[] = {{0, BlueMode::Flashing, true, true},
                               {1, BlueMode::AlwaysOn, true, false},
                               {2, BlueMode::AlwaysOff, false, false},
                               {3, BlueMode::Flashing, true, true}};
    for (const Expect& e : expected) {
        const Blaulicht::Light& l = d.lights[e.light];
        EXPECT_EQ(l.mode, e.mode) << e.light;
        EXPECT_EQ(lamp_blue(l), e.blue) << e.light;
        EXPECT_EQ(l.timer->isActive(), e.blinking) << e.light;
        // The mode buttons are ordered flashing, off, on.
        const int m = e.mode == BlueMode::Flashing ? 0 : e.mode == BlueMode::AlwaysOff ? 1 : 2;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(l.modes[k]->isChecked(), k == m) << e.light;
    }
    EXPECT_EQ(d.lights[0].first->text(), "23");
    EXPECT_EQ(d.lights[0].second_slider->value(), 76);
}

TEST_F(BlueLightTest, TextRuleOfTheFirstBox) {
    struct Case {
        const char* typed;
        BlueMode mode;
        const char* text_after;
        int slider_after;
    };
    // Typing past 255 is clamped to "255" and switches to always on. 0 switches off, and 40 stays
    // flashing with the slider following. Each case starts from a fresh dialog on the same held
    // values.
    const Case cases[] = {{"300", BlueMode::AlwaysOn, "255", 255},
                          {"0", BlueMode::AlwaysOff, "0", 0},
                          {"40", BlueMode::Flashing, "40", 40}};
    for (const Case& c : cases) {
        Blaulicht d(s);
        Blaulicht::Light& l = d.lights[0];
        l.first->clear();
        EXPECT_EQ(l.mode, BlueMode::Flashing); // an empty box changes nothing
        QTest::keyClicks(l.first, c.typed);
        EXPECT_EQ(l.mode, c.mode) << c.typed;
        EXPECT_EQ(l.first->text(), c.text_after) << c.typed;
        EXPECT_EQ(l.first_slider->value(), c.slider_after) << c.typed;
        // The other lights are left as they were.
        EXPECT_EQ(d.lights[1].mode, BlueMode::AlwaysOn);
        EXPECT_EQ(d.lights[3].first->text(), "20");
    }
}

TEST_F(BlueLightTest, ValueTypedIntoALightThatIsOffStands) {
    Blaulicht d(s);
    // Light 2 starts at 0. Typing 40 over the selection neither clamps nor resets it, and the
    // light switches to flashing and starts its timer.
    Blaulicht::Light& l = d.lights[2]; // CV32 = 0: always off
    l.first->selectAll();
    QTest::keyClicks(l.first, "40");
    EXPECT_EQ(l.first->text(), "40");
    EXPECT_EQ(l.mode, BlueMode::Flashing);
    EXPECT_EQ(l.first_slider->value(), 40);
    EXPECT_TRUE(l.timer->isActive());
}

TEST_F(BlueLightTest, FlashingBringsBackTheRememberedValues) {
    Blaulicht d(s);
    Blaulicht::Light& l = d.lights[0];
    // Off shows "0" but keeps the remembered 23, which flashing brings back.
    l.modes[1]->click();
    EXPECT_EQ(l.first->text(), "0");
    EXPECT_FALSE(l.timer->isActive());
    EXPECT_FALSE(lamp_blue(l));
    l.modes[0]->click();
    EXPECT_EQ(l.first->text(), "23");
    EXPECT_EQ(l.first_slider->value(), 23);
    EXPECT_TRUE(l.timer->isActive());
    EXPECT_TRUE(lamp_blue(l));

    // A slider the user moves sets the value remembered.
    l.first_slider->setValue(0);
    EXPECT_EQ(l.mode, BlueMode::AlwaysOff);
    EXPECT_EQ(l.remembered_first, 0);
    // Called as a user move on light 0's first slider, so 90 becomes the remembered value and
    // survives a switch to on and back.
    d.slider_moved(0, true, 90);
    EXPECT_EQ(l.mode, BlueMode::Flashing);
    l.modes[2]->click();
    l.modes[0]->click();
    EXPECT_EQ(l.first->text(), "90");
}

TEST_F(BlueLightTest, SecondBoxChangesNeitherSliderNorPreviewButIsWritten) {
    Blaulicht d(s);
    Blaulicht::Light& l = d.lights[3];
    // Unlike the first box, the second box updates neither its slider nor the remembered value.
    // The save still sends the typed 100.
    l.second->setText("100");
    EXPECT_EQ(l.second_slider->value(), 75);
    EXPECT_EQ(l.remembered_second, 75);
    prompts.expect_answer(Answer::Ok);
    l.save->click();
    // The per-light save writes only that light's pair, in first, second order. The confirmation
    // differs per light: m242 here and m241 for light 2.
    EXPECT_EQ(writes(), QStringList({"136=20", "137=100"}));
    EXPECT_EQ(prompts.messages(), QStringList{"m242"});
}

TEST_F(BlueLightTest, PreviewAlternatesWithTheSliderTimes) {
    Blaulicht d(s);
    Blaulicht::Light& l = d.lights[0];
    l.timer->stop();
    // Each tick flips the lamp and sets the next interval from the phase that starts. 76 (second
    // value) counts while white and 23 (first value) while blue, each times kBlueTickMs.
    d.timer_tick(0); // blue: white for the off time
    EXPECT_FALSE(lamp_blue(l));
    EXPECT_EQ(l.timer->interval(), scaled_ms(76 * kBlueTickMs));
    d.timer_tick(0);
    EXPECT_TRUE(lamp_blue(l));
    EXPECT_EQ(l.timer->interval(), scaled_ms(23 * kBlueTickMs));
}

TEST_F(BlueLightTest, FactoryValuesOfLightThreeAreWrittenByItsSave) {
    Blaulicht d(s);
    d.lights[2].factory->click();
    EXPECT_EQ(d.lights[2].first->text(), "21");
    EXPECT_EQ(d.lights[2].second->text(), "78");
    prompts.expect_answer(Answer::Ok);
    d.lights[2].save->click();
    EXPECT_EQ(writes(), QStringList({"32=21", "33=78"}));
    EXPECT_EQ(held(32), 21);
    EXPECT_EQ(prompts.messages(), QStringList{"m241"});
    EXPECT_FALSE(s.flags.dialog_writing);
    // The table shows what the decoder took, and "back" goes to it.
    EXPECT_EQ(s.cv_table.cell(32, 2), "21");
    EXPECT_EQ(s.cv_table.cell(33, 2), "78");
    d.lights[2].first->setText("5");
    d.lights[2].back->click();
    EXPECT_EQ(d.lights[2].first->text(), "21");
    EXPECT_EQ(d.lights[2].second->text(), "78");
}

TEST_F(BlueLightTest, SaveAllWritesEightCvsInLightOrder) {
    Blaulicht d(s);
    prompts.expect_answer(Answer::Ok);
    d.Speichern->click();
    // The order follows the lights, not the CV numbers, so 32/33 come after 34 to 37.
    EXPECT_EQ(writes(),
              QStringList({"34=23", "35=76", "36=255", "37=70", "32=0", "33=78", "136=20", "137=75"}));
    EXPECT_EQ(prompts.messages(), QStringList{"m243"});
    EXPECT_NE(d.result(), QDialog::Accepted); // the dialog stays open
}

TEST_F(BlueLightTest, OnlyWholeCvValuesAreWritten) {
    // Each text is either above 255, a fraction, empty or negative. The refusal names CV35 and
    // nothing is sent, not even the valid CV34 that comes before it, so every value is checked
    // before the first write.
    for (const char* text : {"300", "62.6", "", "-1"}) {
        Blaulicht d(s);
        d.lights[0].second->setText(text);
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        d.Speichern->click();
        EXPECT_EQ(prompts.messages(), QStringList{"CV35: m191"}) << text;
        EXPECT_TRUE(writes().isEmpty()) << text;
    }
}

TEST_F(BlueLightTest, RefusedWriteStopsSaveAllWithoutItsMessage) {
    Blaulicht d(s);
    // The first frame is refused. The two Ok answers cover the link's refusal and the next prompt.
    // The save ends with nothing written, no m243, and the writing flag cleared.
    unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1});
    prompts.expect_answer(Answer::Ok); // the link's refusal
    prompts.expect_answer(Answer::Ok);
    d.Speichern->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_FALSE(prompts.messages().contains("m243"));
    EXPECT_FALSE(s.flags.dialog_writing);
}

TEST_F(BlueLightTest, ARefusedWriteEndsTheSaveAndNamesTheCvsLeft) {
    struct Case {
        int light; // -1: save all
        int good;  // writes acknowledged before the refused one
        QStringList sent;
        int refused;
        const char* left;
    };
    // good is the number of acknowledged frames before the refused one. Only frames up to the
    // refused one are sent. The second message lists the refused CV and every CV after it in the
    // save order. Light 1's own save covers only CVs 36 and 37.
    const Case cases[] = {
        {-1, 0, {}, 34, "m640 CV34, CV35, CV36, CV37, CV32, CV33, CV136, CV137"},
        {-1, 3, {"34=23", "35=76", "36=255"}, 37, "m640 CV37, CV32, CV33, CV136, CV137"},
        {-1, 7, {"34=23", "35=76", "36=255", "37=70", "32=0", "33=78", "136=20"}, 137, "m640 CV137"},
        {1, 1, {"36=255"}, 37, "m640 CV37"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        Blaulicht d(s);
        // The dialog is shown so the visibility check below can tell whether a refusal closed it.
        d.show();
        // The unit, its written CVs and the prompts are shared by all cases, so each case resets
        // them.
        unit.clear_faults();
        unit.clear_received();
        unit.device().written_cvs.clear();
        prompts.clear();
        // Only this write is refused: one sent after it would be taken.
        unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, c.good});
        prompts.expect_answer(Answer::Ok); // the link's refusal
        prompts.expect_answer(Answer::Ok);
        (c.light < 0 ? d.Speichern : d.lights[c.light].save)->click();
        EXPECT_EQ(writes(), c.sent);
        int frames = 0;
        // Counting frames shows no write was attempted after the refused one.
        for (const auto& r : unit.received())
            frames += r.what.startsWith("frame") ? 1 : 0;
        EXPECT_EQ(frames, c.good + 1);
        EXPECT_EQ(prompts.messages(), (QStringList{QStringLiteral("m83\r\nCV %1 m94").arg(c.refused),
                                                   QString::fromLatin1(c.left)}));
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(s.flags.dialog_writing);
    }
}

} // namespace
} // namespace velmor::test
