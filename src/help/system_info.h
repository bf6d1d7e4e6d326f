#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QUrl;

namespace velmor {

struct Session;

// Starts a program with an argument list, never through a shell; false when it could not start.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
bool start_detached(const QString& program, const QStringList& arguments);
// Opens a web address in the user's browser.
using UrlOpener = std::function<bool(const QUrl& url)>;
bool open_in_browser(const QUrl& url);

// The system information tool: the program of setting [SystemInfo] Program (a path, or a name
// looked up in PATH) with the arguments of [SystemInfo] Arguments. Says so when none is set, and
// shows message text 237 when it cannot be started.
void StartSysInfo(Session& s, const ProgramStarter& start = start_detached);

} // namespace velmor
