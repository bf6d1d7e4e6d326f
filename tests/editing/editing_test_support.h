#pragma once
#include "frame/session.h"

namespace velmor::test {

// Message text n reads "m<n>", caption and menu text n "c<n>" (ended by a TAB).
inline void fill_editing_texts(Session& s) {
    for (int n = 1; n <= 1000; ++n) {
        const QString prefix = QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
        s.texts.var_texts.set_entry(n, prefix + QStringLiteral("m%1").arg(n));
        s.texts.caption_texts.set_entry(n, prefix + QStringLiteral("c%1\ttail").arg(n));
        if (n <= 500) s.texts.menu_texts.set_entry(n, prefix + QStringLiteral("c%1\ttail").arg(n));
    }
}

} // namespace velmor::test
