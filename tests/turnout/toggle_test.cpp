/*
 * Tests how a stored CV100 selects a toggle option, and how the Toggle dialog saves. A save writes
 * CV39, CV40, CV41, CV42, CV98, CV99 and CV100 in that order and then rereads the module once. It
 * stops at a refused frame or a port that fails to open, naming the CVs left unwritten. Cancelling
 * and closing the dialog write nothing.
 */
#include "dialogs/dialog_fixture.h"

#include "turnout/toggle.h"
#include "turnout/turnout_logic.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace velmor;
using namespace velmor::test;

namespace {

// Bit 32 selects option 1 and wins over bit 64, as 96 shows; bit 64 alone selects option 2. Other
// bits, text that is not a number, negative values and values past a byte, such as 288, all give
// 0.
TEST(ToggleMode, PresetFromCv100) {
    const std::pair<const char*, int> cases[] = {
        {"32", 1}, {"64", 2}, {"96", 1}, {"33", 1},  {"65", 2},  {"16", 0},
        {"0", 0},  {"", 0},   {"x", 0},  {"288", 0}, {"-32", 0},
    };
    for (const auto& [text, option] : cases)
        EXPECT_EQ(toggle_preset(QString::fromLatin1(text)), option) << text;
}

class ToggleTest : public ModuleDialogTest {};

// CV39 = 4 and CV98 = 7 are always overwritten. CV98 becomes 32 whenever an option applies. CV100
// becomes 32 for option 1 and 64 for option 2; with no click it keeps the preset from the stored
// value, so 33 and 96 both write 32, and 16 writes 0.
TEST_F(ToggleTest, SaveWritesTheSevenCvsThenReadsOnce) {
    const struct {
        int cv100;
        int choose; // option clicked, 0 none
        QStringList writes;
    } cases[] = {
        {0, 0, {"39=2", "40=0", "41=0", "42=1", "98=0", "99=0", "100=0"}},
        {16, 1, {"39=2", "40=0", "41=0", "42=1", "98=32", "99=0", "100=32"}},
        {0, 2, {"39=2", "40=0", "41=0", "42=1", "98=32", "99=0", "100=64"}},
        {33, 0, {"39=2", "40=0", "41=0", "42=1", "98=32", "99=0", "100=32"}}, // bit 0 cleared
        {96, 0, {"39=2", "40=0", "41=0", "42=1", "98=32", "99=0", "100=32"}},
    };
    for (const auto& c : cases) {
        hold(100, c.cv100);
        hold(39, 4);
        hold(98, 7);
        rereads = 0;
        Toggle d(s);
        d.show();
        if (c.choose) d.Option1[c.choose]->click();
        d.Command1->click();
        EXPECT_EQ(writes(), c.writes) << c.cv100 << " " << c.choose;
        EXPECT_EQ(rereads, 1) << c.cv100 << " " << c.choose;
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
        unit.device().written_cvs.clear();
    }
}

TEST_F(ToggleTest, CaptionsJoinTheirTexts) {
    Toggle d(s);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("c582c583"));
    EXPECT_EQ(d.Text1->toPlainText(), QStringLiteral("c588c589c590c591c592c593c594"));
    EXPECT_EQ(d.Option1[1]->text(), QStringLiteral("c586"));
    EXPECT_EQ(d.Command1->text(), QStringLiteral("c584"));
}

// The fourth frame is refused, so CV39 to CV42 stay written and the closing message lists CV98,
// CV99 and CV100. No reread is requested.
TEST_F(ToggleTest, ARefusedWriteStopsTheSaveOnceAndNamesWhatWasLeft) {
    hold(100, 64);
    Toggle d(s);
    d.show();
    bool locked = true;
    during_writes(&d, [&](int n) {
        locked = locked && !d.isEnabled();
        d.Command1_Click(); // a second Save meanwhile starts nothing
        if (n == 4) refuse_next_frame();
    });
    prompts.expect_answer(Answer::Ok); // the link's refusal
    prompts.expect_answer(Answer::Ok); // what was left
    d.Command1->click();
    EXPECT_EQ(writes(), (QStringList{"39=2", "40=0", "41=0", "42=1"}));
    EXPECT_TRUE(locked);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m640 CV98, CV99, CV100"));
    EXPECT_EQ(rereads, 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.isEnabled());
    // What was written stands in the tables.
    EXPECT_EQ(s.cv_table.cell(39, 2), QStringLiteral("2"));
    EXPECT_EQ(line_of(42), cv_line(42, 1));
}

// The reread is replaced so that Save is clicked again while a UnitCommand keeps the unit busy.
// That second click must neither write nor report anything unwritten.
TEST_F(ToggleTest, ASecondSaveDuringTheClosingReadNamesNothingAsUnwritten) {
    hold(100, 0);
    Toggle d(s);
    d.show();
    s.procedures.read_all_cvs = [this, &d] {
        ++rereads;
        const UnitCommand reading(s); // the unit is busy while the module is read
        d.Command1->click();
    };
    d.Command1->click();
    EXPECT_EQ(writes(), (QStringList{"39=2", "40=0", "41=0", "42=1", "98=0", "99=0", "100=0"}));
    EXPECT_EQ(rereads, 1);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

// COM9 points at a path that does not exist, so opening the port fails. The save reports this,
// then lists all seven CVs as unwritten; ended staying 0 shows the program carries on.
TEST_F(ToggleTest, PortProblemEndsTheSaveNotTheProgram) {
    qputenv("VELMOR_COM9", "/nonexistent/ttyVELMOR");
    s.settings.com_port = 9;
    Toggle d(s);
    d.show();
    prompts.expect_answer(Answer::Ok); // the port
    prompts.expect_answer(Answer::Ok); // what was not written
    d.Command1->click();
    qunsetenv("VELMOR_COM9");
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m640 CV39, CV40, CV41, CV42, CV98, CV99, CV100"));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(rereads, 0);
    EXPECT_TRUE(d.isVisible());
}

// A chosen option is discarded when the dialog is cancelled or closed.
TEST_F(ToggleTest, CancelWritesNothingAndReadsNothing) {
    for (const bool close_box : {false, true}) {
        Toggle d(s);
        d.show();
        d.Option1[2]->click();
        if (close_box)
            d.close();
        else
            d.Command2->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_TRUE(writes().isEmpty());
        EXPECT_EQ(rereads, 0);
    }
}

} // namespace
