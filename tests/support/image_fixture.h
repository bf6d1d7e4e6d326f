#pragma once
#include "frame/session.h"

#include <QByteArray>

namespace velmor::test {

// An image whose byte p holds p mod 251, so most positions can be told apart.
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

inline void set_text(DecoderImage& img, int p, const QByteArray& t) {
    for (int i = 0; i < t.size(); ++i)
        img.bytes[p - 1 + i] = t[i];
}

} // namespace velmor::test
