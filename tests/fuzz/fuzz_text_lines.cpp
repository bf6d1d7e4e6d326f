// Language and list files as they come from disk: decoding, line splitting, table readers.
#include "frame/session.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = velmor::decode_cp1252(bytes);
    if (velmor::encode_cp1252(text) != bytes) __builtin_trap();
    velmor::TextTable table(1000);
    int n = 1;
    for (const QString& line : velmor::split_lines(text)) {
        table.set_entry(n, line);
        (void)table.message(n);
        (void)table.tab_text(n);
        ++n;
    }
    return 0;
}
