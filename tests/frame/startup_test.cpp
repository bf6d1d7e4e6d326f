/*
 * Tests Hauptform::Form_Initialize. Each StartCase stores settings, removes or rewrites program
 * files, sets how the language dialog is answered and queues an Ok for each expected message box.
 * The test then checks how many dialogs appeared, whether the start ended, the messages and the
 * settings left behind. For starts that go on, it also checks the language, the window title, the
 * menus, the loaded tables and the CV selection. Further fixture tests cover first-run defaults,
 * settings that cannot be saved, Cancel in the language dialog and focus on the first activation.
 */
#include "frame_fixture.h"

#include "frame/language_dialog.h"
#include "frame/session.h"

#include "platform/program_folder.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {
// What setting() gives for a key that is not stored, as the Cancel test expects for Language.
const QString kNone = QStringLiteral("<none>");

// Messages are matched as fragments, and after lists only the keys that a case checks.
struct StartCase {
    const char* name;
    std::vector<std::pair<QString, QString>> stored; // settings before the start
    QStringList removed_files;
    int dialogs;          // language dialogs expected; each picks dialog_pick
    int dialog_pick;      // Combo1 index picked
    QStringList messages; // fragments of the message boxes, in order
    bool ended;
    int language;                                              // after start-up (when not ended)
    QString com_text;                                          // what COM shows
    std::vector<std::pair<QString, QString>> after;            // settings after the start
    std::vector<std::pair<QString, QStringList>> written = {}; // files replaced before the start
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartupTest : public FrameFixture, public ::testing::WithParamInterface<StartCase> {};

// Markers that the test replaces with the program folder and with the mapped home folder before
// comparing.
const QString kFolderMarker = QStringLiteral("<folder>");
const QString kHomeMarker = QStringLiteral("<home>");

// An empty store asks for the language and stores Com_Port 1, Expert 0 and the program folder for
// both paths. A language of 0 or a non-number, or a missing Com_Port, asks again, and 7 falls back
// to German. A Dutch or English explanation that is missing or damaged is named and German takes
// over. A German one that is empty or damaged, or a missing standard file, ends the start, and
// damaged files are named with their line after V650.
std::vector<StartCase> start_cases() {
    return {
        {"EmptyStoreAsksLanguageAndStoresDefaults",
         {},
         {},
         1,
         1,
         {},
         false,
         2,
         "COM1",
         {{"Language", "2"},
          {"Com_Port", "1"},
          {"Expert", "0"},
          {"Location", kFolderMarker},
          {"ATMELpath", kFolderMarker}}},
        {"LaterRunStartsInStoredLanguage",
         {{"Language", "3"}, {"Com_Port", "3"}, {"Expert", "1"}, {"ATMELpath", "/x"}, {"Location", "/y"}},
         {},
         0,
         0,
         {},
         false,
         3,
         "COM3",
         {{"Language", "3"}, {"Com_Port", "3"}, {"Expert", "1"}, {"ATMELpath", "/x"}}},
        {"ComPortMissingWithLanguageStoredAsksAgain",
         {{"Language", "2"}},
         {},
         1,
         2,
         {},
         false,
         3,
         "COM1",
         {{"Language", "3"}, {"Com_Port", "1"}}},
        {"LanguageZeroAsks",
         {{"Language", "0"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         1,
         0,
         {},
         false,
         1,
         "COM2",
         {{"Language", "1"}}},
        {"LanguageNotANumberAsks",
         {{"Language", "abc"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         1,
         1,
         {},
         false,
         2,
         "COM2",
         {{"Language", "2"}}},
        {"UnsupportedLanguageFallsBackToGerman",
         {{"Language", "7"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"Unsupported language selected !\r\nLanguage set to German."},
         false,
         1,
         "COM2",
         {{"Language", "1"}}},
        {"MissingDutchExplanationIsNamedAndGermanTakesOver",
         {{"Language", "2"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {"CV_exp_NL.txt"},
         0,
         0,
         {"NL V1 <folder>/CV_exp_NL.txt NL V2\r\nNL V652"},
         false,
         1,
         "COM2",
         {{"Language", "1"}}},
        {"DamagedDutchExplanationIsNamedWithItsLine",
         {{"Language", "2"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"NL V1 <folder>/CV_exp_NL.txt NL V650 5\r\nNL V652"},
         false,
         1,
         "COM2",
         {{"Language", "1"}},
         {{"CV_exp_NL.txt", {"001;1", "NL CV1", "", "", "003;1", "NL CV3"}}}},
        {"EmptyGermanExplanationEnds",
         {{"Language", "1"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"DE V1 <folder>/CV_exp.txt DE V650 1"},
         true,
         1,
         "COM2",
         {{"Language", "1"}},
         {{"CV_exp.txt", {}}}},
        {"MissingGermanExplanationEnds",
         {{"Language", "1"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {"CV_exp.txt"},
         0,
         0,
         {"DE V1 <folder>/CV_exp.txt DE V2"},
         true,
         1,
         "COM2",
         {}},
        {"DamagedEnglishExplanationAndDamagedGermanOneEnd",
         {{"Language", "3"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"EN V1 <folder>/CV_exp_EN.txt EN V650 2\r\nEN V652", "DE V1 <folder>/CV_exp.txt DE V650 1"},
         true,
         1,
         "COM2",
         {{"Language", "1"}},
         {{"CV_exp_EN.txt", {"001;3", "\x01\x02"}}, {"CV_exp.txt", {"Ende"}}}},
        {"MissingStandardFileEnds",
         {{"Language", "1"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {"CV_Standart180.txt"},
         0,
         0,
         {"DE V1 <folder>/CV_Standart180.txt DE V2"},
         true,
         1,
         "COM2",
         {}},
        {"ComPortNotANumberIsOneBadSettingAndKeepsTheLanguage",
         {{"Language", "3"}, {"Com_Port", "abc"}, {"Expert", "1"}, {"ATMELpath", "/x"}},
         {},
         0,
         0,
         {"EN V756"}, // told once the language is loaded
         false,
         3,
         "COM1",
         {{"Language", "3"}, {"Com_Port", "1"}, {"Expert", "1"}, {"ATMELpath", "/x"}}},
        {"StandardFileWithoutALineEnds",
         {{"Language", "1"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"DE V1 <folder>/CV_Standart180.txt DE V650 3"},
         true,
         1,
         "COM2",
         {},
         {{"CV_Standart180.txt",
           {"CV;Wert", "1;3;3;Adresse;;;;;;;;;1 - 126;--", "3;3;3;Zweite;;;;;;;;;1 - 126;--"}}}},
        {"StandardFileCutShortEnds",
         {{"Language", "1"}, {"Com_Port", "2"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"DE V1 <folder>/CV_Standart180.txt DE V650 2"},
         true,
         1,
         "COM2",
         {},
         {{"CV_Standart180.txt", {"CV;Wert", "1;3;3;Adr"}}}},
        {"DamagedGermanMessageFileEnds",
         {{"Language", "1"}, {"Com_Port", "3"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"Die Datei [Deutsch_var.txt] ist beschädigt (Zeile 2) !\r\nFile [Deutsch_var.txt] is damaged (line "
          "2) !"},
         true,
         1,
         "COM3",
         {{"Language", "1"}},
         {{"Deutsch_var.txt", {"0001Die Datei", "0003Zeile 3"}}}},
        {"DamagedDutchCaptionFileEndsAndStoresGerman",
         {{"Language", "2"}, {"Com_Port", "3"}, {"Expert", "0"}},
         {},
         0,
         0,
         {"File [Dutch_cap.txt] is damaged (line 1) !\r\nSet language to German."},
         true,
         2,
         "COM3",
         {{"Language", "1"}},
         {{"Dutch_cap.txt", {QString::fromLatin1("\0\x7f\x80\x10", 4)}}}},
        {"PortOutsideTheChooserShowsNothing",
         {{"Language", "1"}, {"Com_Port", "40"}, {"Expert", "0"}},
         {},
         0,
         0,
         {},
         false,
         1,
         "",
         {{"Com_Port", "40"}}},
        {"UnreadableExpertIsResetAndStartGoesOn",
         {{"Language", "1"}, {"Com_Port", "3"}, {"Expert", "x1"}, {"ATMELpath", "/x"}},
         {},
         0,
         0,
         {"DE V3"},
         false,
         1,
         "COM3",
         {{"Expert", "0"}}},
        {"MissingExpertTakesItsDefaultSilently",
         {{"Language", "1"}, {"Com_Port", "3"}, {"ATMELpath", "/x"}},
         {},
         0,
         0,
         {},
         false,
         1,
         "COM3",
         {{"Expert", "0"}}},
        {"EmptyAtmelPathBecomesTheHomeFolder",
         {{"Language", "1"}, {"Com_Port", "3"}, {"Expert", "0"}, {"ATMELpath", ""}},
         {},
         0,
         0,
         {},
         false,
         1,
         "COM3",
         {{"ATMELpath", kHomeMarker}}},
        {"MissingEnglishMenuFileEndsAndStoresGerman",
         {{"Language", "3"}, {"Com_Port", "3"}, {"Expert", "0"}},
         {"English_mnu.txt"},
         0,
         0,
         {"File [English_mnu.txt] not available !\r\nSet language to German.\r\n\r\nProgram will be closed"},
         true,
         3,
         "COM3",
         {{"Language", "1"}}},
        {"MissingGermanCaptionFileEnds",
         {{"Language", "1"}, {"Com_Port", "3"}, {"Expert", "0"}},
         {"Deutsch_cap.txt"},
         0,
         0,
         {"File [Deutsch_cap.txt] not available !"},
         true,
         1,
         "COM3",
         {{"Language", "1"}}},
    };
}

TEST_P(StartupTest, Runs) {
    const StartCase& c = GetParam();
    // Home is pointed inside the temporary folder; the expected home path is what
    // map_windows_folder makes of C:\.
    qputenv("VELMOR_HOME", (dir.path() + QStringLiteral("/home")).toUtf8());
    for (const auto& [k, v] : c.stored)
        store_setting(k, v);
    for (const QString& f : c.removed_files)
        remove_file(f);
    for (const auto& [name, lines] : c.written)
        ASSERT_TRUE(write_text_lines(folder + u'/' + name, lines).ok);
    // One Ok is queued for each expected message, so every box is answered and the count check
    // below can compare lists.
    for (int i = 0; i < c.messages.size(); ++i)
        prompts.expect_answer(Answer::Ok);

    // Each language dialog that opens is answered by picking dialog_pick in Combo1 and clicking
    // OK; count says how many opened.
    ModalAnswerer<Language> answer([&c](Language& d) {
        d.Combo1->setCurrentIndex(c.dialog_pick);
        d.OKButton->click();
    });
    Hauptform form(session);
    const bool started = form.Form_Initialize();

    EXPECT_EQ(answer.count, c.dialogs);
    EXPECT_EQ(started, !c.ended);
    // ended counts the calls that end the program, once for a start that ends and never for one
    // that goes on.
    EXPECT_EQ(ended, c.ended ? 1 : 0);
    const QStringList shown = prompts.messages();
    ASSERT_EQ(shown.size(), c.messages.size()) << shown.join(" | ").toStdString();
    for (int i = 0; i < shown.size(); ++i) {
        QString expected = c.messages[i];
        expected.replace(kFolderMarker, folder);
        // The expected fragment must occur inside the shown text, with the folder marker replaced
        // by the real folder.
        EXPECT_TRUE(shown[i].contains(expected)) << shown[i].toStdString();
    }
    for (auto [k, v] : c.after) {
        v.replace(kFolderMarker, folder);
        // Values are copies, so markers can be replaced without changing the shared case table.
        v.replace(kHomeMarker, map_windows_folder("C:\\"));
        EXPECT_EQ(setting(k), v) << k.toStdString();
    }
    // This is checked even for ended starts; a port such as 40, which the chooser does not list,
    // leaves it empty.
    EXPECT_EQ(form.COM->currentText(), c.com_text);
    if (c.ended) return;

    EXPECT_EQ(session.settings.language, c.language);
    EXPECT_FALSE(session.flags.initialising);
    const char* entries[] = {"mnu_german", "mnu_dutch", "mnu_english", "mnu_spanisch", "mnu_franz"};
    // The five language entries follow codes 1 to 5, and only the current language is checked.
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(form.action(entries[code - 1])->isChecked(), code == c.language) << entries[code - 1];
    // The written language files prefix their texts with NL for Dutch, EN for English and DE
    // otherwise, so the title, menu and tables show which language was loaded.
    const QString tag = c.language == 2 ? "NL" : c.language == 3 ? "EN" : "DE";
    EXPECT_EQ(form.windowTitle(), "V07_31x   " + tag + " C872");
    EXPECT_EQ(form.action("mnu_datei")->text(), " " + tag + " M1");
    EXPECT_EQ(session.explanation_table.line(1, 1), tag + " CV1");
    EXPECT_EQ(session.cv_table.cell(1, 4), tag + " name 1");
    // CV 1 is selected and shown through the CV selection.
    EXPECT_EQ(form.CV_Nummer->count(), 139);
    EXPECT_EQ(form.CV_Nummer->currentText(), "1");
    EXPECT_EQ(cv_clicks, 1);
    EXPECT_FALSE(form.action("mnu_hilfe_ZR")->isVisible());
    EXPECT_FALSE(form.action("mnu_vergleichen")->isVisible());
    EXPECT_TRUE(session.flags.filling_fields);
    EXPECT_TRUE(session.flags.edit_events_enabled);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupTest, ::testing::ValuesIn(start_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The defaults written on a first run are already in the session and on the port in that same run.
TEST_F(FrameFixture, FirstRunUsesTheStoredDefaultsInTheSameRun) {
    ModalAnswerer<Language> answer([](Language& d) { d.OKButton->click(); });
    Hauptform form(session);
    ASSERT_TRUE(form.Form_Initialize());
    EXPECT_EQ(session.settings.com_port, 1);
    EXPECT_EQ(com->port_number(), 1);
    EXPECT_EQ(session.settings.atmel_path, folder);
    EXPECT_EQ(session.settings.expert_mode, 0);
}

TEST_F(FrameFixture, UnsavableSettingsAreToldOnceAndTheProgramGoesOn) {
    write_language_files(folder, "Deutsch", "DE", 700);
    // A file where the settings folder should be: no save can succeed (whoever runs the test).
    QFile blocker(dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore unsavable(dir.path() + "/blocker/config");
    session.services.settings = &unsavable;
    prompts.expect_answer(Answer::Ok);
    ModalAnswerer<Language> answer([](Language& d) {
        d.Combo1->setCurrentIndex(0);
        d.OKButton->click();
    });
    Hauptform form(session);
    ASSERT_TRUE(form.Form_Initialize());
    // The first failed save tells V660 with the settings file's path.
    EXPECT_EQ(prompts.messages(), QStringList{"DE V660\r\n" + unsavable.file_for(kAppTitle)});
    // Chooser entry 2 saves COM 3 and the language switch saves again; neither adds a message, and
    // the values stay in the session.
    form.select_com_entry(2); // saves again
    form.switch_language(German);
    EXPECT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(session.settings.language, 1);
    EXPECT_EQ(session.settings.com_port, 3);
    // The fixture's store is put back so nothing after the test writes to the unsavable one.
    session.services.settings = store.get();
}

// Cancel shows the closing message in three languages, ends the program and leaves Language
// unstored.
TEST_F(FrameFixture, CancelInTheLanguageDialogEndsWithoutStoring) {
    prompts.expect_answer(Answer::Ok);
    ModalAnswerer<Language> answer([](Language& d) { d.CancelButton->click(); });
    Hauptform form(session);
    EXPECT_FALSE(form.Form_Initialize());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(
        prompts.messages(),
        QStringList{"Programm wird beendet !\r\n\r\nProgramma sluit !\r\n\r\nProgram will be closed !"});
    EXPECT_EQ(setting("Language"), kNone);
}

// The first activation sets first_activation_done and puts focus on Start. A later activation
// leaves focus where the user put it.
TEST_F(FrameFixture, FirstActivationFocusesStartOnce) {
    store_german_run(1);
    Hauptform form(session);
    ASSERT_TRUE(form.Form_Initialize());
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    EXPECT_TRUE(form.first_activation_done);
    EXPECT_TRUE(form.Start->hasFocus());
    form.COM->setFocus();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_TRUE(form.COM->hasFocus());
}

} // namespace
