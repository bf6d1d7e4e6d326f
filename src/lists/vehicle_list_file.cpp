#include "vehicle_list_file.h"

#include "cvtable/rebuilt_listings.h"
#include "frame/cv_list_format.h"
#include "frame/language_files.h"
#include "frame/main_list_lines.h"
#include "frame/shared_procedures.h"
#include "platform/text_codec.h"
#include "platform/whole_number.h"

#include <algorithm>
#include <cstdint>

namespace velmor {

namespace {

bool all_digits(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number as the writer writes it: digits, "-" before a negative one, blanks around it.
std::optional<int> list_number(const QString& text) {
    const QString t = text.trimmed();
    if (!all_digits(t.startsWith(u'-') ? QStringView(t).mid(1) : QStringView(t))) return std::nullopt;
    if (const auto n = whole_value<std::int16_t>(t)) return *n;
    return std::nullopt;
}

// Whether text is a value CV cv holds, written as the writer writes it: a byte in digits, and for
// CV99 also the half steps of its listing (-51.5 to 75.5; "-" before a negative one, "," or "."
// before the half).
bool cv_value_text(const QString& text, int cv) {
    QStringView v(text);
    const bool negative = v.startsWith(u'-');
    if (negative) v = v.mid(1);
    const qsizetype point = std::max(v.indexOf(u','), v.indexOf(u'.'));
    QStringView whole = point < 0 ? v : v.left(point);
    const QStringView fraction = point < 0 ? QStringView() : v.mid(point + 1);
    if (!all_digits(whole) || (point >= 0 && !all_digits(fraction))) return false;
    while (whole.size() > 1 && whole.front() == u'0')
        whole = whole.mid(1);
    if (whole.size() > 3) return false;
    const int n = whole.toInt();
    if (!negative && point < 0) return n <= 255;
    if (cv != 99) return false;
    // No fraction, or one half: "5" with zeros after it, if any.
    const bool half = fraction.startsWith(u'5');
    const QStringView rest = half ? fraction.mid(1) : fraction;
    if (!std::all_of(rest.begin(), rest.end(), [](QChar c) { return c == u'0'; })) return false;
    const int twice = (negative ? -1 : 1) * (2 * n + (half ? 1 : 0));
    return twice >= -103 && twice <= 151;
}

// What is wrong with the line of CV row `row`, read as the writer writes it.
VehicleListFault row_fault(const QString& line, int row) {
    if (has_control_character(line)) return VehicleListFault::Binary;
    const QStringList f = line.split(u';');
    if (f.size() > kMaxCvFields) return VehicleListFault::TooManyFields;
    if (f.size() < 4) return VehicleListFault::BadRow;
    // A row past the end of the writer's template has a value only.
    const bool added =
        f[0].isEmpty() && std::all_of(f.begin() + 2, f.end(), [](const QString& x) { return x.isEmpty(); });
    if (f[0] != QString::number(row) && !added) return VehicleListFault::WrongCv;
    if (!f[1].isEmpty() && !cv_value_text(f[1], row)) return VehicleListFault::BadValue;
    if (!f[2].isEmpty() && !(all_digits(f[2]) && cv_value_text(f[2], row))) return VehicleListFault::BadValue;
    return VehicleListFault::None;
}

// Footer numbers are written with a blank before (or "-") and one after: " 7 ", "-1 ".
QString footer_number(int n) {
    return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n) + QStringLiteral(" ");
}

QString firmware_version_line(int firmware_number) {
    return kFirmwareVersionKey + QStringLiteral(": ") +
           QString::number(firmware_number < 4 ? 0 : firmware_number);
}

// The reader turns a field's first "$" into a line break; the writer turns it back, so a cell
// never breaks the file's lines.
QString row_field(const QString& cell) {
    QString f = cell;
    f.replace(QStringLiteral("\r\n"), QStringLiteral("$"));
    f.replace(u'\r', u'$');
    f.replace(u'\n', u'$');
    return f;
}

// The template line after its third ";" (the search starts at its second character).
QString row_rest(const QString& line) {
    qsizetype from = 1;
    for (int i = 0; i < 3; ++i) {
        const qsizetype semi = line.indexOf(u';', from);
        if (semi < 0) return {};
        from = semi + 1;
    }
    return line.mid(from);
}

// The rest without a battery text saved before: the last field ends at its first "*".
QString without_battery_text(const QString& rest) {
    const qsizetype last_field = rest.lastIndexOf(u';') + 1;
    const qsizetype star = rest.indexOf(u'*', last_field);
    return star < 0 ? rest : rest.left(star);
}

} // namespace

std::optional<VehicleListFooter> read_vehicle_list_footer(const QStringList& lines, int e, int* bad_line) {
    auto line = [&lines](int k) { return lines.value(k - 1); };
    auto bad = [bad_line](int k) {
        if (bad_line) *bad_line = k;
        return std::nullopt;
    };
    VehicleListFooter f;
    f.identity_line1 = line(e + 1);
    f.identity_line2 = line(e + 2);
    f.identity_line3 = line(e + 3);
    f.identity_line4 = line(e + 4);
    f.identity_stamp = line(e + 5);
    const auto type = list_number(line(e + 6));
    if (!type) return bad(e + 6);
    f.decoder_type = *type;
    if (line(e + 7) == u"ATmega168") f.chip_is_328 = false;
    if (line(e + 7) == u"ATmega328") f.chip_is_328 = true;
    const auto chip = list_number(line(e + 8));
    if (!chip) return bad(e + 8);
    f.chip_code = *chip;
    if (f.decoder_type < 80) {
        f.speed_range_text = line(e + 9);
        f.type_reply = line(e + 10);
    } else {
        f.type_reply = line(e + 9);
    }
    return f;
}

VehicleListRead parse_vehicle_list(const QStringList& lines, bool last_line_ended) {
    VehicleListRead r;
    VehicleList& l = r.list;
    auto fail = [&r](VehicleListFault f, int line) {
        r.fault = f;
        r.line = line;
        return r;
    };
    if (lines.size() > ListFiles::kLastLine)
        return fail(VehicleListFault::TooManyLines, ListFiles::kLastLine + 1);
    l.lines = lines;
    const int n = static_cast<int>(lines.size());
    // A last line without a line end was cut, unless it is the closing "Ende FS" itself.
    if (!last_line_ended && n > 0 && lines.last() != kEndFsLine) return fail(VehicleListFault::Cut, n);
    if (n < 2) return fail(VehicleListFault::Cut, n + 1);

    const QString& header = lines[0];
    if (has_control_character(header)) return fail(VehicleListFault::Binary, 1);
    const qsizetype star = header.indexOf(u'*');
    if (star >= 0) {
        l.header_firmware = list_number(header.mid(star + 1));
        if (!l.header_firmware) return fail(VehicleListFault::BadHeaderNumber, 1);
    }

    // A long file's first line "Ende CV" (the header too); a short file's after its header.
    const int e = static_cast<int>(lines.indexOf(kEndCvLine, n >= kFooterFileLines ? 0 : 1)) + 1;
    if (n >= kFooterFileLines && e < 2) return fail(VehicleListFault::NoEndCv, e == 1 ? 1 : n);
    if (e >= 2) {
        l.end_cv_line = e;
        l.row_count = e - 2;
        if (l.row_count > kMaxCvRows) return fail(VehicleListFault::TooManyRows, e);
        int bad = 0;
        l.footer = read_vehicle_list_footer(lines, e, &bad);
        if (!l.footer) return fail(VehicleListFault::BadFooterNumber, bad);
        // The writer ends every file with "Ende FS" (an editor may have added empty lines).
        qsizetype last = n - 1;
        while (last > e && lines[last].isEmpty())
            --last;
        if (lines[last] != kEndFsLine) return fail(VehicleListFault::Cut, n);
    } else {
        l.row_count = n;
    }

    // Row 1 at least; the last row of a file of rows only may lie past its end.
    if (l.row_count < 1) return fail(VehicleListFault::Cut, 2);
    for (int row = 1; row <= l.row_count && row < n; ++row)
        if (const VehicleListFault f = row_fault(lines[row], row); f != VehicleListFault::None)
            return fail(f, row + 1);
    return r;
}

bool holds_module_mark(const QStringList& lines) {
    for (qsizetype k = 1; k < lines.size(); ++k)
        if (lines[k].contains(QStringLiteral("DE05-VU"))) return true;
    return false;
}

std::optional<int> firmware_version_digit(const std::vector<QString>& buffer, int first_entry) {
    const int last = std::min<int>(256, static_cast<int>(buffer.size()) - 1);
    for (int k = std::max(0, first_entry); k <= last; ++k) {
        if (!buffer[k].contains(kFirmwareVersionKey)) continue;
        const QChar c = buffer[k].size() > 18 ? buffer[k][18] : QChar();
        if (c < u'0' || c > u'9') return std::nullopt;
        return c.unicode() - u'0';
    }
    return std::nullopt;
}

int saved_row_count(int type, int firmware, int image_byte_80, int chip_code, int line_count) {
    if (type >= 80) return chip_code >= 1 ? 176 : line_count - 1;
    if (firmware < 1) return type == 57 ? line_count : line_count - 1;
    return image_byte_80 < 1 ? line_count : 184;
}

QStringList calculated_block(const QStringList& main_list) {
    for (qsizetype i = 0; i < main_list.size(); ++i)
        if (heads_calculated_block(main_list[i], main_list.value(i + 1))) return main_list.mid(i);
    return {};
}

bool template_is_saved_list(const ListFiles& files) {
    const int k = files.line_count + 2;
    return files.line_count >= 0 && k <= ListFiles::kLastLine && files.line_buffer[k] == kEndCvLine;
}

VehicleListText vehicle_list_text(const CvTable& table, const ListFiles& files, const VehicleListSave& save) {
    VehicleListText out;
    QStringList& o = out.lines;
    auto entry = [&files](int k) {
        return k >= 0 && k <= ListFiles::kLastLine ? files.line_buffer[k] : QString();
    };
    const int fw = save.firmware_number;

    QString header = entry(1);
    const qsizetype star = header.indexOf(u'*');
    if (star >= 0) header.truncate(star);
    out.header = header + QStringLiteral("*") + QString::number(fw);
    o << out.header;

    const bool opened = template_is_saved_list(files);
    int rows = opened ? files.line_count
                      : saved_row_count(save.decoder_type, fw, save.image_byte_80,
                                        save.identity ? save.identity->chip_code : 0, files.line_count);
    rows = std::clamp(rows, 0, std::min(kMaxCvRows, ListFiles::kLastLine - 2));
    const bool battery = saves_battery_texts(save.decoder_type, fw);
    for (int k = 1; k <= rows; ++k) {
        QString rest = row_rest(entry(k + 1));
        if (battery && k >= 167 && k <= 172)
            rest = without_battery_text(rest) + QStringLiteral("*") + save.battery_texts[k - 167];
        o << row_field(table.cell(k, 1)) + u';' + row_field(table.cell(k, 2)) + u';' +
                 row_field(table.cell(k, 3)) + u';' + rest;
    }

    int next = rows + 2;
    if (entry(next) == kEndCvLine) {
        // The list's own footer, up to its firmware line; its tail is written anew below. An
        // empty line inside it (an identity line left blank) is kept: only the file's end ends it.
        out.footer_copied = true;
        int last_filled = ListFiles::kLastLine;
        while (last_filled > next && files.line_buffer[last_filled].isEmpty())
            --last_filled;
        bool firmware_line = false;
        for (; next <= last_filled && !firmware_line; ++next) {
            const QString& l = files.line_buffer[next];
            if (l == kEndFsLine) break;
            o << l;
            firmware_line = l.contains(kFirmwareVersionKey);
        }
        if (!firmware_line) o << QStringLiteral(" ") << firmware_version_line(fw);
    } else {
        static const DecoderIdentity kNone;
        const DecoderIdentity& id = save.identity ? *save.identity : kNone;
        out.stamp = stamp_text(id);
        o << kEndCvLine << id.identity_line1 << id.identity_line2 << id.identity_line3 << id.identity_line4
          << *out.stamp << footer_number(save.decoder_type);
        // Exactly one chip line, which the reader expects.
        const bool is_328 = id.chip_is_328 || (!id.chip_is_168 && id.chip_code != 0);
        o << QString(is_328 ? QStringLiteral("ATmega328") : QStringLiteral("ATmega168"));
        o << footer_number(id.chip_code);
        if (save.decoder_type < 80)
            o << id.speed_range_text << save.type_reply;
        else
            o << QStringLiteral("80");
        o << QStringLiteral(" ") << firmware_version_line(fw);
        next = ListFiles::kLastLine + 1; // no tail to copy
    }

    QStringList tail;
    for (; next <= ListFiles::kLastLine; ++next) {
        const QString& l = files.line_buffer[next];
        if (l.isEmpty() || l == kEndFsLine) break;
        tail << l;
    }
    if (tail.isEmpty() && (fw == 5 || fw == 8)) tail << QStringLiteral(" ") << save.calculated_block;
    o << tail << kEndFsLine;
    return out;
}

VehicleListSave vehicle_list_save(const Session& s) {
    VehicleListSave save;
    save.decoder_type = s.link.decoder_type;
    save.firmware_number = s.decoder.firmware_number;
    save.image_byte_80 = s.decoder.image_byte_80;
    save.identity = &s.identity;
    save.type_reply = s.writing.shown_decoder.type_reply;
    const QStringList main_list = s.main_list.stringList();
    const bool opened = template_is_saved_list(s.files);
    // The listing's CV167 to CV172 lines, wherever its layout put them.
    for (int cv = 167; cv <= 172; ++cv)
        save.battery_texts[cv - 167] =
            opened ? saved_battery_text(s.cv_table, cv) : main_list.value(cv_line_index(main_list, cv));
    save.calculated_block = calculated_block(main_list);
    return save;
}

void commit_vehicle_list(Session& s, const VehicleList& list) {
    for (QString& l : s.files.line_buffer)
        l.clear();
    store_line_buffer(s.files, list.lines);
    s.files.line_count = list.row_count;
    s.cv_table.clear();
    split_buffer_rows(s.files, s.cv_table, list.row_count);
    s.decoder.firmware_number = list.header_firmware.value_or(0);
    // Values staged from here on belong to the list's decoder.
    DecoderKey key = saved_list_decoder_key(
        list.footer ? list.footer->decoder_type : s.link.decoder_type, list.header_firmware,
        list.footer ? std::optional(list.footer->identity_stamp) : std::nullopt,
        language_message_tables(s.services.program_folder));
    if (list.footer) key.type_reply = list.footer->type_reply;
    show_decoder(s, key);
    if (!list.footer) return;
    const VehicleListFooter& f = *list.footer;
    DecoderIdentity& id = s.identity;
    id.identity_line1 = f.identity_line1;
    id.identity_line2 = f.identity_line2;
    id.identity_line3 = f.identity_line3;
    id.identity_line4 = f.identity_line4;
    id.identity_stamp = f.identity_stamp;
    s.link.decoder_type = f.decoder_type;
    s.link.current_type_reply = f.type_reply;
    if (f.chip_is_328) {
        id.chip_is_328 = *f.chip_is_328;
        id.chip_is_168 = !*f.chip_is_328;
    }
    id.chip_code = f.chip_code;
    if (f.decoder_type < 80) id.speed_range_text = f.speed_range_text;
}

} // namespace velmor
