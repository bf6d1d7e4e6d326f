#pragma once
#include "frame/session.h"
#include "support/image_fixture.h"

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

inline QString num(int p) {
    return QString::number(p % 251);
}

} // namespace velmor::test
