/*
 * Converts memory bytes to and from text. It makes dump rows of a 4-digit hex label and eight hex
 * bytes, and Intel HEX data records built from pairs of those rows. It also reads a 512-byte image
 * back from HEX lines.
 */
#include "memory_image.h"

namespace velmor {

namespace {
QString hex2(int v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
QString hex4(int v) {
    return QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}
int digit_value(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    return -1;
}
const QString kEndRecord = QStringLiteral(":00000001FF");
} // namespace

QString dump_row(int label, const QByteArray& eight_bytes) {
    QString row = hex4(label) + QStringLiteral("  ");
    for (const char b : eight_bytes)
        row += hex2(static_cast<unsigned char>(b)) + u' ';
    return row;
}

QStringList dump_rows(const QByteArray& bytes, int first_label) {
    QStringList rows;
    for (qsizetype off = 0; off < bytes.size(); off += 8)
        rows << dump_row(first_label + static_cast<int>(off), bytes.mid(off, 8));
    return rows;
}

// Only one or two hex digits count; anything else gives 0.
int hex_value(const QString& digits) {
    int v = 0;
    if (digits.isEmpty() || digits.size() > 2) return 0;
    for (const QChar c : digits) {
        const int d = digit_value(c);
        if (d < 0) return 0;
        v = v * 16 + d;
    }
    return v;
}

QStringList hex_file_lines(const QStringList& rows, int last_record) {
    QStringList lines;
    for (int k = 0; k <= last_record; ++k) {
        // Row labels are the addresses: 16k for an image, the block's own for the RAM.
        bool ok = false;
        // The address is the label of the pair's first row; an unreadable label gives 16k.
        int address = rows.value(2 * k).left(4).toInt(&ok, 16);
        if (!ok) address = 16 * k;
        QString data;
        // The sum starts with byte count 0x10 and both address bytes; record type 00 adds nothing.
        int sum = 16 + (address >> 8) + (address & 0xFF);
        for (const int r : {2 * k, 2 * k + 1}) {
            const QString row = rows.value(r);
            for (int i = 0; i < 8; ++i) {
                // Fields start at column 6 + 3i, matching dump_row's label, two spaces and "HH "
                // per byte.
                const QString field = row.mid(6 + 3 * i, 2);
                data += field;
                sum += hex_value(field);
            }
        }
        // The checksum is the two's complement of the sum's low byte: a sum of 0x2F3 gives 0x0D.
        lines << QStringLiteral(":10") + hex4(address) + QStringLiteral("00") + data +
                     hex2((0x100 - (sum & 0xFF)) & 0xFF);
    }
    lines << kEndRecord;
    return lines;
}

std::optional<QByteArray> image_from_hex_lines(const QStringList& lines) {
    QString digits;
    for (const QString& line : lines) {
        if (line.contains(kEndRecord)) break;
        // Keeps the characters from position 9 up to the last two, dropping the checksum.
        if (line.size() >= 12) digits += line.mid(9, line.size() - 11);
        // More than 1024 digits stops early as malformed.
        if (digits.size() > 1024) return std::nullopt;
    }
    // Exactly 1024 digits are needed, two per byte of the 512.
    if (digits.size() != 1024) return std::nullopt;
    QByteArray bytes(512, '\0');
    for (int i = 0; i < 512; ++i) {
        const int high = digit_value(digits[2 * i]);
        const int low = digit_value(digits[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<char>(16 * high + low);
    }
    return bytes;
}

} // namespace velmor
