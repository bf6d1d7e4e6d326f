// The address, infrared-source, light-function and trailer dialogs against the simulated unit.
#include "dialog_fixture.h"

#include "dialogs/dcc_adresse.h"
#include "dialogs/lichtfunktion.h"
#include "dialogs/lorry.h"
#include "dialogs/tsop.h"
#include "dialogs/vehicle_dialogs.h"
#include "frame/hauptform.h"
#include "platform/waits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace velmor::test {
namespace {

// ---- DCC addresses ----

class DccAddressTest : public DialogTest {
  protected:
    DccAddressTest() {
        hold(1, 3);
        hold(3, 4);
        hold(29, 0);
        hold(21, 4);
        s.cv_table.set(17, 2, "0");
        s.cv_table.set(18, 2, "200");
        s.cv_table.set(15, 2, "1");
        s.cv_table.set(16, 2, "44");
    }
};

// The decoder holds CV1 = 3 and CV3 = 4, which give the two short addresses shown. CV29 = 0
// selects the short kind, and CV21 = 4 has the second-address bit (value 2) clear.
TEST_F(DccAddressTest, ShortSaveWritesChangedAddressKindAndSecondAddressBit) {
    DCC_Adresse d(s);
    EXPECT_TRUE(d.Erste_AD[0]->isChecked());
    EXPECT_TRUE(d.Zweite_AD[0]->isChecked());
    EXPECT_EQ(d.Erste_Adresse->text(), "3");
    EXPECT_EQ(d.Zweite_Adresse->text(), "4");
    EXPECT_FALSE(d.Check2->isChecked());

    // Only the first address changes, so CV3 is left out of the writes below. CV29 and CV21 are
    // still written.
    d.Erste_Adresse->setText("5");
    // Ticking Check2 sets bit 2 of CV21, so the held 4 becomes 6.
    d.Check2->setChecked(true);
    // This Ok answers the single success message m256 that follows the writes.
    prompts.expect_answer(Answer::Ok);
    d.Command1->click();

    EXPECT_EQ(writes(), QStringList({"1=5", "29=0", "21=6"}));
    EXPECT_EQ(prompts.messages(), QStringList{"m256"});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(held(21), 6); // the infrared source bits stay
    EXPECT_EQ(s.cv_table.cell(1, 2), "5");
    EXPECT_EQ(s.cv_table.cell(1, 15), "") << "a value written no longer waits";
    EXPECT_EQ(s.cv_table.cell(21, 2), "6");
    // The line is in the list's one format, so the exact search finds it again.
    EXPECT_EQ(line_of(1), "CV1  = 5");
    EXPECT_EQ(line_of(29), "CV29 = 0");
    // The writing flag is cleared again once the save has ended.
    EXPECT_FALSE(s.flags.dialog_writing);
}

// CV29 = 32 selects the long kind, so the fields show the long addresses from table column 2:
// CV17/CV18 = 0/200 give 200, and CV15/CV16 = 1/44 give 256 + 44 = 300.
TEST_F(DccAddressTest, LongSaveWritesEveryAddressCvWithThePlainHighPart) {
    hold(29, 32);
    DCC_Adresse d(s);
    EXPECT_TRUE(d.Erste_AD[1]->isChecked());
    EXPECT_EQ(d.Erste_Adresse->text(), "200");
    EXPECT_EQ(d.Zweite_Adresse->text(), "300");

    d.Erste_Adresse->setText("9999");
    d.Zweite_Adresse->setText("256");
    prompts.expect_answer(Answer::Ok);
    d.Command1->click();

    // A long save writes all four address CVs, changed or not. 9999 = 39 * 256 + 15 and 256 = 1 *
    // 256 + 0, so the high part carries no extra bits.
    EXPECT_EQ(writes(), QStringList({"17=39", "18=15", "15=1", "16=0", "29=32", "21=4"}));
    EXPECT_EQ(held(17) * 256 + held(18), 9999);
    EXPECT_EQ(line_of(17), "CV17 = 39");
    EXPECT_EQ(line_of(18), "CV18 = 15");
    EXPECT_EQ(line_of(1), "CV1  = 3"); // CV1 is not CV17 or CV18
}

// Each case runs on a fresh dialog. Only the refused field returns to its held value, while an
// empty field stays empty and the other field keeps its typed text.
TEST_F(DccAddressTest, RefusedEntriesWriteNothingAndResetOnlyTheirField) {
    struct Case {
        bool long_kind;
        const char* first;
        const char* second;
        QString message;
        const char* first_after;
        const char* second_after;
    };
    const Case cases[] = {
        {false, "", "4", "m254", "", "4"},
        {false, "127", "4", "m253", "3", "4"},
        {false, "2.5", "4", "m253", "3", "4"},
        {false, "x", "4", "m253", "3", "4"},
        {false, "9", "", "m255", "9", ""},
        {false, "9", "0", "m253", "9", "4"},
        {true, "127", "300", "m435", "200", "300"},
        {true, "255.5", "300", "m435", "200", "300"},
        {true, "500", "10000", "m436", "500", "300"},
    };
    for (const Case& c : cases) {
        // The kind is held before each dialog opens, so the fields start from the matching CVs.
        hold(29, c.long_kind ? 32 : 0);
        DCC_Adresse d(s);
        d.Erste_Adresse->setText(c.first);
        d.Zweite_Adresse->setText(c.second);
        // Clearing the prompts between cases lets each case expect exactly one message.
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        d.Command1->click();
        EXPECT_EQ(prompts.messages(), QStringList{c.message}) << c.first << " " << c.second;
        EXPECT_EQ(d.Erste_Adresse->text(), c.first_after) << c.first;
        EXPECT_EQ(d.Zweite_Adresse->text(), c.second_after) << c.second;
        EXPECT_TRUE(writes().isEmpty()) << c.first << " " << c.second;
        EXPECT_FALSE(s.flags.dialog_writing);
    }
}

// Two equal addresses raise a question first. Answering No writes nothing and leaves the same
// dialog ready to be saved again.
TEST_F(DccAddressTest, EqualAddressesAreWrittenOnlyAfterYes) {
    DCC_Adresse d(s);
    d.Erste_Adresse->setText("7");
    d.Zweite_Adresse->setText("7");
    prompts.expect_answer(Answer::No);
    d.Command1->click();
    // The question joins m101 and m102 with a blank line and makes its second button the default.
    EXPECT_EQ(prompts.shown().at(0).message.text, "m101\r\n\r\nm102");
    EXPECT_EQ(prompts.shown().at(0).message.default_button, 2);
    EXPECT_TRUE(writes().isEmpty());

    prompts.expect_answer(Answer::Yes);
    // Yes is followed by the usual success message, answered by Ok. CV3 is written this time
    // because the second address changed from 4 to 7.
    prompts.expect_answer(Answer::Ok);
    d.Command1->click();
    EXPECT_EQ(writes(), QStringList({"1=7", "3=7", "29=0", "21=4"}));
}

// Refusing the first frame stops every write. The second message names all CVs left, and the table
// and list keep the held values.
TEST_F(DccAddressTest, RefusedWriteStopsTheSaveWithoutConfirmation) {
    DCC_Adresse d(s);
    d.Erste_Adresse->setText("5");
    refuse_next_frame();
    prompts.expect_answer(Answer::Ok); // the link's refusal
    prompts.expect_answer(Answer::Ok);
    d.Command1->click();
    EXPECT_EQ(prompts.messages().size(), 2);
    EXPECT_EQ(prompts.messages().last(), "m640 CV1, CV29, CV21");
    EXPECT_FALSE(prompts.messages().contains("m256"));
    EXPECT_EQ(held(1), 3);
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(s.cv_table.cell(1, 2), "3");
    EXPECT_EQ(line_of(1), "CV1  = 3");
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// Each case lets some writes through before one is refused. It then checks which CVs are named as
// left and which address the decoder ends up holding.
TEST_F(DccAddressTest, APartlyWrittenSaveNamesTheCvsLeftAndTheAddressTheDecoderNowHolds) {
    struct Case {
        const char* what;
        bool long_held;  // CV29 = 32 before the save
        bool long_saved; // the long option chosen
        const char* first;
        int good; // writes acknowledged before the refused one
        QStringList sent;
        int refused;
        const char* left;
        int address; // 0: no address told (nothing was written)
    };
    const Case cases[] = {
        {"long, CV18 refused: high part new, low part old",
         true,
         true,
         "9999",
         1,
         {"17=39"},
         18,
         "m640 CV18, CV15, CV16, CV29, CV21",
         39 * 256 + 200},
        {"long, nothing taken", true, true, "9999", 0, {}, 17, "m640 CV17, CV18, CV15, CV16, CV29, CV21", 0},
        {"short to long, CV29 refused: still the short address",
         false,
         true,
         "9999",
         4,
         {"17=39", "18=15", "15=1", "16=0"},
         29,
         "m640 CV29, CV21",
         3},
        {"long, only CV21 refused",
         true,
         true,
         "9999",
         5,
         {"17=39", "18=15", "15=1", "16=0", "29=32"},
         21,
         "m640 CV21",
         9999},
        {"short, CV29 refused after CV1", false, false, "5", 1, {"1=5"}, 29, "m640 CV29, CV21", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The held CVs are reset on every pass because an earlier case leaves some of them
        // written.
        hold(29, c.long_held ? 32 : 0);
        hold(17, 0);
        hold(18, 200);
        hold(15, 1);
        hold(16, 44);
        hold(1, 3);
        DCC_Adresse d(s);
        d.show();
        // The kind option is clicked only when the chosen kind differs from the held one; the
        // click also fills the fields from the table.
        if (c.long_saved != c.long_held) d.Erste_AD[c.long_saved ? 1 : 0]->click();
        d.Erste_Adresse->setText(c.first);
        // 256 keeps the second long address valid, so every long save reaches the writes.
        if (c.long_saved) d.Zweite_Adresse->setText("256");
        unit.clear_received();
        unit.clear_faults();
        prompts.clear();
        // Only this write is refused: one sent after it would be taken.
        unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, c.good});
        prompts.expect_answer(Answer::Ok); // the link's refusal
        prompts.expect_answer(Answer::Ok);
        // The first message names the refused CV, and the second lists that CV with every CV after
        // it.
        QStringList expected{QStringLiteral("m83\r\nCV %1 m94").arg(c.refused), QString::fromLatin1(c.left)};
        // m741 follows only when at least one write went in. With CV18 refused after CV17 = 39,
        // the decoder holds 39 * 256 + 200 = 10184. With CV29 refused on a short-to-long save, it
        // still holds the short address 3.
        if (c.address) {
            prompts.expect_answer(Answer::Ok);
            expected << QStringLiteral("m741 %1").arg(c.address);
        }
        d.Command1->click();
        EXPECT_EQ(writes(), c.sent);
        int frames = 0;
        for (const auto& r : unit.received())
            frames += r.what.startsWith("frame") ? 1 : 0;
        // The refused frame reaches the unit too, so one more frame is received than writes were
        // taken.
        EXPECT_EQ(frames, c.good + 1);
        EXPECT_EQ(prompts.messages(), expected);
        // A partly written save leaves the dialog open.
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(s.flags.dialog_writing);
        // The written CVs are cleared so the next case's writes start from an empty list.
        unit.device().written_cvs.clear();
    }
}

// CV29 = 6 is neither 0 nor 32, so no kind option is ticked and the first field is empty. CV21 = 6
// has bit 2 set, so Check2 is ticked.
TEST_F(DccAddressTest, UnknownKindShowsNothingAndAnOptionFillsBothFields) {
    hold(29, 6);
    hold(21, 6);
    DCC_Adresse d(s);
    EXPECT_FALSE(d.Erste_AD[0]->isChecked() || d.Erste_AD[1]->isChecked());
    EXPECT_EQ(d.Erste_Adresse->text(), "");
    EXPECT_TRUE(d.Check2->isChecked());
    // The two rows of options move together: a kind chosen in either row ticks the same kind in
    // the other and fills both fields.
    d.Zweite_AD[1]->click();
    EXPECT_TRUE(d.Erste_AD[1]->isChecked());
    EXPECT_EQ(d.Erste_Adresse->text(), "200");
    EXPECT_EQ(d.Zweite_Adresse->text(), "300");
    d.Erste_AD[0]->click();
    EXPECT_TRUE(d.Zweite_AD[0]->isChecked());
    EXPECT_EQ(d.Zweite_Adresse->text(), "4");
}

// ---- infrared source ----

TEST_F(DialogTest, InfraredSourceShownFromCv21) {
    // A CV21 of 6 or 26 ticks the first or third option. 0 and 8 tick none silently, while 16 and
    // 28 tick none and show a message as the dialog opens.
    struct Case {
        int cv21;
        int option; // -1: none
        bool message;
    };
    const Case cases[] = {{6, 0, false},  {26, 2, false}, {0, -1, false},
                          {8, -1, false}, {16, -1, true}, {28, -1, true}};
    for (const Case& c : cases) {
        hold(21, c.cv21);
        prompts.clear();
        // The message comes while the dialog is built, so its answer is queued before
        // construction.
        if (c.message) prompts.expect_answer(Answer::Ok);
        TSOP d(s);
        EXPECT_EQ(d.Option1[0]->isChecked(), c.option == 0) << c.cv21;
        EXPECT_EQ(d.Option1[2]->isChecked(), c.option == 2) << c.cv21;
        EXPECT_EQ(prompts.messages(), c.message ? QStringList{"m103\r\n\r\nm104"} : QStringList()) << c.cv21;
    }
}

// The third option replaces only the source bits: 6 keeps its bit 2 and becomes 2 + 24 = 26.
TEST_F(DialogTest, InfraredSourceSaveChangesOnlyTheSourceBits) {
    hold(21, 6); // second address used, DCC booster
    TSOP d(s);
    d.Option1[2]->click();
    prompts.expect_answer(Answer::Ok); // the link confirms the write
    d.Command2->click();
    EXPECT_EQ(writes(), QStringList{"21=26"});
    EXPECT_EQ(held(21), 26);
    EXPECT_EQ(s.cv_table.cell(21, 2), "26");
    EXPECT_EQ(line_of(21), "CV21 = 26");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Only the link's confirmation is shown; the dialog adds no success message of its own.
    EXPECT_EQ(prompts.messages(), QStringList{"CV 21  m297"});
}

// CV21 values 0, 8 and 16 tick no option, so saving only shows m104. The value 16 first needs its
// opening message answered.
TEST_F(DialogTest, InfraredSourceSaveNeedsAChoice) {
    for (const int cv21 : {0, 8, 16}) {
        hold(21, cv21);
        prompts.clear();
        if (cv21 == 16) prompts.expect_answer(Answer::Ok);
        TSOP d(s);
        prompts.expect_answer(Answer::Ok);
        d.Command2->click();
        EXPECT_EQ(prompts.messages().last(), "m104") << cv21;
        EXPECT_TRUE(writes().isEmpty()) << cv21;
        EXPECT_NE(d.result(), QDialog::Accepted);
    }
    // A choice cancelled is not written by a later opening either.
    hold(21, 8);
    {
        // Choosing an option and leaving through Command1 writes nothing. The next dialog again
        // starts from CV21 = 8 with nothing ticked.
        TSOP d(s);
        d.Option1[0]->click();
        d.Command1->click();
    }
    TSOP d(s);
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    d.Command2->click();
    EXPECT_TRUE(writes().isEmpty());
}

// With the frame refused, CV21, its table cell and its list line all keep 4, and the dialog is not
// accepted.
TEST_F(DialogTest, InfraredSourceRefusedWriteKeepsTheTable) {
    hold(21, 4);
    TSOP d(s);
    d.Option1[2]->click();
    refuse_next_frame();
    prompts.expect_answer(Answer::Ok);
    d.Command2->click();
    EXPECT_EQ(held(21), 4);
    EXPECT_EQ(s.cv_table.cell(21, 2), "4");
    EXPECT_EQ(line_of(21), "CV21 = 4");
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// ---- light functions ----

class LightFunctionTest : public DialogTest {
  protected:
    // CV24 = 131 is light 1 (128) plus the hazard value 3. CV60 = 3 ticks all three coupling
    // boxes, and CV61 = 2 ticks only the second.
    LightFunctionTest() {
        hold(24, 131);
        hold(60, 3);
        hold(61, 2);
    }
    // Returns the ticks of boxes 1 to 3; box 0 is left out.
    static QList<bool> ticked(const std::array<QCheckBox*, 4>& boxes) {
        return {boxes[1]->isChecked(), boxes[2]->isChecked(), boxes[3]->isChecked()};
    }
    // Queues one Ok for each per-CV confirmation the link shows.
    void expect_confirmations(int n) {
        for (int i = 0; i < n; ++i)
            prompts.expect_answer(Answer::Ok);
    }
};

TEST_F(LightFunctionTest, LoadShowsTheStoredValues) {
    Lichtfunktion d(s);
    QList<bool> lights;
    for (QCheckBox* b : d.CV24)
        lights << b->isChecked();
    // 131 ticks the first and the seventh box, which are light 1 and the hazard lights.
    EXPECT_EQ(lights, QList<bool>({true, false, false, false, false, false, true, false, false}));
    EXPECT_EQ(ticked(d.CV60), QList<bool>({true, true, true}));
    EXPECT_EQ(ticked(d.CV61), QList<bool>({false, true, false}));
}

TEST_F(LightFunctionTest, PendingCv24ShowsUnlessTheDecoderHoldsZero) {
    // Column 15 holds a value still waiting to be written; 32 ticks the blue-light box in place of
    // the held 131.
    s.cv_table.set(24, 15, "32");
    {
        Lichtfunktion d(s);
        EXPECT_TRUE(d.CV24[7]->isChecked());
        EXPECT_FALSE(d.CV24[0]->isChecked());
    }
    // With CV24 held at 0, the waiting 32 is not shown and every box is clear.
    hold(24, 0);
    Lichtfunktion d(s);
    for (QCheckBox* b : d.CV24)
        EXPECT_FALSE(b->isChecked());
}

// Clearing light 1 gives 131 - 128 = 3. The left indicator changes nothing while hazard stays
// ticked. The first and second coupling boxes together give 3.
TEST_F(LightFunctionTest, SaveWritesTheBoxesWithAConfirmationEach) {
    Lichtfunktion d(s);
    d.CV24[0]->click(); // light 1 off
    d.CV24[4]->click(); // left indicator: the hazard lights outweigh it
    d.CV61[1]->click(); // 1 and 2 together
    expect_confirmations(3);
    d.Command2->click();
    // CV60 is written even though it is unchanged, and each of the three writes gets its own
    // confirmation.
    EXPECT_EQ(writes(), QStringList({"24=3", "60=3", "61=3"}));
    EXPECT_EQ(prompts.messages(), QStringList({"CV 24  m297", "CV 60  m297", "CV 61  m297"}));
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// CV60 = 7 fits no box pattern and CV61 has no table value, so neither is written until boxes of
// that CV are clicked.
TEST_F(LightFunctionTest, UnknownStoredValueIsKeptUntilTheUserChangesItsBoxes) {
    hold(60, 7);
    s.cv_table.set(61, 2, "");
    {
        Lichtfunktion d(s);
        EXPECT_EQ(ticked(d.CV60), QList<bool>({false, false, false}));
        expect_confirmations(1);
        d.Command2->click();
        // Only CV24 is written, with its unchanged 131.
        EXPECT_EQ(writes(), QStringList{"24=131"});
        EXPECT_EQ(held(60), 7);
    }
    unit.device().written_cvs.clear();
    prompts.clear();
    Lichtfunktion d(s);
    // Ticking the middle coupling box alone gives 2.
    d.CV60[2]->click();
    expect_confirmations(2);
    d.Command2->click();
    EXPECT_EQ(writes(), QStringList({"24=131", "60=2"}));
}

TEST_F(LightFunctionTest, RefusedWriteStopsTheSequence) {
    Lichtfunktion d(s);
    refuse_next_frame();
    prompts.expect_answer(Answer::Ok);
    d.Command2->click();
    EXPECT_TRUE(writes().isEmpty());
    // The refused CV24 write ends the sequence: only the link's refusal is shown and no later
    // write follows.
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_NE(d.result(), QDialog::Accepted);
}

// ---- trailer test ----

class TrailerTest : public DialogTest {
  protected:
    // The main window is built with reading all CVs turned into a no-op, and it is passed to each
    // trailer dialog.
    TrailerTest() {
        s.procedures.read_all_cvs = [] {};
        window = std::make_unique<Hauptform>(s);
    }
    // Collects, in order, the bytes of every received record marked trailer.
    QList<QByteArray> trailer_frames() {
        QList<QByteArray> out;
        for (const auto& r : unit.received())
            if (r.what == "trailer") out << r.bytes;
        return out;
    }
    std::unique_ptr<Hauptform> window;
};

// Opening switches the port to the trailer settings. Closing by the window frame or by Command1
// restores the previous ones.
TEST_F(TrailerTest, PortRunsAtTheTrailerSettingsWhileOpen) {
    ASSERT_EQ(com.settings_text(), "4800,n,8,1");
    for (const bool by_frame : {false, true}) {
        Lorry d(s, window.get());
        EXPECT_EQ(com.settings_text(), "14400,o,8,2");
        EXPECT_EQ(d.Combo1->count(), 29);
        EXPECT_EQ(d.Combo1->currentText(), "0");
        d.show();
        if (by_frame)
            d.close();
        else
            d.Command1->click();
        EXPECT_EQ(com.settings_text(), "4800,n,8,1") << by_frame;
    }
}

// A send with step 5, the right indicator and light 3 also resets the main window. The Enter key
// is hidden, both timers stop, Start is relabelled and the list file path is cleared.
TEST_F(TrailerTest, SendPutsTheFrameOnTheLineAndResetsTheMainWindow) {
    window->Enter_Taste->setVisible(true);
    window->Timer2->start(750);
    window->Timer3->start(100);
    s.files.list_file_path = "/tmp/list.txt";
    Lorry d(s, window.get());
    d.Combo1->setCurrentIndex(5);
    d.Blinker_rechts->setChecked(true);
    d.Licht3->setChecked(true);
    d.Command2->click();
    // The frame does not arrive at once, so the test waits up to 2000 ms for it.
    ASSERT_TRUE(wait_until([&] { return !trailer_frames().isEmpty(); }, 2000));
    // These are the same bytes that trailer_frame gives for this step and these lights.
    EXPECT_EQ(trailer_frames().first(), QByteArray("\x45\x82\xC2", 3));
    EXPECT_TRUE(unit.received().back().accepted);
    EXPECT_TRUE(window->Enter_Taste->isHidden());
    EXPECT_FALSE(window->Timer2->isActive());
    EXPECT_FALSE(window->Timer3->isActive());
    EXPECT_EQ(window->Start->text(), "c884");
    EXPECT_TRUE(s.files.list_file_path.isEmpty());
    // The dialog is still open, so the port stays at the trailer settings.
    EXPECT_EQ(com.settings_text(), "14400,o,8,2");
    EXPECT_TRUE(prompts.messages().isEmpty());
}

// COM9 is pointed at a path that does not exist, so opening the port fails. Yes leaves the ended
// count at 0, and No raises it to 1.
TEST_F(TrailerTest, PortThatCannotBeOpenedAsksWhetherToGoOn) {
    qputenv("VELMOR_COM9", "/nonexistent/ttyVELMOR");
    s.settings.com_port = 9;
    Lorry d(s, window.get());
    prompts.expect_answer(Answer::Yes);
    d.Command2->click();
    // The question's text ends with a blank line followed by m35.
    EXPECT_TRUE(prompts.messages().at(0).endsWith("\r\n\r\nm35"));
    EXPECT_EQ(ended, 0);
    prompts.expect_answer(Answer::No);
    d.Command2->click();
    EXPECT_EQ(ended, 1);
    qunsetenv("VELMOR_COM9");
}

// Installing the vehicle dialogs registers each of these five forms by name.
TEST_F(TrailerTest, TheVehicleMenuReachesEveryDialog) {
    install_vehicle_dialogs(*window);
    for (const char* form : {"DCC_Adresse", "TSOP", "Lorry", "Lichtfunktion", "Blaulicht"})
        EXPECT_TRUE(s.dialogs.has(QString::fromLatin1(form))) << form;
}

} // namespace
} // namespace velmor::test
