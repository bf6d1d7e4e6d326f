// Texts of the current language on the main window, and the language menu.
#include "hauptform.h"

#include "language_files.h"
#include "session.h"

#include "platform/prompts.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velmor {

namespace {
// The shown text of a caption or menu entry: from the fifth character up to the first TAB from
// there on. An entry without that TAB shows the rest of its line; an entry without any text
// leaves the caption as it was (nullopt).
std::optional<QString> shown_text(const TextTable& table, int n) {
    // When the entry has no TAB, message(n) supplies the rest of the line; an empty result keeps
    // the caller's current caption.
    if (auto t = table.tab_text(n)) return t;
    QString rest = table.message(n);
    if (rest.isEmpty()) return std::nullopt;
    return rest;
}

// Maps each menu action's object name to its entry in the menu text table. Entry numbers that no
// action uses, such as 11, 25 or 28, are skipped. An entry without text leaves its action's text
// unchanged.
constexpr std::pair<const char*, int> kMenuTexts[] = {
    {"mnu_datei", 1},
    {"mnu_nothing", 2},
    {"mnu_open", 3},
    {"mnu_VM07", 4},
    {"mnu_VM08", 5},
    {"mnu_VM06", 6},
    {"mnu_VM05", 7},
    {"mnu_VM04_neu", 8},
    {"mnu_VM04", 9},
    {"mnu_velmor_zr_list", 10},
    {"mnu_VListe", 12},
    {"mnu_VM07_Bus", 13},
    {"mnu_VM07_FW", 14},
    {"mnu_VM08_Bus", 15},
    {"mnu_VM08_FW", 16},
    {"mnu_VM06_Bus", 17},
    {"mnu_VM06_FW", 18},
    {"mnu_VM05_Bus", 19},
    {"mnu_VM05_FW", 20},
    {"mnu_VM04_Bus_09", 21},
    {"mnu_VM04_FW_09", 22},
    {"mnu_VM04_Bus_08", 23},
    {"mnu_VM04_FW_08", 24},
    {"mnu_save", 26},
    {"mnu_save_as", 27},
    {"mnu_change_more_cv", 29},
    {"mnu_exit", 30},
    {"mnu_CV", 32},
    {"mnu_read_all", 33},
    {"mnu_write_all", 34},
    {"mnu_write_single", 35},
    {"mnu_fahrstufen", 36},
    {"mnu_standart", 37},
    {"mnu_reset", 38},
    {"mnu_FzCVdrucken", 39},
    {"mnu_clear", 40},
    {"mnu_Receiver", 41},
    {"mnu_RCV_generell", 42},
    {"mnu_RCV_Servo", 43},
    {"mnu_RCV_weiche", 44},
    {"mnu_servo_setup", 45},
    {"mnu_RZeit_setup", 46},
    {"mnu_erkennen", 48},
    {"mnu_auswerten_G", 49},
    {"mnu_auswerten_F", 50},
    {"mnu_auswerten_GF", 51},
    {"mnu_auswerten_GPF", 52},
    {"mnu_sonder_fct", 53},
    {"mnu_Pre_Licht", 55},
    {"mnu_Pre_Licht1", 56},
    {"mnu_Pre_Licht2", 57},
    {"mnu_Pre_Licht3", 58},
    {"mnu_Pre_Licht4", 59},
    {"mnu_Pre_Licht5", 60},
    {"mnu_Pre_Gattung", 62},
    {"mnu_Pre_Gattung3", 63},
    {"mnu_Pre_Gattung1", 64},
    {"mnu_Pre_Gattung2", 65},
    {"mnu_Pre_FzNummer", 67},
    {"mnu_RCV_anzeigen", 72},
    {"mnu_fzg", 73},
    {"mnu_bus", 74},
    {"mnu_bus_clear", 75},
    {"mnu_Feuerwehr_Einsatz", 76},
    {"mnu_feuerwehr", 77},
    {"mnu_feuerwehr_clear", 78},
    {"mnu_bremsen", 80},
    {"mnu_Def_Fahrstufen", 81},
    {"mnu_FS_MQ26_1", 82},
    {"mnu_FS_MQ26_2", 83},
    {"mnu_FS_MQ46_1", 84},
    {"mnu_FS_MQ46_2", 85},
    {"mnu_FS_Tarvo", 86},
    {"mnu_Eigene_Fahrstufen", 87},
    {"menu_Eg_Load", 88},
    {"mnu_Eg_EigenFz", 89},
    {"mnu_Eg_MQ26_1", 90},
    {"mnu_Eg_MQ26_2", 91},
    {"mnu_Eg_MQ46_1", 92},
    {"mnu_Eg_MQ46_2", 93},
    {"mnu_Eg_Tarvo", 94},
    {"mnu_Eg_save", 95},
    {"mnu_Sg_EigenFz", 96},
    {"mnu_Sg_MQ26_1", 97},
    {"mnu_Sg_MQ26_2", 98},
    {"mnu_Sg_MQ46_1", 99},
    {"mnu_Sg_MQ46_2", 100},
    {"mnu_Sg_Tarvo", 101},
    {"mnu_licht", 102},
    {"mnu_licht60", 103},
    {"mnu_blaulicht", 104},
    {"mnu_tsop", 105},
    {"mnu_dcc_adresse", 106},
    {"mnu_ABS", 107},
    {"mnu_MQ46", 108},
    {"mnu_MQ26", 109},
    {"mnu_Tarvo", 110},
    {"mnu_suchen", 111},
    {"mnu_com", 112},
    {"mnu_index", 113},
    {"mnu_suchen_generell", 114},
    {"mnu_vergleichen", 115},
    {"mnu_Firmware", 116},
    {"mnu_wartung", 117},
    {"mnu_wartung_save", 118},
    {"mnu_wartung_read", 119},
    {"mnu_Sprache", 120},
    {"mnu_german", 121},
    {"mnu_dutch", 122},
    {"mnu_english", 123},
    {"mnu_help", 124},
    {"mnu_hilfe_ZR", 125},
    {"mnu_cv_datei", 126},
    {"mnu_about", 127},
};

// Entries the menu texts do not name: each language's words come from the caption texts.
// Only the version entry keeps its design caption.
constexpr std::pair<const char*, int> kMenuCaptions[] = {
    {"mnu_CV_clear", 911},      {"mnu_Pre_Fahrzeug1", 912}, {"mnu_Pre_Fahrzeug2", 913},
    {"mnu_Pre_Fahrzeug3", 914}, {"mnu_spur", 917},          {"mnu_servo", 918},
    {"mnu_servo1", 919},        {"mnu_servo2", 920},        {"mnu_eeprom_show", 921},
    {"mnu_RAM", 922},           {"mnu_spanisch", 955},      {"mnu_franz", 956},
    {"mnu_upgrade", 893},       {"mnu_unzip", 894},         {"mnu_download", 895},
    {"mnu_Lorry", 957},
};
} // namespace

// Sets the main window's captions from the caption table. Each control passed to set keeps its
// current text when its entry is empty. The write-all button is the exception: it always takes
// write_all_caption, whatever the table holds.
void Hauptform::apply_captions() {
    const TextTable& c = session_.texts.caption_texts;
    // When entry 872 has no text, the title shows the version text followed only by the three
    // blanks.
    setWindowTitle(kVersionText + QStringLiteral("   ") + shown_text(c, 872).value_or(QString()));
    const auto set = [&](auto* control, int n) {
        if (const auto t = shown_text(c, n)) control->setText(*t);
    };
    // The write-all caption names what the button does now.
    Alle_speichern->setText(write_all_caption(session_));
    set(Einzelne_speichern, 874);
    set(Label1, 875);
    set(Label3[0], 876);
    set(Label3[1], 877);
    set(Label4[0], 878);
    set(Label4[1], 879);
    set(Label5, 880);
    set(Label6, 881);
    // Label7 joins entries 882 and 883 with five blanks between them. If only one of the two has
    // text, the other side stays empty; if neither has text, Label7 keeps what it showed.
    const auto left = shown_text(c, 882);
    const auto right = shown_text(c, 883);
    if (left || right)
        Label7->setText(left.value_or(QString()) + QStringLiteral("     ") + right.value_or(QString()));
    set(Start, 884);
    set(Label8, 263);
    fit_labels();
}

// Every menu text gets a leading blank. The first loop reads the menu table, and the second reads
// the caption table for the entries the menu table does not name.
void Hauptform::apply_menu_texts() {
    const TextTable& m = session_.texts.menu_texts;
    for (const auto& [name, n] : kMenuTexts) {
        if (const auto t = shown_text(m, n)) action(QLatin1String(name))->setText(u' ' + *t);
    }
    const TextTable& c = session_.texts.caption_texts;
    for (const auto& [name, n] : kMenuCaptions)
        if (const auto t = shown_text(c, n)) action(QLatin1String(name))->setText(u' ' + *t);
}

// An unknown language code returns false before anything is loaded or changed. When the tables
// fail to load, the message is shown, the program is ended and false is returned, so the captions
// are not touched.
bool Hauptform::load_language(int code) {
    Session& s = session_;
    const LanguageInfo* info = language_info(code);
    if (!info) return false;
    const auto fault = load_language_tables(s.texts, s.services.program_folder, QLatin1String(info->stem));
    if (fault) {
        if (s.services.prompts)
            s.services.prompts->message(language_file_message(*fault), Buttons::Ok, Icon::None, kAppTitle);
        // The message promises German: make the next start use it.
        if (code != German) save_setting(QStringLiteral("Language"), QStringLiteral("1"));
        s.end_program();
        return false;
    }
    // Qt's boxes and file dialogs answer in the same language (Qt's English where it has none).
    qt_words_.use(QLatin1String(info->qt_language));
    apply_captions();
    // While the session is initialising, only the captions are applied and the menu texts are left
    // as they are.
    if (!s.flags.initialising) apply_menu_texts();
    return true;
}

// Ticks the menu entry of code and unticks the others, over the contiguous codes German to French.
// A code outside that range leaves every entry unticked.
void Hauptform::tick_language(int code) {
    for (int c = German; c <= French; ++c)
        action(QLatin1String(language_info(c)->menu_entry))->setChecked(c == code);
}

// The new code is stored and ticked before loading. If loading then fails for a code other than
// German, load_language overwrites the stored setting with German and ends the program, and the
// clearing below is skipped.
void Hauptform::switch_language(int code) {
    Session& s = session_;
    s.settings.language = code;
    save_setting(QStringLiteral("Language"), QString::number(code));
    tick_language(code);
    if (!load_language(code)) return;
    // After a successful switch, the main list and both text fields are emptied and the window is
    // enabled again.
    s.main_list.setStringList({});
    Bezeichnung->setPlainText(QString());
    Zusatz_Text->setPlainText(QString());
    setEnabled(true);
}

} // namespace velmor
