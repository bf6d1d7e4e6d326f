#pragma once
#include "source_text.h"

#include <array>
#include <map>
#include <vector>

// The language files: three text tables per language, made from one UTF-8 table
// (table<TAB>number<TAB>text) per language.
namespace velmor::datagen {

struct Language {
    QString code; // name of the source table: data-src/lang/<code>.tsv
    QString stem; // file stem of the language files: <stem>_var.txt ...
};
// German, Dutch, English, Spanish, French: the program's language codes 1 to 5.
const std::vector<Language>& languages();

struct TextTableKind {
    QString name;   // "var", "mnu", "cap" in the source and in the file name
    int last_entry; // highest line number the program's table holds
    bool tab;       // lines end their text with a TAB
};
const std::array<TextTableKind, 3>& text_table_kinds();

// Texts by table (index as in text_table_kinds) and number.
struct LanguageTexts {
    std::array<std::map<int, QString>, 3> tables;
    const QString* find(const QString& table, int number) const;
};

// Parses one language's source lines; problems go to errors as "source:line: ...".
LanguageTexts parse_language_source(const QStringList& lines, const QString& source, QStringList& errors);

// Line n of a file = entry n: the number as four digits, then the text, then a TAB where
// the table needs one. Numbers without a text get the prefix (and TAB) only, up to the
// highest number used.
QStringList text_table_lines(const std::map<int, QString>& texts, bool tab);

std::vector<DataFile> language_files(const Language& language, const LanguageTexts& texts);

// "{cap:873}" and "{mnu:36}" in a text become the name the program shows for that caption or
// menu entry (without access-key marks and outer blanks), so texts that name a control cannot
// drift from it. Returns the problem when a reference names no text.
std::optional<QString> insert_names(QString& text, const std::map<int, QString>& captions,
                                    const std::map<int, QString>& menus);

// The shown name of a caption or menu text: "&" access marks removed, outer blanks dropped.
QString shown_name(const QString& text);

} // namespace velmor::datagen
