/*
 * Turns each row of the drive-characteristics table into preset files: a 28-step speed list named
 * by column 2, a CV2/CV5 list named after column 1, and one brake list for each name in column 3.
 * The first source line is treated as a heading and skipped. Each other row is checked column by
 * column, every problem is reported, and a row with any problem yields no files. Each list starts
 * with the same semicolon header and is encoded by encode_data_lines.
 */
#include "preset_files.h"

#include <cmath>

namespace velmor::datagen {

namespace {
const QString kHeader = QStringLiteral("CV-Nummer;CV-Wert;CV-Text");

QStringList speed_list(int step1, int step28, double curve) {
    QStringList lines{kHeader};
    for (int s = 1; s <= 28; ++s) {
        // (s - 1) / 27 runs from 0 to 1, so step 1 gets step1 and step 28 gets step28. Example:
        // step1 10, step28 100, curve 2, s 10 gives 10 + 90 x (9/27)² = 20, written as CV 88 (98 -
        // s).
        const double v = step1 + (step28 - step1) * std::pow((s - 1) / 27.0, curve);
        lines << QStringLiteral("%1;%2;Fahrstufe %3").arg(98 - s).arg(std::lround(v)).arg(s);
    }
    return lines;
}

// values come in the order of cvs: CV48, CV52, CV53, CV54.
QStringList brake_list(const int (&values)[4]) {
    static const char* const names[] = {"Bremswert bei FAHRT", "Fahrstufe Beschleunigungswechsel",
                                        "Beschleunigungszeit unterhalb CV52",
                                        "Beschleunigungszeit oberhalb CV52"};
    static const int cvs[] = {48, 52, 53, 54};
    QStringList lines{kHeader};
    for (int i = 0; i < 4; ++i)
        lines << QStringLiteral("%1;%2;%3").arg(cvs[i]).arg(values[i]).arg(QLatin1String(names[i]));
    return lines;
}
} // namespace

std::vector<DataFile> preset_files(const QStringList& source, const QString& source_name,
                                   QStringList& errors) {
    std::vector<DataFile> files;
    // Index 0 is the heading; k + 1 is the 1-based source line for errors.
    for (int k = 1; k < source.size(); ++k) {
        const QStringList f = source[k].split(u'\t');
        const auto error = [&](const QString& message) {
            errors << source_error(source_name, k + 1, message);
        };
        if (f.size() < 10) {
            error(QStringLiteral("10 columns expected"));
            continue;
        }
        bool ok = true;
        // Out-of-range values are reported but still returned, so the remaining columns are
        // checked in the same pass.
        const auto number = [&](int column, int low, int high) {
            bool is_number = false;
            const int v = f[column].toInt(&is_number);
            if (!is_number || v < low || v > high) {
                error(QStringLiteral("column %1 must be a whole number from %2 to %3")
                          .arg(column + 1)
                          .arg(low)
                          .arg(high));
                ok = false;
            }
            return v;
        };
        const int step1 = number(3, 3, 140);
        const int step28 = number(4, 31, 168);
        bool curve_ok = false;
        const double curve = f[5].toDouble(&curve_ok);
        const int brake[4] = {number(6, 1, 255), number(7, 96, 150), number(8, 1, 255), number(9, 1, 255)};
        if (!curve_ok || curve <= 0) {
            error(QStringLiteral("the curve must be a positive number"));
            ok = false;
        }
        // Example: step1 140 and step28 168 pass at exactly 28 apart; step28 167 fails.
        if (step28 - step1 < 28) {
            error(QStringLiteral("step 28 must be at least 28 above step 1"));
            ok = false;
        }
        if (!ok) continue;
        files.push_back(
            {QStringLiteral("FS_listen/") + f[1], encode_data_lines(speed_list(step1, step28, curve))});
        files.push_back({QStringLiteral("FS_listen/FS_%1_CV2_CV5.fcr").arg(f[0]),
                         encode_data_lines({kHeader, QStringLiteral("2;%1;Fahrstufe 1").arg(step1),
                                            QStringLiteral("5;%1;Fahrstufe 28").arg(step28)})});
        // Several brake file names may stand in column 3, split on blanks; each gets the same
        // list, and an empty column gives none.
        for (const QString& name : f[2].split(u' ', Qt::SkipEmptyParts))
            files.push_back({QStringLiteral("ABS_listen/") + name, encode_data_lines(brake_list(brake))});
    }
    return files;
}

} // namespace velmor::datagen
