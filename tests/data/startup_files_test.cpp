/*
 * Checks the start-up decoder data files for each listed language and generation, reading the
 * standard-value table and the explanation file once per parameter in SetUp. The tests then check
 * the files' shape, their limits, the order of the speed steps and their agreement with the German
 * files. The fixture skips a row when its text source or the variants source is missing. cell and
 * number read the standard table by CV row and column. The limit test routes each CV through
 * limit_form before calling limit_problem and limit_accepts, and a separate table-driven test pins
 * down how each LimitForm cuts its expression.
 */
#include "data_files.h"
#include "limit_forms.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmor::datatest;

namespace {

// The standard table's line count is checked against kLastCv + 1, so a file with an extra or a
// missing CV row fails the first test.
constexpr int kLastCv = 139; // the start-up decoders (VM04) end at CV139, as the CV chooser does
// The explanation files go on to CV160: a read of a decoder with chip code 0 takes the CV160
// block from the file it has just loaded.
constexpr int kLastExplainedCv = 160;

// One test parameter. The two German rows share one text source and one explanation file but
// differ in their standard file and top speed.
struct StartupFiles {
    const char* language;    // text source data-src/cv/text-<language>.txt
    const char* standard;    // standard-value file
    const char* explanation; // explanation file of the same language
    int top_speed;           // highest speed-step value of the generation
    const char* unused_word; // marker of unused CVs in the titles of this language
};

// The last row reuses the German texts with a standard file whose top speed is 168. For that row
// the comparison test picks CV_Standart172.txt as its German reference.
const StartupFiles kStartupFiles[] = {
    {"de", "CV_Standart180.txt", "CV_exp.txt", 180, "Nicht verwendet"},
    {"nl", "CV_Standart180_NL.txt", "CV_exp_NL.txt", 180, "Niet gebruikt"},
    {"en", "CV_Standart180_EN.txt", "CV_exp_EN.txt", 180, "Not used"},
    {"es", "CV_Standart180_ES.txt", "CV_exp_ES.txt", 180, "no utilizado"},
    {"fr", "CV_Standart180_FR.txt", "CV_exp_FR.txt", 180, "non utilisé"},
    {"de", "CV_Standart172.txt", "CV_exp.txt", 168, "Nicht verwendet"},
};

// Lets gtest print a parameter as its two file names in failure output instead of raw bytes.
void PrintTo(const StartupFiles& files, std::ostream* os) {
    *os << files.standard << " + " << files.explanation;
}

class StartupFile : public ::testing::TestWithParam<StartupFiles> {
  protected:
    // A skip happens before any file is read. A failed read stops in ASSERT_TRUE, and gtest then
    // does not run the test body, so no test sees a half-read table.
    void SetUp() override {
        // For the language "nl", for example, the source checked is cv/text-nl.txt.
        const QString source = QStringLiteral("cv/text-%1.txt").arg(QString::fromLatin1(GetParam().language));
        if (!source_exists(QStringLiteral("cv/variants.txt")) || !source_exists(source))
            GTEST_SKIP() << "data-src/" << qPrintable(source) << " is not written yet";
        standard_ = read_standard_file(QDir(data_dir()).filePath(QString::fromLatin1(GetParam().standard)));
        ASSERT_TRUE(standard_.error.isEmpty()) << GetParam().standard << ": " << qPrintable(standard_.error);
        explanation_ =
            read_explanation_file(QDir(data_dir()).filePath(QString::fromLatin1(GetParam().explanation)));
        ASSERT_TRUE(explanation_.error.isEmpty())
            << GetParam().explanation << ": " << qPrintable(explanation_.error);
    }
    // Columns as the tests use them: 1 is the CV number, 2 the value, 3 the factory value, 4 the
    // name, 13 the limit expression and 14 "rot" or "--".
    const QString& cell(int cv, int column) const { return standard_.table.cell(cv, column); }
    // toInt gives 0 for text that is not a number, so a broken cell reads as 0 here. The first
    // test checks the value columns separately with is_byte.
    int number(int cv, int column) const { return cell(cv, column).toInt(); }
    StandardFile standard_;
    ExplanationFile explanation_;
};

// Accepts only the plain decimal spelling of 0 to 255. "08" parses as 8 but QString::number(8) is
// "8", so it is refused, and "256" and empty text are refused as well.
bool is_byte(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= 0 && n <= 255 && QString::number(n) == text;
}

} // namespace

TEST_P(StartupFile, HasOneRowAndOneBlockPerCvFromCv1) {
    // 140 lines for CV1 to CV139. The explanation file holds 160 blocks because it runs on to
    // CV160.
    ASSERT_EQ(standard_.lines, kLastCv + 1) << "heading and one line per CV";
    ASSERT_EQ(explanation_.blocks, kLastExplainedCv);
    for (int cv = 1; cv <= kLastCv; ++cv) {
        EXPECT_EQ(cell(cv, 1), QString::number(cv));
        EXPECT_TRUE(is_byte(cell(cv, 2)) && is_byte(cell(cv, 3))) << "CV" << cv << " value and factory value";
        EXPECT_FALSE(cell(cv, 4).isEmpty()) << "CV" << cv << " name";
        EXPECT_TRUE(cell(cv, 14) == QStringLiteral("rot") || cell(cv, 14) == QStringLiteral("--"))
            << "CV" << cv;
        const QStringList block = explanation_.block(cv);
        // The padding to three digits means CV7 must open its block with "007;" and CV139 with
        // "139;".
        EXPECT_TRUE(block[0].startsWith(QStringLiteral("%1;").arg(cv, 3, 10, QChar(u'0'))))
            << qPrintable(block[0]);
        // A block needs a title line after its heading. ASSERT ends the whole test at the first CV
        // that lacks one.
        ASSERT_GE(block.size(), 2) << "CV" << cv << " has no title";
        // The detail panel stops at the first empty line.
        for (qsizetype i = 1; i < block.size(); ++i)
            EXPECT_FALSE(block[i].trimmed().isEmpty()) << "CV" << cv << " line " << i;
    }
}

TEST_P(StartupFile, EveryLimitHasTheShapeOfItsFormAndLetsTheValuesThrough) {
    // VM04 decoders have firmware sublevels below 4: the check routes their CVs as for sublevel 3.
    for (int cv = 1; cv <= kLastCv; ++cv) {
        // Decoder type 0 stands for every start-up decoder here. With sublevel 3, CV25 comes out
        // as ValueListCv25, whereas sublevel 4 would give General, as the LimitForms test checks.
        const LimitForm form = limit_form(0, 3, cv);
        const QString& limit = cell(cv, 13);
        const auto problem = limit_problem(form, limit);
        EXPECT_FALSE(problem) << "CV" << cv << " \"" << qPrintable(limit) << "\" (" << form_name(form)
                              << "): " << qPrintable(problem.value_or(QString()));
        // Both the factory value and the current value must pass their own limit, so a file whose
        // defaults break it fails.
        EXPECT_TRUE(limit_accepts(form, limit, number(cv, 3)))
            << "CV" << cv << " factory value " << qPrintable(cell(cv, 3));
        EXPECT_TRUE(limit_accepts(form, limit, number(cv, 2)))
            << "CV" << cv << " value " << qPrintable(cell(cv, 2));
    }
}

TEST_P(StartupFile, SpeedStepsRiseToTheTopOfTheirGeneration) {
    // Speed step k is CV 98 - k; the listings copy step 1 into CV2 and step 28 into CV5.
    EXPECT_EQ(number(70, 3), GetParam().top_speed);
    // For both value columns, CV2 must equal step 1 (CV97) and CV5 must equal step 28 (CV70).
    for (int column : {2, 3}) {
        EXPECT_EQ(cell(2, column), cell(97, column));
        EXPECT_EQ(cell(5, column), cell(70, column));
        // Each CV is compared with the one below it, CV97 < CV96 < … < CV70: 27 comparisons cover
        // the 28 steps.
        for (int cv = 97; cv > 70; --cv)
            EXPECT_LT(number(cv, column), number(cv - 1, column)) << "CV" << cv;
    }
    EXPECT_GE(number(97, 3), 3);
}

// Every language describes the same decoder: only names and texts differ.
TEST_P(StartupFile, AgreesWithTheGermanFileInEverythingButTheWording) {
    // The German standard file is chosen by generation, so the two German rows compare each file
    // with itself.
    const StandardFile german =
        read_standard_file(QDir(data_dir())
                               .filePath(GetParam().top_speed == 180 ? QStringLiteral("CV_Standart180.txt")
                                                                     : QStringLiteral("CV_Standart172.txt")));
    const ExplanationFile german_text =
        read_explanation_file(QDir(data_dir()).filePath(QStringLiteral("CV_exp.txt")));
    ASSERT_TRUE(german.error.isEmpty() && german_text.error.isEmpty());
    // Equal line counts are needed before the loop reads the same rows from both tables.
    ASSERT_EQ(german.lines, standard_.lines);
    const QString unused = QString::fromUtf8(GetParam().unused_word);
    for (int cv = 1; cv <= kLastCv; ++cv) {
        // These columns hold numbers, limits and markers, not wording, so they must match exactly.
        // The name in column 4 and the other text columns may differ.
        for (int column : {1, 2, 3, 13, 14})
            EXPECT_EQ(cell(cv, column), german.table.cell(cv, column)) << "CV" << cv << " column " << column;
        // A CV whose German title says it is unused must carry this language's marker, and no
        // other CV may carry it.
        EXPECT_EQ(explanation_.table.line(cv, 1).contains(unused),
                  german_text.table.line(cv, 1).contains(QStringLiteral("Nicht verwendet")))
            << "CV" << cv << ": \"" << qPrintable(explanation_.table.line(cv, 1)) << "\"";
    }
}

// Names each instance after its standard file without the extension, e.g. CV_Standart180_NL, which
// keeps to the letters, digits and underscores gtest allows in names.
INSTANTIATE_TEST_SUITE_P(StartupFiles, StartupFile, ::testing::ValuesIn(kStartupFiles), [](const auto& info) {
    std::string name = info.param.standard;
    return name.substr(0, name.find('.'));
});

// A small fixture per form: the checker must tell the shapes apart as the limit check cuts them.
TEST(LimitForms, TellShapesApartAsTheCheckCutsThem) {
    // valid is the expected absence of a problem from limit_problem; accepted is the expected
    // result of limit_accepts for value.
    const struct {
        LimitForm form;
        const char* expression;
        bool valid;
        int value;
        bool accepted;
    } cases[] = {
        {LimitForm::General, "0", true, 200, true},
        {LimitForm::General, "4 - 127", true, 3, false},
        {LimitForm::General, "4 - 127", true, 127, true},
        {LimitForm::General, "0 oder 32", true, 32, true},
        {LimitForm::General, "4 / 8 / 16", false, 8, false}, // a list reads as 0 to 0 here
        {LimitForm::ValueList, "0 - 31 / 64 / 128", true, 64, true},
        {LimitForm::ValueList, "0 - 31 / 64 / 128", true, 40, false},
        {LimitForm::ValueList, "0 / 08", false, 8, false},
        {LimitForm::ValueListCv62, "1 / 2", true, 192, true},
        {LimitForm::ValueListCv62, "1 / 2", true, 65, false},
        {LimitForm::ValueListCv62, "1 / 2 / 3 / 4 / 5", false, 5, false},
        {LimitForm::ValueListCv25, "0 / 1 / 4 / 16 / 17 / 20", true, 17, true},
        {LimitForm::ValueListCv25, "0 / 1 / 4 / 16 / 17 / 20", true, 5, false},
        {LimitForm::ValueListCv25, "0 / 1 / 2 / 3 / 5", false, 5, false},
        {LimitForm::SingleValuesAndRange, "0, 1, 2 und 4 - 255", true, 3, false},
        {LimitForm::SingleValuesAndRange, "0, 1, 2 und 4 - 255", true, 100, true},
        {LimitForm::SingleValuesAndRange, "0 - 255", false, 100, false},
        {LimitForm::RangeWithHighBit, "0 - 99 und 128", true, 227, true},
        {LimitForm::RangeWithHighBit, "0 - 99 und 128", true, 100, false},
        {LimitForm::FixedCv69, "", true, 100, true},
        {LimitForm::FixedCv69, "", true, 50, false},
    };
    // Both functions are checked on the same expression. The FixedCv69 cases pass an empty
    // expression because that form does not read it.
    for (const auto& c : cases) {
        const QString expression = QString::fromLatin1(c.expression);
        EXPECT_EQ(!limit_problem(c.form, expression), c.valid)
            << form_name(c.form) << " \"" << c.expression << "\"";
        EXPECT_EQ(limit_accepts(c.form, expression, c.value), c.accepted)
            << form_name(c.form) << " \"" << c.expression << "\" value " << c.value;
    }
    // A CV's form depends on the sublevel and the decoder type. CV25 is a CV25 list at sublevel 3
    // but General at 4. CV174 is a value list for type 57 at sublevel 3 but General for type 4 at
    // sublevel 4, where CV161 takes RangeWithHighBit.
    EXPECT_EQ(limit_form(0, 3, 25), LimitForm::ValueListCv25);
    EXPECT_EQ(limit_form(0, 4, 25), LimitForm::General);
    EXPECT_EQ(limit_form(57, 3, 174), LimitForm::ValueList);
    EXPECT_EQ(limit_form(4, 4, 174), LimitForm::General);
    EXPECT_EQ(limit_form(4, 4, 161), LimitForm::RangeWithHighBit);
}
