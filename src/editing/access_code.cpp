/*
 * Checks a typed answer against a salted SHA-256 record read from the settings store, storing the
 * default record first when the setting is absent. Without a settings store, the default record is
 * checked directly.
 */
#include "access_code.h"

#include "frame/session.h"
#include "platform/settings_store.h"

#include <QCryptographicHash>

namespace velmor {

namespace {
const QString kSection = QStringLiteral("Parameter");
const QString kKey = QStringLiteral("CV22_Code");
// The default code's record (see README).
const QString kDefaultRecord =
    QStringLiteral("5f3a9c1e7b2d4806:748370121afd68b287c52612f8e4ef4eb63655c67b0978f76e686809c51b1c72");
} // namespace

QString access_code_record(const QString& code, const QString& salt) {
    // The salt goes in front of the code before hashing, so the same code under another salt gives
    // a different record.
    const QByteArray hash = QCryptographicHash::hash((salt + code).toUtf8(), QCryptographicHash::Sha256);
    return salt + u':' + QString::fromLatin1(hash.toHex());
}

bool access_code_matches(SettingsStore* settings, const QString& answer) {
    QString record = kDefaultRecord;
    if (settings) {
        if (!settings->has_setting(kAppTitle, kSection, kKey))
            settings->save_setting(kAppTitle, kSection, kKey, kDefaultRecord);
        // Trimming keeps stray whitespace around the stored record from breaking the comparison
        // below.
        record = settings->get_setting(kAppTitle, kSection, kKey).trimmed();
    }
    // The salt is everything before the first colon. A record without a colon never matches.
    const qsizetype colon = record.indexOf(u':');
    if (colon < 0) return false;
    // The rebuilt record carries the stored salt, so only the hash part can differ. Case is
    // ignored, so upper-case hex digits in the store still match.
    return access_code_record(answer, record.left(colon)).compare(record, Qt::CaseInsensitive) == 0;
}

} // namespace velmor
