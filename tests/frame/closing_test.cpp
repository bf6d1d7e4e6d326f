/*
 * Checks the verdict computed at closing time from CVs 39, 40, 41 and 100, and how the main window
 * acts on it. close_check maps a CV table to a verdict; when warn is set, its text number chooses
 * the question to ask. ClosingFormTest fills the messages as "T<n>", so each box text shows which
 * numbers were joined, and the fixture's counter records each call to end the program. The
 * remaining tests cover the clear command and the decoder information text, with the menu entry
 * that shows it.
 */
#include "frame_fixture.h"

#include "frame/closing.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {

// One row holds the values for column 2 of CVs 39, 40, 41 and 100 and the text number of the
// expected warning.
struct CloseCase {
    const char* cv39;
    const char* cv40;
    const char* cv41;
    const char* cv100;
    int warning; // 0: the program ends without a question
};

TEST(CloseCheck, TurnoutCorrectionsAgainstTheTurnoutKind) {
    // Rows differ from their neighbours in one or two values. With 4, 8, 16, only CV 100 = "0"
    // warns (text 7), while an empty, "5" or "x" CV 100 passes. Rows whose CV 39 is "02", "5" or
    // empty pass even with 99 in CVs 40 and 41.
    const CloseCase cases[] = {
        {"4", "8", "16", "", 0},    {"4", "8", "16", "5", 0},    {"4", "8", "16", "x", 0},
        {"4", "8", "16", "0", 7},   {"4", "16", "3", "0", 10},   {"4", "200", "16", "0", 0},
        {"2", "1", "0", "0", 0},    {"2", "-1", "0", "0", 5},    {"2", "0", "2", "0", 8},
        {"3", "9", "1", "0", 6},    {"3", "2", "8", "0", 0},     {"3", "5", "1", "0", 9},
        {"02", "99", "99", "0", 0}, {"5", "99", "99", "0", 0},   {"", "99", "99", "0", 0},
        {"3", "", "4", "0", 6},     {"4", "16", "abc", "0", 10}, {"2", "0", "1", " 0 ", 0},
    };
    for (const auto& c : cases) {
        // A fresh table for each row keeps the cells of the previous row from leaking in.
        CvTable t;
        t.set(39, 2, c.cv39);
        t.set(40, 2, c.cv40);
        t.set(41, 2, c.cv41);
        t.set(100, 2, c.cv100);
        const CloseVerdict v = close_check(t);
        // A verdict without warn counts as 0 whatever its text, so a row expecting 0 fails only if
        // a warning is raised.
        EXPECT_EQ(v.warn ? v.text : 0, c.warning)
            << c.cv39 << " " << c.cv40 << " " << c.cv41 << " " << c.cv100;
    }
}

class ClosingFormTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        for (int n : {5, 6, 7, 8, 9, 10, 11, 12, 15, 16, 17, 18, 19})
            session.texts.var_texts.set_entry(n, numbered(n) + QStringLiteral("T%1").arg(n));
        // These are the values of the table row that yields warning 7, so every close attempt here
        // asks a question.
        session.cv_table.set(39, 2, "4");
        session.cv_table.set(40, 2, "8");
        session.cv_table.set(41, 2, "16");
        session.cv_table.set(100, 2, "0");
    }
    // The form is built when the fixture is constructed, before SetUp fills the texts and CVs, so
    // the check has to read the session at closing time.
    Hauptform form{session};
};

TEST_F(ClosingFormTest, RetryKeepsTheWindowCancelEnds) {
    prompts.expect_answer(Answer::Retry);
    // A Retry answer makes the query return true, which keeps the window; nothing ends.
    EXPECT_TRUE(form.Form_QueryUnload());
    EXPECT_EQ(ended, 0);
    ASSERT_EQ(prompts.shown().size(), 1u);
    const MessageBoxRequest& box = prompts.shown()[0].message;
    // Warning 7 joins T7, an empty line, T11 and T12 with CR LF.
    EXPECT_EQ(box.text, "T7\r\n\r\nT11\r\nT12");
    EXPECT_EQ(box.buttons, Buttons::RetryCancel);
    EXPECT_EQ(box.icon, Icon::Exclamation);
    EXPECT_EQ(box.default_button, 1);

    prompts.expect_answer(Answer::Cancel);
    // A Cancel answer returns false, lets the unload go ahead and calls end_program once.
    EXPECT_FALSE(form.Form_QueryUnload());
    EXPECT_EQ(ended, 1);
}

TEST_F(ClosingFormTest, CloseBoxRunsTheCheck) {
    form.show();
    prompts.expect_answer(Answer::Retry);
    // The close event runs the same check: Retry refuses the close, and the window stays shown.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    // An empty CV 100 passes the check, as in the first table row, so the second close goes
    // through without a question and ends the program once.
    session.cv_table.set(100, 2, "");
    EXPECT_TRUE(form.close());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(prompts.shown().size(), 1u);
}

TEST_F(ClosingFormTest, ClearingTheDisplay) {
    // Every control is put into the opposite of its cleared state, so each expectation below
    // proves a change.
    form.action("mnu_fzg")->setEnabled(true);
    form.action("mnu_save")->setEnabled(true);
    form.CV_Nummer->setEnabled(true);
    form.CV_Wert->setEnabled(true);
    form.CV_Wert->setReadOnly(false);
    form.Alle_speichern->setEnabled(true);
    form.Start->setEnabled(false);
    form.Programm_Kennung->setText("P");
    form.Programm_Kennung->setVisible(true);
    form.Bezeichnung->setPlainText("kept");
    session.main_list.setStringList({"CV1 = 3"});
    session.flags.decoder_read = true;

    // Clearing empties the list and resets the controls and decoder_read, but leaves the name text
    // and the CV table as they were.
    form.action("mnu_clear")->trigger();
    EXPECT_TRUE(session.main_list.stringList().isEmpty());
    EXPECT_FALSE(form.CV_Nummer->isEnabled());
    EXPECT_FALSE(form.CV_Wert->isEnabled());
    EXPECT_TRUE(form.CV_Wert->isReadOnly());
    EXPECT_FALSE(form.Alle_speichern->isEnabled());
    EXPECT_TRUE(form.Start->isEnabled());
    EXPECT_FALSE(form.action("mnu_fzg")->isEnabled());
    EXPECT_FALSE(form.action("mnu_save")->isEnabled());
    EXPECT_TRUE(form.action("mnu_reset")->isEnabled());
    EXPECT_TRUE(form.Programm_Kennung->isHidden());
    EXPECT_EQ(form.Programm_Kennung->text(), "");
    EXPECT_FALSE(session.flags.decoder_read);
    EXPECT_EQ(form.Bezeichnung->toPlainText(), "kept");
    EXPECT_EQ(session.cv_table.cell(39, 2), "4");
}

TEST_F(ClosingFormTest, DecoderInfo) {
    // Only "V07_31" of this firmware text appears in the expected texts.
    session.identity.firmware_text = "V07_31xABC";
    session.identity.chip_code = 2;
    session.files.standard_file_path = "/p/CV_Standart180.txt";
    session.files.help_file_name = "CV_exp.txt";
    // Caption 342 ends at its TAB, which gives "C342" as the decoder line for type 80.
    session.texts.caption_texts.set_entry(342, numbered(342) + "C342\t");
    const struct {
        int type;
        int firmware;
        bool chip168;
        int language;
        const char* text;
    } cases[] = {
        {7, 3, false, 1,
         "T15 V07_31\r\nT16 = 3\r\nDecoder = VM07\r\nT17 = ATmega328\r\nT18 = 2\r\nT19 = "
         "\r\n/p/CV_Standart180.txt\r\n"
         "CV_exp.txt\r\n"},
        {80, 3, true, 1,
         "T15 V07_31\r\nT16 = 3\r\nC342\r\nT17 = ATmega168\r\nT184\r\nT19 = \r\n/p/CV_Standart180.txt\r\n"
         "CV_exp.txt\r\n"},
        {57, 6, false, 1, "T15 V07_31\r\nT16 = 6\r\n\r\nT17 = ATmega328\r\nT18 = 2\r\n<f>/\r\n<f>/"},
        {8, 6, false, 2,
         "T15 V07_31\r\nT16 = 6\r\nDecoder = VM08\r\nT17 = ATmega328\r\nT18 = "
         "2\r\n<f>/CV_exp_vm08QNnl.txt\r\n"
         "<f>/CV_Standart_vm08QNnl.txt"},
    };
    // With firmware 3 the text lists the standard file path and the help file name as the session
    // holds them. With firmware 6 it names files in the program folder instead: empty names for
    // type 57, and VM08 names for type 8 in language 2.
    for (const auto& c : cases) {
        session.link.decoder_type = c.type;
        session.decoder.firmware_number = c.firmware;
        session.decoder.module_version = 4;
        // Only the ATmega168 row shows T18 followed directly by 4, with no " = ". The other rows
        // show T18 = 2.
        session.identity.chip_is_168 = c.chip168;
        session.settings.language = c.language;
        QString expected = c.text;
        expected.replace("<f>", folder);
        EXPECT_EQ(decoder_info_text(session), expected) << c.type;
    }
    prompts.expect_answer(Answer::Ok);
    // The menu entry shows the same information in a plain OK box without an icon.
    form.action("mnu_cv_datei")->trigger();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::Ok);
    EXPECT_EQ(prompts.shown()[0].message.icon, Icon::None);
}

} // namespace
