#pragma once
#include "device.h"
#include "pty.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace velmor::sim {

// What a fault does to one reply of the unit.
enum class FaultKind {
    no_answer,    // nothing is sent
    short_answer, // the reply lacks its last byte
    extra_byte,   // one byte more follows the reply
    wrong_sum,    // the image reply's sum byte is one too high (other replies unchanged)
    refuse,       // an acknowledgement becomes 21 (NAK); other replies unchanged
    garbage,      // bytes of the reply's length that mean nothing
    hang_up,      // the first half of the reply, then silence
    late,         // the reply is held back by delay_ms
};

// Which reply a fault hits.
enum class FaultAt {
    any,      // every reply
    identify, // the answer to "%"
    image,    // the answer to "ER"
    ram,      // the answer to "RR"
    command,  // the acknowledgement of "EWS", "EWM", "EWB" or "EWX"
    frame,    // the acknowledgement of a frame
};

struct Fault {
    FaultKind kind = FaultKind::no_answer;
    FaultAt at = FaultAt::any;
    int times = 0;    // replies it hits before it wears off; 0: for good
    int skip = 0;     // replies it lets pass before it starts to hit
    int delay_ms = 0; // for late
};

// "no-answer", "refuse:frame", "late:image:7000", "wrong-sum" ...; nullopt when malformed.
std::optional<Fault> parse_fault(const QString& text);
// One line per fault form for --help.
QStringList fault_descriptions();

// One thing the unit received.
struct Received {
    // "%", "ER", "RR", "EWS", "EWM", "EWB", "EWX", "frame EWS" (and the other frames), "trailer", "unknown"
    QString what;
    QByteArray bytes;
    bool accepted = true; // frames: check byte right and acknowledged; trailer: well formed
};

// The programming unit with a device behind it, on a pseudo-terminal, served on the
// thread that creates it through the event loop: an exchange of the program that waits
// in a nested event loop is answered meanwhile.
class SimulatedUnit : public QObject {
    Q_OBJECT
  public:
    explicit SimulatedUnit(Device device, QObject* parent = nullptr);
    ~SimulatedUnit() override;

    bool ok() const { return pty_.ok(); }
    // The serial device the program opens.
    QString device_path() const { return pty_.slave_path(); }
    // Maps COM number n to this unit for the program ($VELMOR_COM<n>); undone on destruction.
    void map_to_com(int n);

    Device& device() { return device_; }
    const Device& device() const { return device_; }
    void set_device(Device device);

    // From right after the n-th CV write it acknowledges from now on, `next` answers in place of
    // the device (one decoder unplugged and another plugged in between two writes).
    void swap_after_writes(int n, Device next);

    void add_fault(const Fault& fault);
    void clear_faults();
    // Real 4800-baud pacing of everything sent: 10 bits a byte, about 2.08 ms.
    void set_paced(bool paced);
    bool paced() const { return paced_; }

    const std::vector<Received>& received() const { return received_; }
    void clear_received() { received_.clear(); }
    // Bytes still queued for the line.
    qsizetype pending_output() const;

    // A line per command and frame received and per reply sent (velmor-sim prints them).
    void set_log(std::function<void(const QString&)> log) { log_ = std::move(log); }

  signals:
    void got(const velmor::sim::Received& what);

  private:
    void on_readable();
    void on_writable();
    void parse();
    void reset_partial();
    void handle_command(const QByteArray& command);
    void handle_frame(const QByteArray& frame);
    struct Outgoing {
        QByteArray bytes;
        int delay_ms = 0;
    };
    // The answer as the faults turn it; send() puts it on the line.
    Outgoing prepare(FaultAt at, QByteArray bytes, bool is_ack);
    void send(const Outgoing& out, const std::function<void()>& on_sent = {});
    void queue(const QByteArray& bytes);
    void pump();
    void note(const QString& what, const QByteArray& bytes, bool accepted = true);
    std::optional<Fault> take_fault(FaultAt at);

    Device device_;
    Pty pty_;
    std::unique_ptr<QSocketNotifier> read_notifier_;
    std::unique_ptr<QSocketNotifier> write_notifier_;
    std::unique_ptr<QTimer> pace_timer_;
    std::unique_ptr<QTimer> idle_timer_;
    QByteArray input_;
    QByteArray expect_frame_for_; // the command whose frame comes next; empty when none
    QByteArray output_;
    QElapsedTimer pace_clock_;
    qint64 paced_sent_ = 0;
    bool paced_ = false;
    std::vector<Fault> faults_;
    std::optional<Device> swap_to_;
    int writes_before_swap_ = 0;
    std::vector<Received> received_;
    std::function<void(const QString&)> log_;
    ComBinding com_binding_;
};

} // namespace velmor::sim

Q_DECLARE_METATYPE(velmor::sim::Received)
