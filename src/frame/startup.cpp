// Start-up of the main window: settings, language, the window's load step and the data files.
#include "hauptform.h"

#include "cv_list_format.h"
#include "explanation_format.h"
#include "form_geometry.h"
#include "language_dialog.h"
#include "language_files.h"
#include "language_guess.h"
#include "session.h"
#include "shared_procedures.h"

#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

namespace velmor {

namespace {
const QString kSection = QStringLiteral("Parameter");

int whole(double v) {
    return static_cast<int>(std::clamp(std::round(v), -32768.0, 32767.0));
}
} // namespace

QString Hauptform::get_setting(const QString& key, const QString& fallback) const {
    SettingsStore* store = session_.services.settings;
    return store ? store->get_setting(kAppTitle, kSection, key, fallback) : fallback;
}

void Hauptform::save_setting(const QString& key, const QString& value) {
    if (SettingsStore* store = session_.services.settings)
        store->save_setting(kAppTitle, kSection, key, value);
}

bool Hauptform::Form_Initialize() {
    Session& s = session_;
    s.flags.initialising = true;
    if (!startup_settings()) return false;
    Form_Load();
    action(QStringLiteral("mnu_hilfe_ZR"))->setVisible(false);
    if (!load_startup_language()) return false;
    if (!load_startup_standard_file()) return false;
    apply_menu_texts();
    s.flags.initialising = false;
    for (int cv = 1; cv <= 139; ++cv)
        CV_Nummer->addItem(QString::number(cv));
    CV_Nummer->setCurrentIndex(0);
    if (s.procedures.CV_Nummer_Click) s.procedures.CV_Nummer_Click();
    return true;
}

bool Hauptform::show_language_dialog() {
    Language dialog(session_, system_country_abbreviation());
    dialog.exec();
    return !dialog.cancelled();
}

bool Hauptform::startup_settings() {
    Session& s = session_;
    ProgramSettings& p = s.settings;
    const QString folder = s.services.program_folder;

    const auto stored_language = number_value(get_setting(QStringLiteral("Language")));
    if (!stored_language || *stored_language == 0) {
        if (!show_language_dialog()) return false;
        if (p.language > 0) save_setting(QStringLiteral("Language"), QString::number(p.language));
    }

    if (get_setting(QStringLiteral("ATMELpath"), p.atmel_path).isEmpty())
        save_setting(QStringLiteral("ATMELpath"), map_windows_folder(QStringLiteral("C:\\")));

    const auto stored_port =
        number_value(get_setting(QStringLiteral("Com_Port"), QString::number(p.com_port)));
    if (!stored_port || *stored_port == 0) {
        // First run: the defaults are stored and used in this run too.
        save_setting(QStringLiteral("Com_Port"), QStringLiteral("1"));
        save_setting(QStringLiteral("Location"), folder);
        save_setting(QStringLiteral("Expert"), QStringLiteral("0"));
        save_setting(QStringLiteral("Language"), p.language > 0 ? QString::number(p.language) : QString());
        save_setting(QStringLiteral("ATMELpath"), folder);
        p.com_port = 1;
        p.location = folder;
        p.atmel_path = folder;
        p.expert_mode = 0;
    } else {
        p.com_port = whole(*stored_port);
        const auto language = number_value(get_setting(QStringLiteral("Language")));
        p.language = language ? whole(*language) : 0;
        p.atmel_path = get_setting(QStringLiteral("ATMELpath"));
        const auto expert = number_value(get_setting(QStringLiteral("Expert")));
        if (expert) {
            p.expert_mode = whole(*expert);
        } else {
            // The text tables are not loaded yet: the notice has a fixed text, and start-up goes on.
            save_setting(QStringLiteral("Expert"), QStringLiteral("0"));
            p.expert_mode = 0;
            if (s.services.prompts)
                s.services.prompts->message(
                    QStringLiteral("The setting \"Expert\" could not be read and was set to 0."), Buttons::Ok,
                    Icon::None, kAppTitle);
        }
    }

    if (p.language == 0) {
        if (!show_language_dialog()) return false;
        save_setting(QStringLiteral("Language"), QString::number(p.language));
    }
    return true;
}

void Hauptform::Form_Load() {
    Session& s = session_;
    first_activation_done = false;
    size_window();
    if (s.settings.com_port >= 1 && s.settings.com_port <= COM->count())
        select_com_entry(s.settings.com_port - 1);
    s.flags.filling_fields = true;
    action(QStringLiteral("mnu_suchen"))->setVisible(true);
    action(QStringLiteral("mnu_vergleichen"))->setVisible(false);
    s.files.list_file_path.clear();
    s.link.current_type_reply.clear();
    s.flags.speed_preset_applied = false;
    s.flags.edit_events_enabled = true;
    s.flags.list_rebuilding = false;
    save_all_back_color = Alle_speichern->palette().color(QPalette::Button);
    s.flags.skip_list_warning = false;
}

bool Hauptform::load_startup_language() {
    Session& s = session_;
    const QString folder = s.services.program_folder;
    auto explanation_ok = [&](const LanguageInfo& info) {
        return read_explanation_file(find_file_ci(folder, QLatin1String(info.explanation_file)),
                                     s.explanation_table)
            .ok();
    };
    const LanguageInfo* info = language_info(s.settings.language);
    if (!info || !explanation_ok(*info)) {
        save_setting(QStringLiteral("Language"), QStringLiteral("1"));
        tick_language(1);
        s.settings.language = 1;
        if (s.services.prompts)
            s.services.prompts->message(
                QStringLiteral("Unsupported language selected !\r\nLanguage set to German."), Buttons::Ok,
                Icon::None, kAppTitle);
        info = language_info(1);
        // No second fallback: what the German file holds up to a fault stays in the table.
        explanation_ok(*info);
    }
    if (!load_language(info->code)) return false;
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
    s.files.standard_file_path = find_file_ci(s.services.program_folder, name);
    CvListOptions options;
    options.count_header_line = true;
    if (read_cv_list_file(s.files.standard_file_path, s.files, s.cv_table, options).opened) return true;
    if (s.services.prompts)
        s.services.prompts->message(cannot_open_text(s.texts.var_texts, s.files.standard_file_path, false),
                                    Buttons::Ok, Icon::None, kAppTitle);
    s.end_program();
    return false;
}

} // namespace velmor
