// Start-up of the main window: settings, language, the window's load step and the data files.
#include "hauptform.h"

#include "cv_list_format.h"
#include "explanation_format.h"
#include "form_geometry.h"
#include "language_dialog.h"
#include "language_files.h"
#include "language_guess.h"
#include "session.h"
#include "settings_report.h"
#include "shared_procedures.h"
#include "startup_settings.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <utility>

namespace velmor {

namespace {
// Every start-up setting is read and saved in this section, under the application title.
const QString kSection = QStringLiteral("Parameter");

// Reads the explanation file of a language into the table; the message about it when it cannot
// be opened or has a fault (the table then stays as it was).
std::optional<QString> startup_explanation_problem(Session& s, const LanguageInfo& info) {
    const QString path = find_file_ci(s.services.program_folder, QLatin1String(info.explanation_file));
    // Reading into a copy leaves s.explanation_table unchanged when the file turns out faulty. The
    // copy replaces it only after a clean read.
    ExplanationTable table = s.explanation_table;
    const ExplanationReadResult r =
        read_explanation_file(path, table, {.row_of = [](int i) { return i + 1; }});
    // A file that cannot be opened and a damaged file get different messages; the damaged one
    // names r.line.
    if (r.error == ExplanationReadError::NotOpened) return cannot_open_text(s.texts.var_texts, path, false);
    if (!r.ok()) return damaged_file_text(s.texts.var_texts, path, r.line);
    s.explanation_table = table;
    return std::nullopt;
}
} // namespace

QString Hauptform::get_setting(const QString& key, const QString& fallback) const {
    SettingsStore* store = session_.services.settings;
    // Without a settings store every key reads as its fallback, and save_setting does nothing.
    return store ? store->get_setting(kAppTitle, kSection, key, fallback) : fallback;
}

void Hauptform::save_setting(const QString& key, const QString& value) {
    if (SettingsStore* store = session_.services.settings)
        store->save_setting(kAppTitle, kSection, key, value);
}

// Returns false as soon as a step fails. The initialising flag then stays set, so
// report_settings_failure keeps holding its report back.
bool Hauptform::Form_Initialize() {
    Session& s = session_;
    // While this flag is set, failed saves are not reported, because the texts are not loaded yet.
    // The report is made once the flag is cleared below.
    s.flags.initialising = true;
    // Every command is connected by now.
    disable_entries_without_command();
    // Installed before the first setting is read or saved, so an early failed save is still
    // caught.
    watch_settings_saves(s);
    if (!startup_settings()) return false;
    // Runs after the settings are read, because it selects the stored COM port.
    Form_Load();
    action(QStringLiteral("mnu_hilfe_ZR"))->setVisible(false);
    // The notices queued while the settings were read need the loaded message texts, so they are
    // shown only after this step.
    if (!load_startup_language()) return false;
    // The notices about unreadable settings, now in the language.
    for (const int text : std::exchange(startup_notices_, {}))
        if (s.services.prompts)
            s.services.prompts->message(s.message_text(text), Buttons::Ok, Icon::None, kAppTitle);
    // Comes after the language, because the file name depends on the language and on message text
    // 298.
    if (!load_startup_standard_file()) return false;
    apply_menu_texts();
    s.flags.initialising = false;
    // The flag is clear now, so a save failure held back during start-up is shown here.
    report_settings_failure(s);
    for (int cv = 1; cv <= 139; ++cv)
        CV_Nummer->addItem(QString::number(cv));
    CV_Nummer->setCurrentIndex(0);
    // The click procedure is optional; without it only the first CV entry is selected.
    if (s.procedures.CV_Nummer_Click) s.procedures.CV_Nummer_Click();
    return true;
}

bool Hauptform::show_language_dialog() {
    Language dialog(session_, system_country_abbreviation());
    dialog.exec();
    // True unless the dialog was cancelled. The choice itself is left in the settings by the
    // dialog.
    return !dialog.cancelled();
}

bool Hauptform::startup_settings() {
    Session& s = session_;
    StartupSettingsAccess access;
    access.get = [this](const QString& key, const QString& fallback) { return get_setting(key, fallback); };
    access.save = [this](const QString& key, const QString& value) { save_setting(key, value); };
    access.choose_language = [this] { return show_language_dialog(); };
    // Notices are queued rather than shown, because no text tables are loaded yet. Form_Initialize
    // shows the queue and empties it.
    access.notice = [this](int text) { startup_notices_.push_back(text); };
    return read_startup_settings(s.settings, s.services.program_folder, access);
}

void Hauptform::Form_Load() {
    Session& s = session_;
    first_activation_done = false;
    size_window();
    // The stored port counts from 1 and the combo index from 0, so COM3 selects index 2. A port
    // outside 1 to the entry count leaves the selection unchanged.
    if (s.settings.com_port >= 1 && s.settings.com_port <= COM->count())
        select_com_entry(s.settings.com_port - 1);
    s.flags.filling_fields = true;
    action(QStringLiteral("mnu_suchen"))->setVisible(true);
    action(QStringLiteral("mnu_vergleichen"))->setVisible(false);
    s.files.list_file_path.clear();
    s.writing.shown_decoder.type_reply.clear();
    s.link.current_type_reply.clear();
    s.flags.speed_preset_applied = false;
    s.flags.edit_events_enabled = true;
    s.flags.list_rebuilding = false;
    save_all_back_color = Alle_speichern->palette().color(QPalette::Button);
    s.flags.skip_list_warning = false;
}

bool Hauptform::load_startup_language() {
    Session& s = session_;
    // Saves, ticks and adopts German, so the next run also starts in German.
    auto to_german = [&] {
        save_setting(QStringLiteral("Language"), QStringLiteral("1"));
        tick_language(German);
        s.settings.language = German;
    };
    auto tell = [&](const QString& text) {
        if (s.services.prompts) s.services.prompts->message(text, Buttons::Ok, Icon::None, kAppTitle);
    };
    const LanguageInfo* info = language_info(s.settings.language);
    // An unknown language number is told in fixed English text, since no language's texts are
    // loaded yet.
    if (!info) {
        to_german();
        tell(QStringLiteral("Unsupported language selected !\r\nLanguage set to German."));
        info = language_info(German);
    }
    if (!load_language(info->code)) return false;
    // The texts are loaded first, so a fault in the explanation file is told in the language.
    auto problem = startup_explanation_problem(s, *info);
    // A faulty explanation file in another language is reported, then German replaces it and
    // German's file is read instead. German itself has no further fallback.
    if (problem && info->code != German) {
        tell(*problem + QStringLiteral("\r\n") + s.message_text(652));
        to_german();
        info = language_info(German);
        // If the German texts cannot be loaded, start-up stops without another message here.
        if (!load_language(German)) return false;
        problem = startup_explanation_problem(s, *info);
    }
    // A problem still left at this point, in German's own file, ends the program.
    if (problem) {
        tell(*problem);
        s.end_program();
        return false;
    }
    tick_language(info->code);
    return true;
}

bool Hauptform::load_startup_standard_file() {
    Session& s = session_;
    // Before any read the speed range text is empty: a message text 298 without text picks the
    // older standard file.
    const QString name = s.message_text(298).isEmpty()
                             ? QStringLiteral("CV_Standart172.txt")
                             : QString::fromLatin1(language_info(s.settings.language)->standard_file);
    // The path is kept in s.files, and the error messages below name it.
    s.files.standard_file_path = find_file_ci(s.services.program_folder, name);
    CvListOptions options;
    options.count_header_line = true;
    options.standard_file = true;
    const CvListFileResult r = read_cv_list_file(s.files.standard_file_path, s.files, s.cv_table, options);
    // Only a file that opened with no fault line counts as read. Either failure is reported and
    // ends the program.
    if (r.opened && !r.fault_line) return true;
    if (s.services.prompts)
        s.services.prompts->message(
            r.opened ? damaged_file_text(s.texts.var_texts, s.files.standard_file_path, r.fault_line)
                     : cannot_open_text(s.texts.var_texts, s.files.standard_file_path, false),
            Buttons::Ok, Icon::None, kAppTitle);
    s.end_program();
    return false;
}

} // namespace velmor
