/*
 * Starts the configured system information tool. The program and its arguments come from the
 * SystemInfo section of the settings, a bare name is looked up in PATH, and the file must exist
 * and be executable before the given starter is called. Each failure is reported through the
 * session's prompts.
 */
#include "system_info.h"

#include "frame/session.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace velmor {

namespace {
const QString kSection = QStringLiteral("SystemInfo");
}

bool start_detached(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}

bool open_in_browser(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void StartSysInfo(Session& s, const ProgramStarter& start) {
    const SettingsStore* settings = s.services.settings;
    const QString program =
        settings ? settings->get_setting(kAppTitle, kSection, QStringLiteral("Program")).trimmed()
                 : QString();
    auto say = [&](int n) {
        if (s.services.prompts) s.services.prompts->message(s.message_text(n));
    };
    if (program.isEmpty()) {
        say(982);
        return;
    }
    // A value containing a slash is taken as a path. Otherwise findExecutable searches PATH and
    // gives an empty string when nothing matches, which ends in message 237.
    const QString path = program.contains(u'/') ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(path);
    // settings is not null here: a missing store left program empty and already returned.
    const QStringList arguments =
        QProcess::splitCommand(settings->get_setting(kAppTitle, kSection, QStringLiteral("Arguments")));
    if (path.isEmpty() || !file.isFile() || !file.isExecutable() || !start || !start(path, arguments))
        say(237);
}

} // namespace velmor
