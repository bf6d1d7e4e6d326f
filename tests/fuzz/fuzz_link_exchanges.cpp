// The link's exchanges against a unit on a pseudo-terminal that answers arbitrary bytes with
// arbitrary timing.
//
// Input: operations, two parameter bytes, a state byte, then the unit's script in steps of
// [head][length][bytes]. Head bits 0-2: program bytes to receive before the step is due, bits
// 3-6: delay before sending (the next steps do not wait for it), bit 7: the step's bytes get
// their sum byte appended. Lengths 128 to 255 count in eights up to 1024, so a whole image fits
// in one step (bytes past the input's end are 0).
#include "frame/session.h"
#include "link/frames.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "sim/pty.h"

#include <QCoreApplication>
#include <QDate>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <vector>

using namespace velmor;

namespace {

// Time-outs of 10 and 20 ms, so an input runs in a fraction of a second.
const bool timer_scale_set = [] {
    qputenv("VELMOR_TIMER_SCALE", "0.002");
    return true;
}();

constexpr int kCom = 7;
constexpr int kMaxSteps = 24;
constexpr int kDelayUnitMs = 2;

void ensure_application() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "fuzz_link_exchanges";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

struct Step {
    int expect = 0; // program bytes to receive first
    int delay_ms = 0;
    QByteArray bytes;
};

std::vector<Step> read_script(Input& in) {
    std::vector<Step> steps;
    while (!in.empty() && steps.size() < kMaxSteps) {
        const uint8_t head = in.next();
        const uint8_t len = in.next();
        Step st;
        st.expect = head & 7;
        st.delay_ms = ((head >> 3) & 15) * kDelayUnitMs;
        const int n = len < 128 ? len : (len - 127) * 8;
        for (int i = 0; i < n; ++i)
            st.bytes.append(static_cast<char>(in.next()));
        if (head & 0x80)
            st.bytes.append(static_cast<char>(byte_sum(st.bytes, static_cast<int>(st.bytes.size()))));
        steps.push_back(std::move(st));
    }
    return steps;
}

// The unit: plays the script, and notes for every byte it receives how many it had sent by then,
// and for every byte it sends how many it had received when its step was due.
class Unit : public QObject {
  public:
    Unit(sim::Pty& pty, std::vector<Step> steps)
        : pty_(pty), notifier_(pty.master_fd(), QSocketNotifier::Read), steps_(std::move(steps)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { advance(); });
        advance();
    }

    void take() {
        const QByteArray in = pty_.read_available();
        for (char c : in) {
            received.append(c);
            sent_at.push_back(static_cast<int>(sent.size()));
        }
        pending_ += static_cast<int>(in.size());
    }

    // The first byte the unit sent after it had received byte i, or -1. A byte of a step that
    // was due before byte `since` came is a late answer to something earlier: -1 too.
    int answer_to(int i, int since) const {
        const int k = sent_at[static_cast<size_t>(i)];
        if (k >= sent.size() || due_[static_cast<size_t>(k)] <= since) return -1;
        return static_cast<unsigned char>(sent[k]);
    }

    QByteArray received;
    std::vector<int> sent_at;
    QByteArray sent;

  private:
    // A step is due once its bytes have come; its delay runs on while the next steps go on, so
    // a late answer can fall anywhere into what follows.
    void advance() {
        take();
        while (next_ < steps_.size() && pending_ >= steps_[next_].expect) {
            const Step& st = steps_[next_++];
            pending_ -= st.expect;
            const int due_at = static_cast<int>(received.size());
            if (st.delay_ms == 0)
                send(st.bytes, due_at);
            else
                QTimer::singleShot(st.delay_ms, Qt::PreciseTimer, this,
                                   [this, bytes = st.bytes, due_at] { send(bytes, due_at); });
        }
    }

    void send(const QByteArray& bytes, int due_at) {
        take(); // what the program sent before this answer counts as received before it
        // A full line takes no more; the unit never blocks the program's only thread.
        const qsizetype n = pty_.write_some(bytes.constData(), bytes.size());
        sent += bytes.left(n);
        due_.insert(due_.end(), static_cast<size_t>(n), due_at);
    }

    sim::Pty& pty_;
    QSocketNotifier notifier_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    int pending_ = 0;
    std::vector<int> due_; // per byte sent: bytes received when its step was due
};

class FixedAnswers : public Prompts {
  public:
    explicit FixedAnswers(bool yes) : yes_(yes) {}
    Answer message_box(const MessageBoxRequest& r) override {
        return r.buttons == Buttons::Ok ? Answer::Ok : (yes_ ? Answer::Yes : Answer::No);
    }
    std::optional<QString> input_box(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> open_file(const FileDialogRequest&) override { return {}; }
    std::optional<QString> save_file(const FileDialogRequest&) override { return {}; }
    bool print_dialog(QPrinter&) override { return false; }

  private:
    bool yes_;
};

enum Op { WriteCv, ImageValues, RamBlock, RamValues, LiveValue, Maintenance, ReadAllExchange, kOps };

struct Run {
    Session& s;
    ProgrammerLink& link;
    Unit& unit;
    QTimer& timer1;
    int p1, p2;

    // A write the link reports done: the unit's first answer to the whole command and to the
    // whole frame must each have been an acknowledgement given in this exchange, the first
    // before the frame came.
    void check_acknowledged(int start, const QByteArray& command, const QByteArray& frame) {
        unit.take();
        const QByteArray expected = kIdentifyCommand + command + frame;
        if (unit.received.mid(start, expected.size()) != expected) __builtin_trap();
        const int command_end = start + static_cast<int>(kIdentifyCommand.size() + command.size()) - 1;
        const int frame_end = start + static_cast<int>(expected.size()) - 1;
        if (unit.answer_to(command_end, start) != kAck || unit.answer_to(frame_end, start) != kAck)
            __builtin_trap();
        if (unit.sent_at[static_cast<size_t>(command_end)] >= unit.sent_at[static_cast<size_t>(frame_end)])
            __builtin_trap();
    }

    MaintenanceEntry maintenance_entry() const {
        MaintenanceEntry e;
        e.entry = (p1 & 1) ? QStringLiteral("0A entry") : QStringLiteral("12 entry");
        e.code = e.entry.left(2);
        e.password_layout = p1 & 2;
        e.text = QStringLiteral("ABCDEF").left(6 - (p1 >> 6));
        e.date = QDate(2000 + p2 % 100, 1 + p2 % 12, 1 + p2 % 28);
        return e;
    }

    void operation(int op) {
        unit.take();
        const int start = static_cast<int>(unit.received.size());
        switch (op) {
        case WriteCv: {
            s.current_cv = p1 + 1;
            if (link.write_cv(p2) == WriteStatus::Written)
                check_acknowledged(start, kWriteCvCommand, *cv_write_frame(s.current_cv, p2));
            break;
        }
        case ImageValues:
            (void)link.read_image_values();
            break;
        case RamBlock:
            (void)link.read_ram_block();
            break;
        case RamValues:
            if (link.read_ram_values() == RamStatus::Read)
                for (int table = 1; table <= 4; ++table)
                    for (int step = 1; step <= 28; ++step)
                        (void)ram_step_value(s.link.ram_reply, table, step);
            break;
        case LiveValue: {
            const int selector = p1 % 3 + 1;
            if (link.send_live_value(selector, p2) == LiveStatus::Sent)
                check_acknowledged(start, kLiveValueCommand, *live_value_frame(selector, p2));
            break;
        }
        case Maintenance: {
            const MaintenanceEntry e = maintenance_entry();
            if (link.write_maintenance_entry(e) == WriteStatus::Written)
                check_acknowledged(start, maintenance_command(e), *maintenance_frame(e));
            break;
        }
        case ReadAllExchange:
            (void)link.exchange(read_all_spec());
            break;
        }
        // The exchange is over: the port is free and no time-out is left running.
        if (link.busy() || s.services.com->busy() || timer1.isActive() || s.flags.serial_timeout)
            __builtin_trap();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || !timer_scale_set) return 0;
    ensure_application();
    Input in(data, size);
    const uint8_t ops = in.next();
    const int p1 = in.next();
    const int p2 = in.next();
    const uint8_t state = in.next();

    sim::Pty pty;
    if (!pty.ok()) __builtin_trap();
    const QByteArray com_env = QByteArrayLiteral("VELMOR_COM") + QByteArray::number(kCom);
    qputenv(com_env.constData(), pty.slave_path().toLocal8Bit());

    PortMap map(nullptr, {});
    ComPort com(&map);
    FixedAnswers prompts(ops & 0x40);
    Session s;
    for (int n = 1; n <= 1000; ++n)
        s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
    s.services.com = &com;
    s.services.prompts = &prompts;
    s.settings.com_port = kCom;
    static constexpr int kTypes[] = {-1, 0, 7, 8, 57, 80, 81, 3};
    s.link.decoder_type = kTypes[state & 7];
    static const char* const kReplies[] = {"", "27", "14", "A7"};
    s.writing.shown_decoder.type_reply = QLatin1String(kReplies[(state >> 3) & 3]);
    s.decoder.firmware_sublevel = (state & 0x20) ? 3 : 2;
    QTimer timer1;
    timer1.setInterval(scaled_ms(kNormalTimeoutMs));
    ProgrammerLink link(s, &timer1);
    s.services.programmer_link = &link;

    Unit unit(pty, read_script(in));
    Run run{s, link, unit, timer1, p1, p2};
    run.operation((ops & 7) % kOps);
    const int second = (ops >> 3) & 7;
    if (second < kOps) {
        // Late bytes of the first exchange may arrive in the pause before the second.
        wait_seconds(((state >> 6) & 3) * 2.5);
        run.operation(second);
    }
    com.close();
    qunsetenv(com_env.constData());
    return 0;
}
