#include "com_port.h"

#include "settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace velmor {

PortMap::PortMap(SettingsStore* settings, QString app) : settings_(settings), app_(std::move(app)) {}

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
    for (const auto& e : entries) out.append(e.path);
    return out;
}

QString PortMap::device_for(int n) const {
    if (n < kFirstComPort || n > kLastComPort) return {};
    const QString env = qEnvironmentVariable(qPrintable(QStringLiteral("VELMOR_COM%1").arg(n)));
    if (!env.isEmpty()) return env;
    if (settings_) {
        const QString bound = settings_->get_setting(app_, QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n));
        if (!bound.isEmpty()) return bound;
    }
    const QStringList devices = system_devices();
    return n <= devices.size() ? devices[n - 1] : QString();
}

std::optional<SerialSettings> parse_serial_settings(const QString& text) {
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

QString describe_open_failure(const QString& device, int e) {
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return QStringLiteral("The serial device %1 does not exist (%2). Check that the programming unit is "
                              "plugged in, or bind the COM number to its device.")
            .arg(device, QString::fromLocal8Bit(std::strerror(e)));
    case EACCES:
    case EPERM:
        return QStringLiteral("No permission to open the serial device %1 (%2). Add your user to the dialout "
                              "group (sudo adduser $USER dialout) and log in again.")
            .arg(device, QString::fromLocal8Bit(std::strerror(e)));
    case EBUSY:
    default:
        return QStringLiteral("The serial device %1 is in use by another program (%2). Close that program and "
                              "try again.")
            .arg(device, QString::fromLocal8Bit(std::strerror(e ? e : EBUSY)));
    }
}

ComPort::ComPort(const PortMap* map, QObject* parent) : QObject(parent), map_(map) {}

ComPort::~ComPort() { close(); }

void ComPort::set_port_number(int n) { number_ = n; }

bool ComPort::set_settings(const QString& text) {
    const auto s = parse_serial_settings(text);
    if (!s) return false;
    settings_ = *s;
    settings_text_ = text;
    if (is_open()) {
        port_->setBaudRate(settings_.baud);
        port_->setDataBits(static_cast<QSerialPort::DataBits>(settings_.data_bits));
        switch (settings_.parity) {
        case 'o': port_->setParity(QSerialPort::OddParity); break;
        case 'e': port_->setParity(QSerialPort::EvenParity); break;
        case 'm': port_->setParity(QSerialPort::MarkParity); break;
        case 's': port_->setParity(QSerialPort::SpaceParity); break;
        default: port_->setParity(QSerialPort::NoParity); break;
        }
        port_->setStopBits(settings_.stop_bits == 2     ? QSerialPort::TwoStop
                           : settings_.stop_bits == 1.5 ? QSerialPort::OneAndHalfStop
                                                        : QSerialPort::OneStop);
    }
    return true;
}

QString ComPort::device() const { return map_ ? map_->device_for(number_) : QString(); }

bool ComPort::open() {
    if (is_open()) return true;
    error_.clear();
    const QString dev = device();
    if (dev.isEmpty()) {
        error_ = QStringLiteral("COM%1 is not assigned to a serial device.").arg(number_);
        return false;
    }
    auto port = std::make_unique<QSerialPort>();
    port->setPortName(dev);
    if (!port->open(QIODevice::ReadWrite)) {
        // Ask the system itself why, so the message names the real cause.
        const QByteArray path = QFile::encodeName(dev);
        const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const int e = fd < 0 ? errno : EBUSY;
        if (fd >= 0) ::close(fd);
        error_ = describe_open_failure(dev, e);
        return false;
    }
    port->setFlowControl(QSerialPort::NoFlowControl);
    port_ = std::move(port);
    input_.clear();
    connect(port_.get(), &QSerialPort::readyRead, this, [this] {
        pull();
        emit bytes_arrived();
    });
    set_settings(settings_text_);
    return true;
}

void ComPort::close() {
    if (port_) {
        port_->disconnect(this);
        port_->close();
        port_.reset();
    }
    input_.clear();
}

bool ComPort::is_open() const { return port_ && port_->isOpen(); }

void ComPort::pull() {
    if (is_open()) input_ += port_->readAll();
}

int ComPort::bytes_waiting() const {
    const_cast<ComPort*>(this)->pull();
    return static_cast<int>(input_.size());
}

QByteArray ComPort::read_all() {
    pull();
    QByteArray out;
    out.swap(input_);
    return out;
}

void ComPort::clear_input() {
    pull();
    input_.clear();
}

bool ComPort::write(const QByteArray& bytes) {
    if (!is_open()) return false;
    if (port_->write(bytes) != bytes.size()) return false;
    return port_->flush() || port_->bytesToWrite() == 0;
}

} // namespace velmor
