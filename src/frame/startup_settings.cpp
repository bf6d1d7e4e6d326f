#include "startup_settings.h"

#include "session.h"
#include "shared_procedures.h"

#include "platform/program_folder.h"
#include "platform/whole_number.h"

#include <cstdint>

namespace velmor {

namespace {
int setting_number(double v) {
    return clamped_whole<std::int16_t>(v, Rounding::Nearest);
}
} // namespace

bool read_startup_settings(ProgramSettings& p, const QString& program_folder,
                           const StartupSettingsAccess& access) {
    const QString language_key = QStringLiteral("Language");
    const QString port_key = QStringLiteral("Com_Port");
    const QString expert_key = QStringLiteral("Expert");
    const QString atmel_key = QStringLiteral("ATMELpath");

    const auto stored_language = number_value(access.get(language_key, {}));
    if (!stored_language || *stored_language == 0) {
        if (!access.choose_language()) return false;
        if (p.language > 0) access.save(language_key, QString::number(p.language));
    }

    if (access.get(atmel_key, p.atmel_path).isEmpty())
        access.save(atmel_key, map_windows_folder(QStringLiteral("C:\\")));

    // Missing reads as 0, the first run. Other text is one damaged setting: its default is
    // taken and the rest is read as stored.
    auto stored_port = number_value(access.get(port_key, QString::number(p.com_port)));
    if (!stored_port) {
        access.save(port_key, QStringLiteral("1"));
        access.notice(756);
        stored_port = 1;
    }
    if (*stored_port == 0) {
        // First run: the defaults are stored and used in this run too.
        access.save(port_key, QStringLiteral("1"));
        access.save(QStringLiteral("Location"), program_folder);
        access.save(expert_key, QStringLiteral("0"));
        access.save(language_key, p.language > 0 ? QString::number(p.language) : QString());
        access.save(atmel_key, program_folder);
        p.com_port = 1;
        p.location = program_folder;
        p.atmel_path = program_folder;
        p.expert_mode = 0;
    } else {
        p.com_port = setting_number(*stored_port);
        const auto language = number_value(access.get(language_key, {}));
        p.language = language ? setting_number(*language) : 0;
        p.atmel_path = access.get(atmel_key, {});
        const QString expert_text = access.get(expert_key, {});
        if (const auto expert = number_value(expert_text)) {
            p.expert_mode = setting_number(*expert);
        } else if (expert_text.trimmed().isEmpty()) {
            // An older settings file without the key: the default, without a word.
            access.save(expert_key, QStringLiteral("0"));
            p.expert_mode = 0;
        } else {
            // Start-up goes on with the default.
            access.save(expert_key, QStringLiteral("0"));
            p.expert_mode = 0;
            access.notice(3);
        }
    }

    if (p.language == 0) {
        if (!access.choose_language()) return false;
        access.save(language_key, QString::number(p.language));
    }
    return true;
}

} // namespace velmor
