#include "frame_fixture.h"

#include "frame/language_dialog.h"
#include "frame/language_files.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {

TEST(TextTableLoad, StaleEntriesStayAndTheLimitHolds) {
    TextTable t(500);
    QStringList first, second, longer;
    for (int n = 1; n <= 300; ++n)
        first << QStringLiteral("A%1").arg(n);
    for (int n = 1; n <= 250; ++n)
        second << QStringLiteral("B%1").arg(n);
    for (int n = 1; n <= 700; ++n)
        longer << QStringLiteral("C%1").arg(n);
    load_text_table(t, first);
    load_text_table(t, second);
    EXPECT_EQ(t.entry(1), "B1");
    EXPECT_EQ(t.entry(250), "B250");
    EXPECT_EQ(t.entry(251), "A251"); // a shorter file leaves the tail of the earlier one
    EXPECT_EQ(t.entry(0), "");
    load_text_table(t, {});
    EXPECT_EQ(t.entry(1), "B1"); // an empty file changes nothing
    load_text_table(t, longer);
    EXPECT_EQ(t.entry(500), "C500"); // lines past the last entry are dropped
}

TEST(LanguageFiles, TheFifteenFileNamesAndTheMissingFileMessage) {
    const char* stems[] = {"Deutsch", "Dutch", "English", "Spanisch", "Franz"};
    for (int code = 1; code <= 5; ++code)
        EXPECT_STREQ(language_info(code)->stem, stems[code - 1]);
    EXPECT_EQ(language_info(0), nullptr);
    EXPECT_EQ(language_info(6), nullptr);
    EXPECT_EQ(
        missing_language_file_message("Franz_cap.txt"),
        "File [Franz_cap.txt] not available !\r\nSet language to German.\r\n\r\nProgram will be closed");
}

TEST_F(FrameFixture, MissingMenuFileStopsBeforeTheCaptionFile) {
    remove_file("Deutsch_mnu.txt");
    write_text_lines(folder + "/Deutsch_cap.txt", {"0001new caption\t"});
    const auto missing = load_language_tables(session.texts, folder, "Deutsch");
    EXPECT_EQ(missing, QString("Deutsch_mnu.txt"));
    EXPECT_EQ(session.texts.var_texts.message(1), "DE V1"); // read in full before
    EXPECT_EQ(session.texts.caption_texts.entry(1), "");    // never opened
}

// A started German main window.
class LanguageSwitchTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        store_setting("Language", "1");
        store_setting("Com_Port", "2");
        store_setting("Expert", "0");
        form = std::make_unique<Hauptform>(session);
        ASSERT_TRUE(form->Form_Initialize());
    }
    std::unique_ptr<Hauptform> form;
};

TEST_F(LanguageSwitchTest, CaptionsAndMenuTextsChangeAtOnce) {
    session.main_list.setStringList({"CV1 = 3"});
    form->Bezeichnung->setPlainText("name");
    form->Zusatz_Text->setPlainText("text");
    form->action("mnu_english")->trigger();
    EXPECT_EQ(session.settings.language, 3);
    EXPECT_EQ(setting("Language"), "3");
    EXPECT_TRUE(form->action("mnu_english")->isChecked());
    EXPECT_FALSE(form->action("mnu_german")->isChecked());
    EXPECT_EQ(form->windowTitle(), "V07_31x   EN C872");
    EXPECT_EQ(form->Start->text(), "EN C884");
    EXPECT_EQ(form->Label7->text(), "EN C882     EN C883");
    EXPECT_EQ(form->action("mnu_datei")->text(), " EN M1");
    EXPECT_EQ(form->action("mnu_about")->text(), " EN M127");
    EXPECT_EQ(form->action("mnu_exit")->text(), " EN M30");
    // Entries without a menu text keep the designed caption in every language.
    EXPECT_EQ(form->action("mnu_spanisch")->text(), "Spanisch");
    EXPECT_EQ(form->action("mnu_CV_clear")->text(), QString::fromUtf8("Alle CVs zurücksetzen"));
    EXPECT_EQ(form->action("mnu_version")->text(), "V07_31x");
    EXPECT_EQ(session.message_text(320), "EN V320");
    EXPECT_EQ(session.message_text(350), "DE V350"); // English has 320 message lines
    EXPECT_TRUE(session.main_list.stringList().isEmpty());
    EXPECT_TRUE(form->Bezeichnung->toPlainText().isEmpty());
    EXPECT_TRUE(form->Zusatz_Text->toPlainText().isEmpty());
    // Nothing else is read again.
    EXPECT_EQ(session.explanation_table.line(1, 1), "DE CV1");
    EXPECT_EQ(session.cv_table.cell(1, 4), "DE name 1");
}

TEST_F(LanguageSwitchTest, CaptionsAreCutAtTheFirstTabFromTheFifthCharacter) {
    QStringList cap;
    for (int n = 1; n <= 884; ++n)
        cap << numbered(n) + QStringLiteral("x%1\tt").arg(n);
    cap[872] = "0873\tafter";     // TAB at the fifth character: empty text
    cap[873] = "08\t4Text\tmore"; // a TAB inside the prefix does not count
    cap[874] = "0875no tab here"; // no TAB: the rest of the line
    cap[875] = "";                // nothing: the caption stays
    cap[881] = "0882\t";          // Label7 keeps its five blanks with an empty part
    write_text_lines(folder + "/Dutch_cap.txt", cap);
    const QString before = form->Label3[0]->text();
    form->action("mnu_dutch")->trigger();
    EXPECT_EQ(form->Alle_speichern->text(), "");
    EXPECT_EQ(form->Einzelne_speichern->text(), "Text");
    EXPECT_EQ(form->Label1->text(), "no tab here");
    EXPECT_EQ(form->Label3[0]->text(), before);
    EXPECT_EQ(form->Label7->text(), "     x883");
    EXPECT_EQ(form->Label4[0]->text(), "x878");
}

TEST_F(LanguageSwitchTest, MenuTextWithTabAtTheFifthCharacterIsOneBlank) {
    QStringList mnu;
    for (int n = 1; n <= 127; ++n)
        mnu << numbered(n) + QStringLiteral("m%1\t").arg(n);
    mnu[0] = "0001\tDatei";
    write_text_lines(folder + "/Dutch_mnu.txt", mnu);
    form->action("mnu_dutch")->trigger();
    EXPECT_EQ(form->action("mnu_datei")->text(), " ");
    EXPECT_EQ(form->action("mnu_open")->text(), " m3");
}

TEST_F(LanguageSwitchTest, SwitchToALanguageWithAMissingFileEndsAndStoresGerman) {
    prompts.expect_answer(Answer::Ok);
    form->action("mnu_franz")->trigger(); // no Franz files in the folder
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(prompts.messages(), QStringList{missing_language_file_message("Franz_var.txt")});
    EXPECT_EQ(setting("Language"), "1");
}

TEST_F(FrameFixture, LanguageDialogGuessesAndTakesThePick) {
    const struct {
        const char* country;
        int guessed;
        const char* selected;
        int pick; // -1: OK on the guess
        int language;
    } cases[] = {
        {"deu", 1, "Deutsch", -1, 1},       {"nld", 2, "Nederlands", 3, 4},   {"", 3, "English", -1, 3},
        {"chile", 4, "Spaanse taal", 0, 1}, {"france", 5, "Français", -1, 5},
    };
    for (const auto& c : cases) {
        Language dialog(session, c.country);
        EXPECT_EQ(session.settings.language, c.guessed) << c.country;
        EXPECT_EQ(dialog.Combo1->count(), 5);
        EXPECT_EQ(dialog.Combo1->currentText(), QString::fromUtf8(c.selected)) << c.country;
        if (c.pick >= 0) dialog.Combo1->setCurrentIndex(c.pick);
        dialog.OKButton->click();
        EXPECT_EQ(session.settings.language, c.language) << c.country;
    }
}

TEST_F(FrameFixture, LanguageDialogCloseBoxKeepsTheGuess) {
    Language dialog(session, "nld");
    dialog.Combo1->setCurrentIndex(4);
    dialog.show();
    dialog.close();
    EXPECT_EQ(session.settings.language, 2);
    EXPECT_EQ(ended, 0);
}

} // namespace
