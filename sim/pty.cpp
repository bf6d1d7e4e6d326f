/*
 * Opens a pseudo-terminal whose master side is used without blocking and whose slave side is held
 * open in raw mode, then offers full and partial writes and draining reads on the master.
 * ComBinding publishes a device path to the program through a $VELMOR_COM<n> environment variable
 * and removes it again on unbind or destruction.
 */
#include "pty.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace velmor::sim {

Pty::Pty() {
    // O_NONBLOCK makes reads and writes on the master return at once; O_NOCTTY keeps it from
    // becoming the process's controlling terminal.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    slave_path_ = QString::fromLocal8Bit(ptsname(master_));
    slave_keepalive_ = ::open(ptsname(master_), O_RDWR | O_NOCTTY);
    if (slave_keepalive_ >= 0) {
        termios t{};
        tcgetattr(slave_keepalive_, &t);
        // Raw mode turns off echo, line editing and byte translation, so binary frames pass
        // unchanged.
        cfmakeraw(&t);
        tcsetattr(slave_keepalive_, TCSANOW, &t);
    }
}

Pty::~Pty() {
    if (slave_keepalive_ >= 0) ::close(slave_keepalive_);
    if (master_ >= 0) ::close(master_);
}

// Stops at the first EAGAIN or other error, and returns how many bytes the master took up to then.
qsizetype Pty::write_some(const char* data, qsizetype size) {
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::write(master_, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            break; // EAGAIN: the line is full for now
        }
        done += n;
    }
    return done;
}

void Pty::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qsizetype n = write_some(bytes.constData() + done, bytes.size() - done);
        // A result of 0 with errno other than EAGAIN means a real write error, and the rest is
        // dropped. A full line is retried every millisecond, which blocks the caller meanwhile.
        if (n == 0 && errno != EAGAIN) return;
        done += n;
        if (done < bytes.size()) usleep(1000);
    }
}

QByteArray Pty::read_available() {
    QByteArray out;
    char buf[4096];
    for (;;) {
        // When drained, the master returns -1 with EAGAIN because it is non-blocking, and the loop
        // ends.
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;
    }
    return out;
}

void ComBinding::bind(int n, const QString& device_path) {
    // Any earlier variable is removed first, so one binding sets at most one name.
    unbind();
    name_ = QByteArray("VELMOR_COM") + QByteArray::number(n);
    qputenv(name_.constData(), device_path.toLocal8Bit());
}

void ComBinding::unbind() {
    if (!name_.isEmpty()) qunsetenv(name_.constData());
    name_.clear();
}

} // namespace velmor::sim
