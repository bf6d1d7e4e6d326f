/*
 * Tests the command that lists a module's CVs with standard values, `mnu_velmor_zr_list_Click`.
 * The fixture writes standard and explanation files for five language suffixes into a temporary
 * program folder. It also sets up a type-80 decoder that has been read, holds a 512-byte image and
 * uses language 1. Each test runs the command and checks the main list, the CV table, the detail
 * fields and the session's identity. Values up to CV116 come from the standard file and values
 * from CV117 on come from the image. Types 7 and 8, failing files, a missing image and an unread
 * decoder each take their own path.
 */
#include "cvtable/cvtable_commands.h"
#include "cvtable/module_standard_list.h"
#include "cvtable_fixture.h"

#include "frame/hauptform.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// The CVs of the module list in order, and which of them take the module's own values.
std::vector<int> module_list_cvs() {
    // Nine single CVs, then five ranges: 9 + 63 + 13 + 8 + 16 + 37 = 146 entries, the count the
    // first test asserts. CVs 2 to 10, 16, 19 to 21, 23 to 28, 92 to 95, 109, 110, 119 and 136 to
    // 139 never appear in the list.
    std::vector<int> cvs{1, 11, 12, 13, 14, 15, 17, 18, 22};
    for (int n = 29; n <= 91; ++n)
        cvs.push_back(n);
    for (int n = 96; n <= 108; ++n)
        cvs.push_back(n);
    for (int n = 111; n <= 118; ++n)
        cvs.push_back(n);
    for (int n = 120; n <= 135; ++n)
        cvs.push_back(n);
    for (int n = 140; n <= 176; ++n)
        cvs.push_back(n);
    return cvs;
}

// Gives the image position the listing is expected to read for a CV from CV117 on, using three
// offsets so the positions keep rising without overlap: CV117 gives 24, CV118 gives 25, CV120
// gives 33, CV135 gives 48, CV140 gives 49 and CV176 gives 85.
int image_position(int cv) {
    if (cv <= 118) return cv - 93;
    if (cv <= 135) return cv - 87;
    return cv - 91;
}

// A main window on a program folder holding the module's files of every language.
class ModuleStandardListTest : public ::testing::Test {
  protected:
    ModuleStandardListTest() {
        test::fill_texts(s);
        s.services.program_folder = dir.path();
        s.services.prompts = &prompts;
        // Language 1 picks the files without a suffix, so the expected texts are "s<cv>" and
        // "Hilfe <cv>" with no tag.
        s.settings.language = 1;
        // Entry i-1 of the combobox holds CV i, so index 116 is CV117 here and index 21 is CV22 in
        // later tests.
        for (int i = 1; i <= 176; ++i)
            form.CV_Nummer->addItem(QString::number(i));
        form.CV_Nummer->setCurrentIndex(116); // CV117: a value the module's image replaces
        // The first suffix is empty, so languages 1 to 5 map in order onto these five file pairs,
        // and the language tests index the same list with language - 1.
        const char* suffix[] = {"", "_nl", "_en", "_es", "_fr"};
        for (const char* sx : suffix) {
            standard_file(QStringLiteral("CV_Standart_receiver%1.txt").arg(QLatin1String(sx)),
                          QLatin1String(sx));
            explanation_file(QStringLiteral("CV_exp_Receiver%1.txt").arg(QLatin1String(sx)),
                             QLatin1String(sx));
        }
        // Type 80, with the decoder marked as read and a 512-byte image held, is the case in which
        // the listing takes values from the image. The list file path is set only so the first
        // test can see the command clear it.
        s.link.decoder_type = 80;
        s.flags.decoder_read = true;
        s.image = test::numbered_image(512, 80);
        s.files.list_file_path = QStringLiteral("/home/u/CV_listen/mein.vmr");
    }
    // Every answer queued with `expect_answer` must have been used by a prompt, so a test also
    // fails when the command shows fewer prompts than were scripted.
    ~ModuleStandardListTest() override { EXPECT_TRUE(prompts.all_answered()); }

    // Writes a header and then one line per CV with 14 semicolon fields. Field 2 holds
    // "s<cv><tag>", which tells file values apart from image values and one language from another.
    void standard_file(const QString& name, const QString& tag, int cvs = 176) {
        QStringList lines{QStringLiteral("CV;Wert")};
        for (int cv = 1; cv <= cvs; ++cv)
            lines << QStringLiteral("%1;s%1%2;9;Name%1%2;;;;;;;;;0 - 255;--").arg(cv).arg(tag);
        ASSERT_TRUE(write_text_lines(dir.path() + u'/' + name, lines).ok);
    }
    // Each CV gets a line "NNN;1", with the number zero-padded to three digits, followed by one
    // help line "Hilfe <cv><tag>"; the detail pane shows that help line for the selected CV.
    void explanation_file(const QString& name, const QString& tag) {
        QStringList lines;
        for (int cv = 1; cv <= 176; ++cv)
            lines << QStringLiteral("%1;1").arg(cv, 3, 10, QLatin1Char('0'))
                  << QStringLiteral("Hilfe %1%2").arg(cv).arg(tag);
        ASSERT_TRUE(write_text_lines(dir.path() + u'/' + name, lines).ok);
    }
    QStringList list() const { return s.main_list.stringList(); }

    QTemporaryDir dir;
    test::ScriptedPrompts prompts;
    Session s;
    Hauptform form{s};
};

TEST_F(ModuleStandardListTest, ListsTheModuleWithItsOwnValuesFromCv117On) {
    // Enter_Taste is shown and Timer2 is started first, so the test can see the command hide the
    // one and stop the other.
    form.Enter_Taste->setVisible(true);
    form.Timer2->start(1000);
    mnu_velmor_zr_list_Click(form);
    const QStringList l = list();
    const std::vector<int> cvs = module_list_cvs();
    ASSERT_EQ(cvs.size(), 146u);
    // The 146 CV lines are followed by the three trailing lines checked below, 149 lines in all.
    ASSERT_EQ(l.size(), 149);
    for (std::size_t i = 0; i < cvs.size(); ++i) {
        const int cv = cvs[i];
        // Up to CV116 the file's value stands. From CV117 on the value is `image_position(cv) %
        // 251`, so CV117 gives 24 and CV176 gives 85. The list line and column 2 of the CV table
        // must both hold it.
        const QString value =
            cv <= 116 ? QStringLiteral("s%1").arg(cv) : QString::number(image_position(cv) % 251);
        // CV1 gets a second space before '=' so that its line lines up with the two-digit CVs.
        const QString prefix = cv == 1 ? QStringLiteral("CV1  = ") : QStringLiteral("CV%1 = ").arg(cv);
        EXPECT_EQ(l[int(i)], prefix + value);
        EXPECT_EQ(s.cv_table.cell(cv, 2), value) << cv;
    }
    EXPECT_EQ(l.mid(146), QStringList({" ", "DE05-VU", " "}));
    // The details come after the listing: CV117's field shows the module's value.
    EXPECT_EQ(form.CV_Wert->text(), "24");
    // The help text shown belongs to the selected CV117 and comes from the suffix-less explanation
    // file.
    EXPECT_EQ(form.Zusatz_Text->toPlainText(), "Hilfe 117");
    EXPECT_FALSE(form.Enter_Taste->isVisible());
    EXPECT_FALSE(form.Timer2->isActive());
    // The module keeps its type: a second run lists the module again.
    EXPECT_EQ(s.link.decoder_type, 80);
    EXPECT_TRUE(s.identity.chip_is_328);
    EXPECT_EQ(s.identity.chip_code, 1);
    EXPECT_EQ(s.identity.speed_range_text, "m298");
    EXPECT_EQ(form.windowTitle(), "V07_31xc889");
    EXPECT_EQ(form.Alle_speichern->text(), "c887");
    EXPECT_TRUE(form.action("mnu_save")->isEnabled());
    EXPECT_TRUE(form.action("mnu_vergleichen")->isVisible());
    EXPECT_TRUE(s.files.list_file_path.isEmpty()) << "saving must not overwrite another list";
    // A second run on the unchanged session must give the identical list, which depends on
    // `decoder_type` still being 80.
    mnu_velmor_zr_list_Click(form);
    EXPECT_EQ(list(), l);
}

// A value the standard file holds to write (a 15th field) waits where the list shows it, marked,
// and nowhere else.
TEST_F(ModuleStandardListTest, AValueTheFileHoldsToWriteWaitsMarkedWhereTheListShowsIt) {
    const QString path = dir.path() + QStringLiteral("/CV_Standart_receiver.txt");
    // `lines[0]` is the header, so `lines[cv]` is the line of that CV.
    TextReadResult file = read_text_lines(path);
    ASSERT_TRUE(file.ok);
    for (const int cv : {2, 22}) // CV2 is not listed
        file.lines[cv] += QStringLiteral(";77");
    ASSERT_TRUE(write_text_lines(path, file.lines).ok);
    mnu_velmor_zr_list_Click(form);
    // Only CV22 is queued as waiting with "77". CV2 has the extra field too, but it is not on the
    // module list.
    EXPECT_EQ(waiting_values(s.cv_table), (std::vector<std::pair<int, QString>>{{22, "77"}}));
    // The "[77]" marker appears in exactly one line, index 8, which is CV22 (the ninth entry of
    // `module_list_cvs`), and that line still starts with the file's value.
    EXPECT_EQ(list().filter(QStringLiteral("[77]")), QStringList{list()[8]});
    EXPECT_TRUE(list()[8].startsWith(QStringLiteral("CV22 = s22 "))) << list()[8].toStdString();
}

TEST_F(ModuleStandardListTest, EachLanguageReadsItsOwnFiles) {
    const char* tags[] = {"", "_nl", "_en", "_es", "_fr"};
    // Each pass changes only the language, so the command must read the suffixed files anew each
    // time; both the list line and the help text carry that language's tag.
    for (int language = 1; language <= 5; ++language) {
        s.settings.language = language;
        // Index 21 selects CV22, so the help text checked is CV22's.
        form.CV_Nummer->setCurrentIndex(21);
        mnu_velmor_zr_list_Click(form);
        EXPECT_EQ(list()[8], QStringLiteral("CV22 = s22%1").arg(QLatin1String(tags[language - 1])));
        EXPECT_EQ(form.Zusatz_Text->toPlainText(),
                  QStringLiteral("Hilfe 22%1").arg(QLatin1String(tags[language - 1])));
    }
}

TEST_F(ModuleStandardListTest, WithoutAModuleImageTheStandardValuesStandAndTheUserIsTold) {
    // Three cases: no image, an image made with 7 instead of 80, and an image of only 84 bytes.
    // Each one shows "m32", which is answered with Ok, and the list keeps the file's values.
    for (const DecoderImage& image :
         {DecoderImage{}, test::numbered_image(512, 7), test::numbered_image(84, 80)}) {
        s.image = image;
        const std::size_t shown = prompts.shown().size();
        prompts.expect_answer(Answer::Ok);
        mnu_velmor_zr_list_Click(form);
        ASSERT_EQ(prompts.shown().size(), shown + 1);
        EXPECT_EQ(prompts.shown().back().message.text, "m32");
        // Index 91 of the list is CV117, the first CV whose value would otherwise come from the
        // image.
        EXPECT_EQ(list()[91], "CV117 = s117");
        EXPECT_EQ(s.cv_table.cell(176, 2), "s176");
    }
}

TEST_F(ModuleStandardListTest, AFileThatFailsChangesNothing) {
    struct Case {
        const char* file;
        QStringList lines; // empty: the file is removed
        const char* message;
    } cases[] = {
        {"CV_Standart_receiver.txt", {}, "m1 %1/CV_Standart_receiver.txt m2\r\n\r\n"},
        {"CV_Standart_receiver.txt",
         {"CV;Wert", "1;1;1;Name;;;;;;;;;0 - 255;--"},
         "m1 %1/CV_Standart_receiver.txt m650 3"},
        {"CV_exp_Receiver.txt", {}, "m1 %1/CV_exp_Receiver.txt m2\r\n\r\n"},
        {"CV_exp_Receiver.txt", {"001;1", "eins", "zwei"}, "m1 %1/CV_exp_Receiver.txt m650 3"},
    };
    for (const Case& c : cases) {
        const QString path = dir.path() + u'/' + QLatin1String(c.file);
        if (c.lines.isEmpty())
            QFile::remove(path);
        else
            ASSERT_TRUE(write_text_lines(path, c.lines).ok);
        // Known content goes into the list and both tables before each run, so the test can see
        // that a failing file leaves all of it as it was.
        s.main_list.setStringList({"old"});
        s.cv_table.set(22, 2, "held");
        s.explanation_table.set(22, 1, "kept");
        const std::size_t shown = prompts.shown().size();
        prompts.expect_answer(Answer::Ok);
        mnu_velmor_zr_list_Click(form);
        ASSERT_EQ(prompts.shown().size(), shown + 1) << c.file;
        EXPECT_EQ(prompts.shown().back().message.text, QString::fromLatin1(c.message).arg(dir.path()));
        EXPECT_EQ(list(), QStringList{"old"});
        EXPECT_EQ(s.cv_table.cell(22, 2), "held");
        EXPECT_EQ(s.explanation_table.line(22, 1), "kept");
        EXPECT_EQ(s.link.decoder_type, 80);
        // The file just broken is rewritten whole with an empty tag, so the next case starts from
        // good files.
        if (QLatin1String(c.file).startsWith(QLatin1String("CV_Standart")))
            standard_file(QLatin1String(c.file), {});
        else
            explanation_file(QLatin1String(c.file), {});
    }
}

TEST_F(ModuleStandardListTest, Types7And8GetTheirDecoderLines) {
    struct Case {
        int type;
        int lane;
        int lines;
    } cases[] = {{7, 0, 154}, {8, 0, 154}, {7, 1, 155}, {8, 2, 154}, {8, 255, 154}};
    for (const Case& c : cases) {
        s.link.decoder_type = c.type;
        s.decoder.lane_control_on = c.lane;
        mnu_velmor_zr_list_Click(form);
        const QStringList l = list();
        ASSERT_EQ(l.size(), c.lines + 3) << c.type << " " << c.lane;
        // The list opens with 28 speed-step lines, step 1 showing CV97's value and step 28 CV70's.
        // A blank line follows, and the CV lines begin at index 29.
        EXPECT_EQ(l[0], "m301  1 = s97");
        EXPECT_EQ(l[27], "m301 28 = s70");
        EXPECT_EQ(l[28], " ");
        EXPECT_EQ(l[29], "CV1  = s1");
        // A single line stands for CV70 to CV80, and two lines further on CV98 follows.
        EXPECT_EQ(l[91], "CV70 - CV80 m300");
        EXPECT_EQ(l[93], "CV98 = s98");
        EXPECT_EQ(l[153], "CV159 = s159");
        EXPECT_EQ(l[c.lines - 1], c.lane == 1 ? "CV160 = s160" : "CV159 = s159");
        // Not a module: the working list takes the identity the list was made for.
        EXPECT_EQ(s.link.decoder_type, 1);
        EXPECT_EQ(s.preset.decoder_code, "27");
    }
}

TEST_F(ModuleStandardListTest, BeforeAnyReadTheUserMayReadTheDecoderInstead) {
    int reads = 0;
    // Both read procedures count into `reads`, so the test can tell whether the command read the
    // decoder.
    s.procedures.read_all_cvs = [&] { ++reads; };
    s.procedures.read_answering = s.procedures.read_all_cvs; // the user's own reads
    s.flags.decoder_read = false;
    // Type -1 with the decoder not marked as read is the state before any read.
    s.link.decoder_type = -1;
    s.main_list.setStringList({"old"});
    // Answering Yes reads once and leaves the list untouched.
    prompts.expect_answer(Answer::Yes);
    mnu_velmor_zr_list_Click(form);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(list(), QStringList{"old"});
    // Answering No lists without reading. With type -1 only the three trailing lines appear, yet
    // column 2 of the CV table is still filled from the file.
    prompts.expect_answer(Answer::No);
    mnu_velmor_zr_list_Click(form);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(list(), QStringList({" ", "DE05-VU", " "}));
    EXPECT_EQ(s.cv_table.cell(22, 2), "s22");
}

TEST_F(ModuleStandardListTest, TheMenuEntryRunsTheCommand) {
    // The installer connects the menu action, and triggering it must give the same 149-line list
    // as the direct call.
    install_cvtable_commands(form);
    form.action("mnu_velmor_zr_list")->setEnabled(true);
    form.action("mnu_velmor_zr_list")->trigger();
    EXPECT_EQ(list().size(), 149);
}

} // namespace
} // namespace velmor
