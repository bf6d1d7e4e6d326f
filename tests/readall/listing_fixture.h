#pragma once
#include "frame/session.h"

#include <QLocale>

namespace velmor::test {

inline void set_message(Session& s, int n, const QString& text) {
    s.texts.var_texts.set_entry(n, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + text);
}

// Message texts the listings use, with recognisable contents.
inline void set_listing_texts(Session& s) {
    set_message(s, 298, "FS 0-168");
    set_message(s, 299, "FS 0-180");
    set_message(s, 301, "Fahrstufe");
    for (int n : {303, 304, 305, 306, 447, 448, 574, 599, 600})
        set_message(s, n, QStringLiteral("T%1").arg(n));
    set_message(s, 601, "Spurführung aktiv");
    for (int m = 1; m <= 12; ++m)
        set_message(s, 413 + m, QStringLiteral("M%1").arg(m));
}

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
