#pragma once
#include <QString>

// The access code that guards CV22 on decoders without a value list for it. The program holds no
// code: the setting "CV22_Code" (section "Parameter") keeps "salt:hash", the SHA-256 of the salt
// followed by the code, in hexadecimal. When the setting is missing, the record of the default
// code is stored there first.
namespace velmor {

class SettingsStore;

// "salt:hash" for code.
QString access_code_record(const QString& code, const QString& salt);
// Whether answer is the stored code.
bool access_code_matches(SettingsStore* settings, const QString& answer);

} // namespace velmor
