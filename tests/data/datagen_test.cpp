/*
 * Tests the data generator's parsers and writers, and the generator tool run as a separate
 * process. Each test feeds in-memory source lines to parse_language_source, parse_cv_facts,
 * parse_cv_texts or parse_variants, which append messages to a shared error list. It then compares
 * the bytes that language_files or variant_files produce with exact expected output. The refusal
 * tests give each broken source its own error list and match a fragment of the message, often with
 * its file:line prefix.
 */
#include "cv_files.h"
#include "generate.h"
#include "language_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmor::datagen;

namespace {

// Decodes the literals as UTF-8, so text such as "Größe €" reaches the parsers as Unicode before
// they encode it.
QStringList lines(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items)
        out << QString::fromUtf8(item);
    return out;
}

// Creates the parent folders first; a failed open ends only this helper through ASSERT_TRUE, and
// the calling test carries on.
void put(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(LanguageGenerator, WritesNumberedCp1252LinesAndFillsGaps) {
    QStringList errors;
    // The first line is a column heading, not a text; var 2 and cap 1 are left out to show how
    // gaps are written.
    const LanguageTexts texts =
        parse_language_source(lines({"table\tnumber\ttext", "var\t1\tDie Datei", "var\t3\tGröße €",
                                     "cap\t2\tOK ", "mnu\t1\t&Datei"}),
                              QStringLiteral("de.tsv"), errors);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    const std::vector<DataFile> files =
        language_files({QStringLiteral("de"), QStringLiteral("Deutsch")}, texts);
    // Files come in the order var, mnu, cap and take their stem from the language's name, not its
    // code.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].name, QStringLiteral("Deutsch_var.txt"));
    // Numbers are four digits with the text right after them and CRLF endings; the missing var 2
    // becomes a bare "0002" line, and ö, ß and € become the Windows-1252 bytes F6, DF and 80.
    EXPECT_EQ(files[0].bytes, QByteArray("0001Die Datei\r\n0002\r\n0003Gr\xF6\xDF"
                                         "e \x80\r\n"));
    EXPECT_EQ(files[1].name, QStringLiteral("Deutsch_mnu.txt"));
    // Menu and caption lines end with a TAB before CRLF, the trailing space of "OK " is kept, and
    // the absent cap 1 is written as number and TAB only.
    EXPECT_EQ(files[1].bytes, QByteArray("0001&Datei\t\r\n"));
    EXPECT_EQ(files[2].name, QStringLiteral("Deutsch_cap.txt"));
    EXPECT_EQ(files[2].bytes, QByteArray("0001\t\r\n0002OK \t\r\n"));
}

TEST(LanguageGenerator, RefusesTextsTheFilesCannotHold) {
    const struct {
        const char* row;
        const char* expected;
    } cases[] = {
        {"var\t1\tzwei\tSpalten", "TAB in the text"},
        {"var\t1\tPfeil \xE2\x86\x92", "not a Windows-1252"},
        {"var\t1\tSteuer\x01zeichen", "not a Windows-1252"},
        {"var\t1001\tzu weit", "out of range 1 to 1000"},
        {"mnu\t501\tzu weit", "out of range 1 to 500"},
        {"cap\t0\tnull", "out of range 1 to 1000"},
        {"var\tx\tkeine Zahl", "not a number"},
        {"txt\t1\tfalsche Tabelle", "unknown table"},
        {"var\t5", "expected table<TAB>number<TAB>text"},
    };
    for (const auto& c : cases) {
        QStringList errors;
        parse_language_source(lines({"table\tnumber\ttext", c.row}), QStringLiteral("de.tsv"), errors);
        ASSERT_EQ(errors.size(), 1) << c.row;
        EXPECT_TRUE(errors[0].startsWith(QStringLiteral("de.tsv:2: "))) << qPrintable(errors[0]);
        EXPECT_TRUE(errors[0].contains(QString::fromLatin1(c.expected))) << qPrintable(errors[0]);
    }
    QStringList errors;
    // No heading here: numbers are unique per table, so cap 7 beside var 7 is allowed and only the
    // second var 7 is reported.
    parse_language_source(lines({"var\t7\teins", "cap\t7\tanders", "var\t7\tzwei"}), QStringLiteral("de.tsv"),
                          errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("var 7 is given twice"))) << qPrintable(errors[0]);
}

// Texts that name a control take its shown name from the same language's tables.
TEST(LanguageGenerator, InsertsCaptionAndMenuNamesIntoTexts) {
    QStringList errors;
    // Placeholders take the shown form of the named text: the & marker goes, && becomes &, the
    // trailing space of cap 5 is dropped, and a caption may itself name a menu text.
    const LanguageTexts texts = parse_language_source(
        lines({"var\t1\tBitte \"{cap:5}\" drücken oder \"{mnu:2}\" > \"{mnu:3}\".", "cap\t5\t&Schreiben ",
               "mnu\t2\tCV", "mnu\t3\tFahr&&Stufen", "cap\t6\t{mnu:2} speichern"}),
        QStringLiteral("de.tsv"), errors);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    EXPECT_EQ(*texts.find(QStringLiteral("var"), 1),
              QStringLiteral("Bitte \"Schreiben\" drücken oder \"CV\" > \"Fahr&Stufen\"."));
    EXPECT_EQ(*texts.find(QStringLiteral("cap"), 6), QStringLiteral("CV speichern"));

    parse_language_source(
        lines({"var\t1\tsiehe {cap:9}", "cap\t2\t{cap:3}", "cap\t3\t{mnu:1}", "mnu\t1\tCV"}),
        QStringLiteral("de.tsv"), errors);
    ASSERT_EQ(errors.size(), 2) << qPrintable(errors.join(u'\n'));
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("de.tsv:1: var 1: {cap:9} has no cap text 9")))
        << qPrintable(errors[0]);
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("de.tsv:2: cap 2: {cap:3}"))) << qPrintable(errors[1]);

    errors.clear();
    // CV texts take names from the caption and menu maps passed in, so "&Bremsen" shows as
    // "Bremsen"; a block's lines leave out its bracketed title line.
    const CvTexts cv_texts =
        parse_cv_texts(lines({"[48] Bremszeit", "Auch unter \"{mnu:2}\" einstellbar.", "[49] {cap:9}"}),
                       QStringLiteral("text-de.txt"), errors, {{5, QStringLiteral("OK")}},
                       {{2, QStringLiteral("&Bremsen")}});
    EXPECT_EQ(cv_texts.blocks.at(QStringLiteral("48")).lines,
              QStringList{QStringLiteral("Auch unter \"Bremsen\" einstellbar.")});
    ASSERT_EQ(errors.size(), 1) << qPrintable(errors.join(u'\n'));
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("text-de.txt:3: {cap:9}"))) << qPrintable(errors[0]);
}

TEST(CvGenerator, VariantTakesTaggedFieldsOverTheBaseRowAndReservesUndescribedCvs) {
    QStringList errors;
    // Columns are cv, tag, value, factory, limit, marker, text and note; tag * rows are the base,
    // and the gen168 row changes only CV2's factory value from 45 to 40, its empty fields keeping
    // the base values.
    const CvFacts facts = parse_cv_facts(
        lines({"cv\ttag\tvalue\tfactory\tlimit\tmarker\ttext\tnote",
               "1\t*\t\t3\t1 - 126\t--\t\tshort address", "2\t*\t45\t45\t3 - 255\t--\t\t",
               "2\tgen168\t\t40\t\t\t\tonly the factory value differs", "4\t*\t\t0\t0\t--\tunused\t"}),
        QStringLiteral("cvs.tsv"), errors);
    // @heading gives the standard file's first line, [unused] is the block a facts row names in
    // its text column, and @reserved serves CVs of the range without a facts row; %n stands for
    // the CV number.
    const CvTexts texts = parse_cv_texts(
        lines({"# German", "[@heading] CV;Wert;Werk;Name", "[1] Adresse", "CV1: Adresse",
               "Die Adresse des Fahrzeugs.", "", "[2] Fahrstufe 1", "CV2", "[unused] CV%n (nicht verwendet)",
               "CV%n: Nicht verwendet", "[@reserved] CV%n (reserviert)", "CV%n (reserviert)"}),
        QStringLiteral("text-de.txt"), errors);
    const std::vector<Variant> variants =
        parse_variants(lines({"[small]", "cvs = 1-5", "tags = gen168", "standard.de = CV_Test.txt",
                              "explanation.de = CV_exp_Test.txt"}),
                       QStringLiteral("variants.txt"), errors);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    ASSERT_EQ(variants.size(), 1u);

    const std::vector<DataFile> files =
        variant_files(variants[0], facts, QStringLiteral("de"), texts, errors);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, QStringLiteral("CV_Test.txt"));
    // Each row has 14 fields: CV, value, factory value, name, eight empty fields, limit as field
    // 13, and marker. CV1 has no value and takes its factory value 3. CV3 and CV5 have no facts
    // row and are written reserved with 0, 0, 0 - 255 and --.
    EXPECT_EQ(files[0].bytes, QByteArray("CV;Wert;Werk;Name\r\n"
                                         "1;3;3;Adresse;;;;;;;;;1 - 126;--\r\n"
                                         "2;45;40;Fahrstufe 1;;;;;;;;;3 - 255;--\r\n"
                                         "3;0;0;CV3 (reserviert);;;;;;;;;0 - 255;--\r\n"
                                         "4;0;0;CV4 (nicht verwendet);;;;;;;;;0;--\r\n"
                                         "5;0;0;CV5 (reserviert);;;;;;;;;0 - 255;--\r\n"));
    EXPECT_EQ(files[1].name, QStringLiteral("CV_exp_Test.txt"));
    // Headers are the three-digit CV and the count of text lines after it; the standard file's
    // name comes from the bracketed title, the explanation lines from the block body, without the
    // source's empty line.
    EXPECT_EQ(files[1].bytes, QByteArray("001;2\r\nCV1: Adresse\r\nDie Adresse des Fahrzeugs.\r\n"
                                         "002;1\r\nCV2\r\n"
                                         "003;1\r\nCV3 (reserviert)\r\n"
                                         "004;1\r\nCV4: Nicht verwendet\r\n"
                                         "005;1\r\nCV5 (reserviert)\r\n"));
}

TEST(CvGenerator, RefusesSourcesThatWouldBreakTheFiles) {
    const struct {
        const char* what;
        QStringList facts;
        QStringList texts;
        const char* expected;
    } cases[] = {
        {"value above 255", lines({"1\t*\t256\t3\t0\t--\t\t"}), lines({"[1] A", "CV1"}),
         "not a value from 0 to 255"},
        {"field separator in a limit", lines({"1\t*\t3\t3\t1;2\t--\t\t"}), lines({"[1] A", "CV1"}),
         "cannot stand in a field"},
        {"CV without limit", lines({"1\t*\t3\t3\t\t--\t\t"}), lines({"[1] A", "CV1"}),
         "has no factory value, limit or marker"},
        {"CV twice", lines({"1\t*\t3\t3\t0\t--\t\t", "1\t*\t4\t4\t0\t--\t\t"}), lines({"[1] A", "CV1"}),
         "given twice"},
        {"field separator in a name", lines({"1\t*\t3\t3\t0\t--\t\t"}), lines({"[1] A;B", "CV1"}),
         "cannot hold \";\" or \"$\""},
        {"block without title", lines({"1\t*\t3\t3\t0\t--\t\t"}), lines({"[1] A"}), "has no title line"},
        {"character outside the code page", lines({"1\t*\t3\t3\t0\t--\t\t"}),
         lines({"[1] A", "CV1 \xE2\x86\x92"}), "not a Windows-1252"},
        {"placeholder without its argument", lines({"1\t*\t3\t3\t0\t--\tstep\t"}),
         lines({"[step] Step %1", "CV1"}), "needs more arguments"},
        {"text missing for a CV", lines({"1\t*\t3\t3\t0\t--\t\t"}), lines({"[9] A", "CV9"}),
         "[1] is missing"},
    };
    // Every case gets the @heading and @reserved blocks and a variant of CV1 alone, and the
    // fragment is searched in all messages joined, so other messages beside it do not fail the
    // case.
    for (const auto& c : cases) {
        QStringList errors;
        const CvFacts facts = parse_cv_facts(c.facts, QStringLiteral("cvs.tsv"), errors);
        const CvTexts texts = parse_cv_texts(
            QStringList{QStringLiteral("[@heading] H"), QStringLiteral("[@reserved] R")} + c.texts,
            QStringLiteral("text-de.txt"), errors);
        const auto variants =
            parse_variants(lines({"[v]", "cvs = 1", "standard.de = S.txt"}), QStringLiteral("v"), errors);
        variant_files(variants.at(0), facts, QStringLiteral("de"), texts, errors);
        EXPECT_TRUE(errors.join(u'\n').contains(QString::fromUtf8(c.expected)))
            << c.what << ": " << qPrintable(errors.join(u'\n'));
    }
    QStringList errors;
    QStringList long_block = {QStringLiteral("[1] A")};
    // 71 text lines after the title, one more than the 70 a block may hold.
    for (int i = 0; i < 71; ++i)
        long_block << QStringLiteral("line %1").arg(i);
    parse_cv_texts(long_block, QStringLiteral("text-de.txt"), errors);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("more than 70 lines")));
}

// The layouts of the loaders that put a file's lines elsewhere than from CV1: a range row with
// worked-out arguments, a base other than the vehicle rows, a companion record header, a mark in
// field 5, one content under several names, and command lists from the caption table.
TEST(CvGenerator, RangesBasesRecordHeadersMarksAndCaptionLists) {
    QStringList errors;
    // The 160-162 row tagged zr spans three CVs, and its text column names the slot block with two
    // arguments worked out per CV. For CV160, {n-159} gives 1 and {162-n} gives 2. The * rows for
    // 160 and 161 are what base = zr must pass over.
    const CvFacts facts =
        parse_cv_facts(lines({"160-162\tzr\t\t0\t0 - 127\t--\tslot:{n-159}:{162-n}\t",
                              "160\t*\t\t9\t0 - 9\t--\tvehicle\t", "161\t*\t\t9\t0 - 9\t--\tvehicle\t"}),
                       QStringLiteral("cvs.tsv"), errors);
    const std::map<int, QString> captions = {{134, QStringLiteral("kein Befehl")},
                                             {135, QStringLiteral("Anhalten")}};
    const CvTexts texts = parse_cv_texts(lines({"[slot] Platz %1", "CV%n: Platz %1, noch %2",
                                                "@captions 134 135", "[vehicle] Fahrzeug", "CV%n: Fahrzeug"}),
                                         QStringLiteral("text-de.txt"), errors, captions);
    // heading = no leaves out the heading line, mark puts DE05-VU into field 5 of the CV161 row,
    // two standard names get the same content, and header = cv selects the record layout of the
    // explanation file.
    const std::vector<Variant> variants =
        parse_variants(lines({"[module]", "cvs = 160-162", "base = zr", "heading = no", "mark = 161 DE05-VU",
                              "standard.de = A.txt B.txt", "[record]", "cvs = 160", "base = zr",
                              "header = cv", "explanation.de = V1.txt"}),
                       QStringLiteral("variants.txt"), errors);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    ASSERT_EQ(variants.size(), 2u);

    const std::vector<DataFile> module =
        variant_files(variants[0], facts, QStringLiteral("de"), texts, errors);
    const std::vector<DataFile> record =
        variant_files(variants[1], facts, QStringLiteral("de"), texts, errors);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join(u'\n'));
    ASSERT_EQ(module.size(), 2u);
    EXPECT_EQ(module[0].name, QStringLiteral("A.txt"));
    EXPECT_EQ(module[1].name, QStringLiteral("B.txt"));
    EXPECT_EQ(module[0].bytes, module[1].bytes);
    // Each CV of the range gets its own arguments: CV162 gives 3 and 0, and the name shows only
    // the first.
    EXPECT_EQ(module[0].bytes, QByteArray("160;0;0;Platz 1;;;;;;;;;0 - 127;--\r\n"
                                          "161;0;0;Platz 2;DE05-VU;;;;;;;;0 - 127;--\r\n"
                                          "162;0;0;Platz 3;;;;;;;;;0 - 127;--\r\n"));
    ASSERT_EQ(record.size(), 1u);
    // The record header is "CV", the CV number and 03, matching the three lines after it;
    // @captions lists captions 134 and 135 numbered from 0.
    EXPECT_EQ(record[0].bytes, QByteArray("CV16003\r\nCV160: Platz 1, noch 2\r\n"
                                          "0 = kein Befehl\r\n1 = Anhalten\r\n"));

    // Caption 136 is not in the map, and the count of one relies on errors having stayed empty
    // above.
    parse_cv_texts(lines({"[slot] Platz", "CV%n", "@captions 134 136"}), QStringLiteral("text-de.txt"),
                   errors, captions);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("caption text 136 is missing"))) << qPrintable(errors[0]);
}

// The tool as the build runs it: a broken source writes nothing and ends with an error.
TEST(DatagenTool, RefusesABrokenSourceAndWritesNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    put(dir.filePath(QStringLiteral("src/lang/de.tsv")),
        "table\tnumber\ttext\nvar\t1\tgut\nvar\t1\tdoppelt\n");
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QProcess tool;
    tool.start(QStringLiteral(VELMOR_DATAGEN_PATH),
               {dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out"))});
    // Waits up to 30 seconds for the tool to end.
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("lang/de.tsv:3: var 1 is given twice"));
    // An empty out folder shows that a refused source writes no file at all.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).isEmpty());

    put(dir.filePath(QStringLiteral("src/lang/de.tsv")), "table\tnumber\ttext\nvar\t2\tgut\n");
    tool.start(QStringLiteral(VELMOR_DATAGEN_PATH),
               {dir.filePath(QStringLiteral("src")), dir.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    QFile made(dir.filePath(QStringLiteral("out/Deutsch_var.txt")));
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    EXPECT_EQ(made.readAll(), QByteArray("0001\r\n0002gut\r\n"));
}
