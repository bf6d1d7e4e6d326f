/*
 * Builds the texts shown at the end of a whole-decoder read: the address pair taken from the CVs,
 * a CV's explanation block, the error-exit message, the missing-files message and the firmware
 * message. CV values come from column 2 of the CV table, and text parts are joined with CR LF.
 */
#include "read_completion.h"

#include "readall/read_steps.h"

#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// A cell that is not a number counts as 0; other values are clamped to the int range.
long long value_of(const CvTable& t, int cv) {
    return clamped_whole<int>(number_value(t.cell(cv, 2)).value_or(0));
}

// The file pattern named when a missing file carries no path of its own.
QString unnamed_file(MissingFile::Kind kind) {
    switch (kind) {
    case MissingFile::Explanation:
        return QStringLiteral("CV_exp*.txt");
    case MissingFile::Companion:
        return QStringLiteral("CV_*_V1*.txt");
    case MissingFile::Secondary:
        return QStringLiteral("CV_*QN*.txt");
    case MissingFile::Replacement:
        return QStringLiteral("CV_*_240216*_neu.txt");
    case MissingFile::Standard:
        return QStringLiteral("CV_Standart*.txt");
    }
    return {};
}
} // namespace

DecoderAddress decoder_address(const CvTable& t) {
    DecoderAddress a;
    // Character 6 of CV21's bit text decides whether DCC2 is shown.
    const bool second = format_bits(static_cast<double>(value_of(t, 21))).at(6) != u'0';
    const bool long_address = value_of(t, 29) != 0;
    // Example: CV17 = 192 and CV18 = 100 give 192 * 256 + 100 = 49252. A short address keeps CV1's
    // cell text unchanged.
    a.first = long_address ? QString::number(value_of(t, 17) * 256 + value_of(t, 18)) : t.cell(1, 2);
    if (second)
        a.second = long_address ? QString::number(value_of(t, 15) * 256 + value_of(t, 16)) : t.cell(3, 2);
    return a;
}

QString read_explanation_text(const ExplanationTable& table, int cv) {
    // The blank-line gap is added only when a second line exists, so a one-line explanation ends
    // with no gap.
    const QString gap = table.line(cv, 2).isEmpty() ? QString() : kCrLf + kCrLf;
    QString text = table.line(cv, 1) + gap;
    for (int k = 2; k < ExplanationTable::kLines && !table.line(cv, k).isEmpty(); ++k)
        text += table.line(cv, k) + gap;
    return text;
}

QString failure_text(const Session& s, const ReadFailure& f) {
    QString text = f.error_text + kCrLf + f.path + kCrLf + s.message_text(94);
    // The row is named only when it is positive.
    if (f.row > 0) text += QStringLiteral(" Zeile") + QString::number(f.row);
    return text + kCrLf + kCrLf + s.message_text(100);
}

QString decoder_description(const Session& s, const DecoderImage& image) {
    DecoderState d;
    // The identity goes into a local state, so s.decoder stays untouched.
    take_identity(d, image);
    return QStringLiteral("Decoder ") + s.link.type_reply + QStringLiteral(": ") + s.message_text(631) +
           QStringLiteral(" = ") + QString::number(d.firmware_number) + QStringLiteral(", Sublevel = ") +
           QString::number(d.firmware_sublevel);
}

QString missing_files_text(const Session& s, const std::vector<MissingFile>& missing) {
    QString text;
    for (const MissingFile& m : missing)
        text += s.message_text(1) + u' ' + (m.path.isEmpty() ? unnamed_file(m.kind) : m.path) + u' ' +
                s.message_text(2) + kCrLf;
    return text + kCrLf + decoder_description(s, s.image);
}

QString firmware_message_text(const Session& s) {
    return s.message_text(630) + kCrLf + kCrLf + s.message_text(631) + QStringLiteral(" = ") +
           QString::number(s.decoder.firmware_number);
}

} // namespace velmor
