// Explanation files: block headers, counts, empty lines and limits; the CV160 record of V1 files.
#include "frame/explanation_format.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "readall/explanation_loading.h"

#include <cstdint>

// Checks the explanation readers on fuzzed text: the low bit of the first byte decides whether an
// empty line takes a row, and the rest becomes CP1252 lines. The V1 record search, block parsing
// and storing must each keep their line and block limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    velmor::ExplanationOptions options;
    options.empty_line_takes_row = data[0] & 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    const auto record = velmor::find_v1_record(lines);
    if (record.status == velmor::V1Record::Found && record.block.lines.size() > velmor::kMaxExplanationLines)
        __builtin_trap();
    const auto parse = velmor::parse_explanation_blocks(lines, options);
    if (parse.blocks.size() > static_cast<size_t>(velmor::kMaxExplanationBlocks)) __builtin_trap();
    velmor::ExplanationTable table;
    // Rows are numbered from 1, one per parsed block, in parse order.
    int row = 1;
    for (const auto& block : parse.blocks) {
        if (block.lines.size() > velmor::kMaxExplanationLines) __builtin_trap();
        velmor::store_explanation_block(table, row++, block);
    }
    return 0;
}
