#pragma once
#include <QString>
#include <memory>

class QSettings;

namespace velmor {

// Per-user settings by application, section and key (an INI file per application).
class SettingsStore {
  public:
    // folder: where the INI files live; empty = the user's config folder
    // ($VELMOR_CONFIG_DIR replaces it, for tests and trials).
    explicit SettingsStore(QString folder = {});
    ~SettingsStore();

    QString get_setting(const QString& app, const QString& section, const QString& key,
                        const QString& fallback = {}) const;
    bool has_setting(const QString& app, const QString& section, const QString& key) const;
    void save_setting(const QString& app, const QString& section, const QString& key, const QString& value);
    void delete_setting(const QString& app, const QString& section, const QString& key);

    QString file_for(const QString& app) const;
    const QString& folder() const { return folder_; }

  private:
    QString folder_;
};

} // namespace velmor
