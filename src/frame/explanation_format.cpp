/*
 * Reads explanation files into the explanation table in two stages. parse_explanation_blocks turns
 * lines into blocks and stops at the first fault, keeping what it read. read_explanation_lines
 * then stores every kept block, so a faulty file still fills the rows before its fault. Each
 * stored block replaces its whole row. read_explanation_file only finds and reads the file and
 * hands its lines on.
 */
#include "explanation_format.h"

#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <QFileInfo>
#include <algorithm>

namespace velmor {

std::optional<int> explanation_line_count(const QString& header) {
    // The count starts at the fifth character: for "022;4", mid(4) gives "4".
    const QString text = header.mid(4);
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        digits = true;
        // Digits past a value of 1000000 are still consumed but no longer added, so the result
        // stays below 10000000 and fits an int.
        if (value < 1000000) value = value * 10 + (text[i].unicode() - u'0');
    }
    if (!digits) return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

std::optional<int> explanation_header_cv(const QString& header) {
    const qsizetype semi = header.indexOf(u';');
    // No ";" (index -1) or one at the very start (index 0) leaves no number to read.
    if (semi <= 0) return std::nullopt;
    bool ok = false;
    const int cv = header.left(semi).toInt(&ok);
    // toInt alone would also take a sign or blanks; only plain digits name a CV.
    const bool digits =
        std::all_of(header.begin(), header.begin() + semi, [](QChar c) { return c >= u'0' && c <= u'9'; });
    return ok && digits ? std::optional<int>(cv) : std::nullopt;
}

ExplanationParse parse_explanation_blocks(const QStringList& lines, const ExplanationOptions& options) {
    ExplanationParse parse;
    auto fail = [&parse](ExplanationReadError e, qsizetype at) {
        parse.error = e;
        parse.line = static_cast<int>(at) + 1;
        return parse;
    };
    bool any_header = false;
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString& header = lines[i];
        // Set before each line is handled, so a fault reports the index the next block would have
        // had.
        parse.block = static_cast<int>(parse.blocks.size());
        if (header.isEmpty() && !options.empty_line_takes_row) {
            ++i;
            continue;
        }
        // Checked before a block is added, so at most kMaxExplanationBlocks blocks are ever kept.
        if (static_cast<int>(parse.blocks.size()) >= kMaxExplanationBlocks)
            return fail(ExplanationReadError::TooManyBlocks, i);
        ExplanationBlock block{header, {}};
        if (header.isEmpty()) {
            ++i;
            parse.blocks.push_back(block);
            continue;
        }
        any_header = true;
        if (has_control_character(header)) return fail(ExplanationReadError::Binary, i);
        const auto n = explanation_line_count(header);
        if (!n) return fail(ExplanationReadError::BadHeader, i);
        if (options.row_of) {
            const int row = options.row_of(parse.block);
            // A header whose CV cannot be read gives nullopt, which also differs from row, so it
            // counts as WrongCv.
            if (row > 0 && explanation_header_cv(header) != row)
                return fail(ExplanationReadError::WrongCv, i);
        }
        const qsizetype header_at = i++;
        // A negative count reads as 0 lines. A count over the row limit reads only
        // kMaxExplanationLines lines: 75 gives 70 lines, then BlockTooLong.
        const int wanted = std::max(0, *n);
        const int taken = std::min(wanted, kMaxExplanationLines);
        for (int j = 0; j < taken && i < lines.size(); ++j) {
            if (has_control_character(lines[i])) {
                // The lines read so far are kept before the fault is returned.
                parse.blocks.push_back(block);
                return fail(ExplanationReadError::Binary, i);
            }
            block.lines.append(lines[i++]);
        }
        parse.blocks.push_back(block);
        // Both faults name the header line, not the line where reading stopped.
        if (block.lines.size() < taken) return fail(ExplanationReadError::Truncated, header_at);
        if (wanted > taken) return fail(ExplanationReadError::BlockTooLong, header_at);
    }
    if (!any_header) {
        parse.block = 0;
        return fail(ExplanationReadError::Empty, 0);
    }
    return parse;
}

void store_explanation_block(ExplanationTable& table, int row, const ExplanationBlock& block) {
    if (row < 0 || row >= ExplanationTable::kRows) return;
    table.clear_row(row);
    table.set(row, 0, block.header);
    for (qsizetype j = 0; j < block.lines.size() && j < kMaxExplanationLines; ++j)
        table.set(row, static_cast<int>(j) + 1, block.lines[j]);
}

ExplanationReadResult read_explanation_lines(const QStringList& lines, ExplanationTable& table,
                                             const ExplanationOptions& options, int first_row) {
    const ExplanationParse parse = parse_explanation_blocks(lines, options);
    ExplanationReadResult result;
    result.error = parse.error;
    result.line = parse.line;
    for (const ExplanationBlock& block : parse.blocks) {
        // Rows run on from first_row, one per stored block, and row 0 is never written.
        const int row = first_row + result.blocks;
        // Running out of rows replaces any parse fault with TooManyBlocks; the blocks already
        // stored remain.
        if (row < 1 || row >= ExplanationTable::kRows) {
            result.error = ExplanationReadError::TooManyBlocks;
            break;
        }
        store_explanation_block(table, row, block);
        ++result.blocks;
    }
    return result;
}

ExplanationReadResult read_explanation_file(const QString& path, ExplanationTable& table,
                                            const ExplanationOptions& options, int first_row) {
    const QFileInfo info(path);
    const TextReadResult file =
        read_text_lines(path.isEmpty() ? path : find_file_ci(info.path(), info.fileName()));
    if (!file.ok) {
        ExplanationReadResult r;
        r.error = ExplanationReadError::NotOpened;
        r.detail = file.error;
        return r;
    }
    return read_explanation_lines(file.lines, table, options, first_row);
}

} // namespace velmor
