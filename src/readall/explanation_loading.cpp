/*
 * Loads the explanation texts for the decoder just read into a copy of the session's explanation
 * table, and writes that copy back only when every step returned true, so a fault inside any file
 * leaves the session's table untouched. ExplanationLoader::run clears rows 0 to 200, fills blocks
 * from the main file (and, for hardware code 43, from the replacement file), then the firmware 6/7
 * secondary blocks, the fixed CV22 and CV56 texts and the companion's CV160 block; later steps
 * write over rows the earlier ones filled. A missing file is pushed to the report's missing list
 * and the load goes on, while a fault sets the report's failure and stops it.
 */
#include "explanation_loading.h"

#include "readall/read_steps.h"

#include "frame/explanation_format.h"
#include "frame/shared_procedures.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "platform/whole_number.h"

#include <algorithm>

namespace velmor {

namespace {

// Maps a parse error to the message text shown with the failing file and row; values not listed
// here give an empty text.
QString parse_error_text(const Session& s, ExplanationReadError e) {
    switch (e) {
    case ExplanationReadError::BadHeader:
        return type_mismatch_text();
    case ExplanationReadError::Truncated:
    case ExplanationReadError::Empty:
        return past_end_text();
    case ExplanationReadError::BlockTooLong:
    case ExplanationReadError::TooManyBlocks:
        return out_of_range_text();
    case ExplanationReadError::Binary:
    case ExplanationReadError::WrongCv:
        return damaged_data_file_text(s);
    default:
        return {};
    }
}

bool is_module(int decoder_type) {
    return decoder_type >= 80 && decoder_type <= 83;
}

class ExplanationLoader {
  public:
    ExplanationLoader(Session& s, LoadReport& report) : s_(s), report_(report), table_(s.explanation_table) {}

    // Each step returns early on a fault, which skips the final assignment, so the table_ copy
    // with its partly loaded rows is thrown away.
    void run(const ExplanationChoice& choice) {
        for (int r = 0; r <= 200; ++r)
            table_.clear_row(r);
        const int type = s_.link.decoder_type;
        const int fw = s_.decoder.firmware_number;
        QString main_path;
        if (choice.kind == ExplanationChoice::File) {
            main_path = program_data_path(s_, choice.file);
            if (!main_file(main_path, choice.companion)) return;
        } else {
            // No file was chosen, so this is reported with an empty path; together with the
            // clearing above, every row ends up empty.
            missing(MissingFile::Explanation, {});
            clear_upper_rows();
        }
        if ((type == 7 || type == 8) && (fw == 6 || fw == 7) && !secondary(type, fw)) return;
        // fixed_cv22 names main_path in its failure, and that path is empty when the choice named
        // no file.
        if (type < 80 && fw >= 2 && fw <= 4 && !fixed_cv22(main_path)) return;
        if (type < 80 && fw >= 5) {
            // Written after the secondary blocks, so for firmware 7 this header and message texts
            // 402 to 411 overwrite cells 0 to 10 of the block the secondary file put into row 56.
            table_.set(56, 0, QStringLiteral("056;10"));
            for (int k = 1; k <= 10; ++k)
                table_.set(56, k, s_.message_text(401 + k));
        }
        // main_file sets this path only when the chosen file opened and named a companion, and
        // load_explanations empties it beforehand.
        if (type < 80 && fw > 0 && !s_.read_all.v1_file_path.isEmpty() &&
            !companion_block(s_.read_all.v1_file_path))
            return;
        s_.explanation_table = table_;
    }

  private:
    void missing(MissingFile::Kind kind, const QString& path) { report_.missing.push_back({kind, path}); }
    // Without a main file no texts of an earlier decoder may stand in for it.
    void clear_upper_rows() {
        for (int r = 201; r < ExplanationTable::kRows; ++r)
            table_.clear_row(r);
    }
    // Records where the load stopped (text, file, row) and returns false, so callers can return it
    // directly.
    bool fail(const QString& text, const QString& path, int row) {
        report_.failure = ReadFailure{text, path, row};
        return false;
    }

    // False on a fault (the load ends); a missing file is only reported. The paths of the
    // choice are recorded once the file has been read.
    bool main_file(const QString& path, const QString& companion) {
        const TextReadResult f = read_text_lines(path);
        if (!f.ok) {
            missing(MissingFile::Explanation, path);
            clear_upper_rows();
            return true;
        }
        // Set before parsing, so a file that then fails still leaves its name in the session.
        s_.files.help_file_name = path;
        if (!companion.isEmpty()) s_.read_all.v1_file_path = program_data_path(s_, companion);
        const ExplanationParse p = parse_explanation_blocks(
            f.lines, {.empty_line_takes_row = true, .row_of = [](int i) { return i + 1; }});
        // Blocks parsed before an error are stored as well; they only reach the session if no
        // fault follows.
        for (size_t i = 0; i < p.blocks.size(); ++i)
            store_explanation_block(table_, static_cast<int>(i) + 1, p.blocks[i]);
        // p.block counts blocks from 0, so the reported row is p.block + 1, the same as row_of
        // gives.
        if (p.error != ExplanationReadError::None)
            return fail(parse_error_text(s_, p.error), path, p.block + 1);
        // A last line without its line end: the file was cut short inside its last block.
        if (!f.last_line_ended) return fail(past_end_text(), path, static_cast<int>(p.blocks.size()));
        if (is_module(s_.link.decoder_type) && s_.decoder.module_hw_code == 43) return replacement_rows(p);
        return true;
    }

    // Hardware code 43: rows 28 and 30 from the first two blocks of the replacement file.
    bool replacement_rows(const ExplanationParse& primary) {
        // Row 28, for example, needs at least 28 parsed blocks and a non-empty header in
        // blocks[27].
        auto has_block = [&primary](int row) {
            return static_cast<int>(primary.blocks.size()) >= row &&
                   !primary.blocks[row - 1].header.isEmpty();
        };
        // Without a row 28 in the main file there is nothing to replace, and the replacement file
        // is not opened.
        if (!has_block(28)) return true;
        const auto name = replacement_file(false, s_.settings.language);
        if (!name) {
            missing(MissingFile::Replacement, {});
            return true;
        }
        const QString path = program_data_path(s_, *name);
        const TextReadResult f = read_text_lines(path);
        if (!f.ok) {
            missing(MissingFile::Replacement, path);
            return true;
        }
        const int rows[] = {28, 30};
        const ExplanationParse p =
            parse_explanation_blocks(f.lines, {.empty_line_takes_row = true,
                                               .row_of = [&rows](int i) { return i < 2 ? rows[i] : 0; }});
        // With no parse error, a missing block means the file ended too early, hence the past-end
        // text.
        auto fault = [&](int row) {
            return fail(p.error == ExplanationReadError::None ? past_end_text()
                                                              : parse_error_text(s_, p.error),
                        path, row);
        };
        if (p.blocks.empty() || (p.error != ExplanationReadError::None && p.block == 0)) return fault(28);
        store_explanation_block(table_, 28, p.blocks[0]);
        if (!has_block(30)) return true;
        if (p.blocks.size() < 2 || (p.error != ExplanationReadError::None && p.block == 1)) return fault(30);
        store_explanation_block(table_, 30, p.blocks[1]);
        return true;
    }

    // Firmware 6: blocks from row 183; firmware 7: rows 25, 56, then 183 onwards.
    bool secondary(int type, int fw) {
        const auto name = secondary_file(false, type, fw, s_.settings.language);
        if (!name) {
            missing(MissingFile::Secondary, {});
            return true;
        }
        const QString path = program_data_path(s_, *name);
        const TextReadResult f = read_text_lines(path);
        if (!f.ok) {
            missing(MissingFile::Secondary, path);
            return true;
        }
        // Firmware 6 maps index 0 to row 183; firmware 7 maps 0 to 25, 1 to 56, then 2 to 183 and
        // 3 to 184.
        auto row_of = [fw](int i) {
            if (fw == 6) return 183 + i;
            return i == 0 ? 25 : i == 1 ? 56 : 181 + i;
        };
        const ExplanationParse p = parse_explanation_blocks(f.lines, {.row_of = row_of});
        for (size_t i = 0; i < p.blocks.size(); ++i) {
            const int row = row_of(static_cast<int>(i));
            // Checked before storing, since a long file can push row_of past the table's last row.
            if (row >= ExplanationTable::kRows) return fail(out_of_range_text(), path, row);
            store_explanation_block(table_, row, p.blocks[i]);
        }
        if (p.error != ExplanationReadError::None)
            return fail(parse_error_text(s_, p.error), path, row_of(p.block));
        return true;
    }

    // Firmware 2 to 4 with bit 5 of CV22 clear: the fixed CV22 text in cells 0 to 4.
    bool fixed_cv22(const QString& main_path) {
        const auto cv22 = number_value(s_.cv_table.cell(22, 2));
        if (!cv22) return fail(type_mismatch_text(), main_path, 22);
        // Bit 5 (value 32) set keeps the main file's row 22; for example 38 has it set, 6 does
        // not.
        if (clamped_whole<int>(*cv22) & 32) return true;
        table_.set(22, 0, QStringLiteral("022;4"));
        for (int k = 1; k <= 4; ++k)
            table_.set(22, k, s_.message_text(397 + k));
        return true;
    }

    // The CV160 block of the companion.
    bool companion_block(const QString& path) {
        const TextReadResult f = read_text_lines(path);
        if (!f.ok) {
            missing(MissingFile::Companion, path);
            return true;
        }
        const V1Record r = find_v1_record(f.lines);
        switch (r.status) {
        case V1Record::Found:
            store_explanation_block(table_, 160, r.block);
            return true;
        case V1Record::HeaderLast:
            return true; // row 160 stays
        case V1Record::BadCount:
            return fail(type_mismatch_text(), path, 160);
        case V1Record::TooLong:
            return fail(out_of_range_text(), path, 160);
        case V1Record::Binary:
            return fail(damaged_data_file_text(s_), path, 160);
        case V1Record::NoHeader:
        case V1Record::Truncated:
            break;
        }
        return fail(past_end_text(), path, 160);
    }

    Session& s_;
    LoadReport& report_;
    ExplanationTable table_; // committed to the session only when the whole load went through
};

} // namespace

V1Record find_v1_record(const QStringList& lines) {
    V1Record r;
    qsizetype at = -1;
    // The record's header begins the line ("CV160nn", or "160;n" in a main file that is its own
    // companion); a text line that only mentions CV160 is no header.
    for (qsizetype i = 0; i < lines.size() && at < 0; ++i)
        if (lines[i].startsWith(QStringLiteral("CV160")) || lines[i].startsWith(QStringLiteral("160;")))
            at = i;
    if (at < 0) return r;
    r.line = static_cast<int>(at) + 1;
    // A header with nothing after it is no record, and companion_block then leaves row 160 as it
    // was.
    if (at == lines.size() - 1) {
        r.status = V1Record::HeaderLast;
        return r;
    }
    r.block.header = lines[at];
    // The Truncated test: a header at index 3 with count 2 needs indices 4 and 5, so a list of 5
    // lines or fewer (3 + 2 >= size) is cut short.
    const auto n = explanation_line_count(r.block.header);
    if (!n)
        r.status = V1Record::BadCount;
    else if (*n > kMaxExplanationLines)
        r.status = V1Record::TooLong;
    else if (at + *n >= lines.size())
        r.status = V1Record::Truncated;
    else {
        // std::max keeps a negative count from reaching mid as a negative length; such a count
        // gives an empty block.
        r.block.lines = lines.mid(at + 1, std::max(0, *n));
        r.status =
            std::ranges::any_of(r.block.lines, has_control_character) ? V1Record::Binary : V1Record::Found;
    }
    return r;
}

LoadReport load_explanations(Session& s, const ExplanationChoice& choice) {
    LoadReport report;
    // Both paths are emptied first, so neither survives from the previous decoder; main_file sets
    // them again only from a file that opens.
    s.files.help_file_name.clear();
    s.read_all.v1_file_path.clear();
    ExplanationLoader(s, report).run(choice);
    return report;
}

} // namespace velmor
