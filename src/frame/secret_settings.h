#pragma once
#include <QString>

// The codes and passwords that guard parts of the program. The program holds none of them: each
// is a setting in section "Parameter" holding "salt:hash", the SHA-256 of the salt followed by the
// value, in hexadecimal. The salt is made on this installation when the value is first accepted;
// until then the shipped record of the default value is used (and stored, so the key can be
// found and changed).
namespace velmor {

class SettingsStore;

enum class Secret {
    Cv22Code,            // CV22 on decoders without a value list for it
    MaintenancePassword, // the protected maintenance entries
    ExpertPassword,      // the comparison's expert mode
};

// The setting's key in section "Parameter".
QString secret_key(Secret secret);
// "salt:hash" for value.
QString secret_record(const QString& value, const QString& salt);
// Whether answer is the stored value. A record still holding the shipped salt is stored again
// with a salt of this installation once the answer matches.
bool secret_matches(SettingsStore* settings, Secret secret, const QString& answer);

} // namespace velmor
