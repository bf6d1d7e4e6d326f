#pragma once
#include <QString>
#include <functional>

// The settings that start-up reads, apart from the window that asks for the language.
namespace velmor {

struct ProgramSettings;

struct StartupSettingsAccess {
    // The stored text of a key of section "Parameter", or fallback when there is none.
    std::function<QString(const QString& key, const QString& fallback)> get;
    std::function<void(const QString& key, const QString& value)> save;
    // The language dialog: leaves the choice in the settings' language; false when cancelled.
    std::function<bool()> choose_language;
    // A notice about a setting that could not be read: its message text number (the text tables
    // are not loaded yet, so it is shown once they are).
    std::function<void(int text)> notice;
};

// Reads "Language", "ATMELpath", "Com_Port" and "Expert" into p. The first run ("Com_Port" missing
// or 0) stores the defaults and uses them; a value that is no number is replaced by its default
// with a notice (message text 756 for "Com_Port", 3 for "Expert"). False when the language choice was
// cancelled.
bool read_startup_settings(ProgramSettings& p, const QString& program_folder,
                           const StartupSettingsAccess& access);

} // namespace velmor
