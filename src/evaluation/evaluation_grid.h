#pragma once
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// The ZR module's evaluation by vehicle class and by vehicle number: what the grid cells show of
// the stored bytes, and what a save writes back.
namespace velmor {

enum class EvaluationKind { Class, Vehicle };

struct GridLayout {
    int columns;     // 16 classes or 32 vehicle numbers
    int slot_cv;     // CV of slot 1 (slot_values 1 to 8)
    int slot_items;  // a slot chooses 0 .. slot_items - 1
    int function_cv; // function byte of column c: function_cv + c - 1
    int command_cv;  // command byte of column c: command_cv + c - 1
    int mode_bit;    // CV98 bit of this evaluation
    double slot_pause;
    double function_pause; // after the function byte of a column
    double command_pause;  // after the command byte of a column
};
const GridLayout& grid_layout(EvaluationKind kind);

constexpr int kFunctionRows = 8; // rows 1..8; row 0 and column 0 are the headings

// Ten characters: nine blanks and the sign.
QString cell_text(const QString& sign);
inline QString cell_off() {
    return cell_text(QStringLiteral("0"));
}
inline QString cell_on() {
    return cell_text(QStringLiteral("1"));
}
inline QString cell_excluded() {
    return cell_text(QStringLiteral("X"));
}
// A command number as the grid shows it after a pick: eight blanks and the number.
QString picked_command_text(int command);

// Rows 1 to 4 marked "X" for the turnout kind (CV39 as text) and start position (CV40);
// nullopt when the pair is not a known one.
std::optional<std::array<bool, 4>> turnout_exclusions(const QString& cv39, std::optional<int> cv40);

// "G = 3 CV123", "F# = 31 CV171".
QString column_header(EvaluationKind kind, int column);

// Row 8 (one column only) is shown from module version 2 on; it can be changed in the class grid
// from version 2 on, in the vehicle-number grid only at version 2.
bool row8_shown(int module_version);
bool row8_editable(EvaluationKind kind, int module_version);

// The cells of rows 1 to 8 (index 0 unused) of one column as the load shows them.
using ColumnCells = std::array<QString, kFunctionRows + 1>;
ColumnCells column_cells(std::optional<int> function_byte, std::optional<int> command_byte,
                         const std::optional<std::array<bool, 4>>& exclusions, int module_version);

// The number a command cell holds; nullopt when it holds none.
std::optional<int> cell_command(const QString& cell);

// What the user changed in one column since the load.
struct ColumnEdits {
    bool positions = false; // rows 1 to 4
    bool command = false;   // a command was picked
};
ColumnEdits column_edits(const ColumnCells& loaded, const ColumnCells& now);

// The bytes a save writes for one column. Each starts from the stored byte and takes only what the
// cells show: a cell reading "0" or "1" gives its bit; an "X" or empty cell keeps the stored bit,
// except that a turnout position the user chose clears the positions hidden under "X".
// Bit 6 (a function command is set) follows the command number once the user picked one.
int function_byte_to_write(std::optional<int> stored, const ColumnCells& cells, ColumnEdits edits);
// Bit 7 comes from row 8 when the module has that flag and the cell shows it, else stays as stored.
int command_byte_to_write(std::optional<int> stored, const ColumnCells& cells, int module_version);

// One write of a save with the pause that follows it; counted writes change a value the table
// holds, and the closing message names them.
struct PlannedWrite {
    int cv = 0;
    int value = 0;
    double pause = 0;
    bool counted = false;
};

// What the battery-warning dialog answered; no answer means the question was answered No.
struct BatteryAnswer {
    bool cancelled = false;
    int cv99 = 0;
    int cv100 = 0;
    std::optional<int> cv176; // the battery warning's command when the user changed it
};

// The column bytes the grid holds now, with the slot_values (index 0 unused; nullopt: not chosen).
struct GridContent {
    std::array<std::optional<int>, 9> slot_values{};
    std::vector<int> function_bytes; // per column
    std::vector<int> command_bytes;
};

using StoredValue = std::function<std::optional<int>(int cv)>;

// Every write of a save in order: the battery CVs, changed slot_values, changed column bytes, CV98 with
// this evaluation switched on, the other evaluation cleared (the class grid CV111 to CV118 and CV140 to
// CV170, the vehicle-number grid CV120 to CV127) and the light-2 bit of CV24 cleared.
std::vector<PlannedWrite> grid_save_plan(EvaluationKind kind, const std::optional<BatteryAnswer>& battery,
                                         const GridContent& grid, const StoredValue& stored);

} // namespace velmor
