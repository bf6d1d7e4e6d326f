#include "main_list_lines.h"

#include <QStringList>

namespace velmor {

QString cv_line_prefix(int cv) {
    return QStringLiteral("CV") + QString::number(cv) +
           (cv >= 0 && cv < 10 ? QStringLiteral("  = ") : QStringLiteral(" = "));
}

QString cv_line(int cv, const QString& value) {
    return cv_line_prefix(cv) + value;
}

QString speed_step_label(int step) {
    return QStringLiteral("%1 = ").arg(step, 3);
}

QString reset_step_label(int step) {
    return QStringLiteral(" %1 = ").arg(step);
}

QString cv99_text(int x, const QLocale& locale) {
    if (x <= 0) return QStringLiteral("0");
    const int twice = 152 - x; // the value times two
    const int whole = std::abs(twice) / 2;
    QString text = QString::number(whole);
    if (twice % 2 != 0) text += locale.decimalPoint() + QStringLiteral("5");
    // A plain minus sign, whatever the locale prefers, so texts compare equal everywhere.
    return twice < 0 ? QStringLiteral("-") + text : text;
}

int cv_line_index(const QStringList& lines, int cv, int from) {
    const QString key = QStringLiteral("CV") + QString::number(cv);
    for (qsizetype i = std::max(0, from); i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (!line.startsWith(key)) continue;
        // "CV1  = ": the number ends where blanks and the equals sign begin.
        if (line.mid(key.size()).trimmed().startsWith(u'=')) return static_cast<int>(i);
    }
    return -1;
}

} // namespace velmor
