#pragma once
#include "frame/session.h"

#include <QString>

namespace velmor::test {

// Message text n reads "m<n>", caption text n "c<n>".
inline void fill_texts(Session& s) {
    for (int n = 1; n <= 1000; ++n) {
        s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
        s.texts.caption_texts.set_entry(
            n, QStringLiteral("%1 c%2\ttail").arg(n, 3, 10, QLatin1Char('0')).arg(n));
    }
}

// Byte p holds p mod 251, so most positions can be told apart.
inline DecoderImage numbered_image(int size, int type) {
    DecoderImage img;
    img.bytes.resize(size);
    for (int p = 1; p <= size; ++p)
        img.bytes[p - 1] = static_cast<char>(p % 251);
    img.decoder_type = type;
    return img;
}

inline void set_byte(DecoderImage& img, int p, int v) {
    img.bytes[p - 1] = static_cast<char>(v);
}

inline QString num(int p) {
    return QString::number(p % 251);
}

} // namespace velmor::test
