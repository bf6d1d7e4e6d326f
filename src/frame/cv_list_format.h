#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// CV list files: standard-value files, preset files and the CV part of saved vehicle lists.
// Line 1 is a header that no reader parses; line k + 1 is the CV line of CV k.
// A CV line is split at ";" into columns 1..16 of its CV table row; in every field that a ";"
// ends, the first "$" stands for CR LF; the last field is stored unchanged.
namespace velmor {

constexpr int kMaxCvFields = CvTable::kColumns - 1; // 16
constexpr int kMaxCvRows = CvTable::kRows - 1;      // 256

// What the readers of the format do differently.
struct CvListOptions {
    // Read-all: a ";"-terminated field 2 is not stored, so column 2 keeps the value read from the
    // decoder (the "$" rule still runs on that cell); a line of exactly two fields does store it.
    bool keep_column_2 = false;
    // Read-all: an empty column 2 becomes "0" after the line is split.
    bool empty_column_2_as_zero = false;
    // Saved-list reader: every cell of the CV table is emptied before the rows are split.
    bool clear_table_first = false;
    // Saved-list reader: the CV lines end at the line before the first line "Ende CV".
    bool stop_at_ende_cv = false;
    // Start-up: line_count is the number of lines read, header included (rows are still
    // split from the lines after the header).
    bool count_header_line = false;
    // Standard-value files: a file with a fault (see standard_file_fault) is not loaded.
    bool standard_file = false;
};

// The fields of one CV line in column order (at most 16; further fields are dropped).
QStringList split_cv_line(const QString& line);

// Stores the fields of line into columns 1, 2, ... of row; other columns keep their text.
void store_cv_line(CvTable& table, int row, const QString& line, const CvListOptions& options = {});

// Line k of lines into line_buffer entry first_entry + k - 1, up to entry 550; returns how many
// entries were written. Other entries keep their text.
int store_line_buffer(ListFiles& files, const QStringList& lines, int first_entry = 1);

// Splits rows 1..rows from line_buffer entries 2..rows + 1 (at most 256 rows).
void split_buffer_rows(const ListFiles& files, CvTable& table, int rows, const CvListOptions& options = {});

// The number of CV lines in a file of these lines: the lines after the header, or with
// stop_at_ende_cv those before the first line "Ende CV". -1 for an empty file.
int cv_line_count(const QStringList& lines, const CvListOptions& options = {});

struct CvListLoad {
    int lines_stored = 0; // line_buffer entries 1..lines_stored were written
    int rows = 0;         // CV table rows 1..rows were split
};

// The whole load: lines into line_buffer, line_count set, CV rows split. Nothing is emptied
// unless clear_table_first; cells a line does not reach keep their text.
CvListLoad load_cv_list(const QStringList& lines, ListFiles& files, CvTable& table,
                        const CvListOptions& options = {});

struct CvListFileResult {
    bool opened = false;
    QString path;       // the path opened (file name matched without regard to case)
    QString error;      // the system's words when not opened
    int fault_line = 0; // with standard_file: the first line with a fault, nothing loaded
    CvListLoad load;
};

// A standard-value file covers at least the CVs the chooser offers after start-up.
constexpr int kMinStandardCvs = 139;

// Whether line can stand for CV cv in a standard-value file: it has 14 fields, the first is cv,
// the factory value (field 3) is a whole number, name and limit (fields 4 and 13) are there,
// and it holds no control character.
bool standard_line_fits(const QString& line, int cv);
// The first line (from 1) of lines that does not fit CV cv_of(line); lines whose cv_of is 0
// or less are not checked. An empty file fails at line 1.
std::optional<int> standard_lines_fault(const QStringList& lines, const std::function<int(int)>& cv_of);
// A whole standard-value file: a header line, then CVs 1, 2, ... in order, at least
// kMinStandardCvs of them (a shorter file fails at the line after its last).
std::optional<int> standard_file_fault(const QStringList& lines);

// Reads the file at path (its name found without regard to case) and loads it.
CvListFileResult read_cv_list_file(const QString& path, ListFiles& files, CvTable& table,
                                   const CvListOptions& options = {});

// The path of a file in a folder, its name matched without regard to case.
QString data_file_path(const QString& folder, const QString& name);

// "<text 1> <path> <text 2>", followed by two CR LF when trailing_breaks.
QString cannot_open_text(const TextTable& var_texts, const QString& path, bool trailing_breaks = true);
// "<text 1> <path> <text 650> <line>": a data file with a fault at line.
QString damaged_file_text(const TextTable& var_texts, const QString& path, int line);

} // namespace velmor
