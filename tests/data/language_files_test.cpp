/*
 * Checks every language's built text tables (var, mnu, cap) and CV texts against the shapes the
 * program relies on when it compares, cuts or joins them. Each language from datagen::languages()
 * is one test parameter. SetUp skips a language whose source table is absent and otherwise loads
 * its built files into data_, which every parameterized test reads. TextRule entries bundle many
 * single-text shape checks behind one test. all_texts re-parses the sources to reach the CV texts.
 * A last, unparameterized test compares two texts across all languages with the German ones.
 */
#include "cv_files.h"
#include "data_files.h"
#include "language_files.h"

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::datatest;

namespace velmor::datatest {
// Lets GoogleTest print a parameter by its stem in failure messages instead of as raw bytes.
void PrintTo(const datagen::Language& language, std::ostream* os) {
    *os << qPrintable(language.stem);
}
} // namespace velmor::datatest

namespace {

class LanguageFiles : public ::testing::TestWithParam<datagen::Language> {
  protected:
    void SetUp() override {
        // GTEST_SKIP inside SetUp also skips the test body, so a language without a source file
        // reports as skipped rather than failed.
        if (!source_exists(QStringLiteral("lang/%1.tsv").arg(GetParam().code)))
            GTEST_SKIP() << "data-src/lang/" << qPrintable(GetParam().code)
                         << ".tsv is not written yet, so there are no " << qPrintable(GetParam().stem)
                         << " language files to test";
        // A fatal failure in SetUp keeps the test body from running, so every test may assume
        // data_ loaded without error.
        data_ = load_language(data_dir(), GetParam().stem);
        ASSERT_TRUE(data_.error.isEmpty()) << qPrintable(data_.error);
    }
    QString text(const QString& table, int n) const {
        // A missing text (nullopt) and an empty text both come back as an empty QString, so
        // callers cannot tell them apart.
        return shown_text(data_, table, n).value_or(QString());
    }
    LanguageData data_;
};

const QStringList kTables = {QStringLiteral("var"), QStringLiteral("mnu"), QStringLiteral("cap")};

} // namespace

// Each entry n must begin with n as four zero-padded digits; entry 7, for example, must start with
// "0007".
TEST_P(LanguageFiles, LineNIsEntryNWithItsPrefix) {
    for (const QString& name : kTables) {
        const TextTable& t = data_.table(name);
        for (int n = 1; n <= t.last_entry(); ++n) {
            const QString& line = t.entry(n);
            if (line.isEmpty()) continue; // past the end of the file
            EXPECT_EQ(line.left(4), QStringLiteral("%1").arg(n, 4, 10, QChar(u'0')))
                << qPrintable(name) << " line " << n << ": " << qPrintable(line);
        }
    }
}

TEST_P(LanguageFiles, MenuAndCaptionLinesEndWithTheirTab) {
    for (const QString& name : {QStringLiteral("mnu"), QStringLiteral("cap")}) {
        const TextTable& t = data_.table(name);
        // The loop stops at the first empty entry instead of skipping it.
        for (int n = 1; n <= t.last_entry() && !t.entry(n).isEmpty(); ++n) {
            const QString& line = t.entry(n);
            // The readers cut at the first TAB from the fifth character; menu text 76 is also
            // taken whole, so nothing may follow that TAB.
            EXPECT_EQ(line.indexOf(u'\t', 4), line.size() - 1) << qPrintable(name) << " " << n;
        }
    }
    // Var texts have no TAB cut at all, so none may contain one.
    for (int n = 1; n <= data_.tables.var_texts.last_entry(); ++n)
        EXPECT_FALSE(data_.tables.var_texts.entry(n).contains(u'\t')) << "var " << n;
}

TEST_P(LanguageFiles, EveryNumberTheProgramReadsHasAText) {
    const std::vector<TextNumber> numbers = used_text_numbers();
    // The lower bound keeps the test from passing trivially when the scan of used numbers finds
    // nothing.
    ASSERT_GT(numbers.size(), 1000u);
    for (const TextNumber& tn : numbers) {
        const auto shown = shown_text(data_, tn.table, tn.number);
        EXPECT_TRUE(shown && !shown->trimmed().isEmpty()) << qPrintable(tn.table) << " " << tn.number;
    }
}

TEST_P(LanguageFiles, WriteAllCaptionsMatchAsTheButtonComparesThem) {
    // Caption 886 must equal 873, while 887, 888 and 262 must differ from it, so only the intended
    // caption matches that comparison.
    EXPECT_EQ(text(QStringLiteral("cap"), 886), text(QStringLiteral("cap"), 873));
    for (int n : {887, 888, 262})
        EXPECT_NE(text(QStringLiteral("cap"), n), text(QStringLiteral("cap"), 873)) << "cap " << n;
    // Menu text 76 goes on the same button after a time-out, taken whole from the fifth character.
    EXPECT_NE(data_.tables.menu_texts.message(76), text(QStringLiteral("cap"), 873));
    // Caption 889 must be exactly three blanks followed by caption 872.
    EXPECT_EQ(text(QStringLiteral("cap"), 889), QStringLiteral("   ") + text(QStringLiteral("cap"), 872));
}

// Texts that the program compares, cuts or joins: each rule gives what is wrong, or nothing.
struct TextRule {
    // Description printed with any failure of this rule.
    const char* what;
    // Gets a lookup of shown text by table name and number, plus the language code; returns an
    // empty string when the rule holds, else what broke it.
    std::function<QString(const std::function<QString(const char*, int)>& text, const QString& language)>
        check;
};

namespace {

QString fails_when(bool bad, const QString& text) {
    // Quotes the offending text so leading and trailing blanks show up in the failure message.
    return bad ? QStringLiteral("\"%1\"").arg(text) : QString();
}

const std::vector<TextRule>& text_rules() {
    static const QRegularExpression cv_number(QStringLiteral("CV\\d"));
    // Built once in a function-local static and reused by every parameter.
    static const std::vector<TextRule> rules = {
        {"var 301: speed-step label of exactly 9 characters, no blank, not CV",
         [](auto text, auto) {
             const QString t = text("var", 301);
             return fails_when(t.size() != 9 || t.contains(u' ') || t.startsWith(QStringLiteral("CV")) ||
                                   t.contains(QStringLiteral("Ende FS")),
                               t);
         }},
        {"var 412: the firmware-4 speed-step label equals var 301 (the double-click compares them)",
         [](auto text, auto) { return fails_when(text("var", 412) != text("var", 301), text("var", 412)); }},
        {"var 575: holds \"Berechnete\", the word the list reader and writer look for",
         [](auto text, auto) {
             const QString t = text("var", 575);
             return fails_when(
                 !t.contains(QStringLiteral("Berechnete")) || t.contains(QStringLiteral("Ende FS")), t);
         }},
        {"var 576: no list footer words",
         [](auto text, auto) {
             const QString t = text("var", 576);
             return fails_when(t == QStringLiteral("Ende CV") || t.contains(QStringLiteral("Ende FS")), t);
         }},
        {"var 581: download address whose last 12 characters are the file name",
         [](auto text, auto) {
             const QString t = text("var", 581);
             // The match covers a slash, a name, a dot and an extension at the very end; a length
             // of 13 means the slash plus 12 characters, so the last 12 characters are exactly the
             // file name.
             static const QRegularExpression tail(QStringLiteral("/[A-Za-z0-9_-]+\\.[A-Za-z0-9]+$"));
             const auto m = tail.match(t);
             return fails_when(
                 !t.contains(QStringLiteral("://")) || !m.hasMatch() || m.capturedLength() != 13, t);
         }},
        {"var 36: the first 22 characters are a message of their own",
         [](auto text, auto) {
             const QString t = text("var", 36);
             // The text must be longer than 22 characters, its 22nd character (index 21) must not
             // be blank, and index 22 must not be a letter or digit, so the first 22 characters
             // end on a whole word.
             return fails_when(t.size() <= 22 || t[21].isSpace() || t[22].isLetterOrNumber(), t);
         }},
        {"var 300: no \"=\" (the list's double-click reads up to the first \"=\")",
         [](auto text, auto) { return fails_when(text("var", 300).contains(u'='), text("var", 300)); }},
        {"var 574: heading of list line 0 is neither a speed-step line nor a CV line",
         [](auto text, auto) {
             const QString t = text("var", 574);
             // Compares against the first nine characters of var 301, the speed-step label whose
             // length rule 301 fixes at nine.
             return fails_when(t.startsWith(text("var", 301).left(9)) || t.startsWith(QStringLiteral("CV")),
                               t);
         }},
        {"main-list texts: not CV lines, no \"--\"",
         [](auto text, auto) {
             QStringList bad;
             // The single numbers are joined by the runs 451–477 and 504–512; every offender is
             // listed, and an empty join means the rule holds.
             QList<int> numbers = {203, 204, 300, 301, 303, 304, 305, 306, 441, 447, 448, 574, 575, 576, 598};
             for (int n = 451; n <= 477; ++n)
                 numbers << n;
             for (int n = 504; n <= 512; ++n)
                 numbers << n;
             for (int n : numbers) {
                 const QString t = text("var", n);
                 // cv_number also catches "CV" followed by a digit anywhere in the text, not just
                 // at its start.
                 if (t.startsWith(QStringLiteral("CV")) || t.contains(QStringLiteral("--")) ||
                     t.contains(cv_number))
                     bad << QStringLiteral("var %1 \"%2\"").arg(n).arg(t);
             }
             return bad.join(QStringLiteral(", "));
         }},
        {"var 514: cut after text position 20, position 21 dropped",
         [](auto text, auto) {
             const QString t = text("var", 514);
             // Index 20 must be a blank and the text must reach index 21, so the cut after
             // position 20 falls on a blank.
             return fails_when(t.size() <= 21 || t[20] != u' ', t);
         }},
        {"var 521: a 5-character lead-in and a blank",
         [](auto text, auto) {
             const QString t = text("var", 521);
             // The first five characters hold no blank, and index 5 is one.
             return fails_when(t.size() <= 6 || t[5] != u' ' || t.left(5).contains(u' '), t);
         }},
        {"var 601: the lane word stands at the positions the label cuts out",
         [](auto text, const QString& language) {
             // Positions are 1-based and inclusive per language code; only these five codes are
             // listed, and at() throws for any other.
             static const std::map<QString, std::pair<int, int>> cut = {{QStringLiteral("de"), {1, 4}},
                                                                        {QStringLiteral("nl"), {1, 5}},
                                                                        {QStringLiteral("en"), {1, 5}},
                                                                        {QStringLiteral("es"), {13, 17}},
                                                                        {QStringLiteral("fr"), {15, 19}}};
             const QString t = text("var", 601);
             const auto [from, to] = cut.at(language);
             // For "es", positions 13 to 17 become mid(12, 5); the size check fails a text too
             // short to reach position to.
             const QString word_at = t.mid(from - 1, to - from + 1);
             static const QRegularExpression word(QStringLiteral("^\\p{L}+$"));
             return fails_when(word_at.size() != to - from + 1 || !word.match(word_at).hasMatch(), t);
         }},
        {"texts followed directly by something: 81, 259 start with a blank; 426, 117, 120, 906-909 end with "
         "one; "
         "106 and 108 end with \"VM0\"",
         [](auto text, auto) {
             QStringList bad;
             // Collects each failed expectation as table, number and quoted text instead of
             // stopping at the first.
             auto need = [&](const char* table, int n, bool ok) {
                 if (!ok) bad << QStringLiteral("%1 %2 \"%3\"").arg(table).arg(n).arg(text(table, n));
             };
             need("var", 81, text("var", 81).startsWith(u' '));
             need("cap", 259, text("cap", 259).startsWith(u' '));
             for (int n : {117, 120, 426})
                 need("var", n, text("var", n).endsWith(u' '));
             for (int n = 906; n <= 909; ++n)
                 need("cap", n, text("cap", n).endsWith(u' '));
             for (int n : {106, 108})
                 need("var", n, text("var", n).endsWith(QStringLiteral("VM0")));
             return bad.join(QStringLiteral(", "));
         }},
        {"month names: plain words",
         [](auto text, auto) {
             QStringList bad;
             static const QRegularExpression digit(QStringLiteral("\\d"));
             for (int i = 0; i < 12; ++i) {
                 // Month i is checked in var 414+i and in cap 969+i, so var 414–425 and cap
                 // 969–980.
                 for (auto [table, n] : {std::pair{"var", 414 + i}, std::pair{"cap", 969 + i}}) {
                     const QString t = text(table, n);
                     if (t.isEmpty() || t.contains(digit) || t.endsWith(u' '))
                         bad << QStringLiteral("%1 %2 \"%3\"").arg(table).arg(n).arg(t);
                 }
             }
             return bad.join(QStringLiteral(", "));
         }},
    };
    return rules;
}

} // namespace

TEST_P(LanguageFiles, TextsTheProgramComparesOrCutsKeepTheirShape) {
    // Adapts the rules' const char* table names to the fixture's QString-based text().
    const auto text = [this](const char* table, int n) { return this->text(QString::fromLatin1(table), n); };
    for (const TextRule& rule : text_rules()) {
        // Passes the language code, which only the var 601 rule uses.
        const QString problem = rule.check(text, GetParam().code);
        EXPECT_TRUE(problem.isEmpty()) << rule.what << ": " << qPrintable(problem);
    }
}

TEST_P(LanguageFiles, NoTextButMessage575HoldsTheCalculatedTablesWord) {
    for (const QString& name : kTables) {
        const TextTable& t = data_.table(name);
        for (int n = 1; n <= t.last_entry(); ++n) {
            // var 575 is the one entry allowed, and required by its rule, to hold the word.
            if (name == QStringLiteral("var") && n == 575) continue;
            EXPECT_FALSE(t.entry(n).contains(QStringLiteral("Berechnete"))) << qPrintable(name) << " " << n;
        }
    }
}

TEST_P(LanguageFiles, MenuTextsHaveNoLeadingBlankAndNoLooseAmpersand) {
    // Matches an "&" not preceded by another "&" and followed by whitespace or the end, so "A & B"
    // fails while "&&" passes.
    static const QRegularExpression loose_ampersand(QStringLiteral("(?<!&)&(\\s|$)"));
    for (const QString& name : {QStringLiteral("mnu"), QStringLiteral("cap")}) {
        for (int n = 1; n <= data_.table(name).last_entry(); ++n) {
            // Checks the shown text; the leading-blank rule applies to menu texts only, the
            // ampersand rule to both tables.
            const QString t = text(name, n);
            if (name == QStringLiteral("mnu")) {
                EXPECT_FALSE(t.startsWith(u' ')) << "mnu " << n;
            }
            EXPECT_FALSE(t.contains(loose_ampersand))
                << qPrintable(name) << " " << n << " \"" << qPrintable(t) << "\"";
        }
    }
}

// The 45 maintenance entries: the code is written into the decoder's log, so it is the same
// in every language.
TEST_P(LanguageFiles, MaintenanceEntriesStartWithTheirCode) {
    // Codes 0 to 2 sit at 327–329; the remaining 42 entries (16 + 17 + 4 + 5) take codes 10 to 51
    // in order.
    std::vector<std::pair<int, int>> entries = {{327, 0}, {328, 1}, {329, 2}};
    int code = 10; // the other codes run on through four blocks of numbers
    for (auto [first, last] :
         {std::pair{337, 352}, std::pair{357, 373}, std::pair{377, 380}, std::pair{387, 391}})
        for (int n = first; n <= last; ++n)
            entries.push_back({n, code++});
    // Guards the hand-written blocks: if they drift, the count or the last code no longer matches.
    ASSERT_EQ(entries.size(), 45u);
    ASSERT_EQ(entries.back().second, 51);
    for (const auto& [n, c] : entries) {
        const QString t = text(QStringLiteral("var"), n);
        // Codes are two zero-padded digits and a blank, e.g. "00 " or "37 "; the size check
        // requires text after the prefix.
        const QString prefix = QStringLiteral("%1 ").arg(c, 2, 10, QChar(u'0'));
        EXPECT_TRUE(t.startsWith(prefix) && t.size() > 3)
            << "var " << n << " \"" << qPrintable(t) << "\" needs " << qPrintable(prefix);
    }
}

namespace {

// The quoted parts of a text: "..." and, in French, « ... ».
QStringList quoted_parts(const QString& text) {
    // The French form trims blanks inside the guillemets through the lazy group between \s* parts.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\"|«\\s*([^»]*?)\\s*»"));
    QStringList parts;
    for (auto it = quoted.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        // A straight-quoted part is taken when non-empty, else group 2; an empty "" therefore
        // yields an empty part.
        parts << (m.capturedLength(1) > 0 ? m.captured(1) : m.captured(2));
    }
    return parts;
}

// Every text of a language as the user meets it: the three tables and the CV names and
// explanations as the generator makes them (with the control names it inserts), each marked
// with where it comes from.
QStringList all_texts(const LanguageData& data, const QString& code) {
    QStringList texts;
    for (const QString& table : kTables)
        for (int n = 1; n <= data.table(table).last_entry(); ++n)
            if (const auto t = shown_text(data, table, n).value_or(data.table(table).message(n));
                !t.isEmpty())
                texts << QStringLiteral("%1 %2: %3").arg(table).arg(n).arg(t);
    // The CV texts exist only as sources, so both source files are parsed again here, not read
    // from the built data.
    const QString sources = source_dir() + QStringLiteral("/data-src/");
    const auto table_source = datagen::read_source_lines(sources + QStringLiteral("lang/%1.tsv").arg(code));
    const auto cv_source = datagen::read_source_lines(sources + QStringLiteral("cv/text-%1.txt").arg(code));
    // EXPECT rather than ASSERT: the function still returns what it parsed, so the calling test
    // goes on.
    EXPECT_TRUE(table_source.ok && cv_source.ok);
    QStringList errors;
    const datagen::LanguageTexts tables =
        datagen::parse_language_source(table_source.lines, QString(), errors);
    const datagen::CvTexts cv_texts =
        datagen::parse_cv_texts(cv_source.lines, QString(), errors, tables.tables[2], tables.tables[1]);
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    for (const auto& [key, block] : cv_texts.blocks) {
        // Each block's name and every line are tagged with the block key so a failure can be
        // traced.
        texts << QStringLiteral("[%1] %2").arg(key, block.name);
        for (const QString& line : block.lines)
            texts << QStringLiteral("[%1] %2").arg(key, line);
    }
    return texts;
}

} // namespace

// A text that names a button or menu entry names one the user sees, with its words.
TEST_P(LanguageFiles, QuotedNamesAreCaptionsOrMenuEntries) {
    QSet<QString> names;
    for (const QString& table : {QStringLiteral("mnu"), QStringLiteral("cap")})
        for (int n = 1; n <= data_.table(table).last_entry(); ++n)
            names.insert(datagen::shown_name(text(table, n)));
    for (const QString& t : all_texts(data_, GetParam().code))
        for (const QString& part : quoted_parts(t))
            EXPECT_TRUE(names.contains(part)) << "\"" << qPrintable(part) << "\" in " << qPrintable(t);
}

// The wordings the glossary's checked-terms table rules out for this language.
TEST_P(LanguageFiles, TextsUseTheGlossaryTerms) {
    const auto glossary =
        datagen::read_source_lines(source_dir() + QStringLiteral("/data-src/lang/glossary.md"));
    ASSERT_TRUE(glossary.ok) << qPrintable(glossary.error);
    // Rows look like "| xx | `wording` |"; only rows whose two-letter code matches this language
    // are kept.
    static const QRegularExpression row(QStringLiteral("^\\| (\\w\\w) \\| `([^`]+)` \\|"));
    QStringList avoided;
    for (const QString& line : glossary.lines)
        if (const auto m = row.match(line); m.hasMatch() && m.captured(1) == GetParam().code)
            avoided << m.captured(2);
    // A language without any checked-terms row fails, so a glossary that lost its rows is noticed.
    ASSERT_FALSE(avoided.isEmpty()) << "no checked terms for " << qPrintable(GetParam().code);
    const QStringList texts = all_texts(data_, GetParam().code);
    for (const QString& wording : avoided) {
        // Wordings are escaped and matched as whole words without regard to case.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(wording)),
                                      QRegularExpression::CaseInsensitiveOption);
        for (const QString& t : texts)
            EXPECT_FALSE(t.contains(word)) << "\"" << qPrintable(wording) << "\" in " << qPrintable(t);
    }
}

// Test names use the language stem, matching PrintTo.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageFiles, ::testing::ValuesIn(datagen::languages()),
                         [](const auto& info) { return info.param.stem.toStdString(); });

// Texts stored in saved lists and compared after reopening must not depend on the language.
TEST(LanguageFilesTogether, SpeedRangeTextsAreTheSameInEveryLanguage) {
    const LanguageData german = load_language(data_dir(), QStringLiteral("Deutsch"));
    ASSERT_TRUE(german.error.isEmpty()) << qPrintable(german.error);
    // German entries 298 and 299 are the reference; they must be non-empty and distinct for the
    // comparison to mean anything.
    const QString range168 = german.tables.var_texts.message(298),
                  range180 = german.tables.var_texts.message(299);
    EXPECT_FALSE(range168.isEmpty());
    EXPECT_NE(range168, range180);
    for (const datagen::Language& l : datagen::languages()) {
        // Languages without a source file are skipped, as in SetUp.
        if (!source_exists(QStringLiteral("lang/%1.tsv").arg(l.code))) continue;
        const LanguageData data = load_language(data_dir(), l.stem);
        ASSERT_TRUE(data.error.isEmpty()) << qPrintable(data.error);
        EXPECT_EQ(data.tables.var_texts.message(298), range168) << qPrintable(l.stem);
        EXPECT_EQ(data.tables.var_texts.message(299), range180) << qPrintable(l.stem);
    }
}
