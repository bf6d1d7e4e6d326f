/*
 * Drives the evaluation dialogs through their widgets and checks what they write and tell.
 * Generell edits CV98, Receiver shows the class or vehicle grid, and Akku_Test and FunctionPicker
 * open modally from that grid. The combined grids and the class help window are covered as well.
 * ModuleDialogTest fixtures hold CV values with hold(), queue prompt answers in the order they
 * will be asked, and record writes as "cv=value". Modal dialogs opened from a click are handled by
 * when_shown, which must be armed before the click that blocks.
 */
#include "evaluation/akku_test.h"
#include "evaluation/combined_grids.h"
#include "evaluation/function_picker.h"
#include "evaluation/generell.h"
#include "evaluation/help_gattung.h"
#include "evaluation/receiver_grid.h"

#include "dialogs/dialog_fixture.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

using namespace velmor;
using namespace velmor::test;

namespace {

// Acts on the modal dialog of type D once it is shown (it runs in the dialog's own event loop).
template <class D> void when_shown(std::function<void(D&)> act, int tries = 50) {
    // Re-arms itself every 10 ms, up to tries+1 times. A modal's exec blocks the caller, so only a
    // timer callback can run act inside that dialog's loop. act and tries are captured by value
    // because the timer fires after this call has returned.
    QTimer::singleShot(10, [act, tries] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            act(*d);
        } else if (tries > 0) {
            when_shown<D>(act, tries - 1);
        } else {
            // Fails the test instead of retrying forever when no modal of type D ever becomes
            // active.
            ADD_FAILURE() << "no such dialog shown";
        }
    });
}

class GenerellForm : public ModuleDialogTest {};

// CV98 146 loads with NU_128 ticked. Clicking Wert1[1] adds 32 and gives 178. Answering Yes writes
// CV98 before CV100=0, sets evaluation_mode to 2, and copies 178 into column 2 of the table.
TEST_F(GenerellForm, LoadShowsCv98AndSaveWritesItWithCv100Cleared) {
    hold(98, 146);
    hold(100, 16);
    hold(39, 3);
    Generell g(s);
    EXPECT_EQ(g.CV98->text(), QStringLiteral("146"));
    EXPECT_TRUE(g.NU_128->isChecked());
    EXPECT_TRUE(g.Wert0[2]->isChecked());
    EXPECT_FALSE(g.No_Function->isChecked());
    EXPECT_TRUE(g.Wert2->isChecked());
    EXPECT_EQ(s.results.evaluation_mode, 0);
    g.Wert1[1]->click();
    EXPECT_EQ(g.CV98->text(), QStringLiteral("178"));
    // Answers are consumed in the order the prompts appear.
    prompts.expect_answer(Answer::Yes); // CV100 will be cleared
    prompts.expect_answer(Answer::Ok);  // turnout reminder
    g.Command1->click();
    EXPECT_EQ(writes(), QStringList({"98=178", "100=0"}));
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m143"));
    EXPECT_EQ(s.results.evaluation_mode, 2);
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_EQ(s.cv_table.cell(98, 2), QStringLiteral("178"));
}

// A No closes the dialog Rejected with no write and without the cancel flag. Cancel does set the
// flag, yet it keeps the mode from the last Wert0 button clicked: index 3 gives mode 4.
TEST_F(GenerellForm, NoToTheQuestionClosesWithoutWritingAndCancelKeepsTheClickedMode) {
    hold(98, 2);
    hold(100, 1);
    {
        Generell g(s);
        prompts.expect_answer(Answer::No);
        g.Command1->click();
        EXPECT_TRUE(writes().isEmpty());
        EXPECT_FALSE(s.flags.dialog_cancelled);
        EXPECT_EQ(g.result(), QDialog::Rejected);
    }
    Generell g(s);
    g.Wert0[3]->click();
    g.Command2->click();
    EXPECT_TRUE(s.flags.dialog_cancelled);
    EXPECT_EQ(s.results.evaluation_mode, 4);
}

// No_Function zeroes the whole value and unticks its marks. A later NU_128 click then adds 128
// alone.
TEST_F(GenerellForm, NoFunctionClearsTheMarksItsValueClears) {
    hold(98, 194); // 128 + 64 + 2
    Generell g(s);
    g.No_Function->click();
    EXPECT_EQ(g.CV98->text(), QStringLiteral("0"));
    EXPECT_FALSE(g.NU_128->isChecked());
    EXPECT_FALSE(g.Wert1[2]->isChecked());
    g.NU_128->click();
    EXPECT_EQ(g.CV98->text(), QStringLiteral("128"));
    EXPECT_TRUE(g.NU_128->isChecked());
}

// refuse_write_after(0) makes the first write fail. After the two extra notices the dialog stays
// open with result 0, and the table keeps 16.
TEST_F(GenerellForm, RefusedWriteKeepsTheDialogOpenAndConfirmsNothing) {
    hold(98, 16);
    hold(100, 16);
    hold(39, 5);
    refuse_write_after(0);
    Generell g(s);
    g.Wert0[2]->click();
    prompts.expect_answer(Answer::Yes); // CV100 question
    prompts.expect_answer(Answer::Ok);  // the link: refused
    prompts.expect_answer(Answer::Ok);  // not written: CV98, CV100
    g.Command1->click();
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_TRUE(prompts.messages().last().contains(QStringLiteral("CV98, CV100")));
    EXPECT_EQ(g.result(), 0); // still open
    EXPECT_EQ(s.cv_table.cell(98, 2), QStringLiteral("16"));
}

// Columns are classes 0..15 with positions in CV120+class and commands in CV43+class. Grid cells
// are addressed as (row, class+1), and row n stands for bit n−1.
class ClassGrid : public ModuleDialogTest {
  protected:
    ClassGrid() {
        hold(39, 3);
        hold(40, 4); // three-way turnout starting at position 2: rows 2 and 4 are X
        for (int cv = 120; cv <= 135; ++cv)
            hold(cv, 0);
        for (int cv = 43; cv <= 58; ++cv)
            hold(cv, 0);
        hold(120, 128 + 1); // class 0: position 1, bit 7 that the grid does not show
        hold(121, 2 + 16);  // class 1: position 2 (under X) and the transistor
        hold(43, 5);        // class 0: command 5
        hold(52, 128);      // class 9: the row-8 flag
        hold(100, 0);
        hold(98, 255);
        hold(24, 0);
        hold(111, 2); // a vehicle-number setting left over, which the save clears
        hold(140, 8);
    }
    // Cells are right-aligned with leading blanks, as in "        12", so comparisons trim them.
    QString cell(Receiver& g, int r, int c) { return g.cell(r, c).trimmed(); }
};

TEST_F(ClassGrid, DoubleClicksFollowTheCellRules) {
    Receiver g(s, EvaluationKind::Class);
    EXPECT_EQ(g.Grid1->horizontalHeaderItem(0)->text(), QStringLiteral("G = 0 CV120"));
    EXPECT_EQ(g.Grid1->horizontalHeaderItem(15)->text(), QStringLiteral("G = 15 CV135"));
    const struct {
        int r, c;
        const char* before;
        const char* after;
    } table[] = {
        {2, 1, "X", "X"}, // excluded
        {6, 1, "0", "0"}, // bit 5 cannot be switched on
        {3, 1, "0", "1"}, // a position: the other positions off, X stays
    };
    for (const auto& row : table) {
        EXPECT_EQ(cell(g, row.r, row.c), QLatin1String(row.before)) << row.r << "," << row.c;
        g.Grid1_DblClick(row.r, row.c);
        EXPECT_EQ(cell(g, row.r, row.c), QLatin1String(row.after)) << row.r << "," << row.c;
    }
    EXPECT_EQ(cell(g, 1, 1), QStringLiteral("0"));
    EXPECT_EQ(cell(g, 4, 1), QStringLiteral("X"));
    // Switching the transistor off says so.
    prompts.expect_answer(Answer::Ok);
    // Row 5 of class 1 is CV121's bit 4 (16). Switching it off shows m730.
    g.Grid1_DblClick(5, 2);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m730"));
    // Row 8 is taken from the column that had it, with the notice naming the new column.
    prompts.expect_answer(Answer::Ok);
    // Row 8 may sit in one column only. Setting it for class 4 clears it from class 9 (column 10),
    // and the notice names the new column.
    g.Grid1_DblClick(8, 5);
    EXPECT_EQ(cell(g, 8, 5), QStringLiteral("1"));
    EXPECT_EQ(cell(g, 8, 10), QStringLiteral("0"));
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m95\r\n\r\nm732 [5] m97m98"));
    // Clearing the slots clears all eight.
    g.Platz[8]->setCurrentIndex(9);
    // Resets all eight slot combos, not just the slot that was changed.
    g.Command4_Click();
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(g.Platz[k]->currentText(), QStringLiteral("0"));
}

// An unedited save writes CV100, then CV98=235, then zeros for CV111..118 and CV140..170. CV120
// keeps its hidden bit 7 (129) and CV121 keeps 18.
TEST_F(ClassGrid, UnchangedSaveKeepsStoredBitsAndWritesOnlyTheModeAndTheClearing) {
    Receiver g(s, EvaluationKind::Class);
    prompts.expect_answer(Answer::No); // battery question
    prompts.expect_answer(Answer::Ok); // turnout notice
    prompts.expect_answer(Answer::Ok); // closing message
    g.Command1->click();
    QStringList expected{"100=0", "98=235"};
    for (int cv = 111; cv <= 118; ++cv)
        expected << QStringLiteral("%1=0").arg(cv);
    for (int cv = 140; cv <= 170; ++cv)
        expected << QStringLiteral("%1=0").arg(cv);
    EXPECT_EQ(writes(), expected);
    EXPECT_EQ(held(120), 129);
    EXPECT_EQ(held(121), 18);
    EXPECT_EQ(prompts.messages()[1], QStringLiteral("m618\r\n\r\nm614\r\nm615\r\nm616\r\n"));
    // The values that changed in the module are named.
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m146\r\nCV98, CV111, CV140"));
    EXPECT_EQ(prompts.shown().back().message.title, QStringLiteral("m147"));
    EXPECT_EQ(g.result(), QDialog::Accepted);
}

// Position 3 (value 4) replaces class 1's position 2 (value 2), so CV121 goes from 18 to 20. The
// picked command lands in CV45 for class 2, and row 7 sets CV122 bit 6 (64).
TEST_F(ClassGrid, EditedColumnsAPickedCommandAndTheBatteryAnswerAreWritten) {
    hold(99, 1);
    hold(176, 3);
    Receiver g(s, EvaluationKind::Class);
    g.Grid1_DblClick(3, 2); // class 1: position 3 replaces the position under X
    when_shown<FunctionPicker>([](FunctionPicker& p) {
        EXPECT_EQ(p.Label2->text(), QStringLiteral("c209 45"));
        p.Combo1->setCurrentIndex(12);
        p.Command2->click();
    });
    g.Grid1_DblClick(7, 3); // class 2: command 12
    EXPECT_EQ(g.cell(7, 3), QStringLiteral("        12"));

    prompts.expect_answer(Answer::Yes); // battery question
    // Armed before Command1, because the battery dialog only opens after the Yes to the battery
    // question.
    when_shown<Akku_Test>([](Akku_Test& a) {
        EXPECT_EQ(a.CV176->text(), QStringLiteral("3"));
        a.Wert0_5->click();
        a.Check5->click();
        a.Combo1->setCurrentIndex(7);
        emit a.Combo1->activated(7);
        a.CV176_128->click();
        a.Command1->click();
    });
    prompts.expect_answer(Answer::Ok); // turnout notice
    prompts.expect_answer(Answer::Ok); // closing message
    g.Command1->click();
    const QStringList w = writes();
    ASSERT_GE(w.size(), 6);
    // Battery CVs come first. CV176 135 is 128 for continuous plus command 7, and the grid CVs
    // follow in edit order.
    EXPECT_EQ(w.mid(0, 6), QStringList({"99=17", "100=16", "176=135", "121=20", "122=64", "45=12"}));
    EXPECT_EQ(prompts.messages().last(),
              QStringLiteral("m146\r\nCV99, CV100, CV176, CV121, CV122, CV45, CV98, CV111, CV140"));
}

// refuse_write_after(1) lets only CV100 land. The rest are listed as not written, starting with
// CV120, and the dialog stays open.
TEST_F(ClassGrid, RefusedWriteLeavesTheGridOpen) {
    Receiver g(s, EvaluationKind::Class);
    g.Grid1_DblClick(3, 1);
    refuse_write_after(1);
    prompts.expect_answer(Answer::No); // battery question
    prompts.expect_answer(Answer::Ok); // turnout notice
    prompts.expect_answer(Answer::Ok); // the link: refused
    prompts.expect_answer(Answer::Ok); // not written
    g.Command1->click();
    EXPECT_EQ(writes(), QStringList({"100=0"}));
    EXPECT_TRUE(prompts.messages().last().startsWith(QStringLiteral("m640 CV120, CV98, CV111")));
    EXPECT_EQ(g.result(), 0);
}

class VehicleGrid : public ModuleDialogTest {};

// The vehicle grid has 32 columns over CV140..171. With CV60 bit 7 held, the row-8 cell of column
// 1 shows 1 and stays 1 after a double click.
TEST_F(VehicleGrid, HeadersNameTheFunctionBytesAndRow8IsFixedAtVersion3) {
    hold(60, 128);
    Receiver g(s, EvaluationKind::Vehicle);
    EXPECT_EQ(g.Grid1->columnCount(), 32);
    EXPECT_EQ(g.Grid1->horizontalHeaderItem(10)->text(), QStringLiteral("F# = 10 CV150"));
    EXPECT_EQ(g.Grid1->horizontalHeaderItem(31)->text(), QStringLiteral("F# = 31 CV171"));
    EXPECT_EQ(g.cell(8, 1), QStringLiteral("         1"));
    g.Grid1_DblClick(8, 1);
    EXPECT_EQ(g.cell(8, 1), QStringLiteral("         1"));
    EXPECT_EQ(g.Platz[1]->count(), 32);
}

class GridSaves : public ModuleDialogTest {};

// For each kind, the other evaluation's CVs are held at 0 and a kept range at 9: CV171 for class,
// CV128..135 for vehicle. The save must not zero the kept range, and the closing message names
// only the CVs it changed.
TEST_F(GridSaves, AnUneditedSaveClearsOnlyTheOtherEvaluationsShareAndNamesWhatChanged) {
    struct Case {
        const char* name;
        EvaluationKind kind;
        std::vector<std::pair<int, int>> held; // besides the other evaluation's CVs held 0
        int kept_first, kept_last;             // held 9 and kept
        QString closing;
    };
    const Case cases[] = {
        {"class grid, nothing to change", EvaluationKind::Class, {{98, 2}}, 171, 171, "m145\r\n"},
        {"class grid, the other evaluation set",
         EvaluationKind::Class,
         {{98, 2}, {113, 4}, {141, 17}},
         171,
         171,
         "m146\r\nCV113, CV141"},
        {"vehicle grid, nothing to change", EvaluationKind::Vehicle, {{98, 4}}, 128, 135, "m145\r\n"},
        {"vehicle grid, the other evaluation set",
         EvaluationKind::Vehicle,
         {{98, 0}, {121, 3}},
         128,
         135,
         "m146\r\nCV98, CV121"},
    };
    hold(39, 3);
    hold(40, 4);
    hold(100, 0);
    hold(24, 0);
    for (const Case& c : cases) {
        const bool by_class = c.kind == EvaluationKind::Class;
        // What the other evaluation owns, cleared by the save.
        for (int cv = 111; by_class && cv <= 118; ++cv)
            hold(cv, 0);
        // Class saves clear CV140..170 and vehicle saves clear CV120..127, so each case holds
        // those at 0 first.
        for (int cv = by_class ? 140 : 120; cv <= (by_class ? 170 : 127); ++cv)
            hold(cv, 0);
        for (int cv = c.kept_first; cv <= c.kept_last; ++cv)
            hold(cv, 9);
        for (const auto& [cv, value] : c.held)
            hold(cv, value);
        // The fixture is shared across cases, so writes and prompts from the previous case are
        // dropped first.
        unit.device().written_cvs.clear();
        prompts.clear();
        Receiver g(s, c.kind);
        prompts.expect_answer(Answer::No);               // battery question
        // Only the class grid shows the turnout notice.
        if (by_class) prompts.expect_answer(Answer::Ok); // turnout notice
        prompts.expect_answer(Answer::Ok);               // closing message
        g.Command1->click();
        for (int cv = c.kept_first; cv <= c.kept_last; ++cv)
            EXPECT_EQ(held(cv), 9) << c.name << " CV" << cv;
        EXPECT_FALSE(writes().contains(QStringLiteral("%1=0").arg(c.kept_first))) << c.name;
        EXPECT_EQ(prompts.messages().last(), c.closing) << c.name;
        EXPECT_EQ(g.result(), QDialog::Accepted) << c.name;
    }
}

} // namespace

namespace {

// Returns the new cell text, or nullopt where a double click changes nothing. GPF numbers run 16
// to a row: row 32, column 15 gives (32−1)·16+15 = 511. Column 16 would pass that and shows the
// given text plus "!".
TEST(CombinedGrids, DoubleClicksMarkOrNumberTheCell) {
    const QString no = QStringLiteral("none");
    const struct {
        CombinedKind kind;
        int r, c;
        std::optional<QString> text;
    } table[] = {
        {CombinedKind::GPF, 1, 1, QStringLiteral("    # 1")},
        {CombinedKind::GPF, 2, 1, QStringLiteral("    # 17")},
        {CombinedKind::GPF, 32, 15, QStringLiteral("    # 511")},
        {CombinedKind::GPF, 32, 16, QStringLiteral("none!")},
        {CombinedKind::GPF, 33, 1, std::nullopt}, // the dashes
        {CombinedKind::GPF, 38, 4, std::nullopt}, // a function row
        {CombinedKind::GF, 17, 3, QStringLiteral("         X")},
        {CombinedKind::GF, 1, 1, QStringLiteral("         X")},
    };
    for (const auto& row : table)
        EXPECT_EQ(combined_double_click(row.kind, row.r, row.c, no), row.text) << row.r << "," << row.c;
}

TEST(CombinedGrids, ButtonsMarkAndClearTheCurrentCellAndCancelSaysSo) {
    Session s;
    test::fill_editing_texts(s);
    CombinedReceiver grid(s, CombinedKind::GPF);
    EXPECT_EQ(grid.Grid1->rowCount(), 41);
    EXPECT_EQ(grid.Grid1->verticalHeaderItem(32)->text(), QString(16, u'-'));
    EXPECT_EQ(grid.Grid1->verticalHeaderItem(1)->text(), QStringLiteral("c958 # 1"));
    // Current-cell coordinates count from zero and cell() from one, so (4,2) is read back as
    // cell(5,3).
    grid.Grid1->setCurrentCell(4, 2);
    grid.Command1->click();
    EXPECT_EQ(grid.cell(5, 3), QStringLiteral("      X"));
    grid.Command2->click();
    EXPECT_EQ(grid.cell(5, 3), QStringLiteral(" "));
    // Cancel reports itself through the session flag, not through a return value.
    grid.Command3->click();
    EXPECT_TRUE(s.flags.dialog_cancelled);
}

TEST(ClassHelpWindow, ShowsTheFileLineByLineOrSaysItIsMissing) {
    QTemporaryDir folder;
    Session s;
    test::fill_editing_texts(s);
    test::ScriptedPrompts prompts;
    s.services.prompts = &prompts;
    s.services.program_folder = folder.path();
    {
        prompts.expect_answer(Answer::Ok);
        Help_Gattung01 missing(s);
        EXPECT_TRUE(missing.Text1->toPlainText().isEmpty());
        // The notice names the help file, and the text box stays empty.
        EXPECT_EQ(prompts.messages(), QStringList({"m1 Hilfe_Gattung01.txt m2"}));
    }
    write_text_lines(folder.filePath(QStringLiteral("Hilfe_Gattung01.txt")), {"A", "B", "C"});
    Help_Gattung01 help(s);
    EXPECT_EQ(help.Text1->toPlainText(), QStringLiteral("A\nB\nC\n"));
    // The picture is set whenever the file's lines load.
    EXPECT_FALSE(help.Picture1->pixmap().isNull());
    // An empty file holds no help: told like a missing one.
    write_text_lines(folder.filePath(QStringLiteral("Hilfe_Gattung01.txt")), {});
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    Help_Gattung01 empty(s);
    EXPECT_TRUE(empty.Text1->toPlainText().isEmpty());
    EXPECT_EQ(prompts.messages(), QStringList({"m1 Hilfe_Gattung01.txt m2"}));
    // Every queued answer was used, so exactly one notice per failed load appeared.
    EXPECT_TRUE(prompts.all_answered());
}

} // namespace

namespace {

class BatteryDialog : public ModuleDialogTest {};

// Going by the rows, the battery value keeps only bits 7 and 4 of CV100: 159 gives 144. The
// warning box follows bit 4, and continuous follows CV176's bit 7: 130 gives command 2.
TEST_F(BatteryDialog, LoadTakesTheBatteryBitsAndTheCommand) {
    const struct {
        int cv100, cv99;
        const char* cv176;
        int value, bit4;
        bool warning, transistor, continuous;
        int command;
    } table[] = {
        {16, 0, "0", 16, 0, true, false, false, 0},
        {159, 17, "130", 144, 17, true, true, true, 2},
        {0, 1, "", 0, 1, false, false, false, 0},
        {128, 16, "75", 128, 16, false, true, false, 75}, // a command the list does not hold
    };
    for (const auto& row : table) {
        hold(100, row.cv100);
        hold(99, row.cv99);
        s.cv_table.set(176, 2, QLatin1String(row.cv176));
        Akku_Test a(s);
        EXPECT_EQ(a.battery_test_value(), row.value) << row.cv100;
        EXPECT_EQ(a.battery_test_bit4(), row.bit4) << row.cv99;
        EXPECT_EQ(a.Wert0_5->isChecked(), row.warning);
        EXPECT_EQ(a.Check5->isChecked(), row.transistor);
        EXPECT_EQ(a.CV176_128->isChecked(), row.continuous);
        EXPECT_EQ(a.CV176->text(), QString::number(row.command));
        // The combo index follows the command up to 68. Past that, no entry is selected while the
        // text still shows the command.
        EXPECT_EQ(a.Combo1->currentIndex(), row.command <= 68 ? row.command : -1);
        EXPECT_EQ(a.cv176(), (row.continuous ? 128 : 0) + row.command);
        // An empty CV176 cell is filled in on load.
        EXPECT_FALSE(s.cv_table.cell(176, 2).isEmpty());
    }
    // Unticking the warning keeps bit 7; Cancel says so.
    hold(100, 159);
    Akku_Test a(s);
    a.Wert0_5->click();
    EXPECT_EQ(a.battery_test_value(), 128);
    a.Command2->click();
    EXPECT_TRUE(a.cancelled());
}

// Command2 takes the chosen entry and Command1 keeps the given command. Free text or a command
// without an entry gives −1. The transistor picker starts at index 0 and still returns the given
// 12.
TEST_F(BatteryDialog, PickerReturnsTheChosenEntryOrKeepsWhatItWasGiven) {
    const struct {
        int command;
        std::function<void(FunctionPicker&)> act;
        int result;
    } table[] = {
        {7, [](FunctionPicker& p) { p.Command2->click(); }, 7},
        {7,
         [](FunctionPicker& p) {
             p.Combo1->setCurrentIndex(12);
             p.Command2->click();
         },
         12},
        {7,
         [](FunctionPicker& p) {
             p.Combo1->setCurrentIndex(12);
             p.Command1->click();
         },
         7},
        {7,
         [](FunctionPicker& p) {
             p.Combo1->setEditText(QStringLiteral("stop"));
             p.Command2->click();
         },
         -1},
        {75, [](FunctionPicker& p) { p.Command2->click(); }, -1}, // no such entry
    };
    for (const auto& row : table) {
        FunctionPicker p(s, PickerKind::F_Gattung, 1, row.command);
        row.act(p);
        EXPECT_EQ(p.command(), row.result) << row.command;
    }
    FunctionPicker none(s, PickerKind::F_Fahrzeugnummer, 0, 0);
    EXPECT_EQ(none.Label1->text(), QStringLiteral("c131 -1"));
    EXPECT_EQ(none.Label2->text(), QStringLiteral("c132 59"));
    FunctionPicker transistor(s, PickerKind::T_Funktion, 3, 12);
    EXPECT_EQ(transistor.Combo1->currentIndex(), 0);
    transistor.Combo1->setCurrentIndex(5);
    transistor.Command2->click();
    EXPECT_EQ(transistor.command(), 12);
}

// A pick that yields −1 leaves class 0's command at 5, taken from CV43.
TEST_F(ClassGrid, APickThatNamesNoCommandKeepsTheNumber) {
    Receiver g(s, EvaluationKind::Class);
    when_shown<FunctionPicker>([](FunctionPicker& p) {
        p.Combo1->setEditText(QStringLiteral("x"));
        p.Command2->click();
    });
    g.Grid1_DblClick(7, 1);
    EXPECT_EQ(g.cell(7, 1).trimmed(), QStringLiteral("5"));
}

} // namespace

namespace {

// With CV39 5, the turnout notice starts straight at m614. With CV39 3 it carries the extra m618
// line.
TEST_F(ClassGrid, TurnoutNoticeOfAnUnknownKindHasNoKindLine) {
    hold(39, 5);
    Receiver g(s, EvaluationKind::Class);
    prompts.expect_answer(Answer::No); // battery question
    prompts.expect_answer(Answer::Ok); // turnout notice
    prompts.expect_answer(Answer::Ok); // closing message
    g.Command1->click();
    EXPECT_EQ(prompts.messages()[1], QStringLiteral("m614\r\nm615\r\nm616\r\n"));
}

// Each of the four captions alone changes the picture and widens it beyond the long text, so the
// picture reads these captions and sizes itself to them.
TEST(ClassHelpWindow, ThePictureTakesTheGridsCaptionsAndMakesRoomForThem) {
    Session s;
    test::fill_editing_texts(s);
    const QImage plain = class_grid_picture(s).toImage();
    const QString long_text = QStringLiteral("Ein sehr langer Text ").repeated(6);
    // Slot heading, grid heading, rows 1 and 8.
    for (const int caption : {320, 321, 332, 339}) {
        Session other;
        test::fill_editing_texts(other);
        other.texts.caption_texts.set_entry(caption, long_text + u'\t');
        const QPixmap picture = class_grid_picture(other);
        EXPECT_NE(picture.toImage(), plain) << caption;
        EXPECT_GT(picture.width(), QFontMetrics(QApplication::font()).horizontalAdvance(long_text))
            << caption;
    }
}

} // namespace
