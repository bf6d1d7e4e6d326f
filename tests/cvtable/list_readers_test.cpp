/*
 * Tests the two list readers. action_1 reads a CV file from the program folder into the line
 * buffer and the CV table. action_2 reads an explanation file into the explanation table, then
 * shows the CV selected in CV_Nummer. The fixture fills CV_Nummer with 1 to 139, so index i
 * selects CV i+1, and writes test files into a temporary program folder.
 */
#include "cvtable/list_readers.h"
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
#include <gtest/gtest.h>

namespace velmor {
namespace {

class ReadersTest : public ::testing::Test {
  protected:
    ReadersTest() {
        test::fill_texts(s);
        s.services.program_folder = dir.path();
        s.services.prompts = &prompts;
        for (int i = 1; i <= 139; ++i)
            form.CV_Nummer->addItem(QString::number(i));
    }
    ~ReadersTest() override { EXPECT_TRUE(prompts.all_answered()); }
    void file(const QString& name, const QStringList& lines) {
        ASSERT_TRUE(write_text_lines(dir.path() + u'/' + name, lines).ok);
    }

    QTemporaryDir dir;
    test::ScriptedPrompts prompts;
    Session s;
    Hauptform form{s};
};

TEST_F(ReadersTest, Action1ReadsFromTheProgramFolderWithoutEmptyingFirst) {
    // The first file line goes to line_buffer[1], the data lines beginning 1; and 2; fill rows 1
    // and 2 field by field, and line_count counts the data lines. Cells a line does not reach, and
    // rows not in the file, keep their old values.
    file(QStringLiteral("CV_VM04_Bus_V1_08.txt"), {"Bus V1", "1;3;3;Adresse", "2;5"});
    s.cv_table.set(2, 3, QStringLiteral("kept"));
    s.cv_table.set(3, 1, QStringLiteral("row3"));
    EXPECT_TRUE(action_1(s, QStringLiteral("CV_VM04_Bus_V1_08.txt")));
    EXPECT_EQ(s.files.line_count, 2);
    EXPECT_EQ(s.files.line_buffer[1], "Bus V1");
    EXPECT_EQ(s.cv_table.cell(1, 4), "Adresse");
    EXPECT_EQ(s.cv_table.cell(2, 2), "5");
    EXPECT_EQ(s.cv_table.cell(2, 3), "kept");
    EXPECT_EQ(s.cv_table.cell(3, 1), "row3");
}

TEST_F(ReadersTest, Action1ReportsAFileThatCannotBeOpened) {
    s.cv_table.set(1, 1, QStringLiteral("1"));
    s.files.line_count = 7;
    prompts.expect_answer(Answer::Ok);
    // A failed open shows one box naming the file; line_count and the table stay as they were.
    EXPECT_FALSE(action_1(s, QStringLiteral("CV_VM05_FW_V2.txt")));
    EXPECT_EQ(prompts.messages(), QStringList{"m1 CV_VM05_FW_V2.txt m2\r\n\r\n"});
    EXPECT_EQ(s.files.line_count, 7);
    EXPECT_EQ(s.cv_table.cell(1, 1), "1");
}

TEST_F(ReadersTest, Action2ReadsExplanationsAndShowsTheSelectedCv) {
    file(QStringLiteral("CV_exp_v1_5.txt"),
         {"001;1", "Eins", "", "002;1", "Zwei", "003;4", "Titel ", "a", "", "b"});
    s.cv_table.set(3, 2, QStringLiteral("7"));
    s.cv_table.set(3, 3, QStringLiteral("3"));
    s.cv_table.set(3, 4, QStringLiteral("a\r\nb"));
    s.cv_table.set(3, 13, QStringLiteral("0 - 9"));
    // Index 2 selects CV 3, whose cells 2, 3, 13 and 4 are expected in CV_Wert, CV_Fabrik,
    // Grenzwert and Bezeichnung.
    form.CV_Nummer->setCurrentIndex(2);
    action_2(form, QStringLiteral("CV_exp_v1_5.txt"));
    EXPECT_EQ(s.explanation_table.line(3, 0), "003;4");
    EXPECT_EQ(s.current_cv, 3);
    EXPECT_EQ(form.CV_Wert->text(), "7");
    EXPECT_EQ(form.CV_Fabrik->text(), "3");
    EXPECT_EQ(form.Grenzwert->text(), "0 - 9");
    EXPECT_EQ(form.Bezeichnung->toPlainText(), "a\nb") << "CR LF shows as a line break";
    EXPECT_EQ(form.Zusatz_Text->toPlainText(), "Titel \na") << "one line per file line, up to the empty line";
    EXPECT_TRUE(form.Alle_speichern->isEnabled());
    EXPECT_TRUE(form.Einzelne_speichern->isEnabled());
    EXPECT_FALSE(form.CV_Wert->isReadOnly());
    EXPECT_TRUE(form.action(QStringLiteral("mnu_fahrstufen"))->isEnabled());
}

TEST_F(ReadersTest, Action2ShowsAShorterBlockWithoutTheOlderTail) {
    file(QStringLiteral("long.txt"), {"001;5", "a", "b", "c", "d", "e"});
    // After the five-line block, reading a three-line block must not leave d and e in Zusatz_Text.
    file(QStringLiteral("short.txt"), {"001;3", "A", "B", "C"});
    form.CV_Nummer->setCurrentIndex(0);
    action_2(form, QStringLiteral("long.txt"));
    action_2(form, QStringLiteral("short.txt"));
    EXPECT_EQ(form.Zusatz_Text->toPlainText(), "A\nB\nC");
}

TEST_F(ReadersTest, Action2ChangesNothingWhenTheFileIsMissing) {
    form.CV_Wert->setText(QStringLiteral("??"));
    s.current_cv = 9;
    // A missing file leaves the fields and current_cv untouched, and must not leave both
    // Alle_speichern and CV_Wert enabled.
    action_2(form, QStringLiteral("missing.txt"));
    EXPECT_EQ(form.CV_Wert->text(), "??");
    EXPECT_EQ(s.current_cv, 9);
    EXPECT_FALSE(form.Alle_speichern->isEnabled() && form.CV_Wert->isEnabled());
}

TEST_F(ReadersTest, Action2WithoutSelectionShowsTheEmptyRowZero) {
    file(QStringLiteral("x.txt"), {"001;1", "Eins"});
    // No selection gives CV 0, whose row is never written, so the fields come out empty.
    form.CV_Nummer->setCurrentIndex(-1);
    action_2(form, QStringLiteral("x.txt"));
    EXPECT_EQ(s.current_cv, 0);
    EXPECT_TRUE(form.CV_Wert->text().isEmpty());
    EXPECT_TRUE(form.Zusatz_Text->toPlainText().isEmpty());
}

} // namespace
} // namespace velmor
