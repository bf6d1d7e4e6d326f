/*
 * Maps a line of the main list to the CV it selects, and rebuilds a line with its pending-value
 * mark.
 */
#include "main_list_lines.h"

#include "editing/text_pieces.h"

namespace velmor {

using namespace pieces;

std::optional<int> cv_of_line(const QStringList& lines, int index, const QString& speed_label) {
    if (index < 0 || index >= lines.size()) return std::nullopt;
    const QString& line = lines[index];
    if (line.left(2) == QStringLiteral("CV")) {
        // Trace of "CV29  = 6": p starts at 6 and drops the blanks to 4, so the number is
        // mid(line, 3, 2) = "29". Any non-digit in it gives no CV.
        int p = pos(line, QStringLiteral("=")) - 1;
        if (p > 1) {
            while (p > 2 && line[p - 1] == u' ')
                --p;
            const QString number = mid(line, 3, p - 2);
            bool ok = !number.isEmpty();
            for (QChar c : number)
                ok = ok && c >= u'0' && c <= u'9';
            if (ok) return number.toInt();
        }
    }
    if (index < 40 && line.left(9) == speed_label) {
        const int k = pos(line, QStringLiteral(" "));
        if (k > 1) {
            const QString step = mid(line, k + 1, 2).trimmed();
            bool ok = false;
            const int s = step.toInt(&ok);
            // Speed step s selects CV 98 - s, so step 28 gives CV70 and step 1 gives CV97.
            if (ok && s >= 1 && s <= 28) return 98 - s;
        }
    }
    return std::nullopt;
}

QString marked_line(QString line, const QString& field, const QString& current, const QString& bracket) {
    if (const int p = pos(line, QStringLiteral("["))) line = left(line, p - 3);
    // The pad width shrinks with the field's length: a one-character field pads the line to 17
    // characters.
    const qsizetype width = 18 - field.size();
    if (line.size() < width) line += QString(width - line.size(), u' ');
    if (current != field) line += QStringLiteral(" [") + bracket + u']';
    return line;
}

} // namespace velmor
