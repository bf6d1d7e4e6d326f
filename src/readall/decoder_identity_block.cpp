#include "decoder_identity_block.h"

#include "platform/text_codec.h"

#include <QRegularExpression>

namespace velmor {

QString image_text(const DecoderImage& image, int first, int count) {
    QByteArray bytes;
    for (int p = first; p < first + count; ++p)
        bytes.append(static_cast<char>(std::max(0, image.byte(p))));
    return decode_cp1252(bytes);
}

namespace {

int byte_at(const DecoderImage& image, int p) {
    return std::max(0, image.byte(p));
}

// The image's bytes as text in the files' code page, so a saved list writes the same bytes back.
QString field(const DecoderImage& image, int first) {
    return image_text(image, first, 8);
}

// The byte a character of such a text stands for.
int code_of(QChar c) {
    return static_cast<unsigned char>(encode_cp1252(QString(c)).at(0));
}

// BCD day codes 0x01..0x09, 0x10..0x19, 0x20..0x29, 0x30, 0x31.
std::optional<QString> day_text(int code) {
    const int hi = code >> 4, lo = code & 0x0F;
    if (code < 0x01 || code > 0x31 || lo > 9 || (hi == 3 && lo > 1)) return std::nullopt;
    return QStringLiteral("%1%2").arg(hi).arg(lo);
}

// Month codes 1..9 and BCD 0x10..0x12; the list line also takes 10..12.
std::optional<int> month_of(int code, bool list_line) {
    if (code >= 1 && code <= 9) return code;
    if (code >= 0x10 && code <= 0x12) return code - 6;
    if (list_line && code >= 10 && code <= 12) return code;
    return std::nullopt;
}

QString month_text(int month, const TextTable& var_texts) {
    return var_texts.message(413 + month);
}

} // namespace

int stamp_year_of(int c) {
    if (c >= 6 && c <= 25) return c + 1994;
    if (c >= 32 && c <= 41) return c + 1988;
    if (c >= 48 && c <= 57) return c + 1982;
    if (c >= 64 && c <= 73) return c + 1976;
    return 0;
}

void read_identity_fields(const DecoderImage& image, const TextTables& texts, DecoderIdentity& id) {
    const int chip = byte_at(image, 192);
    id.chip_is_168 = chip == 0;
    id.chip_is_328 = chip != 0;
    id.chip_code = chip;
    id.speed_range_text = generation_text(image, texts);
    id.identity_line1 = QString::number(byte_at(image, 59));
    id.identity_line2 = field(image, 481);
    id.identity_line3 = field(image, 489);
    id.identity_line4 = field(image, 497);
    id.firmware_text = id.identity_line2;
    id.decoder_id_text = id.identity_line4;
    id.identity_stamp = field(image, 505);
}

std::optional<QString> stamp_line(const QString& s, const TextTables& texts) {
    if (s.size() < 8 || !QStringLiteral("CJSMF").contains(s[0])) return std::nullopt;
    const int year_code = code_of(s[1]), day_code = code_of(s[3]), month_code = code_of(s[5]);
    QString d = s[0] + QStringLiteral(" ");
    d += day_text(day_code).value_or(QString());
    d += QStringLiteral(". ");
    if (const auto m = month_of(month_code, true)) d += month_text(*m, texts.var_texts);
    d += QStringLiteral(" 20");
    if (const int year = stamp_year_of(year_code))
        d += QStringLiteral("%1").arg(year - 2000, 2, 10, QLatin1Char('0'));
    d += QStringLiteral(" #") + s[2] + s[4] + QStringLiteral(" ") + s.mid(6, 2);
    return d;
}

void reset_stamp_parts(DecoderIdentity& id) {
    id.stamp_letter.clear();
    id.stamp_year = 0;
    id.stamp_serial_digit1 = 0;
    id.stamp_day_text.clear();
    id.stamp_serial_digit2 = 0;
    id.stamp_month_name.clear();
    id.stamp_serial.clear();
    id.stamp_text.clear();
}

void decode_stamp_parts(const QString& s, const TextTables& texts, DecoderIdentity& id) {
    for (qsizetype i = 0; i < s.size() && i < 8; ++i) {
        const QChar c = s[i];
        const int code = code_of(c);
        switch (i) {
        case 0:
            id.stamp_letter = c;
            break;
        case 1:
            if (const int y = stamp_year_of(code)) id.stamp_year = y;
            break;
        case 2:
            id.stamp_serial_digit1 = code - 48;
            break;
        case 3:
            id.stamp_day_text = day_text(code).value_or(QString::number(code));
            break;
        case 4:
            id.stamp_serial_digit2 = code - 48;
            break;
        case 5: {
            const auto m = month_of(code, false);
            id.stamp_month_name = m ? month_text(*m, texts.var_texts) : QString::number(code);
            break;
        }
        case 6:
            id.stamp_serial = c;
            break;
        case 7:
            id.stamp_serial += c;
            break;
        }
    }
}

QString stamp_text(const DecoderIdentity& id) {
    const QString sep = QStringLiteral(".");
    if (id.stamp_letter.isEmpty() && id.stamp_day_text.isEmpty() && id.stamp_month_name.isEmpty() &&
        id.stamp_serial.isEmpty())
        return QStringLiteral(" .. #  ");
    return id.stamp_letter + QStringLiteral(" ") + id.stamp_day_text + sep + id.stamp_month_name + sep +
           (id.stamp_year ? QString::number(id.stamp_year) : QString()) + QStringLiteral(" #") +
           QString::number(id.stamp_serial_digit1) + QString::number(id.stamp_serial_digit2) +
           QStringLiteral("  ") + id.stamp_serial;
}

namespace {
// A stamp line as stamp_text writes it: the line without its month, and the month's field;
// the whole line and no field where it is not written so.
std::pair<QString, std::optional<QString>> split_stamp_line(const QString& stamp_line) {
    // Letter and day up to the first point, the month, then the year before " #".
    static const QRegularExpression line(QStringLiteral("^([^.]*)\\.(.*?)\\.(\\d* #.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = line.match(stamp_line);
    if (!m.hasMatch()) return {stamp_line, std::nullopt};
    return {m.captured(1) + QStringLiteral("..") + m.captured(3), m.captured(2)};
}

// The month that a stamp line's month field names: the number a stamp byte naming no month is
// written as, else the month whose name it is in one of the languages.
int month_of_field(const QString& field, std::span<const TextTable> month_texts) {
    bool number = false;
    const int code = field.toInt(&number);
    if (number && code >= 0 && field == QString::number(code)) return DecoderKey::kMonthByte + code;
    int found = DecoderKey::kUnknown;
    if (field.isEmpty()) return found;
    for (const TextTable& texts : month_texts)
        for (int m = 1; m <= 12; ++m)
            if (month_text(m, texts) == field) {
                // A name that two languages give different months cannot be read.
                if (found != DecoderKey::kUnknown && found != m) return DecoderKey::kUnknown;
                found = m;
            }
    return found;
}
} // namespace

DecoderKey image_decoder_key(const DecoderImage& image) {
    static const TextTables no_texts; // the month goes into the key by its number
    const QString stamp = field(image, 505);
    DecoderIdentity id;
    decode_stamp_parts(stamp, no_texts, id);
    const int code = code_of(stamp[5]);
    return {image.decoder_type, image.byte(image.decoder_type < 80 ? 73 : 479),
            split_stamp_line(stamp_text(id)).first,
            month_of(code, false).value_or(DecoderKey::kMonthByte + code), QString()};
}

DecoderKey saved_list_decoder_key(int type, std::optional<int> firmware,
                                  const std::optional<QString>& stamp_line,
                                  std::span<const TextTable> month_texts) {
    DecoderKey key{type, firmware.value_or(DecoderKey::kUnknown), QString(), DecoderKey::kUnknown, QString()};
    if (!stamp_line) return key;
    const auto [identity, month] = split_stamp_line(*stamp_line);
    key.stamp = identity;
    if (month) key.month = month_of_field(*month, month_texts);
    return key;
}

QStringList identity_list_lines(const DecoderIdentity& id, const std::optional<QString>& decoded_stamp,
                                const TextTables& texts) {
    return {QStringLiteral(" "),
            texts.var_texts.message(447),
            id.identity_line1,
            QStringLiteral(" "),
            texts.var_texts.message(448),
            id.identity_line2,
            id.identity_line3,
            id.identity_line4,
            decoded_stamp.value_or(id.identity_stamp)};
}

} // namespace velmor
