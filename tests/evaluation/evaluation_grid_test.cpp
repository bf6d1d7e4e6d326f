/*
 * Checks the pure helpers behind the evaluation grid and the general-function dialog.
 * turnout_exclusions decides which of rows 1 to 4 show X, and column_cells turns a column's
 * function byte and command byte into its eight cell texts. function_byte_to_write,
 * command_byte_to_write and column_edits turn edited cells back into bytes. grid_save_plan is fed
 * a map of stored CVs and checked for the exact order of CV=value writes it plans. GeneralFunction
 * is checked for how loads and clicks build the CV98 field, and function_command_list for the
 * picker texts.
 */
#include "evaluation/evaluation_grid.h"
#include "evaluation/function_picker.h"
#include "evaluation/generell.h"

#include "editing/editing_test_support.h"
#include "frame/session.h"

#include <gtest/gtest.h>
#include <map>

using namespace velmor;

namespace {

// Cells written as one sign per row 1..8: '0', '1', 'X', ' ' (blank), '.' (empty); row 7 a number.
ColumnCells cells(const char* signs, int command = 0) {
    // The column is indexed by row number, 1 to 8, so index 0 is never filled.
    ColumnCells c;
    for (int r = 1; r <= 8; ++r) {
        // The signs string has only seven characters, rows 1 to 6 and then row 8, so row 8 reads
        // signs[6]; row 7 gets the placeholder 'n' and takes the command number instead. Example:
        // "1X0X101" gives rows 1 to 4 as 1, X, 0, X, row 5 as 1, row 6 as 0 and row 8 as 1.
        const char sign = r == 7 ? 'n' : signs[r - 1 - (r > 7 ? 1 : 0)];
        if (r == 7)
            c[r] = cell_text(QString::number(command));
        else if (sign == '.')
            c[r] = QString();
        else if (sign == ' ')
            c[r] = QString(9, u' ');
        else
            c[r] = cell_text(QString(QChar::fromLatin1(sign)));
    }
    return c;
}

// Only kind "2" with start 0 or 1, kind "3" with start 2, 4 or 8, and kind "4" with start 16, 32,
// 64 or 128 give rows. Any other pair gives std::nullopt, and so does a missing start. The kind "
// 2" shows that a leading space is not trimmed.
TEST(TurnoutExclusions, KnownPairsMarkTheirRowsAndOthersAreUnknown) {
    const struct {
        const char* kind;
        std::optional<int> start;
        std::optional<std::array<bool, 4>> rows;
    } table[] = {
        {"2", 0, {{false, true, true, true}}},
        {"2", 1, {{true, false, true, true}}},
        {"3", 2, {{true, false, false, true}}},
        {"3", 4, {{false, true, false, true}}},
        {"3", 8, {{false, false, true, true}}},
        {"4", 16, {{true, false, false, false}}},
        {"4", 32, {{false, true, false, false}}},
        {"4", 64, {{false, false, true, false}}},
        {"4", 128, {{false, false, false, true}}},
        {"3", 16, std::nullopt},
        {"2", 2, std::nullopt},
        {" 2", 0, std::nullopt},
        {"0", 0, std::nullopt},
        {"3", std::nullopt, std::nullopt},
    };
    // The message names the kind and the start (-1 when the start is missing), so a failing table
    // row can be found.
    for (const auto& row : table)
        EXPECT_EQ(turnout_exclusions(QLatin1String(row.kind), row.start), row.rows)
            << row.kind << " " << row.start.value_or(-1);
}

// Rows 1 to 4 show bits 0 to 3, row 5 bit 4, row 6 bit 5, row 7 the command without bit 7, and row
// 8 bit 7 of the command byte; a true exclusion shows X instead of the bit. Example: function byte
// 17 = 16 + 1 gives row 1 = 1 and row 5 = 1. Command byte 133 = 128 + 5 gives row 7 = 5 and row 8
// = 1.
TEST(ColumnCells, ShowTheStoredBitsUnderTheTurnoutMarks) {
    const auto three_way_start2 = turnout_exclusions(QStringLiteral("3"), 4);
    const struct {
        std::optional<int> function_byte;
        std::optional<int> command_byte;
        std::optional<std::array<bool, 4>> exclusions;
        int version;
        const char* signs; // rows 1..6 and 8
        int command;
    } table[] = {
        // Position 1 and the transistor; command 5 with the row-8 flag.
        {17, 133, three_way_start2, 3, "1X0X101", 5},
        // Bit 7 and bit 6 are not shown; row 6 is bit 5.
        {128 + 64 + 32 + 4, 7, three_way_start2, 2, "0X1X010", 7},
        // An empty function byte shows 0 everywhere and no X.
        {std::nullopt, std::nullopt, three_way_start2, 3, "0000000", 0},
        // An unknown turnout pair leaves rows 1 to 6 empty.
        {17, 2, std::nullopt, 3, "......0", 2},
        // Below version 2 row 8 is blank.
        {1, 200, turnout_exclusions(QStringLiteral("2"), 0), 1, "1XXX00 ", 72},
    };
    // Rows are compared one by one, so a failure names the row as well as the case.
    for (const auto& row : table) {
        const ColumnCells got =
            column_cells(row.function_byte, row.command_byte, row.exclusions, row.version);
        const ColumnCells want = cells(row.signs, row.command);
        for (int r = 1; r <= 8; ++r)
            EXPECT_EQ(got[r], want[r]) << "row " << r << " of " << row.signs;
    }
}

// With no edits the stored byte comes back whole, bits 7 and 6 and the bits under X included.
// Example "edited cells": stored 17, with row 3 = 1 and row 6 = 1 in the cells, gives 4 + 32. Bit
// 4 drops because row 5 shows 0. A picked command sets bit 6 when it is not 0 and clears it when
// it is 0.
TEST(GridSave, ColumnBytesKeepWhatTheUserDidNotTouch) {
    const struct {
        const char* what;
        std::optional<int> stored;
        const char* signs;
        int command;
        ColumnEdits edits;
        int function_byte;
    } table[] = {
        {"unchanged, bit 7 and X-row bits kept", 128 + 2 + 1, "1X0X000", 0, {}, 128 + 2 + 1},
        {"bit 6 without a command kept", 64 + 16, "0X0X100", 0, {}, 64 + 16},
        {"unknown turnout pair keeps every bit", 8 + 16 + 32, "......0", 0, {}, 8 + 16 + 32},
        {"edited cells", 1 + 16, "0X1X010", 0, {true, false}, 4 + 32},
        {"a chosen position clears the X positions", 2 + 128, "1X0X000", 0, {true, false}, 1 + 128},
        {"picked command sets bit 6", 1, "1X0X000", 9, {false, true}, 1 + 64},
        {"picked command 0 clears bit 6", 64 + 1, "1X0X000", 0, {false, true}, 1},
        {"empty table starts from 0", std::nullopt, "0000100", 3, {false, true}, 16 + 64},
    };
    // The expected byte is reached from stored, cells and edits alone; no session is involved.
    for (const auto& row : table)
        EXPECT_EQ(function_byte_to_write(row.stored, cells(row.signs, row.command), row.edits),
                  row.function_byte)
            << row.what;
    // Only a change of rows 1 to 4 counts as choosing a position; a command counts by its number.
    const ColumnEdits e = column_edits(cells("1X0X000", 5), cells("0X1X000", 5));
    EXPECT_TRUE(e.positions);
    EXPECT_FALSE(e.command);
    EXPECT_TRUE(column_edits(cells("1X0X000", 5), cells("1X0X000", 6)).command);
    // A change in row 8 alone leaves positions false.
    EXPECT_FALSE(column_edits(cells("1X0X000", 5), cells("1X0X001", 5)).positions);
}

// On versions 2 and 3, row 8 sets or clears bit 7 and row 7 gives the low bits: 5 with row 8 = 1
// on version 2 gives 128 + 12 when the command is 12. On version 1 the stored bit 7 stays whether
// row 8 is blank or 0. An empty stored byte with command 0 gives 0.
TEST(GridSave, CommandByteTakesRow8OnlyWhereTheModuleHasIt) {
    const struct {
        std::optional<int> stored;
        const char* signs;
        int command;
        int version;
        int byte;
    } table[] = {
        {128 + 5, "0000001", 5, 3, 128 + 5}, {128 + 5, "0000000", 5, 3, 5},
        {5, "0000001", 12, 2, 128 + 12},     {128 + 5, "000000 ", 5, 1, 128 + 5},
        {128 + 5, "0000000", 5, 1, 128 + 5}, // no flag on version 1
        {std::nullopt, "0000000", 0, 3, 0},
    };
    for (const auto& row : table)
        EXPECT_EQ(command_byte_to_write(row.stored, cells(row.signs, row.command), row.version), row.byte)
            << row.signs << " v" << row.version;
}

// Formats a plan as "cv=value" strings, so whole plans compare in order with readable failures.
QStringList plan_text(const std::vector<PlannedWrite>& plan) {
    QStringList out;
    for (const PlannedWrite& w : plan)
        out << QStringLiteral("%1=%2").arg(w.cv).arg(w.value);
    return out;
}

// Lists first..last inclusive, every CV with the same value.
QStringList range(int first, int last, int value = 0) {
    QStringList out;
    for (int cv = first; cv <= last; ++cv)
        out << QStringLiteral("%1=%2").arg(cv).arg(value);
    return out;
}

// CVs missing from the map read as empty. Slot 1 holds 3 and matches the stored CV101, so it is
// not written; slot 2 is written as 102=7. Column 1 matches the stored CV120 and CV43 and is
// skipped.
TEST(GridSave, PlanWritesBatteryAnswerChangesModeAndClearsTheOtherEvaluation) {
    std::map<int, int> stored{{98, 255}, {99, 17}, {100, 16}, {24, 6},
                              {101, 3},  {120, 1}, {43, 0},   {176, 130}};
    const StoredValue value = [&](int cv) -> std::optional<int> {
        const auto it = stored.find(cv);
        return it == stored.end() ? std::nullopt : std::optional(it->second);
    };
    GridContent grid;
    grid.slot_values[1] = 3; // unchanged
    grid.slot_values[2] = 7; // changed (was empty)
    grid.function_bytes.assign(16, 0);
    grid.command_bytes.assign(16, 0);
    grid.function_bytes[0] = 1; // unchanged
    grid.command_bytes[0] = 0;

    const QStringList no_answer = plan_text(grid_save_plan(EvaluationKind::Class, std::nullopt, grid, value));
    QStringList want = {"100=0", "102=7"};
    // Column c of the class grid goes to CV 119 + c and CV 42 + c, in that order, for c from 2 to
    // 16.
    for (int c = 2; c <= 16; ++c)
        want << QStringLiteral("%1=0").arg(119 + c) << QStringLiteral("%1=0").arg(42 + c);
    // After the columns come CV98 (235 from the stored 255), the cleared ranges 111 to 118 and 140
    // to 170, and CV24 last.
    want << "98=235" << range(111, 118) << range(140, 170) << "24=2";
    EXPECT_EQ(no_answer, want);

    // A battery answer that is not cancelled writes its three numbers to CV99, CV100 and CV176
    // before the columns; an empty vehicle grid still writes zeros to 101 to 108 and to 120 to
    // 127.
    BatteryAnswer yes{false, 1, 144, 2};
    const auto plan = grid_save_plan(EvaluationKind::Vehicle, yes, GridContent{}, value);
    EXPECT_EQ(plan_text(plan), QStringList({"99=1", "100=144", "176=2"}) + range(101, 108) +
                                   QStringList({"98=237"}) + range(120, 127) + QStringList({"24=2"}));

    // When cancelled, CV99 keeps its stored 17 and CV100 becomes 0; only the first three writes
    // are checked.
    BatteryAnswer cancelled{true, 0, 0, 5};
    EXPECT_EQ(plan_text(grid_save_plan(EvaluationKind::Class, cancelled, GridContent{}, value)).mid(0, 3),
              QStringList({"99=17", "100=0", "98=235"}));
}

// Loading "146" marks evaluation 2 and ticks servo. reset_clicked(1) adds 32, giving 178, and two
// servo clicks end where they began. evaluation_clicked(3) then gives 4 + 32 + 128 with mode 4.
TEST(GeneralFunction, LoadAndClicksBuildCv98) {
    GeneralFunction g;
    g.load(QStringLiteral("146"));
    EXPECT_TRUE(g.servo());
    EXPECT_EQ(g.marked_evaluation(), 2);
    g.reset_clicked(1);
    EXPECT_EQ(g.field(), 178);
    g.servo_clicked();
    g.servo_clicked();
    EXPECT_EQ(g.field(), 178);
    g.evaluation_clicked(3);
    EXPECT_EQ(g.field(), 4 + 32 + 128);
    EXPECT_EQ(g.evaluation_mode(), 4);

    // Several evaluation bits: the lowest stays marked; CV98 = 1 marks only a hidden button.
    g.load(QStringLiteral("6"));
    EXPECT_EQ(g.marked_evaluation(), 2);
    g.load(QStringLiteral("1"));
    EXPECT_EQ(g.marked_evaluation(), 1);
    // An empty text and "0" both load as no function with field 0.
    for (const char* empty : {"", "0"}) {
        g.load(QLatin1String(empty));
        EXPECT_TRUE(g.no_function());
        EXPECT_EQ(g.field(), 0);
    }

    // No function clears what it shows with the value: a servo click then adds 128 and ticks.
    g.load(QStringLiteral("194"));
    g.no_function_marked();
    EXPECT_EQ(g.marked_reset(), 0);
    EXPECT_FALSE(g.servo());
    g.servo_clicked();
    EXPECT_EQ(g.field(), 128);
    EXPECT_TRUE(g.servo());
}

// Entries are numbered with the number padded to two places. The F_Gattung list has 69 entries, 0
// to 68, texts c134 to c202. With module_byte_477 = 1 the vehicle-number list gains entries 69 and
// 70. The T_Gattung list starts from a different text.
TEST(FunctionCommandList, NumberedEntriesAndTheExtraCommands) {
    Session s;
    test::fill_editing_texts(s);
    const QStringList plain = function_command_list(s, PickerKind::F_Gattung);
    ASSERT_EQ(plain.size(), 69);
    EXPECT_EQ(plain[0], QStringLiteral(" 0 = c134"));
    EXPECT_EQ(plain[7], QStringLiteral(" 7 = c141"));
    EXPECT_EQ(plain[68], QStringLiteral("68 = c202"));
    s.decoder.module_byte_477 = 1;
    const QStringList extra = function_command_list(s, PickerKind::F_Fahrzeugnummer);
    ASSERT_EQ(extra.size(), 71);
    EXPECT_EQ(extra[69], QStringLiteral("69 =     c989"));
    EXPECT_EQ(extra[70], QStringLiteral("70 =     c990"));
    const QStringList transistor = function_command_list(s, PickerKind::T_Gattung);
    ASSERT_EQ(transistor.size(), 69);
    EXPECT_EQ(transistor[0], QStringLiteral(" 0 = c985"));
}

} // namespace
