/*
 * Loads the standard-value file chosen for the decoder just read into the line buffer and then the
 * CV table. Depending on type, hardware code and firmware, it patches lines from a replacement, a
 * companion or a secondary file. read_or_report reads each file and records it as missing or as
 * the report's failure; any failure sends the load through forget, which zeroes line_count and
 * empties the description columns. The CV22 and CV56 limit tails are rewritten by firmware before
 * split_buffer_rows fills the table.
 */
#include "standard_loading.h"

#include "readall/read_steps.h"

#include "frame/cv_list_format.h"
#include "platform/text_file.h"

#include <functional>

namespace velmor {

namespace {

// Reads a data file of the read, reporting it when missing; a fault in it (line j standing for
// CV cv_of(j)) is the report's failure.
std::optional<QStringList> read_or_report(const Session& s, const QString& path, MissingFile::Kind kind,
                                          LoadReport& report, const std::function<int(int)>& cv_of) {
    // A missing file is only listed in report.missing, not a failure, so the caller may go on
    // without it.
    const TextReadResult f = read_text_lines(path);
    if (!f.ok) {
        report.missing.push_back({kind, path});
        return std::nullopt;
    }
    // The standard file is checked as a whole; the others line by line, with cv_of giving each
    // line's CV so the fault can name it.
    const auto fault =
        kind == MissingFile::Standard ? standard_file_fault(f.lines) : standard_lines_fault(f.lines, cv_of);
    if (fault) {
        report.failure = ReadFailure{damaged_data_file_text(s), path, *fault};
        return std::nullopt;
    }
    return f.lines;
}

// Columns 3 to 14 of rows 1 to kRows-1 are emptied; row 0 and columns 0 to 2 and 15 stay.
void forget_descriptions(CvTable& table) {
    for (int r = 1; r < CvTable::kRows; ++r)
        for (int c = 3; c <= 14; ++c)
            table.set(r, c, QString());
}

} // namespace

// drop may exceed the entry: "abcdef" with drop 3 and tail "XY" gives "abcXY", with drop 10 just
// "XY".
QString replace_tail(const QString& entry, int drop, const QString& tail) {
    return entry.left(std::max<qsizetype>(0, entry.size() - drop)) + tail;
}

LoadReport load_standard_values_for_read(Session& s, const std::optional<StandardChoice>& choice) {
    LoadReport report;
    ListFiles& files = s.files;
    QString& v1 = s.read_all.v1_file_path;
    // Both paths are emptied first so that a missing choice leaves no path from an earlier read.
    files.standard_file_path.clear();
    v1.clear();
    if (choice) {
        files.standard_file_path = program_data_path(s, choice->file);
        if (!choice->companion.isEmpty()) v1 = program_data_path(s, choice->companion);
    }
    // Every entry 0 to 500 is emptied so lines of a longer earlier file cannot survive past this
    // file's end.
    for (int i = 0; i <= 500; ++i)
        files.line_buffer[i].clear();

    // Without the file's names, factory values and limits no earlier decoder's may stay.
    auto forget = [&] {
        files.line_count = 0;
        forget_descriptions(s.cv_table);
        return report;
    };
    // With no choice nothing is read and a missing standard file with an empty path is recorded.
    const auto lines = choice ? read_or_report(s, files.standard_file_path, MissingFile::Standard, report, {})
                              : std::nullopt;
    if (!choice) report.missing.push_back({MissingFile::Standard, {}});
    if (!lines) return forget();

    const int type = s.link.decoder_type;
    const DecoderState& d = s.decoder;
    // n, the count store_line_buffer returns, later bounds the replacement entries and gives
    // line_count.
    const int n = store_line_buffer(files, *lines);

    // Only module types 80 to 83 with hardware code 43 and a standard file reaching entry 29 take
    // the replacement lines.
    if (type >= 80 && type <= 83 && d.module_hw_code == 43 && n >= 29) {
        // Hardware code 43: lines 29 and 31 (CV28 and CV30) from the replacement file.
        const auto name = replacement_file(true, s.settings.language);
        if (!name) report.missing.push_back({MissingFile::Replacement, {}});
        const auto repl = name ? read_or_report(s, program_data_path(s, *name), MissingFile::Replacement,
                                                report, [](int j) { return j == 1   ? 28
                                                                           : j == 2 ? 30
                                                                                    : 0; })
                               : std::nullopt;
        // A fault in the replacement file aborts the whole load; a missing one only skips the
        // patch.
        if (report.failure) return forget();
        if (repl && !repl->isEmpty()) files.line_buffer[29] = repl->at(0);
        // Entry 31 is replaced only when the standard file reached it and the replacement file has
        // a second line.
        if (repl && repl->size() >= 2 && n >= 31) files.line_buffer[31] = repl->at(1);
    }

    const bool decoder = type >= 1 && type <= 79;
    // Firmware 1 to 4 take the companion, except firmware 3 at sublevel 4; firmware 3 at sublevel
    // 2 still does.
    const bool takes_companion = d.firmware_number >= 1 && d.firmware_number <= 4 &&
                                 !(d.firmware_number == 3 && d.firmware_sublevel == 4);
    if (decoder && takes_companion && !v1.isEmpty()) {
        // Line j goes to entry 160 + j, the line of CV 159 + j.
        if (const auto comp =
                read_or_report(s, v1, MissingFile::Companion, report, [](int j) { return 159 + j; }))
            store_line_buffer(files, *comp, 161);
        // Without the companion, entries from 161 keep the standard file's lines.
        if (report.failure) return forget();
    }

    if (decoder && d.firmware_number >= 2) {
        QString& cv22 = files.line_buffer[23];
        // Each tail is replaced by one of the same length: 13 characters for "4 / 8 / 16;--", 10
        // for "4 - 127;--". With byte 80 zero, explanation columns 5 and 6 of CV22 are also
        // emptied.
        if (d.image_byte_80 == 0) {
            cv22 = replace_tail(cv22, 13, QStringLiteral("4 / 8 / 16;--"));
            s.explanation_table.set(22, 5, QString());
            s.explanation_table.set(22, 6, QString());
        } else {
            cv22 = replace_tail(cv22, 10, QStringLiteral("4 - 127;--"));
        }
    }
    if (decoder && d.firmware_number >= 5)
        files.line_buffer[57] = replace_tail(files.line_buffer[57], 10, QStringLiteral("0 - 7;--"));

    if ((type == 7 || type == 8) && (d.firmware_number == 6 || d.firmware_number == 7)) {
        const auto name = secondary_file(true, type, d.firmware_number, s.settings.language);
        if (!name) report.missing.push_back({MissingFile::Secondary, {}});
        // Firmware 6 from entry 183 (CV182); firmware 7: CV25, CV56, then from entry 184 (CV183).
        const auto cv_of = [fw = d.firmware_number](int j) {
            if (fw == 6) return 181 + j;
            return j == 1 ? 25 : j == 2 ? 56 : 180 + j;
        };
        const auto extra =
            name ? read_or_report(s, program_data_path(s, *name), MissingFile::Secondary, report, cv_of)
                 : std::nullopt;
        if (report.failure) return forget();
        if (extra && d.firmware_number == 6) {
            store_line_buffer(files, *extra, 183);
        } else if (extra) {
            // Firmware 7: CV25 and CV56 first, then CV183 onwards.
            if (extra->size() > 0) files.line_buffer[26] = extra->at(0);
            if (extra->size() > 1) files.line_buffer[57] = extra->at(1);
            // mid(2) skips the two lines already placed at entries 26 and 57.
            if (extra->size() > 2) store_line_buffer(files, extra->mid(2), 184);
        }
    }

    // A nonzero image byte 80 fixes 184 rows whatever the file's length; otherwise the row count
    // is n - 1.
    files.line_count = d.image_byte_80 > 0 ? 184 : std::max(0, n - 1);
    split_buffer_rows(files, s.cv_table, files.line_count,
                      {.keep_column_2 = true, .empty_column_2_as_zero = true});
    return report;
}

} // namespace velmor
