/*
 * Tests the language layer. It covers loading numbered text files into fixed-size tables, the
 * language codes and stems, and the checks that refuse a damaged or missing file by name and line.
 * It also covers switching language in a started window, Qt's own dialogs following that switch,
 * and the dialog that guesses a language from a country string. The fixture's files are rewritten
 * or damaged for each case and read back through load_language_tables. Its fault converts to false
 * on success; otherwise it holds the file name and a line, with 0 for an absent file. The end
 * counter shows when a bad file ends the program.
 */
#include "frame_fixture.h"

#include "frame/language_dialog.h"
#include "frame/language_files.h"
#include "platform/qt_translations.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

using namespace velmor;
using namespace velmor::test;

namespace {

// A table of 500 entries: each load writes entries from 1 upward, one per line, and keeps whatever
// it does not reach.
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
    // Entry 0 is outside the numbering and reads as empty.
    EXPECT_EQ(t.entry(0), "");
    load_text_table(t, {});
    EXPECT_EQ(t.entry(1), "B1"); // an empty file changes nothing
    load_text_table(t, longer);
    EXPECT_EQ(t.entry(500), "C500"); // lines past the last entry are dropped
}

TEST(LanguageFiles, TheFifteenFileNamesAndTheMissingFileMessage) {
    const char* stems[] = {"Deutsch", "Dutch", "English", "Spanisch", "Franz"};
    // Codes 1 to 5 give the stems in this order; 0 and 6 fall outside and give null.
    for (int code = 1; code <= 5; ++code)
        EXPECT_STREQ(language_info(code)->stem, stems[code - 1]);
    EXPECT_EQ(language_info(0), nullptr);
    EXPECT_EQ(language_info(6), nullptr);
    EXPECT_EQ(
        missing_language_file_message("Franz_cap.txt"),
        "File [Franz_cap.txt] not available !\r\nSet language to German.\r\n\r\nProgram will be closed");
}

TEST_F(FrameFixture, MissingMenuFileStopsBeforeTheCaptionFile) {
    // Files load in the order var, mnu, cap. With the menu file gone, the caption file is never
    // read, so its new line does not show up.
    remove_file("Deutsch_mnu.txt");
    write_text_lines(folder + "/Deutsch_cap.txt", {"0001new caption\t"});
    const auto missing = load_language_tables(session.texts, folder, "Deutsch");
    EXPECT_EQ(missing, (LanguageFileFault{"Deutsch_mnu.txt", 0}));
    EXPECT_EQ(session.texts.var_texts.message(1), "DE V1"); // read in full before
    EXPECT_EQ(session.texts.caption_texts.entry(1), "");    // never opened
}

// Numbered lines up to `last`, each with a text (and the TAB of menu and caption files).
void grow(QStringList& lines, int last, const char* after) {
    // Appending starts after the lines already present. With 3 lines and last 5, it adds
    // "0004Text" and "0005Text", each followed by after.
    for (int n = static_cast<int>(lines.size()) + 1; n <= last; ++n)
        lines << QStringLiteral("%1Text%2").arg(n, 4, 10, QLatin1Char('0')).arg(QLatin1String(after));
}

TEST_F(FrameFixture, DamagedLanguageFilesAreRefusedWithFileAndLine) {
    const QString stem = "Deutsch";
    const struct {
        const char* name;
        const char* file;
        // damage edits the freshly written lines; line is the 1-based line the fault must name.
        std::function<void(QStringList&)> damage;
        int line;
    } cases[] = {
        {"empty", "var", [](QStringList& l) { l.clear(); }, 1},
        {"cut inside a caption line", "cap", [](QStringList& l) { l = l.mid(0, 500), l[499].chop(8); }, 500},
        {"cut after a line", "var", [](QStringList& l) { l.removeLast(); },
         std::ranges::max(used_text_numbers::var)},
        {"binary", "mnu", [](QStringList& l) { l[40] = QString::fromLatin1("0041\0\x01\x02\t", 8); }, 41},
        {"wrong prefix", "var", [](QStringList& l) { l[9] = "0011" + l[9].mid(4); }, 10},
        {"prefix shorter than four digits", "cap", [](QStringList& l) { l[3] = "004\tText\t"; }, 4},
        {"empty line", "cap", [](QStringList& l) { l[6].clear(); }, 7},
        {"menu text without TAB", "mnu", [](QStringList& l) { l[2] = "0003Open"; }, 3},
        {"needed text left empty", "var", [](QStringList& l) { l[297] = "0298"; }, 298},
        {"needed caption is only a TAB", "cap", [](QStringList& l) { l[872] = "0873\tafter"; }, 873},
        {"menu numbers past the menu table", "mnu", [](QStringList& l) { grow(l, 600, "\t"); }, 501},
        {"caption numbers past the caption table", "cap", [](QStringList& l) { grow(l, 1001, "\t"); }, 1001},
        {"message numbers past the message table", "var", [](QStringList& l) { grow(l, 1200, ""); }, 1001},
    };
    for (const auto& c : cases) {
        // All three clean files are rewritten first, so the damage from the previous case does not
        // linger.
        write_language_files(folder, stem, "DE");
        const QString name = stem + "_" + c.file + ".txt";
        QStringList lines = read_text_lines(folder + u'/' + name).lines;
        c.damage(lines);
        // A failed write stops the test, since the load would otherwise read the old file.
        ASSERT_TRUE(write_text_lines(folder + u'/' + name, lines).ok);
        EXPECT_EQ(load_language_tables(session.texts, folder, stem), (LanguageFileFault{name, c.line}))
            << c.name;
    }
    write_language_files(folder, stem, "DE");
    // With undamaged files, loading reports no fault.
    EXPECT_FALSE(load_language_tables(session.texts, folder, stem));
}

// A started German main window.
class LanguageSwitchTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // Form_Initialize reads these stored settings, so the window starts in German.
        store_german_run(2);
        form = std::make_unique<Hauptform>(session);
        ASSERT_TRUE(form->Form_Initialize());
    }
    std::unique_ptr<Hauptform> form;
};

TEST_F(LanguageSwitchTest, CaptionsAndMenuTextsChangeAtOnce) {
    session.main_list.setStringList({"CV1 = 3"});
    form->Bezeichnung->setPlainText("name");
    form->Zusatz_Text->setPlainText("text");
    // Triggering the entry both stores language 3 and reloads the English text files at once.
    form->action("mnu_english")->trigger();
    EXPECT_EQ(session.settings.language, 3);
    EXPECT_EQ(setting("Language"), "3");
    EXPECT_TRUE(form->action("mnu_english")->isChecked());
    EXPECT_FALSE(form->action("mnu_german")->isChecked());
    // The title joins the version text "V07_31x", three spaces and caption 872.
    EXPECT_EQ(form->windowTitle(), "V07_31x   EN C872");
    EXPECT_EQ(form->Start->text(), "EN C884");
    EXPECT_EQ(form->Label7->text(), "EN C882     EN C883");
    // A menu text is the text before the TAB, with one leading space.
    EXPECT_EQ(form->action("mnu_datei")->text(), " EN M1");
    EXPECT_EQ(form->action("mnu_about")->text(), " EN M127");
    EXPECT_EQ(form->action("mnu_exit")->text(), " EN M30");
    // Entries without a menu text take their words from the caption texts.
    EXPECT_EQ(form->action("mnu_spanisch")->text(), " EN C955");
    EXPECT_EQ(form->action("mnu_Lorry")->text(), " EN C957");
    EXPECT_EQ(form->action("mnu_CV_clear")->text(), " EN C911");
    EXPECT_EQ(form->action("mnu_Pre_Fahrzeug3")->text(), " EN C914");
    EXPECT_EQ(form->action("mnu_version")->text(), "V07_31x");
    EXPECT_EQ(session.message_text(320), "EN V320");
    // The switch also empties the main list and both text boxes.
    EXPECT_TRUE(session.main_list.stringList().isEmpty());
    EXPECT_TRUE(form->Bezeichnung->toPlainText().isEmpty());
    EXPECT_TRUE(form->Zusatz_Text->toPlainText().isEmpty());
    // Nothing else is read again.
    EXPECT_EQ(session.explanation_table.line(1, 1), "DE CV1");
    EXPECT_EQ(session.cv_table.cell(1, 4), "DE name 1");
}

TEST_F(LanguageSwitchTest, CaptionsAndMenuTextsEndAtTheFirstTabFromTheFifthCharacter) {
    QStringList cap = read_text_lines(folder + "/Dutch_cap.txt").lines;
    cap[873] = "0874Text\tmore\tx"; // the text ends at the first TAB
    cap[0] = "0001\t";              // a number the program does not read may be without text
    write_text_lines(folder + "/Dutch_cap.txt", cap);
    QStringList mnu = read_text_lines(folder + "/Dutch_mnu.txt").lines;
    mnu[2] = "0003Open\t";
    write_text_lines(folder + "/Dutch_mnu.txt", mnu);
    form->action("mnu_dutch")->trigger();
    // Einzelne_speichern shows caption 874 and Label4[0] shows caption 878.
    EXPECT_EQ(form->Einzelne_speichern->text(), "Text");
    EXPECT_EQ(form->Label4[0]->text(), "NL C878");
    EXPECT_EQ(form->action("mnu_open")->text(), " Open");
    EXPECT_EQ(ended, 0);
}

TEST_F(LanguageSwitchTest, SwitchToALanguageWithADamagedFileEndsAndStoresGerman) {
    write_text_lines(folder + "/Dutch_mnu.txt", {"0001Bestand\t", "0002Open"});
    prompts.expect_answer(Answer::Ok);
    form->action("mnu_dutch")->trigger();
    EXPECT_EQ(ended, 1);
    // Exactly one message is shown, the damaged-file text naming the file and line, and German is
    // stored as the language setting.
    EXPECT_EQ(prompts.messages(), QStringList{language_file_message({"Dutch_mnu.txt", 2})});
    EXPECT_EQ(setting("Language"), "1");
}

TEST_F(LanguageSwitchTest, SwitchToALanguageWithAMissingFileEndsAndStoresGerman) {
    prompts.expect_answer(Answer::Ok);
    form->action("mnu_franz")->trigger(); // no Franz files in the folder
    EXPECT_EQ(ended, 1);
    // The message file is the first one looked for, so it is the one named.
    EXPECT_EQ(prompts.messages(), QStringList{missing_language_file_message("Franz_var.txt")});
    EXPECT_EQ(setting("Language"), "1");
}

// What Qt's own boxes show: a question's Yes/No/Cancel, an input box's OK/Cancel and the open
// dialog's title, labels, Open button and Back tool tip.
QStringList qt_box_words(QWidget* parent) {
    // Each block opens a real Qt dialog. Its ModalAnswerer polls every 5 ms for the active modal
    // dialog of its type, records the words and closes the dialog. Each answerer's scope ends
    // before the next dialog opens.
    QtPrompts real(parent);
    QStringList shown;
    {
        ModalAnswerer<QMessageBox> answer([&](QMessageBox& b) {
            for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                shown << b.button(button)->text();
            // Clicking Cancel closes the question so that message returns.
            b.button(QMessageBox::Cancel)->click();
        });
        real.message("?", Buttons::YesNoCancel);
    }
    {
        ModalAnswerer<QInputDialog> answer([&](QInputDialog& d) {
            auto* box = d.findChild<QDialogButtonBox*>();
            shown << box->button(QDialogButtonBox::Ok)->text()
                  << box->button(QDialogButtonBox::Cancel)->text();
            d.reject();
        });
        real.input_box("?", "title", "");
    }
    {
        ModalAnswerer<QFileDialog> answer([&](QFileDialog& d) {
            shown << d.windowTitle();
            for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                shown << d.findChild<QLabel*>(label)->text();
            shown << d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
            shown << d.findChild<QWidget*>("backButton")->toolTip();
            d.reject();
        });
        // The open dialog starts in the temp folder with a ZIP filter.
        real.open_file({QString(), QDir::tempPath(), QString(), "ZIP (*.zip)"});
    }
    // The result holds eleven words in the order question, input box, file dialog, matching each
    // row below.
    return shown;
}

// Qt's boxes and file dialogs answer in the chosen language, switched with it, from Qt's own
// translations.
TEST_F(LanguageSwitchTest, QtBoxesAndFileDialogsSpeakTheChosenLanguage) {
    // The Spanish and French files let those switches succeed instead of ending the program.
    write_language_files(folder, "Spanisch", "ES");
    write_language_files(folder, "Franz", "FR");
    const struct {
        const char* entry;
        const char* language;
        QStringList words;
    } cases[] = {
        {"mnu_german",
         "de",
         {"&Ja", "&Nein", "Abbrechen", "OK", "Abbrechen", "Öffnen",
          "Suchen in:", "Datei&name:", "Dateien des Typs:", "&Öffnen", "Zurück"}},
        {"mnu_dutch",
         "nl",
         {"&Ja", "&Nee", "Annuleren", "OK", "Annuleren", "Openen",
          "Zoeken in:", "Bestands&naam:", "Bestanden van type:", "&Openen", "Terug"}},
        {"mnu_spanisch",
         "es",
         {"&Sí", "&No", "Cancelar", "Aceptar", "Cancelar", "Abrir",
          "Ver en:", "&Nombre de fichero:", "Ficheros de tipo:", "&Abrir", "Atrás"}},
        {"mnu_franz",
         "fr",
         {"&Oui", "&Non", "Annuler", "OK", "Annuler", "Ouvrir",
          "Voir dans :", "&Nom de fichier :", "Fichiers de type :", "&Ouvrir", "Précédent"}},
        // Back to Qt's own English.
        {"mnu_english",
         "en",
         {"&Yes", "&No", "Cancel", "OK", "Cancel", "Open",
          "Look in:", "File &name:", "Files of type:", "&Open", "Back"}},
    };
    // All translation files are checked before the first switch, so the test is skipped as a whole
    // rather than run halfway.
    for (const auto& c : cases) {
        if (QString(c.language) != "en" && !QFileInfo::exists(qt_translation_file(c.language)))
            GTEST_SKIP() << "Qt's translations are not installed: "
                         << qPrintable(qt_translation_file(c.language));
    }
    for (const auto& c : cases) {
        // Each switch must also swap Qt's translations, since the dialogs are opened only after
        // it.
        form->action(c.entry)->trigger();
        EXPECT_EQ(qt_box_words(form.get()), c.words) << c.language;
    }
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
        // Building the dialog already sets the language from the country: "deu" gives 1, "nld" 2,
        // empty 3, "chile" 4 and "france" 5.
        Language dialog(session, c.country);
        EXPECT_EQ(session.settings.language, c.guessed) << c.country;
        EXPECT_EQ(dialog.Combo1->count(), 5);
        EXPECT_EQ(dialog.Combo1->currentText(), QString::fromUtf8(c.selected)) << c.country;
        // Index i picks language i+1, so "nld" with pick 3 ends at language 4.
        if (c.pick >= 0) dialog.Combo1->setCurrentIndex(c.pick);
        dialog.OKButton->click();
        EXPECT_EQ(session.settings.language, c.language) << c.country;
    }
}

TEST_F(FrameFixture, LanguageDialogCloseBoxKeepsTheGuess) {
    Language dialog(session, "nld");
    // Index 4 is chosen but never confirmed, so the close box leaves the guess at 2 and does not
    // end the program.
    dialog.Combo1->setCurrentIndex(4);
    dialog.show();
    dialog.close();
    EXPECT_EQ(session.settings.language, 2);
    EXPECT_EQ(ended, 0);
}

} // namespace
