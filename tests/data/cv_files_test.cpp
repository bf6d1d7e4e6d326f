// The standard-value and explanation files of data/: every name the program's file choices can
// give is there, reads with the program's readers and holds what its loader expects.
#include "cv_file_layouts.h"
#include "data_files.h"
#include "limit_forms.h"

#include "cvtable/firmware_auswahl.h"
#include "cvtable/standard_values.h"
#include "dialogs/automatic_presets.h"
#include "frame/cv_list_format.h"
#include "frame/explanation_format.h"
#include "help/help_files.h"
#include "lists/model_standard_lists.h"
#include "readall/file_choice.h"
#include "readall/standard_loading.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace velmor;
using namespace velmor::datatest;

namespace {

bool is_byte(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n <= 255 && QString::number(n) == text;
}

// A standard-value file as the loaders split it: the CV lines (without the heading).
struct StandardLines {
    std::vector<QStringList> rows; // fields of each CV line
    QStringList raw;               // the CV lines as they stand
};

StandardLines standard_lines(const QStringList& lines, const FileLayout& layout) {
    StandardLines s;
    s.raw = layout.heading ? lines.mid(1) : lines;
    for (const QString& line : s.raw)
        s.rows.push_back(split_cv_line(line));
    return s;
}

// The files of data/ that the list names, read once.
struct DataFileSet {
    std::map<QString, QStringList> lines;
    std::map<QString, FileLayout> layouts;
    QStringList problems;
};

const DataFileSet& required_files() {
    static const DataFileSet set = [] {
        DataFileSet s;
        for (const QString& name : required_file_names()) {
            if (help_file_names().contains(name)) {
                if (!data_file_lines(name))
                    s.problems << name + QStringLiteral(": not in data/ under this name");
                continue;
            }
            const auto layout = layout_of(name);
            const auto lines = data_file_lines(name);
            if (!layout)
                s.problems << name + QStringLiteral(": no known layout");
            else if (!lines)
                s.problems << name + QStringLiteral(": not in data/ under this name");
            else {
                s.lines[name] = *lines;
                s.layouts[name] = *layout;
            }
        }
        return s;
    }();
    return set;
}

// Every name the program's choices can give: read-all's explanation and standard-value choice
// with their companions, secondary and replacement files, the standard-list reload and the
// explanation chooser of the preset lists, the model standard lists, the automatics' preset lists and
// their fallback explanations.
QStringList program_file_names() {
    QStringList names = all_chosen_file_names();
    for (bool standard : {false, true})
        for (int language = 1; language <= 5; ++language) {
            for (int type : {7, 8})
                for (int firmware : {6, 7})
                    if (const auto n = secondary_file(standard, type, firmware, language)) names << *n;
            if (const auto n = replacement_file(standard, language)) names << *n;
        }
    for (bool generation_180 : {false, true})
        for (int chip = 0; chip <= 2; ++chip)
            for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 57, 80, 81})
                for (int language = 1; language <= 5; ++language)
                    if (const auto n = standard_reload_file({generation_180, chip, type, language}))
                        names << *n;
    const QStringList codes = {"04", "14", "15", "16", "24", "25", "26", "27", "28"};
    for (const QString& code : codes) {
        if (const auto n = general_explanation_file(code)) names << *n;
        for (const QString& reply : codes)
            if (const auto choice = decoder_explanation_file(code, reply);
                choice.kind == DecoderExplanationChoice::File)
                names << choice.file;
    }
    names << help_file_names();
    names << standard_list_file_names();
    for (const PresetRow& row : preset_rows()) {
        for (int variant = 1; variant <= 4; ++variant)
            names << preset_file(row, variant);
        for (int language = 1; language <= 5; ++language)
            if (const auto n = fallback_explanation_file(row, language)) names << *n;
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace

TEST(CvFiles, TheListNamesExactlyTheFilesTheProgramChooses) {
    QStringList listed = required_file_names();
    ASSERT_GT(listed.size(), 200);
    listed.sort();
    const QStringList chosen = program_file_names();
    for (const QString& name : chosen)
        EXPECT_TRUE(listed.contains(name)) << qPrintable(name) << " is chosen by the program but not listed";
    for (const QString& name : listed)
        EXPECT_TRUE(chosen.contains(name)) << qPrintable(name) << " is listed but no choice gives it";
}

TEST(CvFiles, EveryListedFileIsThereAndReadsWithTheProgramsReaders) {
    const DataFileSet& files = required_files();
    EXPECT_TRUE(files.problems.isEmpty()) << qPrintable(files.problems.join(u'\n'));
    for (const auto& [name, lines] : files.lines) {
        SCOPED_TRACE(name.toStdString());
        const FileLayout& layout = files.layouts.at(name);
        if (layout.standard) {
            const StandardLines s = standard_lines(lines, layout);
            ASSERT_EQ(s.rows.size(), layout.cvs.size()) << "CV lines";
            for (std::size_t i = 0; i < s.rows.size(); ++i) {
                const QStringList& f = s.rows[i];
                const int cv = layout.cvs[i];
                ASSERT_EQ(f.size(), 14) << "CV" << cv << ": " << qPrintable(s.raw[int(i)]);
                EXPECT_EQ(f[0], QString::number(cv)) << "line " << i + 1 << " must be the line of CV" << cv;
                EXPECT_TRUE(is_byte(f[1]) && is_byte(f[2])) << "CV" << cv << " value and factory value";
                EXPECT_FALSE(f[3].trimmed().isEmpty()) << "CV" << cv << " name";
                EXPECT_FALSE(f[12].isEmpty()) << "CV" << cv << " limit";
                EXPECT_TRUE(f[13] == QStringLiteral("rot") || f[13] == QStringLiteral("--")) << "CV" << cv;
            }
            continue;
        }
        ExplanationOptions read_all;
        read_all.empty_line_takes_row = true;
        const ExplanationParse parse = parse_explanation_blocks(lines, read_all);
        ASSERT_EQ(parse.error, ExplanationReadError::None);
        ASSERT_EQ(parse.blocks.size(), layout.cvs.size()) << "blocks";
        for (std::size_t i = 0; i < parse.blocks.size(); ++i) {
            const ExplanationBlock& b = parse.blocks[i];
            const int cv = layout.cvs[i];
            const QString number = QString::number(cv);
            if (layout.cv160_record)
                EXPECT_EQ(b.header, QStringLiteral("CV160%1").arg(b.lines.size(), 2, 10, QChar(u'0')));
            else
                EXPECT_EQ(b.header.left(4), QStringLiteral("%1;").arg(cv, 3, 10, QChar(u'0')));
            ASSERT_FALSE(b.lines.isEmpty()) << "CV" << cv << " has no title";
            // A title names its CV ("CV22: ..."; French "CV22 : ...").
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^CV%1 ?:").arg(cv)).match(b.lines[0]).hasMatch())
                << qPrintable(b.lines[0]);
            // The detail panel stops at the first empty line.
            for (const QString& line : b.lines)
                EXPECT_FALSE(line.trimmed().isEmpty()) << "CV" << cv << " has an empty line";
        }
    }
}

// Every language describes the same decoder as the German file: the same values, limits and
// markers, the same blocks, and the same CVs marked as not used (the write-back choice skips them).
TEST(CvFiles, EveryLanguageAgreesWithTheGermanFileInEverythingButTheWording) {
    const DataFileSet& files = required_files();
    const std::map<QString, QString> unused = {{"de", "Nicht verwendet"},
                                               {"nl", "Niet gebruikt"},
                                               {"en", "Not used"},
                                               {"es", "no utilizado"},
                                               {"fr", "non utilisé"}};
    std::map<QString, QString> german; // family -> German file name
    for (const auto& [name, layout] : files.layouts)
        if (layout.language == u"de") german[layout.family] = name;
    int compared = 0;
    for (const auto& [name, layout] : files.layouts) {
        if (layout.language == u"de") continue;
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(german.count(layout.family)) << "no German file " << qPrintable(layout.family);
        const QStringList& own = files.lines.at(name);
        const QStringList& de = files.lines.at(german.at(layout.family));
        ASSERT_EQ(own.size() > 0, de.size() > 0);
        ++compared;
        if (layout.standard) {
            const StandardLines a = standard_lines(own, layout), b = standard_lines(de, layout);
            ASSERT_EQ(a.rows.size(), b.rows.size());
            for (std::size_t i = 0; i < a.rows.size(); ++i)
                for (int column : {0, 1, 2, 12, 13})
                    EXPECT_EQ(a.rows[i].value(column), b.rows[i].value(column))
                        << "CV" << layout.cvs[i] << " column " << column + 1;
            continue;
        }
        const ExplanationParse a = parse_explanation_blocks(own), b = parse_explanation_blocks(de);
        ASSERT_EQ(a.blocks.size(), b.blocks.size());
        for (std::size_t i = 0; i < a.blocks.size(); ++i) {
            EXPECT_EQ(a.blocks[i].header.left(4), b.blocks[i].header.left(4));
            EXPECT_EQ(a.blocks[i].lines.value(0).contains(unused.at(layout.language)),
                      b.blocks[i].lines.value(0).contains(unused.at(QStringLiteral("de"))))
                << "CV" << layout.cvs[i] << ": " << qPrintable(a.blocks[i].lines.value(0));
        }
    }
    EXPECT_GT(compared, 100);
}

// The limit of every CV has the shape of the form the check reads it with, for the decoder the
// file is made for, and the program's own check takes the factory value and the standard value.
TEST(CvFiles, EveryLimitSuitsItsFormAndTakesTheFileValues) {
    for (const auto& [name, lines] : required_files().lines) {
        const FileLayout& layout = required_files().layouts.at(name);
        if (!layout.standard) continue;
        SCOPED_TRACE(name.toStdString());
        const StandardLines s = standard_lines(lines, layout);
        for (std::size_t i = 0; i < s.rows.size(); ++i) {
            const int cv = layout.cvs[i];
            const QString& limit = s.rows[i][12];
            if (layout.decoder_type != 80) {
                const LimitForm form = limit_form(layout.decoder_type, layout.sublevel, cv);
                const auto problem = limit_problem(form, limit);
                EXPECT_FALSE(problem) << "CV" << cv << " \"" << qPrintable(limit) << "\" (" << form_name(form)
                                      << "): " << qPrintable(problem.value_or(QString()));
            }
            for (int column : {1, 2})
                EXPECT_TRUE(program_accepts(limit, cv, s.rows[i][column].toInt(), layout.decoder_type,
                                            layout.sublevel, layout.firmware))
                    << "CV" << cv << " \"" << qPrintable(limit) << "\" refuses "
                    << qPrintable(s.rows[i][column]);
        }
    }
}

// Read-all cuts the end of the CV22 line (13 characters without image byte 80, 10 with it) and of
// the CV56 line (10 characters, firmware 5 and above) of decoders of types 1 to 79 and appends
// limits of its own: what is left must be the fields up to the limit.
TEST(CvFiles, ReadAllsCutsOfTheCv22AndCv56LinesLeaveWholeLines) {
    const QRegularExpression range_4_127(QStringLiteral("^ *0?4 - 127$"));
    int checked = 0;
    for (const auto& [name, lines] : required_files().lines) {
        const FileLayout& layout = required_files().layouts.at(name);
        if (!layout.standard || !layout.heading || layout.decoder_type == 0 || layout.decoder_type == 80)
            continue;
        SCOPED_TRACE(name.toStdString());
        const StandardLines s = standard_lines(lines, layout);
        const QString cv22 = s.raw.value(21), cv56 = s.raw.value(55);
        ASSERT_TRUE(cv22.startsWith(QStringLiteral("22;")) && cv56.startsWith(QStringLiteral("56;")));
        const QStringList no_byte_80 = split_cv_line(replace_tail(cv22, 13, QStringLiteral("4 / 8 / 16;--")));
        const QStringList byte_80 = split_cv_line(replace_tail(cv22, 10, QStringLiteral("4 - 127;--")));
        const QStringList firmware_5 = split_cv_line(replace_tail(cv56, 10, QStringLiteral("0 - 7;--")));
        ASSERT_EQ(no_byte_80.size(), 14);
        ASSERT_EQ(byte_80.size(), 14);
        ASSERT_EQ(firmware_5.size(), 14);
        EXPECT_EQ(no_byte_80[12], QStringLiteral("4 / 8 / 16"));
        EXPECT_TRUE(range_4_127.match(byte_80[12]).hasMatch()) << qPrintable(byte_80[12]);
        EXPECT_EQ(firmware_5[12], QStringLiteral("0 - 7"));
        EXPECT_EQ(no_byte_80.mid(0, 12), byte_80.mid(0, 12));
        ++checked;
    }
    EXPECT_GT(checked, 50);
}

// Read-all and the model standard lists take the CV160 block from the first line that begins with
// "CV160" or "160;", the count from its fifth character.
TEST(CvFiles, TheFirstLineBeginningWith160IsTheHeaderOfTheCv160Block) {
    int checked = 0;
    for (const auto& [name, lines] : required_files().lines) {
        const FileLayout& layout = required_files().layouts.at(name);
        if (layout.standard || layout.decoder_type == 80 ||
            std::find(layout.cvs.begin(), layout.cvs.end(), 160) == layout.cvs.end())
            continue;
        SCOPED_TRACE(name.toStdString());
        const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
            return l.startsWith("160;") || l.startsWith("CV160");
        });
        ASSERT_NE(first, lines.end());
        const qsizetype at = first - lines.begin();
        const int n = explanation_line_count(*first).value_or(0);
        ASSERT_GT(n, 0);
        ASSERT_LT(at + n, lines.size());
        EXPECT_TRUE(lines[at + 1].startsWith(QStringLiteral("CV160"))) << qPrintable(lines[at + 1]);
        if (layout.cv160_record) {
            EXPECT_EQ(QStringView(*first).mid(4).toInt(), n);
        }
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

// The module settings report shows the command of class c by line v + 3 of CV(43 + c)'s
// explanation, after its first "=" (v the command number).
TEST(CvFiles, ModuleClassCommandsListEveryCommandOnItsLine) {
    int checked = 0;
    for (const auto& [name, lines] : required_files().lines) {
        const FileLayout& layout = required_files().layouts.at(name);
        if (layout.standard || layout.decoder_type != 80 || layout.cvs.size() < 58) continue;
        SCOPED_TRACE(name.toStdString());
        static const std::map<QString, QString> stems = {
            {"de", "Deutsch"}, {"nl", "Dutch"}, {"en", "English"}, {"es", "Spanisch"}, {"fr", "Franz"}};
        const LanguageData texts = load_language(data_dir(), stems.at(layout.language));
        ASSERT_TRUE(texts.error.isEmpty()) << qPrintable(texts.error);
        const ExplanationParse parse = parse_explanation_blocks(lines);
        for (int cv = 43; cv <= 58; ++cv) {
            const QStringList& block = parse.blocks.at(cv - 1).lines;
            ASSERT_EQ(block.size(), kMaxExplanationLines) << "CV" << cv;
            for (int v = 0; v <= 67; ++v)
                EXPECT_EQ(block[v + 2],
                          QStringLiteral("%1 = %2").arg(v).arg(*shown_text(texts, "cap", 134 + v)))
                    << "CV" << cv << " value " << v;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 20);
}

// Opening a saved list while a ZR module is read requires "DE05-VU" in a line after the first;
// the saved rows carry the standard lines' fields from the name on.
TEST(CvFiles, ModuleStandardFilesMarkTheirSavedLists) {
    int checked = 0;
    for (const auto& [name, lines] : required_files().lines) {
        const FileLayout& layout = required_files().layouts.at(name);
        if (!layout.standard || !layout.heading || layout.decoder_type != 80) continue;
        EXPECT_TRUE(std::any_of(lines.begin() + 1, lines.end(), [](const QString& l) {
            return l.contains("DE05-VU");
        })) << qPrintable(name);
        ++checked;
    }
    EXPECT_EQ(checked, 20);
}
