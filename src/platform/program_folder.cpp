#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmor {

QString resolve_program_folder(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--program-folder" && i + 1 < arguments.size())
            return QDir(arguments[i + 1]).absolutePath();
        if (a.startsWith(u"--program-folder="))
            return QDir(a.mid(QStringLiteral("--program-folder=").size())).absolutePath();
    }
    const QString env = qEnvironmentVariable("VELMOR_PROGRAM_FOLDER");
    if (!env.isEmpty()) return QDir(env).absolutePath();
    const QString exe_dir = QCoreApplication::applicationDirPath();
    const QString beside = exe_dir + QStringLiteral("/data");
    if (QFileInfo(beside).isDir()) return beside;
    return QDir(exe_dir + QStringLiteral("/../share/velmor-cv")).absolutePath();
}

QString map_windows_folder(const QString& windows_path) {
    QString home = qEnvironmentVariable("VELMOR_HOME");
    if (home.isEmpty()) home = QDir::homePath();
    QString p = windows_path;
    p.replace(u'\\', u'/');
    if (p.size() >= 2 && p[1] == u':') p = p.mid(2);
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return home;
    return home + u'/' + parts.join(u'/');
}

} // namespace velmor
