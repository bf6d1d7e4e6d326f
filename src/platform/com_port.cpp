/*
 * Turns a COM number into a Linux serial device path and drives that device through plain POSIX
 * calls. PortMap resolves the number. ComPort opens the device non-blocking, checks that it is a
 * terminal, takes an exclusive flock and applies the parsed settings through termios. A
 * QSocketNotifier then drains arriving bytes into input_ and emits bytes_arrived. The read calls
 * refill input_ with pull before they use it. A failed open leaves a PortFailure behind, which
 * describe_failure turns into English text.
 */
#include "com_port.h"

#include "serial_speed.h"
#include "settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPortInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

namespace velmor {

PortMap::PortMap(SettingsStore* settings, QString app) : settings_(settings), app_(std::move(app)) {}

// Only ttyS, ttyUSB and ttyACM names ending in digits are taken. They are sorted by kind, then by
// number as an integer, so ttyUSB10 comes after ttyUSB2. For example, ttyACM0, ttyUSB0 and ttyS1
// are returned as ttyS1, ttyUSB0, ttyACM0, each as its system location.
QStringList PortMap::system_devices() {
    struct Entry {
        int group;
        int number;
        QString path;
    };
    static const QRegularExpression re(QStringLiteral("^tty(S|USB|ACM)(\\d+)$"));
    QList<Entry> entries;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const auto m = re.match(info.portName());
        if (!m.hasMatch()) continue;
        const QString kind = m.captured(1);
        const int group = kind == u"S" ? 0 : kind == u"USB" ? 1 : 2;
        entries.append({group, m.captured(2).toInt(), info.systemLocation()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.group != b.group ? a.group < b.group : a.number < b.number;
    });
    QStringList out;
    for (const auto& e : entries)
        out.append(e.path);
    return out;
}

QString PortMap::device_for(int n) const {
    // Numbers outside 1 to 31 stand for no device.
    if (n < kFirstComPort || n > kLastComPort) return {};
    const QString env = qEnvironmentVariable(qPrintable(QStringLiteral("VELMOR_COM%1").arg(n)));
    if (!env.isEmpty()) return env;
    if (settings_) {
        const QString bound =
            settings_->get_setting(app_, QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n));
        if (!bound.isEmpty()) return bound;
    }
    const QStringList devices = system_devices();
    // The system list is built fresh on each call, so this default follows devices being plugged
    // in and out. For example, with ttyS0 and ttyUSB0 present, COM2 gives the ttyUSB0 path and
    // COM3 gives an empty string.
    return n <= devices.size() ? devices[n - 1] : QString();
}

std::optional<SerialSettings> parse_serial_settings(const QString& text) {
    // The text needs exactly four comma-separated parts. The baud must be a positive integer, the
    // parity one letter from n, o, e, m or s in either case, the data bits 5 to 8, and the stop
    // bits 1, 1.5 or 2. "4800,N,8,1" is accepted, while "4800,n,8" and "4800,x,8,1" give nullopt.
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) return std::nullopt;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0) return std::nullopt;
    const QString p = parts[1].trimmed().toLower();
    if (p.size() != 1 || !QStringLiteral("noems").contains(p)) return std::nullopt;
    s.parity = p[0].toLatin1();
    s.data_bits = parts[2].trimmed().toInt(&ok);
    if (!ok || s.data_bits < 5 || s.data_bits > 8) return std::nullopt;
    s.stop_bits = parts[3].trimmed().toDouble(&ok);
    if (!ok || (s.stop_bits != 1 && s.stop_bits != 1.5 && s.stop_bits != 2)) return std::nullopt;
    return s;
}

PortFailure open_failure(const QString& device, int e) {
    PortFailure f;
    f.device = device;
    // Any error number not listed counts as InUse but keeps its own system text. An error number
    // of 0 is described as EBUSY.
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        f.kind = PortFailure::Missing;
        break;
    case EACCES:
    case EPERM:
        f.kind = PortFailure::NoPermission;
        break;
    case EBUSY:
    default:
        f.kind = PortFailure::InUse;
        if (!e) e = EBUSY;
        break;
    }
    f.detail = QString::fromLocal8Bit(std::strerror(e));
    return f;
}

QString describe_failure(const PortFailure& f) {
    switch (f.kind) {
    // No failure gives an empty text.
    case PortFailure::None:
        return {};
    case PortFailure::Unassigned:
        return QStringLiteral("COM%1 is not assigned to a serial device.").arg(f.com_number);
    case PortFailure::Missing:
        return QStringLiteral("The serial device %1 does not exist (%2). Check that the programming unit is "
                              "plugged in, or bind the COM number to its device.")
            .arg(f.device, f.detail);
    case PortFailure::NoPermission:
        return QStringLiteral("No permission to open the serial device %1 (%2). Add your user to the dialout "
                              "group (sudo adduser $USER dialout) and log in again.")
            .arg(f.device, f.detail);
    case PortFailure::InUse:
        return QStringLiteral(
                   "The serial device %1 is in use by another program (%2). Close that program and "
                   "try again.")
            .arg(f.device, f.detail);
    case PortFailure::NotSerial:
        return QStringLiteral("%1 is not a serial device.").arg(f.device);
    case PortFailure::Settings:
        return QStringLiteral("The serial device %1 does not take the settings %2 (%3).")
            .arg(f.device, f.settings, f.detail);
    }
    return {};
}

QString describe_open_failure(const QString& device, int e) {
    return describe_failure(open_failure(device, e));
}

ComPort::ComPort(const PortMap* map, QObject* parent) : QObject(parent), map_(map) {}

ComPort::~ComPort() {
    close();
}

void ComPort::set_port_number(int n) {
    number_ = n;
}

bool ComPort::set_settings(const QString& text) {
    // Malformed text leaves the earlier settings in place. Valid text is stored even when an open
    // port then refuses it, and false is returned in that case.
    const auto s = parse_serial_settings(text);
    if (!s) return false;
    settings_ = *s;
    settings_text_ = text;
    return !is_open() || apply_settings();
}

bool ComPort::apply_settings() {
    termios t{};
    if (tcgetattr(fd_, &t) != 0) return false;
    // cfmakeraw turns off echo and line processing. CLOCAL ignores the modem lines and CREAD turns
    // the receiver on. The size, parity, stop-bit and flow-control bits are then cleared, so only
    // the chosen settings apply.
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CMSPAR);
    switch (settings_.data_bits) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    default:
        t.c_cflag |= CS8;
        break;
    }
    switch (settings_.parity) {
    case 'o':
        t.c_cflag |= PARENB | PARODD;
        break;
    case 'e':
        t.c_cflag |= PARENB;
        break;
    // Mark parity sets PARENB, PARODD and CMSPAR, and space parity sets PARENB and CMSPAR. 'n'
    // adds no parity bit.
    case 'm':
        t.c_cflag |= PARENB | PARODD | CMSPAR;
        break;
    case 's':
        t.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // 1.5 stop bits also sets CSTOPB, the same flag as 2.
    if (settings_.stop_bits > 1) t.c_cflag |= CSTOPB;
    // With VMIN and VTIME at 0, a read returns at once with whatever has arrived, or with nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    return set_line_speed(fd_, settings_.baud);
}

QString ComPort::error_text() const {
    return describe_failure(failure_);
}

QString ComPort::device() const {
    return map_ ? map_->device_for(number_) : QString();
}

bool ComPort::open() {
    // An open port is not reopened, and its settings are not applied again.
    if (is_open()) return true;
    failure_ = {};
    const QString dev = device();
    if (dev.isEmpty()) {
        failure_.kind = PortFailure::Unassigned;
        failure_.com_number = number_;
        return false;
    }
    const QByteArray path = QFile::encodeName(dev);
    // O_NOCTTY keeps the device from becoming the process's controlling terminal. O_NONBLOCK keeps
    // open and read from waiting.
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failure_ = open_failure(dev, errno);
        return false;
    }
    if (!isatty(fd)) {
        ::close(fd);
        failure_.kind = PortFailure::NotSerial;
        failure_.device = dev;
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // A lock held elsewhere is reported as EBUSY, which open_failure counts as InUse.
        const int e = errno == EWOULDBLOCK ? EBUSY : errno;
        ::close(fd);
        failure_ = open_failure(dev, e);
        return false;
    }
    // apply_settings works on fd_, so fd_ is set first. errno is saved before close, which may
    // change it.
    fd_ = fd;
    if (!apply_settings()) {
        const int e = errno;
        close();
        failure_ = {PortFailure::Settings, number_, dev, settings_text_,
                    QString::fromLocal8Bit(std::strerror(e))};
        return false;
    }
    // Bytes left over from before the open are discarded in both directions.
    tcflush(fd_, TCIOFLUSH);
    input_.clear();
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
        const qsizetype before = input_.size();
        pull();
        // bytes_arrived is emitted only when the pull actually added bytes.
        if (input_.size() > before) emit bytes_arrived();
    });
    return true;
}

void ComPort::close() {
    // The notifier is destroyed before the descriptor it watches is closed.
    notifier_.reset();
    if (fd_ >= 0) {
        ::close(fd_); // releases the lock too
        fd_ = -1;
    }
    input_.clear();
}

bool ComPort::is_open() const {
    return fd_ >= 0;
}

void ComPort::pull() {
    if (fd_ < 0) return;
    char buf[4096];
    for (;;) {
        // The read drains in 4096-byte chunks until the device has nothing more. A read
        // interrupted by a signal is tried again.
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n > 0) {
            input_.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // A terminal without data may answer 0 as well as EAGAIN; only the line itself says
        // whether it has hung up (device unplugged, other side of a pseudo-terminal gone).
        pollfd p{fd_, POLLIN, 0};
        const bool hung_up = (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) ||
                             (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)));
        // Stop listening then, so the notifier does not fire for ever; waits time out.
        if (hung_up && notifier_) notifier_->setEnabled(false);
        return;
    }
}

int ComPort::bytes_waiting() const {
    // A const query still drains the device into input_, through const_cast.
    const_cast<ComPort*>(this)->pull();
    return static_cast<int>(input_.size());
}

QByteArray ComPort::read_all() {
    pull();
    QByteArray out;
    // Swapping hands over the whole buffer and leaves input_ empty.
    out.swap(input_);
    return out;
}

void ComPort::clear_input() {
    // The kernel's unread input is discarded, anything that came since is pulled, and then the
    // whole buffer is dropped.
    if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
    pull();
    input_.clear();
}

bool ComPort::write(const QByteArray& bytes) {
    if (fd_ < 0) return false;
    qsizetype done = 0;
    // A partial write continues from where it stopped. On a timeout or any other error the result
    // is false, and bytes already written stay written. An empty array returns true.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The output buffer is full: wait for room, but not for ever.
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 2000) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace velmor
