#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor {

class ExplanationTable;

// Search by number: one line per explanation row (the header's three digits, two blanks, the
// title) up to the first empty header; at most 139 rows for decoder types below 7.
QStringList index_lines(const ExplanationTable& table, int decoder_type);
// The CV of a search line: its first three characters as a whole number above 0.
std::optional<int> index_line_cv(const QString& line);

// Search by text in the CV help file: each hit line under the label of its section (the first six
// characters of the heading, listed once before its first hit); hits before the first heading
// have no label. Letter case is ignored.
QStringList help_file_hits(const QStringList& help_lines, const QString& keyword);
// The same in the explanations: for each row with hits a one-blank line and "CV nnn" before them.
QStringList explanation_hits(const ExplanationTable& table, const QString& keyword);
// The CV a result line leads to: its last three characters as a number from 1 to 255.
std::optional<int> result_line_cv(const QString& line);
// The main-list line of CV cv by the search's reading of a line: the number from the third
// character to the first "=", which must stand within the first seven characters; -1 for none.
int main_list_line_of(const QStringList& lines, int cv);

// The CV help window: the first line containing "CV n" (exact case) and the lines after it up to
// the next line starting with "CV"; empty when the file has no such line.
QStringList help_section(const QStringList& help_lines, int cv);

} // namespace velmor
