/*
 * Reads the committed data files through the program's own loaders and turns any content the
 * tables cannot hold into an error string rather than a failed load. Each reader returns a plain
 * struct whose error stays empty when the file fits, and the tests check that string before they
 * inspect the loaded tables. The language reader compares each file's line count with its table's
 * last entry. The standard-value reader checks the row count and each row's field count, and the
 * explanation reader passes on its loader's own fault.
 */
#include "data_files.h"

#include "frame/cv_list_format.h"
#include "frame/explanation_format.h"
#include "frame/language_files.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace velmor::datatest {

// The environment names the folders when the test runs under ctest; the build's own paths
// serve when it is started by hand.
QString source_dir() {
    return qEnvironmentVariable("VELMOR_SOURCE_DIR", QStringLiteral(VELMOR_BUILD_SOURCE_DIR));
}
QString data_dir() {
    return qEnvironmentVariable("VELMOR_DATA_DIR", QStringLiteral(VELMOR_BUILD_DATA_DIR));
}

bool source_exists(const QString& relative) {
    return QFileInfo::exists(source_dir() + QStringLiteral("/data-src/") + relative);
}

namespace {
// Both table() overloads use this, so the const one returns a const reference; any name other than
// "mnu" or "cap", even an unknown one, yields the var table.
template <class Data> auto& table_of(Data& data, const QString& name) {
    if (name == QStringLiteral("mnu")) return data.tables.menu_texts;
    if (name == QStringLiteral("cap")) return data.tables.caption_texts;
    return data.tables.var_texts;
}
} // namespace

TextTable& LanguageData::table(const QString& name) {
    return table_of(*this, name);
}
const TextTable& LanguageData::table(const QString& name) const {
    return table_of(*this, name);
}

LanguageData load_language(const QString& folder, const QString& stem) {
    LanguageData data;
    // A loader fault ends the check here, so error then carries the loader's message and no line
    // counts are compared.
    if (const auto fault = load_language_tables(data.tables, folder, stem)) {
        data.error = language_file_message(*fault);
        return data;
    }
    for (const QString& name : {QStringLiteral("var"), QStringLiteral("mnu"), QStringLiteral("cap")}) {
        const QString file = QStringLiteral("%1_%2.txt").arg(stem, name);
        // Counts the file's lines apart from the loader; only more lines than the last entry is an
        // error, so 12 lines against a last entry of 10 gives "Deutsch_var.txt has 12 lines, its
        // table holds 10", while 10 lines pass.
        const int lines = static_cast<int>(read_text_lines(QDir(folder).filePath(file)).lines.size());
        // The three files are checked in turn, and a later overflow replaces an earlier message,
        // so error names only the last table found too small.
        if (lines > data.table(name).last_entry())
            data.error = QStringLiteral("%1 has %2 lines, its table holds %3")
                             .arg(file)
                             .arg(lines)
                             .arg(data.table(name).last_entry());
    }
    return data;
}

std::optional<QString> shown_text(const LanguageData& data, const QString& table, int number) {
    const TextTable& t = data.table(table);
    if (table == QStringLiteral("var")) return t.message(number);
    return t.tab_text(number);
}

std::vector<TextNumber> used_text_numbers() {
    std::vector<TextNumber> numbers;
    QFile f(source_dir() + QStringLiteral("/data-src/lang/used-numbers.tsv"));
    // A catalog that cannot be opened yields an empty list, so a caller looping over it checks
    // nothing.
    if (!f.open(QIODevice::ReadOnly)) return numbers;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The first line is the column heading and is skipped; lines with fewer than two tab-separated
    // columns are ignored, and a non-numeric number becomes 0 through toInt().
    for (const QString& line : lines.mid(1)) {
        const QStringList cols = line.trimmed().split(u'\t');
        if (cols.size() >= 2) numbers.push_back({cols[0], cols[1].toInt()});
    }
    return numbers;
}

} // namespace velmor::datatest

namespace velmor::datatest {

StandardFile read_standard_file(const QString& path) {
    StandardFile file;
    CvListOptions startup;
    // Counting the heading makes lines_stored include it, so a heading with 139 CV rows reports
    // 140.
    startup.count_header_line = true;
    const CvListFileResult read = read_cv_list_file(path, file.files, file.table, startup);
    if (!read.opened) {
        file.error = read.error;
        return file;
    }
    file.lines = read.load.lines_stored;
    // lines includes the heading, so at most kRows - 1 CV rows fit, as the message states.
    if (file.lines > CvTable::kRows) {
        file.error = QStringLiteral("%1 lines, the CV table holds rows 1 to %2")
                         .arg(file.lines)
                         .arg(CvTable::kRows - 1);
        return file;
    }
    for (int k = 2; k <= file.lines; ++k) {
        const qsizetype fields = file.files.line_buffer[k].count(u';') + 1;
        if (fields > kMaxCvFields)
            file.error = QStringLiteral("CV row %1 has %2 fields, a row holds %3")
                             .arg(k - 1)
                             .arg(fields)
                             .arg(kMaxCvFields);
    }
    return file;
}

ExplanationFile read_explanation_file(const QString& path) {
    ExplanationFile file;
    ExplanationOptions read_all;
    read_all.empty_line_takes_row = true;
    const ExplanationReadResult read = velmor::read_explanation_file(path, file.table, read_all);
    // blocks is copied before the error check, so a failed read still reports how many blocks came
    // in before the fault.
    file.blocks = read.blocks;
    if (!read.ok())
        file.error = QStringLiteral("read error %1 after %2 blocks %3")
                         .arg(static_cast<int>(read.error))
                         .arg(read.blocks)
                         .arg(read.detail);
    return file;
}

QStringList ExplanationFile::block(int row) const {
    QStringList lines = {table.line(row, 0)};
    const int n = explanation_line_count(table.line(row, 0)).value_or(0);
    for (int i = 1; i <= n && i <= kMaxExplanationLines; ++i)
        lines << table.line(row, i);
    return lines;
}

} // namespace velmor::datatest
