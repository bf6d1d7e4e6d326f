#pragma once
#include <functional>

namespace velmor {

// Every program timer interval is multiplied by this ($VELMOR_TIMER_SCALE, for tests; default 1).
double timer_scale();
int scaled_ms(int ms);

// Runs a nested event loop, sleeping until an event arrives, until done() is true.
// Handlers of clicks, timers and serial bytes run meanwhile.
void wait_until(const std::function<bool()>& done);
// Same, but gives up after timeout_ms (already scaled by the caller if wanted); true when done() held.
bool wait_until(const std::function<bool()>& done, int timeout_ms);

// Returns after the given time has passed, serving events meanwhile; 0 returns at once.
void wait_seconds(double seconds);

} // namespace velmor
