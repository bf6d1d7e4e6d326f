// Language files: line prefixes, TABs, control characters and the texts the program reads.
// A file the check accepts must give a text for every number the program reads.
#include "frame/language_files.h"
#include "frame/used_text_numbers.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    namespace used = velmor::used_text_numbers;
    const int kind = data[0] % 3; // 0 messages, 1 menus, 2 captions
    const std::span<const int> numbers = kind == 0   ? std::span<const int>(used::var)
                                         : kind == 1 ? std::span<const int>(used::mnu)
                                                     : std::span<const int>(used::cap);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    const bool tab = kind != 0;
    velmor::TextTable table(kind == 1 ? 500 : 1000);
    const auto fault = velmor::language_file_fault(lines, tab, numbers, table.last_entry());
    if (fault) {
        if (*fault < 1) __builtin_trap();
        return 0;
    }
    // Every line of an accepted file has its entry.
    if (lines.size() > table.last_entry()) __builtin_trap();
    velmor::load_text_table(table, lines);
    for (const int n : numbers) {
        const QString text = tab ? table.tab_text(n).value_or(QString()) : table.message(n);
        if (text.isEmpty() || velmor::has_control_character(text)) __builtin_trap();
    }
    return 0;
}
