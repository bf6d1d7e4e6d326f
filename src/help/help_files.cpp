#include "help_files.h"

#include "frame/language_files.h"
#include "frame/session.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

namespace velmor {

QStringList help_file_names() {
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
    f.close();
    TextReadResult read = read_text_lines(path);
    if (!read.ok) {
        r.error_number = static_cast<int>(QFileDevice::ReadError);
        r.error = read.error;
        return r;
    }
    r.ok = true;
    r.lines = std::move(read.lines);
    return r;
}

QString help_file_missing_text(const Session& s, const QString& name) {
    return s.message_text(1) + u' ' + name + u' ' + s.message_text(2) + QStringLiteral("\r\n\r\n");
}

} // namespace velmor
