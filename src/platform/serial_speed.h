#pragma once

namespace velmor {

// Sets any line speed on an open terminal (standard or not, e.g. 14400); errno on failure.
bool set_line_speed(int fd, int baud);

} // namespace velmor
