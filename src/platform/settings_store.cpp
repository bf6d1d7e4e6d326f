#include "settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace velmor {

SettingsStore::SettingsStore(QString folder) : folder_(std::move(folder)) {
    if (folder_.isEmpty()) folder_ = qEnvironmentVariable("VELMOR_CONFIG_DIR");
    if (folder_.isEmpty())
        folder_ = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                  QStringLiteral("/velmor-cv");
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::file_for(const QString& app) const {
    QString name = app;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_') c = u'_';
    if (name.isEmpty()) name = QStringLiteral("settings");
    return folder_ + u'/' + name + QStringLiteral(".ini");
}

namespace {
QString settings_key(const QString& section, const QString& key) {
    return section + u'/' + key;
}
} // namespace

QString SettingsStore::get_setting(const QString& app, const QString& section, const QString& key,
                                   const QString& fallback) const {
    QSettings s(file_for(app), QSettings::IniFormat);
    return s.value(settings_key(section, key), fallback).toString();
}

bool SettingsStore::has_setting(const QString& app, const QString& section, const QString& key) const {
    QSettings s(file_for(app), QSettings::IniFormat);
    return s.contains(settings_key(section, key));
}

void SettingsStore::save_setting(const QString& app, const QString& section, const QString& key,
                                 const QString& value) {
    QDir().mkpath(folder_);
    QSettings s(file_for(app), QSettings::IniFormat);
    s.setValue(settings_key(section, key), value);
    s.sync();
}

void SettingsStore::delete_setting(const QString& app, const QString& section, const QString& key) {
    QSettings s(file_for(app), QSettings::IniFormat);
    s.remove(settings_key(section, key));
    s.sync();
}

} // namespace velmor
