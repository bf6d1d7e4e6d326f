#pragma once
#include <QLocale>
#include <QString>

// The line formats of the main CV list, shared by every listing and list reader.
namespace velmor {

// "CV1  = " (two blanks before "=" for one-digit numbers), "CV11 = ", "CV100 = ".
QString cv_line_prefix(int cv);
QString cv_line(int cv, const QString& value);
inline QString cv_line(int cv, int value) {
    return cv_line(cv, QString::number(value));
}
// Speed-step table label: the step right-aligned in three characters, then " = " ("  1 = ", " 28 = ").
QString speed_step_label(int step);
// Reset (reversed) table label: one blank, the step, " = " (" 1 = ", " 28 = ").
QString reset_step_label(int step);

// CV99 from image byte 157: "0" for 0, else (152 - x) / 2 with the locale's decimal separator
// ("75", "74,5", "-24"). Every listing and the write-back check use this one conversion.
QString cv99_text(int byte157, const QLocale& locale = QLocale());

// Whether line heads the calculated speed tables of a battery listing: it holds "Berechnete" or
// the next line is the first table's heading ("... CV163:"), whatever the language of the title.
inline bool heads_calculated_block(const QString& line, const QString& next) {
    return line.contains(QStringLiteral("Berechnete")) || next.endsWith(QStringLiteral(" CV163:"));
}

} // namespace velmor
