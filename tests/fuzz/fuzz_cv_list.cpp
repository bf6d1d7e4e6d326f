// CV list files (standard-value, preset and saved lists) with every reader option.
#include "frame/cv_list_format.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <cstdint>

// Loads fuzzed bytes as a CV list: the low five bits of the first byte set the reader options, and
// the rest is decoded as CP1252, split into lines and loaded into fresh list files and a fresh
// table.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned flags = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    velmor::CvListOptions options;
    options.keep_column_2 = flags & 1;
    options.empty_column_2_as_zero = flags & 2;
    options.clear_table_first = flags & 4;
    options.stop_at_ende_cv = flags & 8;
    options.count_header_line = flags & 16;
    velmor::ListFiles files;
    velmor::CvTable table;
    const auto load = velmor::load_cv_list(lines, files, table, options);
    // The trap makes the fuzzer report the input when the row count falls outside 0 to kMaxCvRows
    // or lines are stored past the last line.
    if (load.rows < 0 || load.rows > velmor::kMaxCvRows || load.lines_stored > velmor::ListFiles::kLastLine)
        __builtin_trap();
    return 0;
}
