#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmor {

// One user-interface language: its code, file stem, menu entry and the start-up data files.
struct LanguageInfo {
    int code;
    const char* stem;             // "Deutsch" -> Deutsch_var.txt, Deutsch_mnu.txt, Deutsch_cap.txt
    const char* menu_entry;       // "mnu_german"
    const char* explanation_file; // "CV_exp.txt"
    const char* standard_file;    // "CV_Standart180.txt"
};

// nullptr for a code outside 1 to 5.
const LanguageInfo* language_info(int code);
const LanguageInfo* language_infos(); // the five, in code order

// The fixed message about a language file that cannot be opened.
QString missing_language_file_message(const QString& file_name);

// Fills entries 1, 2, ... of table from lines; entries past the last line keep their text,
// lines past the table's last entry are dropped.
void load_text_table(TextTable& table, const QStringList& lines);

// Loads the message, menu and caption files of stem from folder, in this order.
// Returns the name of the first file that could not be opened (the files after it are not read).
std::optional<QString> load_language_tables(TextTables& tables, const QString& folder, const QString& stem);

} // namespace velmor
