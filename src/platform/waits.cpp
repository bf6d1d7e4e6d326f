/*
 * Provides blocking waits that keep serving Qt events: a loop that calls processEvents until a
 * condition holds, a variant that a single-shot timer cuts short, and a plain sleep built on it,
 * all stretchable by one environment factor.
 */
#include "waits.h"

#include "whole_number.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace velmor {

double timer_scale() {
    // Computed on the first call only; a missing, unparsable, zero or negative value leaves the
    // factor at 1.
    static const double scale = [] {
        bool ok = false;
        const double v = qEnvironmentVariable("VELMOR_TIMER_SCALE").toDouble(&ok);
        return ok && v > 0 ? v : 1.0;
    }();
    return scale;
}

int scaled_ms(int ms) {
    return std::max(1, clamped_whole<int>(ms * timer_scale(), Rounding::Nearest));
}

void wait_until(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
    bool expired = false;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&expired] { expired = true; });
    timer.start(std::max(0, timeout_ms));
    wait_until([&] { return done() || expired; });
    // done() is asked once more, so a condition that became true in the same pass as the timeout
    // still counts as met.
    return done();
}

void wait_seconds(double seconds) {
    if (seconds <= 0) return;
    wait_until([] { return false; }, clamped_whole<int>(seconds * 1000 * timer_scale(), Rounding::Nearest));
}

} // namespace velmor
