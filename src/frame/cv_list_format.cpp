/*
 * Reads and checks CV list files. The lines go first into the one-based line_buffer of ListFiles,
 * and then each CV line is split at ";" into a CvTable row. read_cv_list_file finds the file name
 * without regard to case and reads the text. It can reject a faulty standard-value file, and
 * otherwise hands the lines to load_cv_list, which chains store_line_buffer, cv_line_count and
 * split_buffer_rows. CvListOptions switches the behaviour between readers, and the last two
 * functions build the messages for a file that cannot be opened or has a fault.
 */
#include "cv_list_format.h"

#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <algorithm>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Only the first "$" changes; for example, "a$b$c" becomes "a" CR LF "b$c".
void first_dollar_to_break(QString& text) {
    const qsizetype dollar = text.indexOf(u'$');
    if (dollar >= 0) text.replace(dollar, 1, kCrLf);
}
} // namespace

QStringList split_cv_line(const QString& line) {
    QStringList fields;
    qsizetype from = 0;
    // An empty line gives one empty field. After 16 fields the loop stops even if more ";" follow,
    // so the rest of the line is dropped, and the 16th field is then a ";"-terminated one with the
    // "$" rule applied.
    while (fields.size() < kMaxCvFields) {
        const qsizetype semi = line.indexOf(u';', from);
        if (semi < 0) {
            fields.append(line.mid(from));
            break;
        }
        QString field = line.mid(from, semi - from);
        first_dollar_to_break(field);
        fields.append(field);
        from = semi + 1;
    }
    return fields;
}

void store_cv_line(CvTable& table, int row, const QString& line, const CvListOptions& options) {
    const QStringList fields = split_cv_line(line);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int col = static_cast<int>(i) + 1;
        // Field 2 is ";"-terminated whenever a third field follows.
        if (options.keep_column_2 && col == 2 && fields.size() > 2) {
            QString kept = table.cell(row, 2);
            first_dollar_to_break(kept);
            table.set(row, 2, kept);
            continue;
        }
        table.set(row, col, fields[i]);
    }
    // This runs after every column is written, so it also fills a kept column 2 that was empty.
    if (options.empty_column_2_as_zero && table.cell(row, 2).isEmpty())
        table.set(row, 2, QStringLiteral("0"));
}

int store_line_buffer(ListFiles& files, const QStringList& lines, int first_entry) {
    // Entries start at 1, so a first_entry below 1 writes nothing. Lines beyond entry kLastLine
    // are dropped.
    if (first_entry < 1) return 0;
    int written = 0;
    for (qsizetype k = 0; k < lines.size() && first_entry + written <= ListFiles::kLastLine; ++k)
        files.line_buffer[first_entry + written++] = lines[k];
    return written;
}

void split_buffer_rows(const ListFiles& files, CvTable& table, int rows, const CvListOptions& options) {
    // Row r reads entry r + 1 because entry 1 holds the header, and the bound kLastLine - 1 keeps
    // r + 1 inside the buffer. For example, asking for 300 rows splits 256.
    const int last = std::min({rows, kMaxCvRows, ListFiles::kLastLine - 1});
    for (int r = 1; r <= last; ++r)
        store_cv_line(table, r, files.line_buffer[r + 1], options);
}

int cv_line_count(const QStringList& lines, const CvListOptions& options) {
    if (options.stop_at_ende_cv) {
        const qsizetype ende = lines.indexOf(QStringLiteral("Ende CV"));
        // With "Ende CV" at index 5, the CV lines are indexes 1 to 4, giving 4. When it sits at
        // index 0 or 1, the count is 0.
        if (ende >= 0) return std::max<int>(0, static_cast<int>(ende) - 1);
    }
    return static_cast<int>(lines.size()) - 1;
}

CvListLoad load_cv_list(const QStringList& lines, ListFiles& files, CvTable& table,
                        const CvListOptions& options) {
    CvListLoad load;
    load.lines_stored = store_line_buffer(files, lines);
    // Counting uses only the lines the buffer took, so no CV past entry 550 is counted.
    const QStringList stored = lines.mid(0, load.lines_stored);
    const int cv_lines = cv_line_count(stored, options);
    // With count_header_line, a 140-line file sets line_count to 140 rather than 139.
    files.line_count = options.count_header_line ? load.lines_stored : cv_lines;
    if (options.clear_table_first) table.clear();
    // The clamp turns -1 for an empty file into 0 rows and caps the count at 256.
    load.rows = std::clamp(cv_lines, 0, kMaxCvRows);
    split_buffer_rows(files, table, load.rows, options);
    return load;
}

bool standard_line_fits(const QString& line, int cv) {
    const QStringList fields = split_cv_line(line);
    auto whole = [](const QString& f) {
        return !f.isEmpty() &&
               std::all_of(f.begin(), f.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // The size test guarantees that indexes 2, 3 and 12 exist. The factory value must be digits
    // only, so a sign or a blank fails.
    return fields.size() >= 14 && fields[0] == QString::number(cv) && whole(fields[2]) &&
           !fields[3].isEmpty() && !fields[12].isEmpty() && !has_control_character(line);
}

std::optional<int> standard_lines_fault(const QStringList& lines, const std::function<int(int)>& cv_of) {
    if (lines.isEmpty()) return 1;
    // Line j is numbered from 1, and cv_of(j) gives the CV expected there.
    for (int j = 1; j <= lines.size(); ++j) {
        const int cv = cv_of(j);
        if (cv > 0 && !standard_line_fits(lines[j - 1], cv)) return j;
    }
    return std::nullopt;
}

std::optional<int> standard_file_fault(const QStringList& lines) {
    // The header is checked only for control characters. With cv_of(j) = j - 1, the header maps to
    // 0 and is skipped, and line j must hold CV j - 1.
    if (has_control_character(lines.value(0))) return 1;
    if (const auto fault = standard_lines_fault(lines, [](int j) { return j - 1; })) return fault;
    if (lines.size() - 1 < kMinStandardCvs) return static_cast<int>(lines.size()) + 1;
    return std::nullopt;
}

QString data_file_path(const QString& folder, const QString& name) {
    return find_file_ci(folder, name);
}

CvListFileResult read_cv_list_file(const QString& path, ListFiles& files, CvTable& table,
                                   const CvListOptions& options) {
    CvListFileResult result;
    const QFileInfo info(path);
    // An empty path stays empty. A path whose file name part is empty, such as one ending in a
    // separator, fails with "No file name" as well.
    result.path = path.isEmpty() ? path : find_file_ci(info.path(), info.fileName());
    if (path.isEmpty() || info.fileName().isEmpty()) {
        result.error = QStringLiteral("No file name");
        return result;
    }
    const TextReadResult file = read_text_lines(result.path);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    result.opened = true;
    if (options.standard_file) {
        // On a fault, opened stays true and fault_line is set, while line_buffer and the table are
        // left untouched.
        if (const auto fault = standard_file_fault(file.lines)) {
            result.fault_line = *fault;
            return result;
        }
    }
    result.load = load_cv_list(file.lines, files, table, options);
    return result;
}

QString cannot_open_text(const TextTable& var_texts, const QString& path, bool trailing_breaks) {
    QString text = var_texts.message(1) + u' ' + path + u' ' + var_texts.message(2);
    if (trailing_breaks) text += kCrLf + kCrLf;
    return text;
}

QString damaged_file_text(const TextTable& var_texts, const QString& path, int line) {
    return var_texts.message(1) + u' ' + path + u' ' + var_texts.message(650) + u' ' + QString::number(line);
}

} // namespace velmor
