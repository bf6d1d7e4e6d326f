/*
 * Translates between the stored CV bytes and the text of the evaluation grid, and builds the
 * ordered list of writes for a save. column_cells renders one column on load; column_edits
 * compares the loaded cells with the current ones, and function_byte_to_write and
 * command_byte_to_write rebuild the two bytes from the cells and those edits. grid_save_plan puts
 * battery, slot, column, mode and clearing writes in order, asking the StoredValue lookup what the
 * table holds to decide which writes are counted. Cells are ten-character strings, read after
 * trimming.
 */
#include "evaluation_grid.h"

#include <algorithm>

namespace velmor {

// Any kind other than Class gets the vehicle layout. Example: class column 3 has its function byte
// in CV122 and command byte in CV45; vehicle column 32 uses CV171 and CV91.
const GridLayout& grid_layout(EvaluationKind kind) {
    static const GridLayout by_class{16, 101, 16, 120, 43, 2, 0.1, 0.1, 0.1};
    static const GridLayout by_vehicle{32, 111, 32, 140, 60, 4, 0.05, 0.0, 0.05};
    return kind == EvaluationKind::Class ? by_class : by_vehicle;
}

QString cell_text(const QString& sign) {
    return QString(9, u' ') + sign;
}

QString picked_command_text(int command) {
    return QString(8, u' ') + QString::number(command);
}

// CV39 is matched as text and CV40 exactly, with no bit masking. Example: kind "3", start 4 marks
// rows 2 and 4 with "X". A missing CV40 or an unlisted pair gives nullopt.
std::optional<std::array<bool, 4>> turnout_exclusions(const QString& cv39, std::optional<int> cv40) {
    struct Row {
        const char* kind;
        int start;
        std::array<bool, 4> excluded;
    };
    static const Row table[] = {
        {"2", 0, {false, true, true, true}},     {"2", 1, {true, false, true, true}},
        {"3", 2, {true, false, false, true}},    {"3", 4, {false, true, false, true}},
        {"3", 8, {false, false, true, true}},    {"4", 16, {true, false, false, false}},
        {"4", 32, {false, true, false, false}},  {"4", 64, {false, false, true, false}},
        {"4", 128, {false, false, false, true}},
    };
    if (!cv40) return std::nullopt;
    for (const Row& r : table)
        if (cv39 == QLatin1String(r.kind) && *cv40 == r.start) return r.excluded;
    return std::nullopt;
}

// Columns count from 1, so column 1 reads "G = 0 CV120".
QString column_header(EvaluationKind kind, int column) {
    const int n = column - 1;
    if (kind == EvaluationKind::Class) return QStringLiteral("G = %1 CV%2").arg(n).arg(120 + n);
    return QStringLiteral("F# = %1 CV%2").arg(n).arg(140 + n);
}

bool row8_shown(int module_version) {
    return module_version >= 2;
}

bool row8_editable(EvaluationKind kind, int module_version) {
    return kind == EvaluationKind::Class ? module_version >= 2 : module_version == 2;
}

// Without a function byte, rows 1 to 6 show "0"; with one but no known turnout pair they stay
// empty strings. Row 7 is always the low seven bits of the command byte, 0 when missing. Example:
// function byte 5, exclusions rows 2 and 4, command byte 133, version 2: rows read 1, X, 1, X, 0,
// 0, then "5" and "1".
ColumnCells column_cells(std::optional<int> function_byte, std::optional<int> command_byte,
                         const std::optional<std::array<bool, 4>>& exclusions, int module_version) {
    ColumnCells cells;
    if (!function_byte) {
        for (int r = 1; r <= 7; ++r)
            cells[r] = cell_off();
    } else if (exclusions) {
        // An unknown turnout pair leaves the cells empty: nothing can be said about them.
        for (int r = 1; r <= 6; ++r) {
            // Rows 5 and 6 are never excluded.
            const bool excluded = r <= 4 && (*exclusions)[r - 1];
            cells[r] = excluded ? cell_excluded() : (*function_byte >> (r - 1) & 1 ? cell_on() : cell_off());
        }
    }
    // Row 7 set by the loop above is overwritten here.
    const int command = command_byte.value_or(0);
    cells[7] = cell_text(QString::number(command & 127));
    if (row8_shown(module_version))
        cells[8] = command & 128 ? cell_on() : cell_off();
    else
        cells[8] = QString(9, u' ');
    return cells;
}

// "X" or an empty cell yields nullopt, so load text with nine blanks and a picked text with eight
// compare equal.
std::optional<int> cell_command(const QString& cell) {
    bool ok = false;
    const int n = cell.trimmed().toInt(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

namespace {
std::optional<bool> cell_bit(const QString& cell) {
    const QString t = cell.trimmed();
    if (t == u"1") return true;
    if (t == u"0") return false;
    return std::nullopt;
}
} // namespace

// Rows 1 to 4 are compared as raw strings; the command is compared as a parsed number, so
// re-picking the loaded command is no edit.
ColumnEdits column_edits(const ColumnCells& loaded, const ColumnCells& now) {
    ColumnEdits e;
    for (int r = 1; r <= 4; ++r)
        e.positions = e.positions || loaded[r] != now[r];
    e.command = cell_command(loaded[7]) != cell_command(now[7]);
    return e;
}

// Bit 7 always keeps its stored value. Example: stored 10, rows 1 to 4 "1", "X", "0", "X" with
// positions edited: bit 0 is set and bits 1 to 3 cleared, giving 1 if rows 5 and 6 keep bits 4 and
// 5.
int function_byte_to_write(std::optional<int> stored, const ColumnCells& cells, ColumnEdits edits) {
    int byte = stored.value_or(0) & 255;
    bool position_chosen = false;
    for (int r = 1; r <= 4; ++r)
        position_chosen = position_chosen || (edits.positions && cell_bit(cells[r]) == std::optional(true));
    for (int r = 1; r <= 6; ++r) {
        const int bit = 1 << (r - 1);
        const auto shown = cell_bit(cells[r]);
        if (shown == std::optional(true))
            byte |= bit;
        else if (shown == std::optional(false) || (r <= 4 && position_chosen))
            byte &= ~bit;
    }
    // Bit 6 is left alone unless a command was picked; an unreadable command cell counts as 0 and
    // clears it.
    if (edits.command) {
        const int command = cell_command(cells[7]).value_or(0);
        byte = command > 0 ? byte | 64 : byte & ~64;
    }
    return byte;
}

// Example: stored 200, row 7 "5", row 8 "0": version 2 gives 5, version 1 keeps bit 7 and gives
// 133.
int command_byte_to_write(std::optional<int> stored, const ColumnCells& cells, int module_version) {
    const int old = stored.value_or(0) & 255;
    const int command = cell_command(cells[7]).value_or(old & 127) & 127;
    int flag = old & 128;
    if (row8_shown(module_version))
        if (const auto shown = cell_bit(cells[8])) flag = *shown ? 128 : 0;
    return flag + command;
}

std::vector<PlannedWrite> grid_save_plan(EvaluationKind kind, const std::optional<BatteryAnswer>& battery,
                                         const GridContent& grid, const StoredValue& stored) {
    const GridLayout& g = grid_layout(kind);
    const bool by_class = kind == EvaluationKind::Class;
    std::vector<PlannedWrite> plan;
    // A write counts as a change when the table does not hold its value already.
    const auto add = [&](int cv, int value, double pause) {
        // An unknown stored value never equals the value, so its write is counted.
        plan.push_back({cv, value, pause, stored(cv) != value});
    };
    const auto add_if_changed = [&](int cv, int value, double pause) {
        if (stored(cv) != value) add(cv, value, pause);
    };

    if (!battery) {
        // No answer only zeroes CV100.
        add(100, 0, 0.1);
    } else if (battery->cancelled) {
        // The transistor bit stays as it is; the battery warning no longer moves the servo.
        if (const auto cv99 = stored(99)) add(99, *cv99, 0.1);
        add(100, 0, 0.1);
        // CV101 to CV108 are the class grid's slot CVs (slot_cv 101).
        if (!by_class)
            for (int cv = 101; cv <= 108; ++cv)
                add(cv, 0, 0.1);
    } else {
        add(99, battery->cv99, 0.1);
        add(100, battery->cv100, 0.1);
        if (battery->cv176) add_if_changed(176, *battery->cv176, 0.1);
        if (!by_class)
            for (int cv = 101; cv <= 108; ++cv)
                add(cv, 0, 0.1);
    }

    for (int k = 1; k <= 8; ++k)
        if (grid.slot_values[k]) add_if_changed(g.slot_cv + k - 1, *grid.slot_values[k], g.slot_pause);
    // command_bytes is read with the same index, so it must hold at least as many entries as
    // function_bytes.
    for (int c = 1; c <= g.columns && c <= int(grid.function_bytes.size()); ++c) {
        const std::size_t before = plan.size();
        add_if_changed(g.function_cv + c - 1, grid.function_bytes[c - 1], g.function_pause);
        add_if_changed(g.command_cv + c - 1, grid.command_bytes[c - 1], g.command_pause);
        // The pair's pause follows its last write, also when only the function byte was written.
        if (plan.size() > before) plan.back().pause = std::max(plan.back().pause, g.command_pause);
    }

    // Mask 233 clears the values 2, 4 and 16 and keeps the other bits; the mode bit is added back.
    // Example: stored 22 becomes 2 in the class grid. This write always happens.
    add(98, (stored(98).value_or(0) & 233) + g.mode_bit, 0);

    // The other evaluation is cleared in part: the class grid keeps CV171, the vehicle-number grid
    // CV128 to CV135.
    if (by_class) {
        for (int cv = 111; cv <= 118; ++cv)
            add(cv, 0, 0.1);
        // CV140 to CV170 are the vehicle grid's function bytes for columns 1 to 31.
        for (int cv = 140; cv <= 170; ++cv)
            add(cv, 0, 0.1);
    } else {
        for (int cv = 120; cv <= 127; ++cv)
            add(cv, 0, 0.1);
    }
    // Subtracting 4 clears bit 2 only because the test proved it set.
    if (const auto cv24 = stored(24); cv24 && (*cv24 & 4)) add(24, *cv24 - 4, 0.1);
    return plan;
}

} // namespace velmor
