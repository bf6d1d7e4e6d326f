#pragma once
#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace velmor {

// Per-user settings by application, section and key: an INI file per application, in the form
// QSettings reads and writes (UTF-8, escapes and quotes as it makes them), so earlier files still
// open. Written through write_bytes_atomic: QSettings took a short write for a whole one and left
// a cut file.
class SettingsStore {
  public:
    // folder: where the INI files live; empty = the user's config folder
    // ($VELMOR_CONFIG_DIR replaces it, for tests and trials).
    explicit SettingsStore(QString folder = {});
    ~SettingsStore();

    QString get_setting(const QString& app, const QString& section, const QString& key,
                        const QString& fallback = {}) const;
    bool has_setting(const QString& app, const QString& section, const QString& key) const;
    // False when the settings file could not be written (the value then holds for this run only);
    // the failure handler has been called by then.
    bool save_setting(const QString& app, const QString& section, const QString& key, const QString& value);
    bool delete_setting(const QString& app, const QString& section, const QString& key);

    // Called after every save that failed.
    void set_failure_handler(std::function<void()> handler) { failure_handler_ = std::move(handler); }
    // The file of the first failed save, handed out once per store: the user hears of it once a
    // run, however many saves fail.
    std::optional<QString> take_failure_to_report();

    QString file_for(const QString& app) const;
    const QString& folder() const { return folder_; }

  private:
    // Values by section, then key; nullopt marks a removal not yet saved.
    using Values = std::map<QString, std::map<QString, std::optional<QString>>>;
    std::optional<QString> lookup(const QString& app, const QString& section, const QString& key) const;
    bool change(const QString& app, const QString& section, const QString& key, std::optional<QString> value);

    QString folder_;
    // Changes that could not be saved, by file: they hold for this run and go with the next save.
    std::map<QString, Values> unsaved_;
    std::function<void()> failure_handler_;
    QString failed_file_;
    bool failure_reported_ = false;
};

} // namespace velmor
