#pragma once
#include <QLocale>
#include <QString>
#include <QStringList>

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

// The index of the line of exactly CV cv ("CV1  = 3" is CV1, never CV10 or CV100; a group line
// "CV70 - CV80 ..." belongs to no CV), searched from index `from` to the end of the list; -1 when
// the list has none.
int cv_line_index(const QStringList& lines, int cv, int from = 0);

// CV99 from image byte 157: "0" for 0, else (152 - x) / 2 with the locale's decimal separator
// ("75", "74,5", "-24"). Every listing and the write-back check use this one conversion.
QString cv99_text(int byte157, const QLocale& locale = QLocale());

// Whether line heads the calculated speed tables of a battery listing: it holds "Berechnete" or
// the next line is the first table's heading ("... CV163:"), whatever the language of the title.
inline bool heads_calculated_block(const QString& line, const QString& next) {
    return line.contains(QStringLiteral("Berechnete")) || next.endsWith(QStringLiteral(" CV163:"));
}

} // namespace velmor
