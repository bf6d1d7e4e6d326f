// Speed-step and brake list files (*.fcr, *.bcr) and the speed-step presets, through every reader.
#include "dialogs/pre_fahrstufen.h"
#include "dialogs/speed_curves.h"
#include "dialogs/speed_lists.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    for (auto kind : {velmor::ListKind::Speed, velmor::ListKind::Brake}) {
        const velmor::ListRead read = velmor::read_list(kind, lines);
        // A read either fails on one line or gives entries of the lines it may take.
        if (read.bad_line && !read.entries.empty() && *read.bad_line <= read.entries.back().line)
            __builtin_trap();
        for (const velmor::ListEntry& e : read.entries) {
            const bool taken =
                kind == velmor::ListKind::Brake ? e.cv >= 48 && e.cv <= 54 : e.cv >= 10 && e.cv <= 99;
            if (!taken || e.line < 2 || e.line > lines.size()) __builtin_trap();
            if (kind == velmor::ListKind::Brake && e.line > 5) __builtin_trap();
        }
    }
    for (const QString& line : lines)
        if (velmor::field_after_first(line, 4).size() > line.size()) __builtin_trap();
    // A pair taken as valid writes what CV2 and CV5 hold, step 28 at least 28 above step 1.
    if (const auto pair = velmor::read_speed_preset(lines);
        pair && velmor::speed_pair_valid(pair->first, pair->second)) {
        const auto s1 = velmor::typed_whole(pair->first, velmor::Rounding::Down);
        const auto s28 = velmor::typed_whole(pair->second, velmor::Rounding::Down);
        if (!s1 || !s28 || *s1 < 3 || *s28 > 168 || std::int64_t{*s28} - *s1 < 28) __builtin_trap();
    }
    return 0;
}
