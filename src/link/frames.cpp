/*
 * Builds and checks the bytes exchanged with the programming unit: three-byte frames for CV writes
 * and live values, maintenance frames, checksums of image replies, and image lengths and RAM
 * positions by decoder type. Every check byte here is a byte sum modulo 256.
 */
#include "frames.h"

#include "frame/session.h"
#include "platform/text_codec.h"

namespace velmor {

std::optional<int> judge_type_reply(const QByteArray& reply, TypeCheck check) {
    if (check == TypeCheck::NotJudged) return std::nullopt;
    const auto type = decoder_type_from_reply(QString::fromLatin1(reply));
    if (!type) return std::nullopt;
    // Type 81 passes only a ReadAll check, and type 57 fails only a LiveValue check.
    if (*type == 81 && check != TypeCheck::ReadAll) return std::nullopt;
    if (*type == 57 && check == TypeCheck::LiveValue) return std::nullopt;
    return type;
}

bool is_ack(const QByteArray& reply) {
    return !reply.isEmpty() && reply.at(0) == kAck;
}

namespace {
std::optional<QByteArray> pair_frame(int first, int value) {
    // For example, CV 200 with value 100 gives bytes 199, 100 and 43, because 299 % 256 = 43.
    if (first < 0 || first > 255 || value < 0 || value > 255) return std::nullopt;
    QByteArray f;
    f.append(static_cast<char>(first));
    f.append(static_cast<char>(value));
    f.append(static_cast<char>((first + value) % 256));
    return f;
}
} // namespace

std::optional<QByteArray> cv_write_frame(int cv, int value) {
    if (cv < 1 || cv > 256) return std::nullopt;
    return pair_frame(cv - 1, value);
}

std::optional<QByteArray> live_value_frame(int selector, int value) {
    if (selector < 1 || selector > 3) return std::nullopt;
    return pair_frame(selector, value);
}

QByteArray maintenance_command(const MaintenanceEntry& e) {
    // Only the first character of the chosen entry decides the command.
    return e.entry.startsWith(u'0') ? QByteArrayLiteral("EWX") : QByteArrayLiteral("EWB");
}

bool maintenance_text_ok(const MaintenanceEntry& e) {
    if (e.entry.startsWith(u'0') || e.password_layout) return e.text.size() == 6;
    return true;
}

std::optional<QByteArray> maintenance_frame(const MaintenanceEntry& e) {
    // The code must be exactly two characters that cp1252 can encode, whichever layout is used.
    if (e.code.size() != 2 || !fits_cp1252(e.code)) return std::nullopt;
    QByteArray f;
    if (e.password_layout) {
        if (e.text.size() != 6 || !fits_cp1252(e.text)) return std::nullopt;
        f.append(char(2));
        f.append(char(40));
        f.append(encode_cp1252(e.text));
    } else {
        // Day, month and two-digit year from the date itself, whatever the locale writes.
        if (!e.date.isValid()) return std::nullopt;
        f.append(QStringLiteral("%1%2%3")
                     .arg(e.date.day(), 2, 10, QLatin1Char('0'))
                     .arg(e.date.month(), 2, 10, QLatin1Char('0'))
                     .arg(e.date.year() % 100, 2, 10, QLatin1Char('0'))
                     .toLatin1());
    }
    f.append(encode_cp1252(e.code));
    // The check byte is the sum of every byte before it, header and code included.
    f.append(static_cast<char>(byte_sum(f, static_cast<int>(f.size()))));
    return f;
}

int byte_sum(const QByteArray& bytes, int count) {
    int sum = 0;
    // Count is capped at the array's size, so a count that is too large sums only the bytes
    // present.
    for (int i = 0; i < count && i < bytes.size(); ++i)
        sum = (sum + static_cast<unsigned char>(bytes[i])) % 256;
    return sum;
}

bool image_sum_ok(const QByteArray& reply, int n) {
    // The reply needs n data bytes followed by its sum byte at index n. Longer replies pass, and
    // bytes after the sum are not looked at.
    if (n <= 0 || reply.size() < n + 1) return false;
    return byte_sum(reply, n) == static_cast<unsigned char>(reply[n]);
}

int image_data_length(int t) {
    if (t == 7 || t == 8) return 1024;
    if ((t >= 0 && t <= 6) || t == 57 || (t >= 80 && t <= 83)) return 512;
    return 0;
}

int ram_step_value(const QByteArray& ram, int table, int step) {
    // Positions are 1-based. Table 1 step 1 is at 55, step 28 at 1, and table 4 step 28 at 169, so
    // p is never below 1 here.
    if (table < 1 || table > 4 || step < 1 || step > 28) return -1;
    const int p = ram_step_position(table, step);
    return p <= ram.size() ? static_cast<unsigned char>(ram[p - 1]) : -1;
}

} // namespace velmor
