#include "language_files.h"

#include "platform/text_file.h"

namespace velmor {

namespace {
constexpr LanguageInfo kLanguages[] = {
    {German, "Deutsch", "mnu_german", "CV_exp.txt", "CV_Standart180.txt"},
    {Dutch, "Dutch", "mnu_dutch", "CV_exp_NL.txt", "CV_Standart180_NL.txt"},
    {English, "English", "mnu_english", "CV_exp_EN.txt", "CV_Standart180_EN.txt"},
    {Spanish, "Spanisch", "mnu_spanisch", "CV_exp_ES.txt", "CV_Standart180_ES.txt"},
    {French, "Franz", "mnu_franz", "CV_exp_FR.txt", "CV_Standart180_FR.txt"},
};
} // namespace

const LanguageInfo* language_info(int code) {
    return code >= German && code <= French ? &kLanguages[code - 1] : nullptr;
}

const LanguageInfo* language_infos() {
    return kLanguages;
}

QString missing_language_file_message(const QString& file_name) {
    return QStringLiteral(
               "File [%1] not available !\r\nSet language to German.\r\n\r\nProgram will be closed")
        .arg(file_name);
}

void load_text_table(TextTable& table, const QStringList& lines) {
    const qsizetype n = std::min<qsizetype>(lines.size(), table.last_entry());
    for (qsizetype i = 0; i < n; ++i)
        table.set_entry(static_cast<int>(i) + 1, lines[i]);
}

std::optional<QString> load_language_tables(TextTables& tables, const QString& folder, const QString& stem) {
    const struct {
        const char* suffix;
        TextTable* table;
    } files[] = {{"_var.txt", &tables.var_texts},
                 {"_mnu.txt", &tables.menu_texts},
                 {"_cap.txt", &tables.caption_texts}};
    for (const auto& f : files) {
        const QString name = stem + QLatin1String(f.suffix);
        const TextReadResult read = read_text_lines(find_file_ci(folder, name));
        if (!read.ok) return name;
        load_text_table(*f.table, read.lines);
    }
    return std::nullopt;
}

} // namespace velmor
