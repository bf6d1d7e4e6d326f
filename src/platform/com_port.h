#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class QSocketNotifier;

namespace velmor {

class SettingsStore;

constexpr int kFirstComPort = 1;
constexpr int kLastComPort = 31;

// Which device a COM number stands for. In order:
//   $VELMOR_COM<n> (tests and the simulator),
//   setting "COM<n>" in section "Ports" (the user's binding, best a /dev/serial/by-id name),
//   the n-th serial device of the system: on-board ttyS, then ttyUSB, then ttyACM, each by number.
class PortMap {
  public:
    PortMap(SettingsStore* settings, QString app);
    QString device_for(int com_number) const;
    // The system's serial devices in the order of the default numbering.
    static QStringList system_devices();

  private:
    SettingsStore* settings_;
    QString app_;
};

struct SerialSettings {
    int baud = 4800;
    char parity = 'n'; // n, o, e, m, s
    int data_bits = 8;
    double stop_bits = 1;
};
// Parses "4800,n,8,1" or "14400, o, 8, 2"; nullopt when malformed.
std::optional<SerialSettings> parse_serial_settings(const QString& text);

// Why a port did not open: the device (or COM number) it concerns and the system's words.
struct PortFailure {
    enum Kind { None, Unassigned, Missing, NoPermission, InUse, NotSerial, Settings } kind = None;
    int com_number = 0;
    QString device;
    QString settings; // the settings the device did not take
    QString detail;   // the system's description of the error
    bool operator==(const PortFailure&) const = default;
};

// A serial port by number, in the manner of the classic communications control:
// opened on demand, bytes arrive into an input buffer that is read whole.
// The device is held with an exclusive flock() while open, so two programs (or two ports of
// this one) never talk on it at once; the lock goes with the file descriptor, never stale.
class ComPort : public QObject {
    Q_OBJECT
  public:
    explicit ComPort(const PortMap* map, QObject* parent = nullptr);
    ~ComPort() override;

    void set_port_number(int n); // closes nothing; takes effect on the next open
    int port_number() const { return number_; }
    bool set_settings(const QString& text);
    QString settings_text() const { return settings_text_; }

    bool open();
    void close();
    bool is_open() const;
    // Why the last open failed; the user is told in the program's language
    // (port_failure_message), error_text() says it in English for logs and tests.
    const PortFailure& failure() const { return failure_; }
    QString error_text() const;
    QString device() const;

    int bytes_waiting() const;
    QByteArray read_all(); // empties the input buffer
    void clear_input();
    bool write(const QByteArray& bytes);

    // True while an exchange holds the port; a second exchange must not start.
    bool busy() const { return busy_; }
    void set_busy(bool b) { busy_ = b; }

  signals:
    void bytes_arrived();

  private:
    void pull();
    bool apply_settings();

    const PortMap* map_;
    int number_ = 1;
    QString settings_text_ = QStringLiteral("4800,n,8,1");
    SerialSettings settings_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray input_;
    PortFailure failure_;
    bool busy_ = false;
};

// What a failed open of device means, from the system's error number.
PortFailure open_failure(const QString& device, int system_errno);
// A failure in English, naming the device and what to do.
QString describe_failure(const PortFailure& failure);
QString describe_open_failure(const QString& device, int system_errno);

} // namespace velmor
