/*
 * Collects every data file the sources under source_dir describe into one Generated result. Each
 * generate_ function reads its sources with read_source, hands the lines to the matching parser
 * and appends the files made, while the parsers append problems to out.errors. generate_all runs
 * them in a fixed order, adds the memory-image files and finally reports file names that differ
 * only in letter case. A missing source is not an error: it is listed in out.skipped together with
 * the files it leaves unmade.
 */
#include "generate.h"

#include "cv_files.h"
#include "image_files.h"
#include "language_files.h"
#include "preset_files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <set>

namespace velmor::datagen {
namespace {

// Reads source dir/relative; a missing file is noted as skipped, a broken one as an error.
std::optional<QStringList> read_source(const QString& dir, const QString& relative, Generated& out,
                                       const QString& unmade) {
    const QString path = dir + u'/' + relative;
    if (!QFileInfo::exists(path)) {
        out.skipped << QStringLiteral("%1 is missing: %2 not made").arg(relative, unmade);
        return std::nullopt;
    }
    SourceLines read = read_source_lines(path);
    if (!read.ok) {
        out.errors << source_error(relative, 0, read.error);
        return std::nullopt;
    }
    return read.lines;
}

void generate_language_files(const QString& dir, Generated& out) {
    for (const Language& language : languages()) {
        const QString relative = QStringLiteral("lang/%1.tsv").arg(language.code);
        const auto lines =
            read_source(dir, relative, out, QStringLiteral("%1_var/_mnu/_cap.txt").arg(language.stem));
        if (!lines) continue;
        const LanguageTexts texts = parse_language_source(*lines, relative, out.errors);
        for (DataFile& f : language_files(language, texts))
            out.files.push_back(std::move(f));
    }
}

void generate_cv_files(const QString& dir, Generated& out) {
    const auto variant_lines = read_source(dir, QStringLiteral("cv/variants.txt"), out,
                                           QStringLiteral("standard-value and explanation files"));
    const auto fact_lines = read_source(dir, QStringLiteral("cv/cvs.tsv"), out,
                                        QStringLiteral("standard-value and explanation files"));
    // Both sources are read before this test so each missing one gets its own skipped note;
    // without either, no CV file is made.
    if (!variant_lines || !fact_lines) return;
    const std::vector<Variant> variants =
        parse_variants(*variant_lines, QStringLiteral("cv/variants.txt"), out.errors);
    const CvFacts facts = parse_cv_facts(*fact_lines, QStringLiteral("cv/cvs.tsv"), out.errors);
    // Each tag a variant lists, and its base tag, must appear in at least one fact row, otherwise
    // it selects nothing.
    for (const Variant& v : variants)
        for (const QString& tag : v.tags + QStringList{v.base})
            if (std::none_of(facts.rows.begin(), facts.rows.end(),
                             [&](const auto& row) { return row.first.second == tag; }))
                out.errors << source_error(
                    QStringLiteral("cv/variants.txt"), 0,
                    QStringLiteral("[%1]: no row of cvs.tsv has the tag %2").arg(v.name, tag));
    for (const Language& language : languages()) {
        const QString relative = QStringLiteral("cv/text-%1.txt").arg(language.code);
        QStringList unmade;
        // Only standard and explanation names count; a language with neither is not read at all,
        // so its absent text file gets no skipped note.
        for (const Variant& v : variants) {
            if (v.standard_files.contains(language.code)) unmade << v.standard_files.at(language.code);
            if (v.explanation_files.contains(language.code)) unmade << v.explanation_files.at(language.code);
        }
        if (unmade.isEmpty()) continue;
        const auto lines = read_source(dir, relative, out, unmade.join(QStringLiteral(", ")));
        if (!lines) continue;
        // Command lists and control names in the explanations come from the language's tables.
        std::map<int, QString> captions, menus;
        const QString language_source = QStringLiteral("lang/%1.tsv").arg(language.code);
        // The existence test keeps read_source from adding a second skipped note for a table
        // generate_language_files already noted; a table that exists but cannot be read still goes
        // to out.errors.
        if (QFileInfo::exists(dir + u'/' + language_source))
            if (const auto language_lines = read_source(dir, language_source, out, QString())) {
                QStringList ignored; // the language files report their own problems
                const LanguageTexts texts = parse_language_source(*language_lines, language_source, ignored);
                // Tables are picked by kind name, not by position.
                for (std::size_t t = 0; t < text_table_kinds().size(); ++t) {
                    if (text_table_kinds()[t].name == QStringLiteral("cap")) captions = texts.tables[t];
                    if (text_table_kinds()[t].name == QStringLiteral("mnu")) menus = texts.tables[t];
                }
            }
        // Every variant is built for this language; variants without names for it return no files.
        const CvTexts texts = parse_cv_texts(*lines, relative, out.errors, captions, menus);
        for (const Variant& v : variants)
            for (DataFile& f : variant_files(v, facts, language.code, texts, out.errors))
                out.files.push_back(std::move(f));
    }
}

// Every help/<name>.hlp (and .txt) becomes the data file of that name, unchanged apart from the
// encoding.
void generate_help_files(const QString& dir, Generated& out) {
    const QDir help(dir + QStringLiteral("/help"));
    // Sorted by name so the order of the files is fixed; each is copied line by line and only
    // re-encoded.
    for (const QString& name :
         help.entryList({QStringLiteral("*.hlp"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const auto lines = read_source(dir, QStringLiteral("help/") + name, out, name);
        if (lines) out.files.push_back({name, encode_data_lines(*lines)});
    }
}

void generate_presets(const QString& dir, Generated& out) {
    const QString relative = QStringLiteral("presets/drives.tsv");
    const auto lines = read_source(dir, relative, out, QStringLiteral("speed-step and brake presets"));
    if (!lines) return;
    for (DataFile& f : preset_files(*lines, relative, out.errors))
        out.files.push_back(std::move(f));
}

} // namespace

Generated generate_all(const QString& source_dir) {
    Generated out;
    generate_language_files(source_dir, out);
    generate_cv_files(source_dir, out);
    generate_presets(source_dir, out);
    generate_help_files(source_dir, out);
    for (DataFile& f : image_files())
        out.files.push_back(std::move(f));
    // The program finds its files whatever their letter case, so names must differ in more than case.
    std::set<QString> names;
    // Names are compared in lower case; the second file of a clashing pair is named, and both stay
    // in files.
    for (const DataFile& f : out.files)
        if (!names.insert(f.name.toLower()).second)
            out.errors << QStringLiteral("%1 is made twice").arg(f.name);
    return out;
}

} // namespace velmor::datagen
