#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor {

struct Session;

// The help files in the program folder.
inline const QString kCvHelpFile = QStringLiteral("CV_Hilfe.txt");
inline const QString kGeneralHelpFile = QStringLiteral("Generell_Hilfe.hlp");
inline const QString kModuleHelpFile = QStringLiteral("Velmor-ZR_Hilfe.hlp");
inline const QString kServoHelpFile = QStringLiteral("Servo_Hilfe.hlp");
inline const QString kClassHelpFile = QStringLiteral("Hilfe_Gattung01.txt");
// Every help file name, the language variants of the help windows' files included.
QStringList help_file_names();

struct HelpFileRead {
    bool ok = false;
    QStringList lines;
    int error_number = 0; // the file layer's error code when !ok
    QString error;        // and its description
};
// Reads a help file of the program folder (found whatever its letter case): the variant of the
// session's language when there is one, else the German file of that name. A file that holds no
// help (help_file_fault) is not read: ReadError with the damaged-file text naming file and line.
HelpFileRead read_help_file(const Session& s, const QString& name);

// The first line (from 1) of a help file that cannot be one: a file without text, a last line
// without its line end (cut short), a control character other than TAB; in the CV help file a
// line beginning with "CV" that is no section heading ("CV", a blank and the CV number
// left-aligned in three characters) or names a CV not above the one before, or no heading at all.
std::optional<int> help_file_fault(const QString& name, const QStringList& lines, bool last_line_ended);

// Message text 1, the name, message text 2 and two line breaks: a help file that cannot be read.
QString help_file_missing_text(const Session& s, const QString& name);

} // namespace velmor
