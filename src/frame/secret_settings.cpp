/*
 * Checks answers against salted SHA-256 records kept in the settings store, one key per guarded
 * secret. secret_matches first stores the shipped record under a missing key, then reads the
 * record back. It splits the record at its first colon into salt and hash and compares a fresh
 * record of the answer, ignoring the case of the hex digits. A match while the shipped salt is
 * stored rewrites the record with a random local salt, so the shipped record serves only until the
 * first correct answer.
 */
#include "secret_settings.h"

#include "frame/session.h"
#include "platform/settings_store.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace velmor {

namespace {
const QString kSection = QStringLiteral("Parameter");
// The salt of the shipped records; every installation had it before salts were made locally.
const QString kShippedSalt = QStringLiteral("5f3a9c1e7b2d4806");

struct SecretEntry {
    Secret secret;
    const char* key;
    const char* shipped_hash; // of the default value with the shipped salt (see README)
};
constexpr SecretEntry kSecrets[] = {
    {Secret::Cv22Code, "CV22_Code", "74842248bfbd70bcb04d218b3f12204bc52f908a7f564752759d157a498f4e35"},
    {Secret::MaintenancePassword, "Maintenance_Password",
     "f196b7a362f8f1080cccd8cf8bdb2fbe959a19c526d4053d3be8ee35b8639801"},
    {Secret::ExpertPassword, "Expert_Password",
     "1e353bf6af95eff55d0b52b949a7c751af8d736b1a12a8d734d9b1b80e01adc2"},
};

// A Secret missing from the table falls back to the first entry.
const SecretEntry& entry(Secret secret) {
    for (const SecretEntry& e : kSecrets)
        if (e.secret == secret) return e;
    return kSecrets[0];
}

QString shipped_record(const SecretEntry& e) {
    return kShippedSalt + u':' + QLatin1String(e.shipped_hash);
}

QString new_salt() {
    // 64 bits from the system generator, written as 16 zero-padded hexadecimal digits.
    quint64 bits = QRandomGenerator::system()->generate64();
    return QStringLiteral("%1").arg(bits, 16, 16, QLatin1Char('0'));
}
} // namespace

QString secret_key(Secret secret) {
    return QLatin1String(entry(secret).key);
}

QString secret_record(const QString& value, const QString& salt) {
    const QByteArray hash = QCryptographicHash::hash((salt + value).toUtf8(), QCryptographicHash::Sha256);
    return salt + u':' + QString::fromLatin1(hash.toHex());
}

bool secret_matches(SettingsStore* settings, Secret secret, const QString& answer) {
    const SecretEntry& e = entry(secret);
    const QString key = QLatin1String(e.key);
    QString record = shipped_record(e);
    if (settings) {
        if (!settings->has_setting(kAppTitle, kSection, key))
            settings->save_setting(kAppTitle, kSection, key, record);
        record = settings->get_setting(kAppTitle, kSection, key).trimmed();
    }
    const qsizetype colon = record.indexOf(u':');
    if (colon < 0) return false;
    const QString salt = record.left(colon);
    // Without a settings store, the shipped record is compared and nothing is saved.
    if (secret_record(answer, salt).compare(record, Qt::CaseInsensitive) != 0) return false;
    if (settings && salt == kShippedSalt)
        settings->save_setting(kAppTitle, kSection, key, secret_record(answer, new_salt()));
    return true;
}

} // namespace velmor
