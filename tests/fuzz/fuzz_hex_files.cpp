// Intel HEX files as they come from disk: the image-file reader and the programmer's reader.
// Whatever either takes must come out again through the export.
#include "platform/text_codec.h"
#include "platform/text_file.h"
#include "tools/memory_image.h"
#include "tools/stk500.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = velmor::split_lines(velmor::decode_cp1252(bytes));
    if (const auto image = velmor::image_from_hex_lines(lines)) {
        if (image->size() != 512) __builtin_trap();
        const QStringList rows = velmor::dump_rows(*image);
        if (velmor::image_from_hex_lines(
                velmor::hex_file_lines(rows, velmor::last_hex_record(int(rows.size())))) != image)
            __builtin_trap();
    }
    if (const auto eeprom = velmor::stk500::eeprom_from_hex(lines)) {
        if (eeprom->isEmpty() || eeprom->size() > 0xFFFF + 0xFF) __builtin_trap();
        // Programmed a page at a time; every message frames and parses back.
        for (const QByteArray& body : velmor::stk500::run_bodies(*eeprom)) {
            velmor::stk500::Message m;
            int used = 0;
            const QByteArray f = velmor::stk500::frame(1, body);
            if (velmor::stk500::parse(f, &m, &used) != velmor::stk500::Parse::Complete || used != f.size() ||
                m.body != body)
                __builtin_trap();
        }
    }
    return 0;
}
