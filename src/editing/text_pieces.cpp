/*
 * Positional text helpers over QString that count from 1 and return 0 or an empty text instead of
 * failing, plus val and whole, which read the number a text begins with.
 */
#include "text_pieces.h"

#include "platform/whole_number.h"

#include <cstdint>

namespace velmor::pieces {

int pos(const QString& s, const QString& t, int from) {
    if (from < 1) from = 1;
    // A start beyond one past the end finds nothing. pos("a-b", "-") gives 2.
    if (from > s.size() + 1) return 0;
    const qsizetype i = s.indexOf(t, from - 1);
    return i < 0 ? 0 : static_cast<int>(i) + 1;
}

QString left(const QString& s, int n) {
    return n < 1 ? QString() : s.left(n);
}

QString mid(const QString& s, int start, int n) {
    if (start < 1) start = 1;
    if (start > s.size()) return {};
    return n < 0 ? s.mid(start - 1) : s.mid(start - 1, n);
}

double val(const QString& s) {
    QString t;
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') t += c;
    qsizetype i = 0;
    double sign = 1;
    // Blanks are removed first, so " 1 2.5x" reads as 12.5, "-.5" as -0.5 and "abc" as 0. Only
    // ASCII digits count.
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) sign = t[i++] == u'-' ? -1 : 1;
    double number = 0;
    bool digits = false;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        number = number * 10 + (t[i].unicode() - u'0');
        digits = true;
    }
    if (i < t.size() && t[i] == u'.') {
        double scale = 0.1;
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, scale /= 10) {
            number += (t[i].unicode() - u'0') * scale;
            digits = true;
        }
    }
    return digits ? sign * number : 0;
}

int whole(const QString& s) {
    return clamped_whole<std::int16_t>(val(s));
}

} // namespace velmor::pieces
