/*
 * Decides from the CV table whether closing should warn, builds that warning, and assembles the
 * decoder info text. close_check looks further only when CV100 holds the number 0. It then takes
 * the turnout rule whose kind matches CV39 and tests CV40 before CV41; the verdict's text number
 * feeds close_warning_text. decoder_info_text reads the session's identity, link and decoder state
 * and, for firmware 6, names two language-specific files in the program folder.
 */
#include "closing.h"

#include "session.h"
#include "shared_procedures.h"

namespace velmor {

namespace {
constexpr auto kCrLf = "\r\n";

struct TurnoutRule {
    const char* kind; // CV39 as text
    double low;       // warns below
    double high;      // warns above
    int cv40_text;
    int cv41_text;
};
// The ranges are inclusive: kind "2" warns outside 0..1, kind "3" outside 2..8, and kind "4" below
// 16, with 1e300 leaving no upper bound. For example, CV39 "3" with CV40 "9" gives text 6.
constexpr TurnoutRule kRules[] = {
    {"2", 0, 1, 5, 8},
    {"3", 2, 8, 6, 9},
    {"4", 16, 1e300, 7, 10},
};

// A value that is no number fits no range.
bool out_of_range(const QString& value, const TurnoutRule& rule) {
    const auto v = number_value(value);
    return !v || *v < rule.low || *v > rule.high;
}
} // namespace

CloseVerdict close_check(const CvTable& table) {
    // CV100 empty, no number or not 0: the program ends without a check.
    const auto cv100 = number_value(table.cell(100, 2));
    // A default verdict means no warning.
    if (!cv100 || *cv100 != 0) return {};
    const QString& kind = table.cell(39, 2);
    for (const TurnoutRule& rule : kRules) {
        // CV39 is compared as exact text, so " 3" or "3.0" matches no rule and gives no warning.
        if (kind != QLatin1String(rule.kind)) continue;
        // CV40 is tested first, so when both values are out of range only the CV40 text is
        // reported.
        if (out_of_range(table.cell(40, 2), rule)) return {true, rule.cv40_text};
        if (out_of_range(table.cell(41, 2), rule)) return {true, rule.cv41_text};
    }
    return {};
}

QString close_warning_text(const Session& session, int n) {
    return session.message_text(n) + kCrLf + kCrLf + session.message_text(11) + kCrLf +
           session.message_text(12);
}

namespace {
// Types 0 to 2 and 4 to 6 share labels in pairs (0 and 4, 1 and 5, 2 and 6). Type 80 takes caption
// 342, and any other type gives an empty label line.
QString model_label(const Session& s, int type) {
    switch (type) {
    case 0:
    case 4:
        return QStringLiteral("Decoder = VM04");
    case 1:
    case 5:
        return QStringLiteral("Decoder = VM05");
    case 2:
    case 6:
        return QStringLiteral("Decoder = VM06");
    case 7:
        return QStringLiteral("Decoder = VM07");
    case 8:
        return QStringLiteral("Decoder = VM08");
    case 80:
        return s.caption_text(342);
    default:
        return {};
    }
}

// The firmware-6 file names by decoder type 7 or 8 and language.
QString firmware6_file(bool explanation, int type, int language) {
    if (type != 7 && type != 8) return {};
    static const char* const suffixes[] = {"", "nl", "en", "es", "fr"};
    // Languages 2 to 5 add a suffix, while language 1 or any code out of range adds none. For
    // example, explanation, type 7 and language 3 give "CV_exp_vm07QNen.txt".
    const char* suffix = language >= 1 && language <= 5 ? suffixes[language - 1] : "";
    return QStringLiteral("%1_vm0%2QN%3.txt")
        .arg(explanation ? QStringLiteral("CV_exp") : QStringLiteral("CV_Standart"))
        .arg(type)
        .arg(QLatin1String(suffix));
}
} // namespace

QString decoder_info_text(const Session& s) {
    const DecoderIdentity& id = s.identity;
    const int type = s.link.decoder_type;
    QString t;
    t += s.message_text(15) + u' ' + id.firmware_text.left(6) + kCrLf;
    t += s.message_text(16) + QStringLiteral(" = ") + QString::number(s.decoder.firmware_number) + kCrLf;
    t += model_label(s, type) + kCrLf;
    t += s.message_text(17) +
         (id.chip_is_168 ? QStringLiteral(" = ATmega168") : QStringLiteral(" = ATmega328")) + kCrLf;
    // From type 80 on, the module version follows text 18 directly, with no " = " between them.
    if (type < 80)
        t += s.message_text(18) + QStringLiteral(" = ") + QString::number(id.chip_code) + kCrLf;
    else
        t += s.message_text(18) + QString::number(s.decoder.module_version) + kCrLf;
    // Firmware other than 6 lists the standard file path and the help file name. Firmware 6 lists
    // two files in the program folder, and the last one has no line break. For a type other than 7
    // or 8, each of those two lines is just the folder.
    if (s.decoder.firmware_number != 6) {
        t += s.message_text(19) + QStringLiteral(" = ") + kCrLf + s.files.standard_file_path + kCrLf +
             s.files.help_file_name + kCrLf;
    } else {
        const QString folder = s.services.program_folder + u'/';
        t += folder + firmware6_file(true, type, s.settings.language) + kCrLf;
        t += folder + firmware6_file(false, type, s.settings.language);
    }
    return t;
}

} // namespace velmor
