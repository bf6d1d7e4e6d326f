#include "language_files.h"

#include "frame/used_text_numbers.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <algorithm>

namespace velmor {

namespace {
constexpr LanguageInfo kLanguages[] = {
    {German, "Deutsch", "mnu_german", "CV_exp.txt", "CV_Standart180.txt", "", "de"},
    {Dutch, "Dutch", "mnu_dutch", "CV_exp_NL.txt", "CV_Standart180_NL.txt", "_NL", "nl"},
    {English, "English", "mnu_english", "CV_exp_EN.txt", "CV_Standart180_EN.txt", "_EN", "en"},
    {Spanish, "Spanisch", "mnu_spanisch", "CV_exp_ES.txt", "CV_Standart180_ES.txt", "_ES", "es"},
    {French, "Franz", "mnu_franz", "CV_exp_FR.txt", "CV_Standart180_FR.txt", "_FR", "fr"},
};
constexpr const char* kMessageFile = "_var.txt"; // after the stem
} // namespace

const LanguageInfo* language_info(int code) {
    // The index code - 1 relies on kLanguages being in code order with no gaps.
    return code >= German && code <= French ? &kLanguages[code - 1] : nullptr;
}

const LanguageInfo* language_infos() {
    return kLanguages;
}

QString language_variant(const QString& name, int code) {
    const LanguageInfo* info = language_info(code);
    if (!info) return name;
    // The suffix goes before the last dot, or at the end when there is none. With code 3,
    // "Servo_Hilfe.hlp" becomes "Servo_Hilfe_EN.hlp". German's empty suffix leaves the name as it
    // is.
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype at = dot < 0 ? name.size() : dot;
    return QString(name).insert(at, QLatin1String(info->file_suffix));
}

QString missing_language_file_message(const QString& file_name) {
    return QStringLiteral(
               "File [%1] not available !\r\nSet language to German.\r\n\r\nProgram will be closed")
        .arg(file_name);
}

QString language_file_message(const LanguageFileFault& fault) {
    if (fault.line == 0) return missing_language_file_message(fault.file);
    return QStringLiteral("Die Datei [%1] ist beschädigt (Zeile %2) !\r\n"
                          "File [%1] is damaged (line %2) !\r\n"
                          "Set language to German.\r\n\r\nProgram will be closed")
        .arg(fault.file)
        .arg(fault.line);
}

std::optional<int> language_file_fault(const QStringList& lines, bool tab, std::span<const int> used,
                                       int last_entry) {
    if (lines.isEmpty()) return 1;
    // In a tab file the text runs from column 4 up to the first TAB after it. Otherwise it is
    // everything after the four digits. Only lines already found sound reach this, so the TAB
    // exists.
    auto text_of = [tab](const QString& line) {
        return tab ? line.mid(4, line.indexOf(u'\t', 4) - 4) : line.mid(4);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        if (number > last_entry) return number; // a text the table has no entry for
        const bool sound = line.left(4) == QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')) &&
                           (!tab || line.indexOf(u'\t', 4) >= 0) && !has_control_character(line);
        if (!sound) return number;
        // An empty text is allowed only for numbers the program never uses.
        if (text_of(line).isEmpty() && std::ranges::find(used, number) != used.end()) return number;
    }
    // The first needed number past the end of the file.
    std::optional<int> missing;
    // Every line was sound, so a fault can only be a used number that lies beyond the last line.
    // The smallest such number is reported.
    for (const int n : used)
        if (n > lines.size() && (!missing || n < *missing)) missing = n;
    return missing;
}

void load_text_table(TextTable& table, const QStringList& lines) {
    // Lines past last_entry are never copied, and entries past the last line keep their old text.
    const qsizetype n = std::min<qsizetype>(lines.size(), table.last_entry());
    for (qsizetype i = 0; i < n; ++i)
        table.set_entry(static_cast<int>(i) + 1, lines[i]);
}

std::vector<TextTable> language_message_tables(const QString& folder) {
    std::vector<TextTable> tables;
    for (const LanguageInfo& info : kLanguages) {
        // Each table is sized like a fresh message table. A failed read still adds its empty
        // table, so indexes stay in code order.
        TextTable& table = tables.emplace_back(TextTables{}.var_texts.last_entry());
        const TextReadResult read =
            read_text_lines(find_file_ci(folder, QLatin1String(info.stem) + QLatin1String(kMessageFile)));
        if (read.ok) load_text_table(table, read.lines);
    }
    return tables;
}

std::optional<LanguageFileFault> load_language_tables(TextTables& tables, const QString& folder,
                                                      const QString& stem) {
    namespace used = used_text_numbers;
    const struct {
        const char* suffix;
        TextTable* table;
        bool tab;
        std::span<const int> used;
    } files[] = {{kMessageFile, &tables.var_texts, false, used::var},
                 {"_mnu.txt", &tables.menu_texts, true, used::mnu},
                 {"_cap.txt", &tables.caption_texts, true, used::cap}};
    // The files are handled in order, and the first fault ends the loop. Tables loaded before it
    // keep their new texts.
    for (const auto& f : files) {
        const QString name = stem + QLatin1String(f.suffix);
        const TextReadResult read = read_text_lines(find_file_ci(folder, name));
        if (!read.ok) return LanguageFileFault{name, 0};
        if (const auto line = language_file_fault(read.lines, f.tab, f.used, f.table->last_entry()))
            return LanguageFileFault{name, *line};
        load_text_table(*f.table, read.lines);
    }
    return std::nullopt;
}

} // namespace velmor
