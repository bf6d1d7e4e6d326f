/*
 * Tests the secrets kept under section Parameter of the program's settings. secret_matches
 * compares a given value with the stored record and writes a record of the default value on the
 * first call, even when the given value is wrong. A record is the salt, a colon and what
 * secret_record derives from value and salt; records with the shipped salt are rewritten with a
 * salt of their own once the right value is given. Without a store, only the default is compared.
 */
#include "frame/secret_settings.h"
#include "frame/session.h"
#include "platform/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmor;

namespace {
const QString kSection = QStringLiteral("Parameter");
const QString kShippedSalt = QStringLiteral("5f3a9c1e7b2d4806");

// near_miss differs from the default by one character or by letter case, and must be rejected.
struct SecretCase {
    Secret secret;
    const char* key;
    const char* default_value;
    const char* near_miss;
};
const SecretCase kCases[] = {
    {Secret::Cv22Code, "CV22_Code", "2207", "2208"},
    {Secret::MaintenancePassword, "Maintenance_Password", "K42p$tuvr", "k42p$tuvr"},
    {Secret::ExpertPassword, "Expert_Password", "Tovu", "tovu"},
};
} // namespace

// Each secret gets its own empty store, so its first call is the one that writes the record.
TEST(SecretSettings, DefaultAcceptedExactlyAndStoredWithASaltOfThisInstallation) {
    for (const SecretCase& c : kCases) {
        SCOPED_TRACE(c.key);
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        const QString value = QString::fromLatin1(c.default_value);
        EXPECT_EQ(secret_key(c.secret), QLatin1String(c.key));
        // A near miss, a trailing space and an empty value are all rejected, so the comparison is
        // exact.
        EXPECT_FALSE(secret_matches(&store, c.secret, QString::fromLatin1(c.near_miss)));
        EXPECT_FALSE(secret_matches(&store, c.secret, value + u' '));
        EXPECT_FALSE(secret_matches(&store, c.secret, QString()));
        // The key is there to be changed before the value was ever given.
        EXPECT_TRUE(store.has_setting(kAppTitle, kSection, c.key));
        EXPECT_TRUE(secret_matches(&store, c.secret, value));
        const QString stored = store.get_setting(kAppTitle, kSection, c.key);
        // The stored record never holds the value itself, and its salt is not the shipped one.
        EXPECT_FALSE(stored.contains(value));
        EXPECT_FALSE(stored.startsWith(kShippedSalt + u':')) << qPrintable(stored);
        // The record is rebuilt from the value and the text before its first colon, which is the
        // salt.
        EXPECT_EQ(stored, secret_record(value, stored.section(u':', 0, 0)));
        // A second match changes nothing, so the record is written only once.
        EXPECT_TRUE(secret_matches(&store, c.secret, value));
        EXPECT_EQ(store.get_setting(kAppTitle, kSection, c.key), stored);
    }
}

// Two installations start from empty stores and each makes its own salt, so the same default leads
// to two different records.
TEST(SecretSettings, TwoInstallationsGetDifferentSalts) {
    QTemporaryDir a, b;
    SettingsStore first(a.path()), second(b.path());
    ASSERT_TRUE(secret_matches(&first, Secret::MaintenancePassword, "K42p$tuvr"));
    ASSERT_TRUE(secret_matches(&second, Secret::MaintenancePassword, "K42p$tuvr"));
    EXPECT_NE(first.get_setting(kAppTitle, kSection, "Maintenance_Password"),
              second.get_setting(kAppTitle, kSection, "Maintenance_Password"));
}

// A wrong value leaves a shipped-salt record exactly as it was; only the right value replaces it
// with one that has a new salt.
TEST(SecretSettings, RecordsOfTheOldFormAndOwnRecordsKeepWorking) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    // As every installation stored the CV22 code before.
    store.save_setting(kAppTitle, kSection, "CV22_Code", secret_record("2207", kShippedSalt));
    EXPECT_FALSE(secret_matches(&store, Secret::Cv22Code, "1234"));
    EXPECT_EQ(store.get_setting(kAppTitle, kSection, "CV22_Code"), secret_record("2207", kShippedSalt));
    EXPECT_TRUE(secret_matches(&store, Secret::Cv22Code, "2207"));
    EXPECT_FALSE(store.get_setting(kAppTitle, kSection, "CV22_Code").startsWith(kShippedSalt));

    // A code of the user's own, as the README describes, upper-case hex included.
    store.save_setting(kAppTitle, kSection, "CV22_Code",
                       secret_record("9876", "salt").toUpper().replace("SALT", "salt"));
    EXPECT_TRUE(secret_matches(&store, Secret::Cv22Code, "9876"));
    EXPECT_FALSE(secret_matches(&store, Secret::Cv22Code, "2207"));
    EXPECT_FALSE(secret_matches(&store, Secret::Cv22Code, ""));
    EXPECT_EQ(store.get_setting(kAppTitle, kSection, "CV22_Code").section(u':', 0, 0), "salt");

    // A record without a salt accepts nothing.
    store.save_setting(kAppTitle, kSection, "Expert_Password", "garbage");
    EXPECT_FALSE(secret_matches(&store, Secret::ExpertPassword, "Tovu"));
    EXPECT_FALSE(secret_matches(&store, Secret::ExpertPassword, "garbage"));
}

// With no store there is nothing to read or write, so only the exact default is accepted.
TEST(SecretSettings, WithoutAStoreTheShippedDefaultHolds) {
    EXPECT_TRUE(secret_matches(nullptr, Secret::MaintenancePassword, "K42p$tuvr"));
    EXPECT_FALSE(secret_matches(nullptr, Secret::MaintenancePassword, "k42p$tuvr"));
}
