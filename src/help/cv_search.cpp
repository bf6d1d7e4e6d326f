/*
 * Turns explanation rows and help files into searchable lines and maps a chosen line back to a CV
 * number. Index and result lines carry the CV as three digits (row_label), which index_line_cv
 * reads from the start and result_line_cv from the end. main_list_line_of and help_section then
 * find that CV in the main list and in the CV help file.
 */
#include "cv_search.h"

#include "editing/text_pieces.h"
#include "frame/session.h"

namespace velmor {

namespace {
std::optional<int> digits_number(const QString& text) {
    const QString t = text.trimmed();
    // Accepts one to three digits after trimming: " 29" gives 29, while "1000", "2a" and "" give
    // nothing.
    if (t.isEmpty() || t.size() > 3) return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9') return std::nullopt;
    return t.toInt();
}
// The CV a row describes, three digits: the row itself, since a companion's record header
// ("CV16004") does not begin with its number.
QString row_label(int row) {
    return QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0'));
}
} // namespace

QStringList index_lines(const ExplanationTable& table, int decoder_type) {
    QStringList out;
    const int last = decoder_type < 7 ? 139 : ExplanationTable::kRows - 1;
    for (int row = 1; row <= last; ++row) {
        const QString& header = table.line(row, 0);
        // An empty header ends the table, so rows after a gap are never listed.
        if (header.isEmpty()) break;
        out << row_label(row) + QStringLiteral("  ") + table.line(row, 1);
    }
    return out;
}

std::optional<int> index_line_cv(const QString& line) {
    const auto n = digits_number(line.left(3));
    // A line starting with "000" names no CV.
    if (!n || *n < 1) return std::nullopt;
    return n;
}

QStringList help_file_hits(const QStringList& help_lines, const QString& keyword) {
    QStringList out;
    QString label;
    bool pending = false;
    for (const QString& line : help_lines) {
        if (line.left(2).compare(QStringLiteral("CV"), Qt::CaseInsensitive) == 0) {
            // Any line starting with "CV", in any case, becomes the current label even without a
            // hit; pending makes sure the label is written once, before the section's first hit.
            label = line.left(6);
            pending = true;
        }
        if (!line.contains(keyword, Qt::CaseInsensitive)) continue;
        if (pending) {
            out << label;
            pending = false;
        }
        out << line;
    }
    return out;
}

QStringList explanation_hits(const ExplanationTable& table, const QString& keyword) {
    QStringList out;
    for (int row = 1; row < ExplanationTable::kRows; ++row) {
        const QString& header = table.line(row, 0);
        if (header.isEmpty()) break;
        bool pending = true;
        for (int i = 1; i < ExplanationTable::kLines; ++i) {
            const QString& line = table.line(row, i);
            // A row's lines end at its first empty one.
            if (line.isEmpty()) break;
            if (!line.contains(keyword, Qt::CaseInsensitive)) continue;
            if (pending) {
                out << QStringLiteral(" ") << QStringLiteral("CV ") + row_label(row);
                pending = false;
            }
            out << line;
        }
    }
    return out;
}

std::optional<int> result_line_cv(const QString& line) {
    const auto n = digits_number(line.right(3));
    // CV 0 and numbers above 255 are refused.
    if (!n || *n < 1 || *n > 255) return std::nullopt;
    return n;
}

int main_list_line_of(const QStringList& lines, int cv) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int eq = pieces::pos(lines[i], QStringLiteral("="));
        if (eq == 0 || eq > 7) continue;
        // A number that does not parse compares unequal to cv, so such lines are passed over.
        if (digits_number(pieces::mid(lines[i], 3, eq - 3)) == cv) return static_cast<int>(i);
    }
    return -1;
}

QStringList help_section(const QStringList& help_lines, int cv) {
    const QString sought = QStringLiteral("CV ") + QString::number(cv);
    QStringList out;
    qsizetype i = 0;
    while (i < help_lines.size() && !help_lines[i].contains(sought))
        ++i;
    if (i == help_lines.size()) return out;
    out << help_lines[i];
    // The heading line itself starts with "CV", so the scan begins after it; the next line
    // starting with "CV", heading or not, ends the section.
    for (++i; i < help_lines.size() && !help_lines[i].startsWith(QStringLiteral("CV")); ++i)
        out << help_lines[i];
    return out;
}

} // namespace velmor
