#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// Explanation files ("CV_exp..."): one block per CV from CV1 on. A block is a header line
// ("022;4": CV number, ";", from the fifth character the number n of text lines) followed by
// n text lines taken as they stand. Block r goes to row r of the explanation table.
namespace velmor {

constexpr int kMaxExplanationBlocks = ExplanationTable::kRows - 1; // 256
constexpr int kMaxExplanationLines = ExplanationTable::kLines - 1; // 70

enum class ExplanationReadError {
    None,
    NotOpened,     // the file could not be opened or read
    BadHeader,     // a header whose text from the fifth character is not a number
    BlockTooLong,  // more text lines than a row holds (70)
    TooManyBlocks, // more blocks than the table holds (256)
    Truncated,     // the file ends inside a block
    Empty,         // no block header at all
    Binary,        // a control character other than TAB
    WrongCv,       // a header that does not name the CV of the row its block goes to
};

struct ExplanationReadResult {
    ExplanationReadError error = ExplanationReadError::None;
    int blocks = 0;
    int line = 0;   // the file line (from 1) of a fault
    QString detail; // the system's words when the file could not be opened
    bool ok() const { return error == ExplanationReadError::None; }
};

struct ExplanationOptions {
    // Read-all's main file: an empty line where a header is expected takes a row of its own
    // (an empty block). Otherwise such lines are skipped.
    bool empty_line_takes_row = false;
    // When set: the row block i (from 0) goes to; its header must name that CV (0: not checked).
    std::function<int(int)> row_of;
};

struct ExplanationBlock {
    QString header;
    QStringList lines; // at most 70
};

struct ExplanationParse {
    std::vector<ExplanationBlock> blocks; // at most 256
    ExplanationReadError error = ExplanationReadError::None;
    int line = 0;  // the file line (from 1) of a fault
    int block = 0; // the block (from 0) a fault belongs to
};

// The CV number a block header names: the number before its ";".
std::optional<int> explanation_header_cv(const QString& header);

// The line count of a block header: the whole-number part of the number that starts at the
// fifth character (blanks before it allowed); nullopt when no number starts there.
std::optional<int> explanation_line_count(const QString& header);

// The blocks of a file, in file order. Reading stops at the first fault, keeping what was read:
// a bad or misplaced header ends before its block; a block of more than 70 lines keeps its
// first 70; a block cut short by the end of the file keeps the lines there are; a control
// character keeps the block's lines before it. A file without a header is Empty.
ExplanationParse parse_explanation_blocks(const QStringList& lines, const ExplanationOptions& options = {});

// Puts a block into row: the row is emptied first, so no line of an older block stays behind.
void store_explanation_block(ExplanationTable& table, int row, const ExplanationBlock& block);

// Block i (from 1) into row first_row + i - 1 while rows last; nothing else is emptied.
ExplanationReadResult read_explanation_lines(const QStringList& lines, ExplanationTable& table,
                                             const ExplanationOptions& options = {}, int first_row = 1);
// Same from a file (its name found without regard to case).
ExplanationReadResult read_explanation_file(const QString& path, ExplanationTable& table,
                                            const ExplanationOptions& options = {}, int first_row = 1);

} // namespace velmor
