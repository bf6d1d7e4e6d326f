// The comparisons: a saved list and a model's standard list against the main window's values, and
// two saved lists, with their checks, refusals and malformed files.
#include "compare_fixture.h"

#include "compare/comparisons.h"
#include "lists/vehicle_list_file.h"

#include <QFile>

using namespace velmor;
using namespace velmor::test;

namespace {

using Outcome = ComparisonView::Outcome;

const QString kCrLf = QStringLiteral("\r\n");

// Builds an expected message from text numbers, each shown as "m" and its number and joined by CR
// LF: texts({165, 164}) gives "m165\r\nm164".
QString texts(std::initializer_list<int> numbers) {
    QStringList parts;
    for (int n : numbers)
        parts << QStringLiteral("m%1").arg(n);
    return parts.join(kCrLf);
}

// The fixture lists live under the source tree named by VELMOR_SOURCE_DIR, in
// tests/lists/fixtures.
QString fixture(const char* name) {
    return qEnvironmentVariable("VELMOR_SOURCE_DIR") + QStringLiteral("/tests/lists/fixtures/") +
           QLatin1String(name);
}

// The closing lines of a list of ListIdentity{} against the main window of CompareTest.
QStringList calibration_of_matching_list() {
    // The closing block: an empty line, the heading m834, then one row per identity line with the
    // main window's text left and the file's right, an empty row after the first identity line,
    // and the model last.
    return {QString(),
            "m834",
            col("VM07 Bus", "VM07 Bus"),
            QString(),
            col("Firmware 3", "Firmware 3"),
            col("Kunde", "Kunde"),
            col("VM-0815", "VM-0815"),
            col("C 15.März.2021 #12  34", "C 15.März.2021 #12  34"),
            col("ATmega328", "ATmega328"),
            col("VM07", "VM07")};
}

} // namespace

using SavedListTest = CompareTest;

// Four CVs differ in the file. CV97 is listed first, under text m301. A line holding a single
// blank follows, then the other differences in CV order. CV160 differs too but is left out. The
// left heading stays empty because the left side is the main window.
TEST_F(SavedListTest, ListsTheDifferingCvsAndBothIdentities) {
    const QString path =
        write("bus.vmr", saved_list(182, {}, {{1, "3"}, {97, "40"}, {150, "9"}, {160, "0"}}));
    const ComparisonView v = compare_list_with_decoder(s, path, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.right_heading, "bus.vmr");
    EXPECT_TRUE(v.left_heading.isEmpty());
    // Layout B: the decoder's value left, the file's right; CV160 is not compared.
    EXPECT_EQ(v.lines, QStringList({col("m301  1  (CV97) = 97", "40"), " ", col("CV1 = 1", "3"),
                                    col("CV150 = 150", "9")}) +
                           calibration_of_matching_list());
    // The comparison leaves its file in s.compare: path, type, its 182 rows, the table and the raw
    // lines, where index 0 is the header, 1 to 182 the rows and 183 the end marker.
    EXPECT_EQ(s.compare.compare_file_path, path);
    EXPECT_EQ(s.compare.compare_decoder_type, 7);
    EXPECT_EQ(s.compare.compare_line_count, 182);
    EXPECT_EQ(s.compare.compare_cv_table.cell(150, 2), "9");
    EXPECT_EQ(s.compare.compare_lines.value(183), "Ende CV");
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SavedListTest, AListOfAnExistingInstallation) {
    // A list saved by an installation in use: its CV1 holds 4 against the main window's 1.
    const ComparisonView v = compare_list_with_decoder(s, fixture("vm07_firmware3.vmr"), width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    // Its footer line 5 is shown as it stands.
    EXPECT_TRUE(v.lines.contains(col(stamp_text(s.identity), "C 15.März.2021 #12  34")))
        << v.lines.join("\n").toStdString();
    EXPECT_TRUE(v.lines.contains(col("CV1 = 1", "4")));
    EXPECT_TRUE(v.lines.contains(col("VM07", "VM07")));
}

TEST_F(SavedListTest, ListsOfAnotherDecoderAreRefusedUnlessInExpertMode) {
    struct Case {
        const char* what;
        ListIdentity file;
        bool main_is_168;
        QString message;
    };
    // Each file also sets CV11 to 0, so the expert-mode run has one known difference to look for.
    // The chip message depends on which side has the ATmega168. A list naming only "ATmega" gets
    // the ATmega168 message without m835 to m837. The speed range is compared with case counting.
    const Case cases[] = {
        {"ATmega168 vehicle, ATmega328 list", {}, true, texts({170, 171, 172, 164})},
        {"ATmega328 vehicle, ATmega168 list",
         {.chip = "ATmega168"},
         false,
         texts({170, 173, 174, 164, 835, 836, 837})},
        {"list naming no chip", {.chip = "ATmega"}, false, texts({170, 173, 174, 164})},
        {"speed range differing in case only", {.speed_range = "generation 2"}, false, texts({165, 164})},
        {"type reply", {.reply = "28"}, false, texts({166, 164})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two chip flags are set so that exactly one of them holds.
        s.identity.chip_is_168 = c.main_is_168;
        s.identity.chip_is_328 = !c.main_is_168;
        const QString path = write("other.vmr", saved_list(182, c.file, {{11, "0"}}));
        s.settings.expert_mode = 0;
        prompts.clear();
        // The refusal box gets one scripted OK. The fixture's destructor fails the test if that
        // answer goes unused.
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(compare_list_with_decoder(s, path, width).outcome, Outcome::Refused);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});

        // Any value but 0 is expert mode: the list is listed like any other.
        s.settings.expert_mode = 2;
        const ComparisonView v = compare_list_with_decoder(s, path, width);
        EXPECT_EQ(v.outcome, Outcome::Listed);
        EXPECT_TRUE(v.lines.contains(col("CV11 = 11", "0")));
    }
}

TEST_F(SavedListTest, MalformedFilesAreRefusedWithTheirLine) {
    const QStringList good = saved_list(182, {});
    struct Case {
        const char* what;
        QStringList lines;
        int line;
    };
    QStringList no_end = good;
    no_end[183] = "Ende";
    QStringList bad_type = good;
    bad_type[189] = "sieben";
    QStringList bad_chip_code = good;
    bad_chip_code[191] = "?";
    QStringList many_fields = good;
    many_fields[10] += ";1;2;3;4";
    QStringList many_rows;
    many_rows << "CV" << saved_list(300, {}).mid(1);
    const QStringList too_long = good + QStringList(400, "x");
    const Case cases[] = {
        {"no end marker", no_end, 197},
        {"decoder type no number", bad_type, 190},
        {"chip code no number", bad_chip_code, 192},
        {"17 fields", many_fields, 11},
        {"257 rows", many_rows, 302},
        {"longer than a list can be", too_long, 551},
    };
    // The state of an earlier comparison goes.
    ASSERT_EQ(compare_list_with_decoder(s, write("good.vmr", good), width).outcome, Outcome::Listed);
    // The same file name is reused on every pass. Each failure must leave the stored lines and
    // table empty, so nothing of the good comparison before survives.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = write("bad.vmr", c.lines);
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(compare_list_with_decoder(s, path, width).outcome, Outcome::Failed);
        EXPECT_EQ(prompts.messages(), QStringList{damaged_file_text(s.texts.var_texts, path, c.line)});
        EXPECT_TRUE(s.compare.compare_lines.isEmpty());
        EXPECT_TRUE(s.compare.compare_cv_table.cell(5, 2).isEmpty());
    }
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    // A missing file also fails, with one message and no damage line.
    EXPECT_EQ(compare_list_with_decoder(s, dir.filePath("missing.vmr"), width).outcome, Outcome::Failed);
    EXPECT_EQ(prompts.messages().size(), 1);
}

TEST_F(SavedListTest, AListWithoutFooterKeepsNothingOfTheComparisonBefore) {
    // A VM04 list with another identity, in expert mode, then a short list without footer.
    s.settings.expert_mode = 1;
    // Type 0 stands for VM04 here. Expert mode lets this foreign identity be listed, and its state
    // must then vanish.
    ListIdentity vm04{
        .type = 0, .chip = "ATmega168", .speed_range = "G", .reply = "14", .line1 = "Alt", .stamp = "X"};
    ASSERT_EQ(compare_list_with_decoder(s, write("vm04.vmr", saved_list(182, vm04)), width).outcome,
              Outcome::Listed);
    s.settings.expert_mode = 0;
    // 149 rows after the header and nothing after them: no end marker and no footer.
    QStringList short_list = saved_list(149, {}, {{3, "9"}}).mid(0, 150);
    ComparisonView v = compare_list_with_decoder(s, write("short.vmr", short_list), width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    // The main window's data is of type 7: layout B, and the CVs the file lacks show empty on
    // the right; the file's column of the closing lines is empty.
    EXPECT_EQ(s.compare.compare_decoder_type, 7);
    EXPECT_EQ(s.compare.compare_line_count, 149);
    // CVs 150 to 159 are rows the main window's type-7 layout has but the file lacks. They come
    // right after the CV3 difference, with an empty right column.
    QStringList missing;
    for (int cv = 150; cv <= 159; ++cv)
        missing << col(QStringLiteral("CV%1 = %1").arg(cv));
    EXPECT_EQ(v.lines.mid(2, 10), missing);
    v.lines.remove(2, 10);
    // No CV97 difference here, so the list opens with the single-blank line. Only the model row
    // has a right side, VM07, taken from the main window's type.
    EXPECT_EQ(v.lines, (QStringList{" ", col("CV3 = 3", "9"), QString(), "m834", col("VM07 Bus"), QString(),
                                    col("Firmware 3"), col("Kunde"), col("VM-0815"),
                                    col("C 15.März.2021 #12  34"), col("ATmega328"), col("VM07", "VM07")}));
}

// The model line names the compared list's model on both sides, whatever the main window's type.
TEST_F(SavedListTest, TheModelLineFollowsTheListsType) {
    s.settings.expert_mode = 1;
    struct Case {
        int main_type, list_type;
        std::optional<QString> model;
    };
    // List types 5, 0 and 8 name VM05, VM04 and VM08. Types 4, 1 and 80 name none, so the chip row
    // ends the list. The type-80 list is written with 176 rows, the module's row count.
    const Case cases[] = {{1, 5, "VM05"},       {7, 5, "VM05"},       {5, 0, "VM04"},       {1, 8, "VM08"},
                          {7, 4, std::nullopt}, {5, 1, std::nullopt}, {7, 80, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("main window type %1, list type %2").arg(c.main_type).arg(c.list_type));
        s.link.decoder_type = c.main_type;
        const QString path =
            write("typed.vmr", saved_list(c.list_type == 80 ? 176 : 182, {.type = c.list_type}));
        const ComparisonView v = compare_list_with_decoder(s, path, width);
        ASSERT_EQ(v.outcome, Outcome::Listed);
        EXPECT_EQ(v.lines.last(), c.model ? col(*c.model, *c.model) : col("ATmega328", "ATmega328"));
    }
}

// A module list with CV16 and CV100 changed: only CV100 is listed, without the single-blank line,
// and the closing block follows at once.
TEST_F(SavedListTest, AModuleListIsListedInTheModuleRows) {
    s.link.decoder_type = 80;
    s.link.current_type_reply = "80";
    s.identity.speed_range_text = "m298";
    const QString path =
        write("zr.vmr", saved_list(176, {.type = 80, .reply = "80"}, {{16, "0"}, {100, "7"}}));
    const ComparisonView v = compare_list_with_decoder(s, path, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.lines.mid(0, 3), (QStringList{col("CV100 = 100", "7"), QString(), "m834"}));
}

using StandardListTest = CompareTest;

TEST_F(StandardListTest, FileOfEachEntryByLanguage) {
    struct Case {
        StandardEntry entry;
        int language;
        const char* file;
    };
    // Language 1 and any unknown language such as 9 take the plain file. 2 takes the Dutch file, 3
    // English, 5 French. VM05, VM06 and both VM04 entries have one file for every language.
    const Case cases[] = {
        {StandardEntry::VelmorZr, 1, "CV_Standart_receiver.txt"},
        {StandardEntry::VelmorZr, 2, "CV_Standart_receiver_nl.txt"},
        {StandardEntry::VelmorZr, 9, "CV_Standart_receiver.txt"},
        {StandardEntry::VM07, 1, "CV_Standart_vm07.txt"},
        {StandardEntry::VM07, 2, "CV_Standart_vm07nl.txt"},
        {StandardEntry::VM08, 3, "CV_Standart_vm08en.txt"},
        {StandardEntry::VM08, 5, "CV_Standart_vm08fr.txt"},
        {StandardEntry::VM05, 4, "CV_Standart172_v1_5.txt"},
        {StandardEntry::VM06, 1, "CV_Standart172_v1_6.txt"},
        {StandardEntry::VM04_neu, 3, "CV_Standart172.txt"},
        {StandardEntry::VM04, 2, "CV_Standart180.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(standard_entry_file(c.entry, c.language), c.file);
        // Every one of them is shipped.
        EXPECT_TRUE(QFile::exists(qEnvironmentVariable("VELMOR_DATA_DIR") + u'/' + c.file)) << c.file;
    }
}

// The standard lists are judged by the type reply of the last read (as its number; 0 before the first).
TEST_F(StandardListTest, ModelCheckAgainstTheLastRead) {
    using E = StandardEntry;
    struct Case {
        int code;
        E entry;
        std::optional<QString> refusal;
    };
    const Case cases[] = {
        {0, E::VM07, "m175\r\n\r\nm176  VM07\r\nm177 = "},
        {0, E::VelmorZr, "m175\r\n\r\nm176 VM-ZR\r\nm177 = "},
        {16, E::VM06, std::nullopt},
        {26, E::VM06, std::nullopt},
        {4, E::VM04, std::nullopt},
        {4, E::VM04_neu, "m175\r\n\r\nm176  VM04\r\nm177 = VM04"},
        {14, E::VM04_neu, std::nullopt},
        {25, E::VM05, std::nullopt},
        {27, E::VM08, "m175\r\n\r\nm176  VM08\r\nm177 = VM07"},
        {80, E::VelmorZr, std::nullopt},
        {80, E::VM07, "m175\r\n\r\nm176  VM07\r\nm177 = VM-ZR"},
        {99, E::VM05, "m175\r\n\r\nm176  VM05\r\nm177 = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // The current type reply is set to something else on every pass, so only reply_type_code
        // can decide. A refusal is m175, an empty line, m176 with the entry's model and m177 with
        // the read model. That model is empty for 0 and 99. Code 4 accepts VM04 but refuses
        // VM04_neu, and 14 accepts VM04_neu.
        s.read_all.reply_type_code = c.code;
        // What the window shows since does not count.
        s.link.current_type_reply = c.code == 27 ? "28" : "27";
        EXPECT_EQ(standard_model_refusal(s, c.entry), c.refusal);
    }
}

TEST_F(StandardListTest, ComparesInTheLayoutOfTheModel) {
    s.services.program_folder = qEnvironmentVariable("VELMOR_DATA_DIR");
    s.settings.language = 1;
    // The main window holds the VM07 standard values, but for CV150 and CV160.
    ListFiles files;
    CvTable standard;
    // The main window is filled from the shipped VM07 standard list itself, CVs 0 to 256, so only
    // the two altered CVs can differ.
    ASSERT_TRUE(
        read_cv_list_file(s.services.program_folder + "/CV_Standart_vm07.txt", files, standard).opened);
    for (int cv = 0; cv <= 256; ++cv)
        s.cv_table.set(cv, 2, standard.cell(cv, 2));
    s.cv_table.set(150, 2, "x");
    s.cv_table.set(160, 2, "x");

    // Refused first: the window stays, nothing is compared.
    s.read_all.reply_type_code = 28;
    prompts.expect_answer(Answer::Ok);
    // A standard list refused on model comes back as Failed, not Refused. The message names VM08,
    // the model of reply 28.
    EXPECT_EQ(compare_standard_list(s, StandardEntry::VM07, width).outcome, Outcome::Failed);
    EXPECT_EQ(prompts.messages(), QStringList{"m175\r\n\r\nm176  VM07\r\nm177 = VM08"});

    s.read_all.reply_type_code = 27;
    const ComparisonView v = compare_standard_list(s, StandardEntry::VM07, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.right_heading, "CV_Standart_vm07.txt");
    EXPECT_EQ(s.compare.compare_decoder_type, 7);
    ASSERT_GE(v.lines.size(), 4);
    // Only CV150 is listed: CV160 is not compared in this layout, as in the saved-list case.
    EXPECT_EQ(v.lines.mid(0, 4),
              (QStringList{" ", col("CV150 = x", standard.cell(150, 2)), QString(), "m834"}));
    // A standard list has no identity: its column stays empty but for the model.
    EXPECT_EQ(v.lines.mid(4),
              (QStringList{col("VM07 Bus"), QString(), col("Firmware 3"), col("Kunde"), col("VM-0815"),
                           col("C 15.März.2021 #12  34"), col("ATmega328"), col("VM07", "VM07")}));
}

TEST_F(StandardListTest, TheModelLineNamesTheListsModelOnBothSides) {
    s.services.program_folder = qEnvironmentVariable("VELMOR_DATA_DIR");
    s.settings.language = 1;
    s.link.decoder_type = 1;
    // Main window type 1 with a last read of 25: the model row follows the list's model, VM05 on
    // both sides.
    s.read_all.reply_type_code = 25;
    const ComparisonView v = compare_standard_list(s, StandardEntry::VM05, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.lines.last(), col("VM05", "VM05"));
}

TEST_F(StandardListTest, TheModuleListInItsRowsAndAMissingFile) {
    s.services.program_folder = qEnvironmentVariable("VELMOR_DATA_DIR");
    // Language 3 reads the English receiver list, the same file the main window is filled from
    // here.
    s.settings.language = 3;
    s.link.decoder_type = 80;
    s.read_all.reply_type_code = 80;
    ListFiles files;
    CvTable standard;
    ASSERT_TRUE(read_cv_list_file(s.services.program_folder + "/CV_Standart_receiver_en.txt", files, standard)
                    .opened);
    s.cv_table = CvTable();
    for (int cv = 0; cv <= 256; ++cv)
        s.cv_table.set(cv, 2, standard.cell(cv, 2));
    s.cv_table.set(16, 2, "x");
    s.cv_table.set(176, 2, "x");
    // Of the two altered CVs only CV176 is listed. CV16 is left out in the module rows, and no
    // single-blank line comes first.
    const ComparisonView v = compare_standard_list(s, StandardEntry::VelmorZr, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.lines.mid(0, 2), (QStringList{col("CV176 = x", standard.cell(176, 2)), QString()}));

    // An empty folder holds no standard list: the read fails with message m223.
    s.services.program_folder = dir.path();
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(compare_standard_list(s, StandardEntry::VelmorZr, width).outcome, Outcome::Failed);
    EXPECT_EQ(prompts.messages(), QStringList{"m223"});
}

using TwoListTest = CompareTest;

TEST_F(TwoListTest, FirstListLeftSecondRightAndTheMainWindowUntouched) {
    const QString a = write("a.vmr", saved_list(182, {}, {{12, "1"}}));
    const QString b = write("b.vmr", saved_list(182, {.line1 = "Zweiter"}, {{12, "2"}, {159, "7"}}));
    const CvTable before = s.cv_table;
    // A mark in the comparison table that opening two files must leave alone.
    s.compare.compare_cv_table.set(5, 2, "kept");

    const ComparisonView v = open_two_files(s, a, b, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.left_heading, "a.vmr");
    EXPECT_EQ(v.right_heading, "b.vmr");
    // Two lists have the heading m441 on both sides instead of m834. Each side shows its own
    // file's identity.
    const QStringList closing{QString(),
                              col("m441", "m441"),
                              col("VM07 Bus", "Zweiter"),
                              QString(),
                              col("Firmware 3", "Firmware 3"),
                              col("Kunde", "Kunde"),
                              col("VM-0815", "VM-0815"),
                              col("C 15.März.2021 #12  34", "C 15.März.2021 #12  34"),
                              col("ATmega328", "ATmega328"),
                              col("VM07", "VM07")};
    EXPECT_EQ(v.lines, QStringList({" ", col("CV12 = 1", "2"), col("CV159 = 159", "7")}) + closing);

    // Chosen the other way round, every pair changes sides.
    const ComparisonView w = open_two_files(s, b, a, width);
    EXPECT_EQ(w.lines.mid(0, 3), (QStringList{" ", col("CV12 = 2", "1"), col("CV159 = 7", "159")}));
    // Index 5 is the first identity row: the blank line, two differences, the empty line and the
    // heading come before it.
    EXPECT_EQ(w.lines[5], col("Zweiter", "VM07 Bus"));

    for (int cv = 0; cv <= 256; ++cv)
        ASSERT_EQ(s.cv_table.cell(cv, 2), before.cell(cv, 2));
    EXPECT_EQ(s.compare.compare_cv_table.cell(5, 2), "kept");
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(TwoListTest, ChecksInTheirOrder) {
    const ListIdentity vm07;
    struct Case {
        const char* what;
        ListIdentity first;
        ListIdentity second;
        int second_rows;
        QString message;
    };
    // The chip is checked first, then the speed range, the type reply and the line count. The chip
    // message orders m162 and m163 by which list holds the ATmega168. The last case shows a chip
    // mismatch reported before a line-count mismatch.
    const Case cases[] = {
        {"ATmega168 list first", {.chip = "ATmega168"}, vm07, 182, texts({161, 162, 163, 164})},
        {"ATmega328 list first", vm07, {.chip = "ATmega168"}, 182, texts({161, 163, 162, 164})},
        {"speed range", vm07, {.speed_range = "Generation 1"}, 182, texts({165, 164})},
        {"type reply", vm07, {.reply = "28"}, 182, texts({166, 164})},
        {"line count", vm07, vm07, 181, texts({167, 168})},
        {"chip before line count", {.chip = "ATmega168"}, vm07, 181, texts({161, 162, 163, 164})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString a = write("a.vmr", saved_list(182, c.first));
        const QString b = write("b.vmr", saved_list(c.second_rows, c.second));
        s.settings.expert_mode = 0;
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(open_two_files(s, a, b, width).outcome, Outcome::Refused);
        EXPECT_EQ(prompts.messages(), QStringList{c.message});
    }
}

TEST_F(TwoListTest, ExpertModeListsOtherDecodersAndAsksAboutTheLineCount) {
    s.settings.expert_mode = 1;
    const QString vm07 = write("vm07.vmr", saved_list(182, {}, {{150, "1"}}));
    const QString vm04 = write("vm04.vmr", saved_list(182, {.type = 4, .chip = "ATmega168", .reply = "04"}));
    const QString shorter = write("short.vmr", saved_list(181, {}));

    // A type-7 list against a type-4 list: the longer rows, so CV150 shows; no model on the right.
    const ComparisonView v = open_two_files(s, vm07, vm04, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_TRUE(v.lines.contains(col("CV150 = 1", "150")));
    EXPECT_EQ(v.lines.mid(v.lines.size() - 2), (QStringList{col("ATmega328", "ATmega168"), col("VM07")}));
    // The type-4 list first: no model line.
    EXPECT_EQ(open_two_files(s, vm04, vm07, width).lines.last(), col("ATmega168", "ATmega328"));

    // In expert mode a line-count mismatch asks Yes or No: No refuses, Yes lists. Both times the
    // same m167 and m169 message is shown.
    prompts.expect_answer(Answer::No);
    EXPECT_EQ(open_two_files(s, vm07, shorter, width).outcome, Outcome::Refused);
    prompts.expect_answer(Answer::Yes);
    EXPECT_EQ(open_two_files(s, vm07, shorter, width).outcome, Outcome::Listed);
    EXPECT_EQ(prompts.messages(), (QStringList{texts({167, 169}), texts({167, 169})}));
    EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::YesNo);
}

TEST_F(TwoListTest, ModuleListsAndListsWithoutFooter) {
    // Two module lists: CV15 is listed and CV16 is not, as in the module layout against the main
    // window.
    const QString a = write("a.vmr", saved_list(176, {.type = 80, .reply = "80"}, {{15, "1"}}));
    const QString b = write("b.vmr", saved_list(176, {.type = 80, .reply = "80"}, {{15, "2"}, {16, "2"}}));
    EXPECT_EQ(open_two_files(s, a, b, width).lines.mid(0, 2), (QStringList{col("CV15 = 1", "2"), QString()}));

    // Without footers nothing is checked but the line count, and nothing names a chip.
    const QString c = write("c.vmr", saved_list(140, {}, {{3, "0"}}).mid(0, 141));
    const QString d = write("d.vmr", saved_list(140, {}).mid(0, 141));
    const ComparisonView v = open_two_files(s, c, d, width);
    ASSERT_EQ(v.outcome, Outcome::Listed);
    EXPECT_EQ(v.lines, (QStringList{" ", col("CV3 = 0", "3"), QString(), col("m441", "m441"), col(""),
                                    QString(), col(""), col(""), col(""), col("")}));

    // A malformed second file: told, nothing listed, the window stays.
    prompts.expect_answer(Answer::Ok);
    QStringList bad = saved_list(182, {});
    bad[183] = "x";
    const QString e = write("e.vmr", bad);
    EXPECT_EQ(open_two_files(s, a, e, width).outcome, Outcome::Failed);
    EXPECT_EQ(prompts.messages(), QStringList{damaged_file_text(s.texts.var_texts, e, 197)});
}

// The list is read by the reader that opening uses: a deleted row is refused, not listed with
// every later CV showing its neighbour's value.
TEST_F(SavedListTest, AListWithADeletedRowIsRefusedNotShifted) {
    s.settings.expert_mode = 1;
    QStringList shifted = saved_list(182, {}, {{97, "40"}});
    shifted.removeAt(97); // CV97
    const QString path = write("shifted.vmr", shifted);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(compare_list_with_decoder(s, path, width).outcome, Outcome::Failed);
    EXPECT_EQ(prompts.messages(), QStringList{damaged_file_text(s.texts.var_texts, path, 98)});
    EXPECT_TRUE(s.compare.compare_lines.isEmpty());
}
