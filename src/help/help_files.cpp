/*
 * Finds, reads and checks the program's help files. read_help_file picks the language variant or
 * the German file and opens it once to report an open error with the file layer's code. It then
 * reads the lines and rejects the file when help_file_fault names a line.
 */
#include "help_files.h"

#include "frame/cv_list_format.h"
#include "frame/language_files.h"
#include "frame/session.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace velmor {

QStringList help_file_names() {
    // The CV help file has no language variants; each of the other four gets one name per
    // language, from German to French.
    QStringList names = {kCvHelpFile};
    for (const QString& name : {kGeneralHelpFile, kModuleHelpFile, kServoHelpFile, kClassHelpFile})
        for (int language = German; language <= French; ++language)
            names << language_variant(name, language);
    return names;
}

HelpFileRead read_help_file(const Session& s, const QString& name) {
    HelpFileRead r;
    const QString& folder = s.services.program_folder;
    // The language's own file where the installation has it, else the German one.
    QString path = find_file_ci(folder, language_variant(name, s.settings.language));
    if (!QFileInfo::exists(path)) path = find_file_ci(folder, name);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error_number = static_cast<int>(f.error());
        r.error = f.errorString();
        return r;
    }
    // The file is opened only to learn whether and why it cannot be; read_text_lines then reads it
    // afresh.
    f.close();
    TextReadResult read = read_text_lines(path);
    if (!read.ok) {
        r.error_number = static_cast<int>(QFileDevice::ReadError);
        r.error = read.error;
        return r;
    }
    if (const auto line = help_file_fault(name, read.lines, read.last_line_ended)) {
        r.error_number = static_cast<int>(QFileDevice::ReadError);
        r.error = damaged_file_text(s.texts.var_texts, path, *line);
        return r;
    }
    r.ok = true;
    r.lines = std::move(read.lines);
    return r;
}

std::optional<int> help_file_fault(const QString& name, const QStringList& lines, bool last_line_ended) {
    if (std::ranges::all_of(lines, [](const QString& l) { return l.trimmed().isEmpty(); })) return 1;
    if (!last_line_ended) return static_cast<int>(lines.size());
    const bool cv_help = name == kCvHelpFile;
    int last_cv = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (has_control_character(line)) return number;
        if (!cv_help || !line.startsWith(QStringLiteral("CV"))) continue;
        // "CV", a blank, then the number filled up with blanks to three characters.
        const QString field = line.mid(3, 3);
        const QString digits = field.trimmed();
        bool ok = false;
        const int cv = digits.toInt(&ok);
        // With "CV 29 text" the field is "29 " and passes. "CV  29" gives " 29", which does not
        // start with "29", so it fails. "CV 0", or a number not above the one before, fails by
        // order.
        if (!line.startsWith(QStringLiteral("CV ")) || !ok || !field.startsWith(digits) ||
            !std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; }) || cv <= last_cv)
            return number;
        last_cv = cv;
    }
    // A CV help file with no heading at all points one line past the end.
    if (cv_help && last_cv == 0) return static_cast<int>(lines.size()) + 1;
    return std::nullopt;
}

QString help_file_missing_text(const Session& s, const QString& name) {
    return s.message_text(1) + u' ' + name + u' ' + s.message_text(2) + QStringLiteral("\r\n\r\n");
}

} // namespace velmor
