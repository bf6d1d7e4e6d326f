// Kept apart: the kernel's termios2 header cannot share a unit with <termios.h>.
#include "serial_speed.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace velmor {

bool set_line_speed(int fd, int baud) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return false;
    tio.c_cflag &= ~CBAUD;
    tio.c_cflag |= BOTHER;
    tio.c_ispeed = static_cast<speed_t>(baud);
    tio.c_ospeed = static_cast<speed_t>(baud);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

} // namespace velmor
