/*
 * Plays the programming unit's serial protocol on a pseudo-terminal. Incoming bytes gather in
 * input_. parse() splits them into commands ("%", "ER", "RR" and the four EW writes), trailer
 * frames and data frames, which handle_command and handle_frame answer from the Device. Every
 * answer goes through prepare(), which applies the first matching fault; send() and queue() then
 * append it to output_, and pump() drains that to the master, at 4800-baud pace if asked. A
 * write's data frame is only awaited once its acknowledgement has been queued. The idle timer
 * drops half-received input after a second, and note() records, logs and signals everything
 * received.
 */
#include "simulated_unit.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cmath>
#include <utility>

namespace velmor::sim {

namespace {

constexpr char kAck = 6;
constexpr char kNak = 21;
// 4800 baud, 10 bits a byte.
constexpr double kByteMicroseconds = 1e6 * 10 / 4800;
// A command or frame that stops half-way is dropped after this much silence.
constexpr int kIdleResetMs = 1000;

// Writes each byte as an unsigned decimal number with spaces between them; bytes 6 and 21 give "6
// 21".
QString hex(const QByteArray& bytes) {
    QStringList parts;
    for (char c : bytes)
        parts << QString::number(quint8(c));
    return parts.join(QLatin1Char(' '));
}

// These are the four commands that are followed by a data frame once they are acknowledged.
bool is_write_command(const QByteArray& c) {
    return c == "EWS" || c == "EWM" || c == "EWB" || c == "EWX";
}

// Trailer frame: three bytes marked 01, 10, 11 in their top bits.
bool trailer_first(quint8 b) {
    // A byte in 64 to 92 has top bits 01. This range also holds 'E' (69) and 'R' (82), so the
    // second byte has to decide.
    return b >= 64 && b <= 92;
}
bool trailer_second(quint8 b) {
    return (b & 0xC0) == 0x80;
}

} // namespace

// Reads KIND[:AT[:N]]. For example, "refuse:frame:3" gives a refusal at frame acknowledgements
// after 3 good ones, and "late:image:500" delays image answers by 500 ms. If AT is left out, the
// Fault keeps its default point. More than three parts, or an unknown kind or point, give nullopt.
std::optional<Fault> parse_fault(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.isEmpty() || parts.size() > 3) return std::nullopt;
    static const std::pair<const char*, FaultKind> kinds[] = {
        {"no-answer", FaultKind::no_answer},   {"short-answer", FaultKind::short_answer},
        {"extra-byte", FaultKind::extra_byte}, {"wrong-sum", FaultKind::wrong_sum},
        {"refuse", FaultKind::refuse},         {"garbage", FaultKind::garbage},
        {"hang-up", FaultKind::hang_up},       {"late", FaultKind::late}};
    static const std::pair<const char*, FaultAt> points[] = {
        {"any", FaultAt::any}, {"identify", FaultAt::identify}, {"image", FaultAt::image},
        {"ram", FaultAt::ram}, {"command", FaultAt::command},   {"frame", FaultAt::frame}};
    Fault f;
    bool found = false;
    for (const auto& [name, kind] : kinds)
        if (parts[0] == QLatin1String(name)) {
            f.kind = kind;
            found = true;
        }
    // One refusal only: the acknowledgements after it are good again.
    if (parts[0] == QLatin1String("refuse-once")) {
        f.kind = FaultKind::refuse;
        f.times = 1;
        found = true;
    }
    if (!found) return std::nullopt;
    if (parts.size() >= 2) {
        found = false;
        for (const auto& [name, at] : points)
            if (parts[1] == QLatin1String(name)) {
                f.at = at;
                found = true;
            }
        if (!found) return std::nullopt;
    }
    // A wrong sum can only change an image answer, so "any" is narrowed to image.
    if (f.kind == FaultKind::wrong_sum && f.at == FaultAt::any) f.at = FaultAt::image;
    if (f.kind == FaultKind::late) {
        // late needs all three parts and a delay of 0 or more; "late:image" alone is rejected.
        bool ok = parts.size() == 3;
        f.delay_ms = ok ? parts[2].toInt(&ok) : 0;
        if (!ok || f.delay_ms < 0) return std::nullopt;
    } else if (parts.size() == 3) {
        // A refusal may wait for good acknowledgements first: a write refused in the middle of a run.
        bool ok = f.kind == FaultKind::refuse;
        f.skip = ok ? parts[2].toInt(&ok) : 0;
        if (!ok || f.skip < 0) return std::nullopt;
    }
    return f;
}

QStringList fault_descriptions() {
    return {
        QStringLiteral("no-answer[:AT]       the unit does not answer"),
        QStringLiteral("short-answer[:AT]    the answer lacks its last byte"),
        QStringLiteral("extra-byte[:AT]      one byte more follows the answer"),
        QStringLiteral("wrong-sum            the image answer's sum byte is one too high"),
        QStringLiteral("refuse[:AT[:N]]      acknowledgements are 21 instead of 6 (after N good ones)"),
        QStringLiteral("refuse-once[:AT[:N]] only the acknowledgement after N good ones is 21"),
        QStringLiteral("garbage[:AT]         meaningless bytes of the answer's length"),
        QStringLiteral("hang-up[:AT]         half of the answer, then silence (mid-image for AT=image)"),
        QStringLiteral("late:AT:MS           the answer comes MS milliseconds late"),
        QStringLiteral("slow                 real 4800-baud pacing (the same as --pace)"),
        QStringLiteral("AT is one of any, identify, image, ram, command, frame (default any)"),
    };
}

SimulatedUnit::SimulatedUnit(Device device, QObject* parent) : QObject(parent), device_(std::move(device)) {
    // The timers are made even when the pseudo-terminal failed, so set_paced and pump still work.
    // The notifiers need a working master. The write notifier starts disabled, and pump turns it
    // on only when the line is full. The 2 ms tick is close to the 2083 µs that one byte takes.
    idle_timer_ = std::make_unique<QTimer>();
    idle_timer_->setSingleShot(true);
    idle_timer_->setInterval(kIdleResetMs);
    connect(idle_timer_.get(), &QTimer::timeout, this, &SimulatedUnit::reset_partial);
    pace_timer_ = std::make_unique<QTimer>();
    pace_timer_->setTimerType(Qt::PreciseTimer);
    pace_timer_->setInterval(2);
    connect(pace_timer_.get(), &QTimer::timeout, this, &SimulatedUnit::pump);
    if (!pty_.ok()) return;
    read_notifier_ = std::make_unique<QSocketNotifier>(pty_.master_fd(), QSocketNotifier::Read);
    connect(read_notifier_.get(), &QSocketNotifier::activated, this, &SimulatedUnit::on_readable);
    write_notifier_ = std::make_unique<QSocketNotifier>(pty_.master_fd(), QSocketNotifier::Write);
    write_notifier_->setEnabled(false);
    connect(write_notifier_.get(), &QSocketNotifier::activated, this, &SimulatedUnit::on_writable);
}

SimulatedUnit::~SimulatedUnit() = default;

void SimulatedUnit::map_to_com(int n) {
    com_binding_.bind(n, device_path());
}

// reset_partial drops a half command and any frame still awaited, so a frame meant for the old
// device is never applied to the new one. Bytes already in output_ still go out.
void SimulatedUnit::set_device(Device device) {
    device_ = std::move(device);
    reset_partial();
}

void SimulatedUnit::swap_after_writes(int n, Device next) {
    swap_to_ = std::move(next);
    // A count below 1 is treated as 1.
    writes_before_swap_ = std::max(1, n);
}

void SimulatedUnit::add_fault(const Fault& fault) {
    faults_.push_back(fault);
}
void SimulatedUnit::clear_faults() {
    faults_.clear();
}

void SimulatedUnit::set_paced(bool paced) {
    paced_ = paced;
    // The clock is cleared so that the next burst starts a fresh byte count. pump() then sends
    // what is pending under the new setting.
    pace_clock_.invalidate();
    pump();
}

qsizetype SimulatedUnit::pending_output() const {
    return output_.size();
}

void SimulatedUnit::on_readable() {
    const QByteArray bytes = pty_.read_available();
    if (bytes.isEmpty()) return;
    input_ += bytes;
    parse();
}

void SimulatedUnit::on_writable() {
    pump();
}

// Leftover input is logged as "unknown" and refused before it is dropped, so a test can see what
// was lost.
void SimulatedUnit::reset_partial() {
    if (!input_.isEmpty()) note(QStringLiteral("unknown"), input_, false);
    input_.clear();
    expect_frame_for_.clear();
}

// The order of checks matters. An awaited frame takes the next bytes first, because frame bytes
// can look like commands. Then come "%", trailer frames, and the two- and three-letter commands.
// Anything else is dropped one byte at a time. The loop breaks whenever more bytes are needed, and
// keeps input_ for the next read.
void SimulatedUnit::parse() {
    for (;;) {
        if (input_.isEmpty()) break;
        if (!expect_frame_for_.isEmpty()) {
            qsizetype need = 3;
            // EWS and EWM frames are 3 bytes. For EWB and EWX the first bytes set the length: 2,
            // 40 gives 11 bytes, while 2, 41 or 7, ... gives 9. A first byte 2 needs the second
            // byte before the length is known.
            if (expect_frame_for_ == "EWB" || expect_frame_for_ == "EWX") {
                // Header layout opens with the address 2, 40 (11 bytes); the date layout has 9.
                if (quint8(input_[0]) == 2 && input_.size() < 2) break;
                need = (quint8(input_[0]) == 2 && quint8(input_[1]) == 40) ? 11 : 9;
            }
            if (input_.size() < need) break;
            const QByteArray frame = input_.left(need);
            input_.remove(0, need);
            handle_frame(frame);
            continue;
        }
        const quint8 first = quint8(input_[0]);
        if (first == '%') {
            input_.remove(0, 1);
            handle_command("%");
            continue;
        }
        if (trailer_first(first) && input_.size() < 2) break; // 'E', 'R' or a trailer frame: wait for more
        // A trailer has top bits 10 in its second byte. 'R' (0x52) and 'W' (0x57) have top bits
        // 01, so ER, RR and EW are never taken as trailers. A trailer counts as accepted when its
        // third byte has top bits 11.
        if (input_.size() >= 2 && trailer_first(first) && trailer_second(quint8(input_[1]))) {
            if (input_.size() < 3) break;
            const QByteArray frame = input_.left(3);
            input_.remove(0, 3);
            note(QStringLiteral("trailer"), frame, (quint8(frame[2]) & 0xC0) == 0xC0);
            continue;
        }
        if (first == 'E' || first == 'R') {
            if (input_.size() < 2) break;
            if (input_.startsWith("ER") || input_.startsWith("RR")) {
                const QByteArray command = input_.left(2);
                input_.remove(0, 2);
                handle_command(command);
                continue;
            }
            // "EW" followed by an unknown letter falls through and drops only the 'E', so the
            // bytes after it are looked at again.
            if (input_.startsWith("EW")) {
                if (input_.size() < 3) break;
                const QByteArray command = input_.left(3);
                if (is_write_command(command)) {
                    input_.remove(0, 3);
                    handle_command(command);
                    continue;
                }
            }
        }
        // Nothing the unit knows begins here: drop one byte.
        note(QStringLiteral("unknown"), input_.left(1), false);
        input_.remove(0, 1);
    }
    // A half command, or a frame that does not come after its acknowledgement, is given up after a
    // second of silence, so the next command is heard again.
    if (input_.isEmpty() && expect_frame_for_.isEmpty())
        idle_timer_->stop();
    else
        idle_timer_->start();
}

void SimulatedUnit::handle_command(const QByteArray& command) {
    // note() runs before the answer is built, so listeners of got see the command before its reply
    // exists.
    note(QString::fromLatin1(command), command);
    if (command == "%") {
        send(prepare(FaultAt::identify, device_.type_reply, false));
    } else if (command == "ER") {
        send(prepare(FaultAt::image, device_.image_reply(), false));
    } else if (command == "RR") {
        // A size of 0 means the command is logged but gets no reply at all.
        if (device_.ram_reply_size <= 0) return; // no working memory to show
        QByteArray block = device_.ram.left(device_.ram_reply_size);
        // Short RAM is padded with zeros: 200 RAM bytes and a size of 225 give 25 zero bytes
        // appended.
        block.append(device_.ram_reply_size - block.size(), char(0));
        send(prepare(FaultAt::ram, block, false));
    } else {
        const Outgoing ack = prepare(FaultAt::command, QByteArray(1, kAck), true);
        // The frame is awaited from the moment an acknowledgement goes out, and only then.
        if (!ack.bytes.startsWith(kAck)) {
            send(ack);
            return;
        }
        // With a late fault, the frame is only awaited when the delayed acknowledgement is queued.
        // Bytes that arrive before that are parsed as commands.
        send(ack, [this, command] {
            expect_frame_for_ = command;
            idle_timer_->start();
        });
    }
}

void SimulatedUnit::handle_frame(const QByteArray& frame) {
    const QByteArray command = expect_frame_for_;
    expect_frame_for_.clear();
    // The check is the sum of all bytes but the last, modulo 256, compared with the last byte. The
    // EWS frame 10, 3, 13 sums to 13, so it is acknowledged, and CV11 is set to 3.
    int sum = 0;
    for (qsizetype i = 0; i + 1 < frame.size(); ++i)
        sum = (sum + quint8(frame[i])) & 0xFF;
    const bool check_ok = sum == quint8(frame.back());
    const Outgoing ack = prepare(FaultAt::frame, QByteArray(1, check_ok ? kAck : kNak), true);
    // A refused or lost acknowledgement leaves the device as it was.
    const bool done = ack.bytes.startsWith(kAck);
    note(QStringLiteral("frame ") + QString::fromLatin1(command), frame, done);
    if (done) {
        if (command == "EWS") {
            // frame[0] holds the CV number minus one, so 0 means CV1.
            device_.write_cv(quint8(frame[0]) + 1, quint8(frame[1]));
            if (log_) log_(QStringLiteral("   CV%1 = %2").arg(quint8(frame[0]) + 1).arg(quint8(frame[1])));
        } else if (command == "EWM") {
            device_.live_values.push_back({quint8(frame[0]), quint8(frame[1])});
            if (log_)
                log_(QStringLiteral("   live value %2 (selector %1)")
                         .arg(quint8(frame[0]))
                         .arg(quint8(frame[1])));
        } else {
            // EWB and EWX frames both go to the maintenance log.
            device_.write_maintenance(frame);
        }
    }
    send(ack);
    // Only acknowledged EWS writes count, and the swap comes after the acknowledgement is queued,
    // so the old device still answers that write. With n = 2, the second accepted CV write brings
    // in the new device.
    if (done && command == "EWS" && swap_to_ && --writes_before_swap_ == 0) {
        if (log_) log_(QStringLiteral("   %1 answers from now on").arg(swap_to_->kind));
        set_device(*std::exchange(swap_to_, std::nullopt));
    }
}

// At most one fault is applied to each answer. The result carries the bytes, and any delay, to
// send().
SimulatedUnit::Outgoing SimulatedUnit::prepare(FaultAt at, QByteArray bytes, bool is_ack) {
    Outgoing out;
    const std::optional<Fault> fault = take_fault(at);
    if (fault) {
        switch (fault->kind) {
        case FaultKind::no_answer:
            bytes.clear();
            break;
        case FaultKind::short_answer:
            bytes.chop(1);
            break;
        case FaultKind::extra_byte:
            bytes.append(char(0));
            break;
        case FaultKind::wrong_sum:
            // The last byte, which is the sum, goes up by one; 255 wraps to 0.
            if (at == FaultAt::image && !bytes.isEmpty()) bytes.back() = char(quint8(bytes.back()) + 1);
            break;
        case FaultKind::refuse:
            if (is_ack) bytes = QByteArray(1, kNak);
            break;
        case FaultKind::garbage:
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = char(0xA5 ^ ((i * 37) & 0xFF));
            break;
        case FaultKind::hang_up:
            // Keeps the first half, rounded down. A one-byte acknowledgement becomes empty, and a
            // 1025-byte image reply stops after 512 bytes.
            bytes.truncate(bytes.size() / 2);
            break;
        case FaultKind::late:
            out.delay_ms = fault->delay_ms;
            break;
        }
    }
    out.bytes = bytes;
    return out;
}

void SimulatedUnit::send(const Outgoing& out, const std::function<void()>& on_sent) {
    if (log_) {
        QString line = QStringLiteral("   -> %1 bytes").arg(out.bytes.size());
        // Bytes are listed only for answers of up to four bytes, so image and RAM replies are not
        // dumped into the log.
        if (out.bytes.size() <= 4) line += QStringLiteral(" [%1]").arg(hex(out.bytes));
        if (out.delay_ms > 0) line += QStringLiteral(" after %1 ms").arg(out.delay_ms);
        log_(line);
    }
    // An empty answer is logged but nothing is queued, and on_sent does not run, so no frame is
    // awaited after it.
    if (out.bytes.isEmpty()) return;
    if (out.delay_ms > 0) {
        QTimer::singleShot(out.delay_ms, this, [this, bytes = out.bytes, on_sent] {
            queue(bytes);
            if (on_sent) on_sent();
        });
        return;
    }
    queue(out.bytes);
    if (on_sent) on_sent();
}

// The first fault that matches wins, in the order the faults were added. skip counts down only on
// answers the fault could change. A fault with times 0 is never removed. For example, with
// refuse-once:frame:2 the first two frame acknowledgements are good, and the third is 21 and
// removes the fault.
std::optional<Fault> SimulatedUnit::take_fault(FaultAt at) {
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        if (it->at != FaultAt::any && it->at != at) continue;
        // A fault that cannot change this answer is kept for one it can.
        if (it->kind == FaultKind::wrong_sum && at != FaultAt::image) continue;
        if (it->kind == FaultKind::refuse && at != FaultAt::command && at != FaultAt::frame) continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        const Fault f = *it;
        // f is copied before erase because erase makes the iterator invalid.
        if (it->times > 0 && --it->times == 0) faults_.erase(it);
        return f;
    }
    return std::nullopt;
}

void SimulatedUnit::queue(const QByteArray& bytes) {
    output_ += bytes;
    pump();
}

void SimulatedUnit::pump() {
    if (output_.isEmpty()) {
        pace_timer_->stop();
        pace_clock_.invalidate();
        if (write_notifier_) write_notifier_->setEnabled(false);
        return;
    }
    qsizetype allowed = output_.size();
    if (paced_) {
        // Bytes leave at line speed from the first byte of a burst on.
        if (!pace_clock_.isValid()) {
            pace_clock_.start();
            paced_sent_ = 0;
        }
        // The number of bytes due since the burst began is floor(elapsed µs / 2083.3) + 1. At 5 ms
        // this is floor(2.4) + 1 = 3, less the bytes already sent.
        const qint64 due = qint64(std::floor(pace_clock_.nsecsElapsed() / 1000.0 / kByteMicroseconds)) + 1;
        allowed = std::min<qsizetype>(allowed, qsizetype(due - paced_sent_));
    }
    if (allowed > 0) {
        const qsizetype n = pty_.write_some(output_.constData(), allowed);
        output_.remove(0, n);
        paced_sent_ += n;
        // The write notifier is on only when the master took fewer bytes than allowed, so
        // on_writable tries again once there is room.
        if (write_notifier_) write_notifier_->setEnabled(n < allowed && !output_.isEmpty());
    }
    if (output_.isEmpty()) {
        pace_timer_->stop();
        pace_clock_.invalidate();
    } else if (paced_ && !pace_timer_->isActive()) {
        pace_timer_->start();
    }
}

// Every item received is appended to received_. The log shows the bytes only for names longer than
// three characters, such as frames, trailers and unknown bytes; commands show just their name.
void SimulatedUnit::note(const QString& what, const QByteArray& bytes, bool accepted) {
    Received r{what, bytes, accepted};
    received_.push_back(r);
    if (log_) {
        QString line = QStringLiteral("<- %1").arg(what);
        if (what.size() > 3)
            line +=
                QStringLiteral(" [%1]%2").arg(hex(bytes), accepted ? QString() : QStringLiteral(" refused"));
        log_(line);
    }
    emit got(r);
}

} // namespace velmor::sim
