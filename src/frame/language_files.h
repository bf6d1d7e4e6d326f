#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <span>
#include <vector>

namespace velmor {

// One user-interface language: its code, file stem, menu entry and the start-up data files.
struct LanguageInfo {
    int code;
    const char* stem;             // "Deutsch" -> Deutsch_var.txt, Deutsch_mnu.txt, Deutsch_cap.txt
    const char* menu_entry;       // "mnu_german"
    const char* explanation_file; // "CV_exp.txt"
    const char* standard_file;    // "CV_Standart180.txt"
    const char* file_suffix;      // "_EN": put before the extension of a data file's variant
    const char* qt_language;      // "de": Qt's own words in the language (qtbase_de.qm)
};

// nullptr for a code outside 1 to 5.
const LanguageInfo* language_info(int code);
const LanguageInfo* language_infos(); // the five, in code order

// The name of a data file's variant for a language ("Servo_Hilfe_EN.hlp"); the name itself for
// German and for a code outside 1 to 5.
QString language_variant(const QString& name, int code);

// A language file the loader refused: line 0 when it could not be opened.
struct LanguageFileFault {
    QString file; // its name, e.g. "Deutsch_mnu.txt"
    int line = 0;
    bool operator==(const LanguageFileFault&) const = default;
};

// The fixed message about a language file that cannot be opened.
QString missing_language_file_message(const QString& file_name);
// The fixed message for a fault (a broken file cannot give its own words).
QString language_file_message(const LanguageFileFault& fault);

// The first line of a language file the program cannot use, nullopt for a sound file. Line k
// starts with k as four digits; with tab its text ends at a TAB; no control character but TAB;
// every number in used has a non-empty text; no number past last_entry, the last entry of the
// file's table. An empty file fails at line 1.
std::optional<int> language_file_fault(const QStringList& lines, bool tab, std::span<const int> used,
                                       int last_entry);

// Fills entries 1, 2, ... of table from lines; entries past the last line keep their text,
// lines past the table's last entry are dropped.
void load_text_table(TextTable& table, const QStringList& lines);

// The message tables of the five languages, in code order, from their files in folder; a file that
// cannot be read gives an empty table.
std::vector<TextTable> language_message_tables(const QString& folder);

// Loads the message, menu and caption files of stem from folder, in this order. Returns the first
// file that could not be opened or holds a fault; its table and the files after it are not loaded.
std::optional<LanguageFileFault> load_language_tables(TextTables& tables, const QString& folder,
                                                      const QString& stem);

} // namespace velmor
