// The settings start-up reads, as a settings file holds them: any text for each key.
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "frame/startup_settings.h"
#include "platform/settings_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdint>

namespace {
const char* const kKeys[] = {"Language", "Com_Port", "ATMELpath", "Location", "Expert"};
} // namespace

// Input: one line per key in the order above (a line "-" leaves the key out), written raw into the
// settings file; a last line beginning with "c" cancels the language dialog.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    static int run = 0;
    const QList<QByteArray> lines =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n');
    // A new file each time: the settings layer keeps what it read of a file it saw before.
    const QString app = QStringLiteral("fuzz%1").arg(++run);
    velmor::SettingsStore store(dir.path());
    QByteArray ini = "[Parameter]\r\n";
    for (int i = 0; i < 5 && i < lines.size(); ++i)
        if (lines[i] != "-") ini += QByteArray(kKeys[i]) + '=' + lines[i] + "\r\n";
    QFile f(store.file_for(app));
    if (!f.open(QIODevice::WriteOnly) || f.write(ini) != ini.size()) return 0;
    f.close();
    const bool cancel = lines.size() > 5 && lines[5].startsWith('c');

    const QString section = QStringLiteral("Parameter");
    auto get = [&](const QString& key, const QString& fallback) {
        return store.get_setting(app, section, key, fallback);
    };
    const auto language = velmor::number_value(get(QStringLiteral("Language"), {}));
    const auto port = velmor::number_value(get(QStringLiteral("Com_Port"), QStringLiteral("0")));
    int language_saves = 0;
    velmor::ProgramSettings p;
    velmor::StartupSettingsAccess access;
    access.get = get;
    access.save = [&](const QString& key, const QString& value) {
        if (key == QLatin1String("Language")) ++language_saves;
        store.save_setting(app, section, key, value);
    };
    access.choose_language = [&] {
        p.language = 2;
        return !cancel;
    };
    access.notice = [](int) {};
    const bool started = velmor::read_startup_settings(p, QStringLiteral("/program"), access);
    QFile::remove(store.file_for(app));

    if (started && p.language == 0) __builtin_trap();
    // A stored language is kept unless this is the first run or the language is no number
    // (a number that rounds to 0 asks again too).
    const bool first_run = port && *port == 0;
    if (language && *language >= 1 && *language < 32767 && !first_run && language_saves) __builtin_trap();
    return 0;
}
