/*
 * Sets up message texts for the listing tests so each listed line shows which message it came
 * from. The tests' expected lines hold only the text after the number prefix.
 */
#pragma once
#include "frame/session.h"
#include "support/image_fixture.h"

#include <QLocale>

namespace velmor::test {

inline void set_message(Session& s, int n, const QString& text) {
    // Message 7 with text "x" becomes "0007x": the number zero-padded to four digits, then the
    // text.
    s.texts.var_texts.set_entry(n, QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + text);
}

// Message texts the listings use, with recognisable contents.
inline void set_listing_texts(Session& s) {
    set_message(s, 298, "FS 0-168");
    set_message(s, 299, "FS 0-180");
    set_message(s, 301, "Fahrstufe");
    for (int n : {303, 304, 305, 306, 312, 313, 447, 448, 574, 599, 600})
        set_message(s, n, QStringLiteral("T%1").arg(n));
    set_message(s, 601, "Spurführung aktiv");
    for (int m = 1; m <= 12; ++m)
        set_message(s, 413 + m, QStringLiteral("M%1").arg(m));
}

} // namespace velmor::test
