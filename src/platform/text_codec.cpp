/*
 * Converts between Windows-1252 bytes and text. Bytes below 0x80 and from 0xA0 up map to the same
 * code point. Bytes 0x80..0x9F go through high_block, whose zero entries keep the byte as a C1
 * control, so every byte decodes and encodes back to itself.
 */
#include "text_codec.h"

#include <algorithm>
#include <array>

namespace velmor {
namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (kept as C1 controls).
constexpr std::array<char16_t, 32> high_block = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Returns the byte for c, or -1 when there is none. A C1 control U+0080+i encodes back to its byte
// only where high_block[i] is 0.
int byte_for(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i) {
        if (high_block[i] == c) return 0x80 + i;
        if (high_block[i] == 0 && c == 0x80 + i) return c;
    }
    return -1;
}

} // namespace

QString decode_cp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b < 0xA0 && high_block[b - 0x80] != 0)
            out.append(QChar(high_block[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

QByteArray encode_cp1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int b = byte_for(c.unicode());
        // Characters with no byte become '?', so encoding can lose text. fits_cp1252 checks this
        // beforehand.
        out.append(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

bool fits_cp1252(const QString& text) {
    for (QChar c : text)
        if (byte_for(c.unicode()) < 0) return false;
    return true;
}

bool is_control_character(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

bool has_control_character(const QString& line) {
    return std::any_of(line.begin(), line.end(),
                       [](QChar c) { return c != u'\t' && is_control_character(c); });
}

} // namespace velmor
