/*
 * Finds the program's data folder and the user's folder from the command line, the environment or
 * a default, and maps Windows-style paths into a home folder.
 */
#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace velmor {

namespace {
// The folder given on the command line as "--name DIR" or "--name=DIR", else the environment's.
QString given_folder(const QStringList& arguments, const QString& option, const char* variable) {
    // The first matching argument wins. "--name DIR" counts only when a value follows it, and
    // relative paths become absolute against the working directory.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == option && i + 1 < arguments.size()) return QDir(arguments[i + 1]).absolutePath();
        if (a.startsWith(option + u'=')) return QDir(a.mid(option.size() + 1)).absolutePath();
    }
    const QString env = qEnvironmentVariable(variable);
    return env.isEmpty() ? QString() : QDir(env).absolutePath();
}
} // namespace

QString resolve_program_folder(const QStringList& arguments) {
    const QString given =
        given_folder(arguments, QStringLiteral("--program-folder"), "VELMOR_PROGRAM_FOLDER");
    if (!given.isEmpty()) return given;
    const QString exe_dir = QCoreApplication::applicationDirPath();
    // Without a given folder, the program folder is data beside the executable, else
    // ../share/velmor-cv next to it.
    const QString beside = exe_dir + QStringLiteral("/data");
    if (QFileInfo(beside).isDir()) return beside;
    return QDir(exe_dir + QStringLiteral("/../share/velmor-cv")).absolutePath();
}

QString resolve_user_folder(const QStringList& arguments) {
    const QString given = given_folder(arguments, QStringLiteral("--user-folder"), "VELMOR_USER_FOLDER");
    return given.isEmpty() ? map_windows_folder(QStringLiteral("C:\\Velmor_CV\\")) : given;
}

QString map_windows_folder(const QString& windows_path) {
    QString home = qEnvironmentVariable("VELMOR_HOME");
    if (home.isEmpty()) home = QDir::homePath();
    QString p = windows_path;
    p.replace(u'\\', u'/');
    // The drive letter is dropped, and an empty remainder maps to home. For example,
    // "C:\Velmor_CV\" becomes home plus "/Velmor_CV".
    if (p.size() >= 2 && p[1] == u':') p = p.mid(2);
    const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return home;
    return home + u'/' + parts.join(u'/');
}

} // namespace velmor
