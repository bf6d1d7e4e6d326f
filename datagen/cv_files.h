#pragma once
#include "source_text.h"

#include <map>
#include <vector>

// The standard-value and explanation files, made from one table of CV facts, one text
// file per language and the variant definitions that say which CVs each file pair holds.
namespace velmor::datagen {

// One row of cvs.tsv. Tag "*" is the CV's base row; a tagged row overrides the fields it
// fills for the variants that name its tag. text names the CV's block in the text files,
// with arguments for its placeholders: "speedstep:1:180" fills %1 and %2 of [speedstep].
// A row for a range "a-b" stands for one row per CV; "{98-n}" or "{n-43}" in its text
// becomes the number worked out for each CV.
struct CvRow {
    int cv = 0;
    QString tag;
    QString value, factory, limit, marker, text;
};

struct CvFacts {
    std::map<std::pair<int, QString>, CvRow> rows; // by (cv, tag)
};
CvFacts parse_cv_facts(const QStringList& lines, const QString& source, QStringList& errors);

// One block of a language's text file: "[key] name" and the explanation lines (line 1 = title).
struct CvTextBlock {
    QString name;
    QStringList lines;
};
struct CvTexts {
    std::map<QString, CvTextBlock> blocks;
};
// A line "@captions 134 201" becomes one line "v = <caption text>" per caption from 134 to
// 201, v counting from 0, taken from captions (the language's caption table); "{cap:n}" and
// "{mnu:n}" in names and lines become caption and menu names (insert_names).
CvTexts parse_cv_texts(const QStringList& lines, const QString& source, QStringList& errors,
                       const std::map<int, QString>& captions = {}, const std::map<int, QString>& menus = {});

struct Variant {
    QString name;
    std::vector<int> cvs;                             // in file order
    QStringList tags;                                 // the first listed wins
    QString base = QStringLiteral("*");               // tag of the rows that every CV falls back to
    bool heading = true;                              // standard file starts with a heading line
    bool cv_headers = false;                          // explanation headers "CV160nn" instead of "160;n"
    std::map<int, QString> marks;                     // CV -> text of field 5 of its standard line
    std::map<QString, QStringList> standard_files;    // language code -> file names (same content)
    std::map<QString, QStringList> explanation_files; // language code -> file names (same content)
    std::map<QString, QStringList> help_files;        // language code -> CV help file names
};
std::vector<Variant> parse_variants(const QStringList& lines, const QString& source, QStringList& errors);

// A CV as one variant describes it.
struct ResolvedCv {
    int cv = 0;
    QString value, factory, limit, marker, text;
};
ResolvedCv resolve_cv(const CvFacts& facts, const Variant& variant, int cv);

// Standard line: number;value;factory;name;8 free fields (the first one mark);limit;marker.
QString standard_line(const ResolvedCv& cv, const QString& name, const QString& mark = {});
// Explanation block: "NNN;n" (cv_header: "CVNNNnn", which a reader taking the count from the
// fifth character and one looking for a line that begins "CV160" both read) and the n lines.
QStringList explanation_block(int cv, const QStringList& lines, bool cv_header = false);

// The CV help file: a heading "CV n  name" per described CV (the number left-aligned in three
// characters) and the explanation lines after the title, indented so no body line starts a section.
// "CV 98" in a text becomes "CV98": the help window finds a section by the first "CV n" in the file.
QStringList cv_help_lines(int cv, const QString& name, const QStringList& lines);

// The files of one variant in one language; problems (missing texts, bad names) go to errors.
std::vector<DataFile> variant_files(const Variant& variant, const CvFacts& facts, const QString& language,
                                    const CvTexts& texts, QStringList& errors);

} // namespace velmor::datagen
