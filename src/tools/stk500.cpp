/*
 * Builds and checks STK500v2 messages and drives a whole EEPROM programming run over a ComPort.
 * The stk500 functions make command bodies, wrap them in frames, parse replies, list the bodies of
 * a run in order, and turn Intel HEX lines into the image to program. EepromProgrammer::program
 * opens the port at 115200 baud and sends each body through exchange. exchange frames the body
 * with the next sequence number and waits for a reply that echoes both that number and the command
 * byte. Once programming mode was entered, the leave-programming body is sent even after a
 * failure.
 */
#include "stk500.h"

#include "platform/com_port.h"
#include "platform/waits.h"

namespace velmor {

namespace stk500 {

// The size goes high byte first and the checksum covers every byte before it, start byte included.
// Example: sequence 1 and body {0x01} give 1B 01 00 01 0E 01; their XOR is 0x14, the last byte.
QByteArray frame(quint8 sequence, const QByteArray& body) {
    QByteArray f;
    f.append(char(kMessageStart));
    f.append(char(sequence));
    f.append(char((body.size() >> 8) & 0xFF));
    f.append(char(body.size() & 0xFF));
    f.append(char(kToken));
    f.append(body);
    quint8 sum = 0;
    for (const char c : f)
        sum ^= quint8(c);
    f.append(char(sum));
    return f;
}

// The checks run in this order so that a wrong start byte is Bad even before 5 bytes arrived,
// while a short buffer stays Incomplete and the caller can append. Bytes past the message are left
// for the caller.
Parse parse(const QByteArray& bytes, Message* message, int* used) {
    if (bytes.isEmpty()) return Parse::Incomplete;
    if (quint8(bytes[0]) != kMessageStart) return Parse::Bad;
    if (bytes.size() < 5) return Parse::Incomplete;
    if (quint8(bytes[4]) != kToken) return Parse::Bad;
    const int size = quint8(bytes[2]) * 256 + quint8(bytes[3]);
    const int total = 5 + size + 1;
    if (bytes.size() < total) return Parse::Incomplete;
    quint8 sum = 0;
    // XOR over the whole message, its checksum included, is 0 when it is intact; with body size 2
    // the loop covers 8 bytes.
    for (int i = 0; i < total; ++i)
        sum ^= quint8(bytes[i]);
    if (sum != 0) return Parse::Bad;
    if (message) *message = {quint8(bytes[1]), bytes.mid(5, size)};
    if (used) *used = total;
    return Parse::Complete;
}

namespace {
// Each int keeps only its low 8 bits as one byte.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (const int v : values)
        b.append(char(v));
    return b;
}
} // namespace

QByteArray sign_on() {
    return bytes({kSignOn});
}
QByteArray set_parameter(quint8 parameter, quint8 value) {
    return bytes({kSetParameter, parameter, value});
}
QByteArray enter_progmode() {
    // Time-out 200 ms, stabilisation 100 ms, command delay 25 ms, 32 synchronisation loops, byte
    // delay 0, poll value 0x53 at index 3, programming enable AC 53 00 00.
    return bytes({kEnterProgmode, 0xC8, 0x64, 0x19, 0x20, 0x00, 0x53, 0x03, 0xAC, 0x53, 0x00, 0x00});
}
QByteArray load_address(quint32 address) {
    // The address goes as four bytes, most significant first.
    return bytes({kLoadAddress, int((address >> 24) & 0xFF), int((address >> 16) & 0xFF),
                  int((address >> 8) & 0xFF), int(address & 0xFF)});
}
QByteArray program_eeprom_page(const QByteArray& four_bytes) {
    // Page mode with page write, 20 ms delay; load page, write page, read instructions; no polling.
    return bytes({kProgramEeprom, 0x00, kPageBytes, 0xC1, 0x14, 0xC1, 0xC2, 0xA0, 0x00, 0x00}) + four_bytes;
}
QByteArray leave_progmode() {
    return bytes({kLeaveProgmode, 0x01, 0x01});
}

QList<QByteArray> run_bodies(const QByteArray& eeprom) {
    QList<QByteArray> bodies{sign_on(),
                             set_parameter(kParamOscPrescale, 0x01),
                             set_parameter(kParamOscCmatch, 0x00),
                             set_parameter(kParamSckDuration, 0x02),
                             set_parameter(kParamVtarget, 0x2A),
                             set_parameter(kParamResetPolarity, 0x01),
                             enter_progmode(),
                             load_address(0)};
    // No page messages depend on the address sent before them, since the programmer advances it
    // itself. Example: a 10-byte image gives pages at 0, 4 and 8; the last takes 2 bytes plus 2 of
    // 0xFF. An empty image gives no page.
    for (qsizetype at = 0; at < eeprom.size(); at += kPageBytes) {
        QByteArray page = eeprom.mid(at, kPageBytes);
        page.append(QByteArray(kPageBytes - page.size(), char(0xFF)));
        bodies << program_eeprom_page(page);
    }
    bodies << leave_progmode();
    return bodies;
}

std::optional<QByteArray> eeprom_from_hex(const QStringList& lines) {
    QByteArray image;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) continue;
        // A record is ':' and at least 10 hexadecimal digits (count, address, type, checksum), so
        // its length is odd and at least 11.
        if (!line.startsWith(u':') || line.size() < 11 || line.size() % 2 == 0) return std::nullopt;
        QByteArray record = QByteArray::fromHex(line.mid(1).toLatin1());
        // fromHex skips characters that are not hexadecimal digits, so a shorter result exposes
        // such a character.
        if (record.size() * 2 != line.size() - 1) return std::nullopt;
        const int count = quint8(record[0]);
        if (record.size() != count + 5) return std::nullopt;
        quint8 sum = 0;
        // The checksum byte makes the sum of all record bytes 0 modulo 256.
        for (const char c : record)
            sum += quint8(c);
        if (sum != 0) return std::nullopt;
        const int address = quint8(record[1]) * 256 + quint8(record[2]);
        const int type = quint8(record[3]);
        // The end record stops reading; any lines after it are ignored.
        if (type == 1) break;
        // Extended address and other record types are refused, so every address is 16 bits.
        if (type != 0) return std::nullopt;
        // Gaps are filled with 0xFF and a later record overwrites an earlier one at the same
        // address. Example: 16 bytes at 0x10 into an empty image give 0xFF at 0x00 to 0x0F and the
        // data at 0x10 to 0x1F.
        if (image.size() < address + count)
            image.append(QByteArray(address + count - image.size(), char(0xFF)));
        image.replace(address, count, record.mid(4, count));
    }
    // A file without a data record yields no image.
    if (image.isEmpty()) return std::nullopt;
    return image;
}

} // namespace stk500

EepromProgrammer::EepromProgrammer(ComPort& port, int reply_timeout_ms)
    : port_(port), timeout_ms_(reply_timeout_ms) {}

ProgrammingResult EepromProgrammer::exchange(const QByteArray& body) {
    // The quint8 sequence wraps from 255 to 0.
    ++sequence_;
    // Stale input is dropped so that an earlier reply is not read as the answer to this message.
    port_.clear_input();
    if (!port_.write(stk500::frame(sequence_, body))) return ProgrammingResult::NoAnswer;
    QByteArray received;
    stk500::Message reply;
    stk500::Parse state = stk500::Parse::Incomplete;
    // Bytes are accumulated over the polls; the lambda becomes true on a whole message or a Bad
    // one.
    const auto complete = [&] {
        received += port_.read_all();
        state = stk500::parse(received, &reply, nullptr);
        return state != stk500::Parse::Incomplete;
    };
    if (!wait_until(complete, timeout_ms_)) return ProgrammingResult::NoAnswer;
    // The reply body holds the echoed command byte first and the status second.
    if (state == stk500::Parse::Bad || reply.sequence != sequence_ || reply.body.size() < 2 ||
        reply.body[0] != body[0])
        return ProgrammingResult::BadAnswer;
    // Only the sign-on reply is checked for the "STK500" text.
    if (body[0] == char(stk500::kSignOn) && !reply.body.contains("STK500"))
        return ProgrammingResult::NotStk500;
    if (quint8(reply.body[1]) != stk500::kStatusOk) return ProgrammingResult::Refused;
    return ProgrammingResult::Done;
}

ProgrammingResult EepromProgrammer::program(const QByteArray& eeprom,
                                            const std::function<void(int, int)>& progress) {
    // The port is closed first so that the settings below apply to a fresh open.
    port_.close();
    eeprom_touched_ = false;
    if (!port_.set_settings(QStringLiteral("115200,n,8,1")) || !port_.open()) {
        port_failure_ = port_.failure();
        return ProgrammingResult::PortFailed;
    }
    // The first message of each run goes out with sequence 1.
    sequence_ = 0;
    const QList<QByteArray> bodies = stk500::run_bodies(eeprom);
    ProgrammingResult result = ProgrammingResult::Done;
    bool in_progmode = false;
    // The last body, leaving programming mode, is kept out of the loop and sent below.
    for (qsizetype i = 0; i + 1 < bodies.size(); ++i) {
        // From the first page on, the EEPROM may change, answered or not.
        if (bodies[i][0] == char(stk500::kProgramEeprom)) eeprom_touched_ = true;
        result = exchange(bodies[i]);
        if (result != ProgrammingResult::Done) break;
        if (bodies[i][0] == char(stk500::kEnterProgmode)) in_progmode = true;
        if (progress) progress(int(i + 1), int(bodies.size()));
    }
    // Leave programming mode however the run ended, so the decoder runs again.
    if (in_progmode) {
        // The first failure is kept; the result of leaving counts only when everything before
        // succeeded.
        const ProgrammingResult left = exchange(bodies.last());
        if (result == ProgrammingResult::Done) result = left;
    }
    // Progress reaches the total only on success; on failure the bar stays at the last completed
    // message.
    if (result == ProgrammingResult::Done && progress) progress(int(bodies.size()), int(bodies.size()));
    port_.close();
    return result;
}

} // namespace velmor
