#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Shared helpers of the data tests: where the data lives and small readers of the file formats.
namespace velmor::datatest {

QString source_dir(); // the repository
QString data_dir();   // the data files as installed beside the program (the build's copy)
bool source_exists(const QString& relative); // below data-src/

// One language's three tables, loaded by the program's own loader. error is set when a file is
// missing or holds more lines than its table (the loader would drop them).
struct LanguageData {
    TextTables tables;
    QString error;
    TextTable& table(const QString& name);
    const TextTable& table(const QString& name) const;
};
LanguageData load_language(const QString& folder, const QString& stem);

// A text as the program shows it: a message from its fifth character, a caption or menu
// text up to its TAB (nullopt when there is no TAB).
std::optional<QString> shown_text(const LanguageData& data, const QString& table, int number);

// The catalog of text numbers the program reads (data-src/lang/used-numbers.tsv).
struct TextNumber {
    QString table;
    int number = 0;
};
std::vector<TextNumber> used_text_numbers();

} // namespace velmor::datatest

namespace velmor::datatest {

// A standard-value file read by the program's own reader as start-up reads it (line 1 the
// heading, line k + 1 into CV row k). error is set for a file the tables cannot hold.
struct StandardFile {
    ListFiles files;
    CvTable table;
    int lines = 0; // lines read, heading included
    QString error;
};
StandardFile read_standard_file(const QString& path);

// An explanation file read by the program's own reader as read-all reads it (an empty line
// where a header is expected would take a row of its own).
struct ExplanationFile {
    ExplanationTable table;
    int blocks = 0;
    QString error;
    QStringList block(int row) const; // header and text lines of a row
};
ExplanationFile read_explanation_file(const QString& path);

} // namespace velmor::datatest
