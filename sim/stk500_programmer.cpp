/*
 * Emulates an STK500v2 programmer on a pseudo-terminal. Each time the master side becomes
 * readable, the bytes are added to a buffer, whole messages are cut out and checked by XOR sum and
 * token, then recorded and answered in the same framing. The answer depends on the command byte
 * and on shared state: the load address, the programming-mode flag and the EEPROM image. So EEPROM
 * writes succeed only after the program has entered programming mode, and they land at the last
 * loaded address. The count of recorded messages drives the silent and failure settings.
 */
#include "stk500_programmer.h"

#include <QSocketNotifier>

namespace velmor::sim {

namespace {
constexpr char kStart = 0x1B;
constexpr char kToken = 0x0E;
constexpr char kOk = 0x00;
constexpr char kFailed = char(0xC0);        // STATUS_CMD_FAILED
constexpr char kChecksumError = char(0xC1); // STATUS_CKSUM_ERROR
constexpr char kUnknown = char(0xC9);       // STATUS_CMD_UNKNOWN
} // namespace

// The EEPROM starts erased, every byte 0xFF.
Stk500Programmer::Stk500Programmer(int eeprom_size, QObject* parent)
    : QObject(parent), eeprom_(eeprom_size, char(0xFF)) {
    // Without a pseudo-terminal no notifier is made, so nothing is ever read or answered.
    if (!pty_.ok()) return;
    notifier_ = std::make_unique<QSocketNotifier>(pty_.master_fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &Stk500Programmer::on_readable);
}

Stk500Programmer::~Stk500Programmer() = default;

void Stk500Programmer::map_to_com(int n) {
    com_binding_.bind(n, device_path());
}

void Stk500Programmer::on_readable() {
    input_ += pty_.read_available();
    take_messages();
}

// A message is the start byte, a sequence byte, two length bytes (big-endian), the token, length
// body bytes and a sum byte, so 6 + length bytes in all. For example, length 3 needs 9 bytes. An
// incomplete message stays in input_ until the next read, and the loop ends when no whole message
// is left.
void Stk500Programmer::take_messages() {
    for (;;) {
        // Resynchronise on the next message start.
        const qsizetype start = input_.indexOf(kStart);
        // A buffer with no start byte anywhere is counted as stray and dropped entirely.
        if (start < 0) {
            stray_ += int(input_.size());
            input_.clear();
            return;
        }
        stray_ += int(start);
        input_.remove(0, start);
        // Five bytes must be there before the length bytes can be read.
        if (input_.size() < 5) return;
        const int length = (quint8(input_[2]) << 8) | quint8(input_[3]);
        if (input_.size() < 6 + length) return;
        const QByteArray whole = input_.left(6 + length);
        input_.remove(0, 6 + length);
        // The sum is the XOR of every byte but the last. A message with a bad sum or token is
        // still recorded and answered, with a checksum-error status.
        char check = 0;
        for (qsizetype i = 0; i + 1 < whole.size(); ++i)
            check = char(check ^ whole[i]);
        Message m{quint8(whole[1]), whole.mid(5, length), check == whole.back() && whole[4] == kToken};
        received_.push_back(m);
        // Once silent, messages are still recorded but get no reply.
        if (silent_from_ > 0 && int(received_.size()) >= silent_from_) continue;
        const QByteArray body = answer(m);
        // The reply repeats the request's sequence number.
        QByteArray reply;
        reply.append(kStart);
        reply.append(char(m.sequence));
        reply.append(char(body.size() >> 8));
        reply.append(char(body.size() & 0xFF));
        reply.append(kToken);
        reply.append(body);
        // The reply's sum follows the same rule the incoming check uses: the XOR of all bytes
        // before it.
        char sum = 0;
        for (const char c : reply)
            sum = char(sum ^ c);
        reply.append(sum);
        pty_.write(reply);
    }
}

// Every answer body starts with the echoed command byte, then a status. An empty body counts as
// command 0, which gets the unknown status.
QByteArray Stk500Programmer::answer(const Message& m) {
    const char command = m.body.isEmpty() ? char(0) : m.body[0];
    if (!m.checksum_ok) return QByteArray(1, command) + kChecksumError;
    // received_ already includes this message, so set_fail_at(1) fails the very next well-summed
    // message, whatever its command.
    if (fail_at_ > 0 && int(received_.size()) == fail_at_) return QByteArray(1, command) + kFailed;
    const auto ok = [&] { return QByteArray(1, command) + kOk; };
    switch (quint8(command)) {
    case 0x01: // sign-on
        return QByteArray(1, command) + kOk + char(8) + QByteArray("STK500_2");
    case 0x02: // set parameter
        return ok();
    case 0x06: // load address
        // Load address needs exactly four address bytes after the command, read big-endian.
        if (m.body.size() != 5) return QByteArray(1, command) + kFailed;
        address_ = (quint32(quint8(m.body[1])) << 24) | (quint32(quint8(m.body[2])) << 16) |
                   (quint32(quint8(m.body[3])) << 8) | quint32(quint8(m.body[4]));
        return ok();
    case 0x10: // enter programming mode
        progmode_ = true;
        return ok();
    case 0x11: // leave programming mode
        progmode_ = false;
        return ok();
    case 0x12: // chip erase: the decoder's firmware would go too
        eeprom_.fill(char(0xFF));
        return ok();
    case 0x15: { // program EEPROM
        // Bytes 1–2 of the body give the count, and the data start at offset 10, so the body must
        // be exactly 10 + count bytes.
        if (!progmode_ || m.body.size() < 10) return QByteArray(1, command) + kFailed;
        const int count = (quint8(m.body[1]) << 8) | quint8(m.body[2]);
        if (m.body.size() != 10 + count) return QByteArray(1, command) + kFailed;
        // Each byte advances address_, so consecutive writes continue where the last one stopped.
        // Bytes past the EEPROM's end are dropped but still advance the address.
        for (int i = 0; i < count; ++i, ++address_)
            if (address_ < quint32(eeprom_.size())) eeprom_[address_] = m.body[10 + i];
        return ok();
    }
    default:
        return QByteArray(1, command) + kUnknown;
    }
}

} // namespace velmor::sim
