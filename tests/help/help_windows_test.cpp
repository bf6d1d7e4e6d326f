/*
 * Tests of the help text windows, the two about windows, help file checking and the system
 * information starter, run on HelpTest's session. In that session the program folder is a
 * temporary folder, prompts are scripted and recorded, and print jobs go to a PDF file. Each test
 * writes help files into the folder, then loads a window through HelpTextWindow::Form_Load or
 * load_help_window. It then compares the window's texts, the recorded prompt messages or the
 * printed lines. Tests that read settings first attach a SettingsStore kept in the same temporary
 * folder.
 */
#include "help_fixture.h"

#include "frame/cv_list_format.h"
#include "frame/hauptform.h"
#include "help/frm_about.h"
#include "help/help_commands.h"
#include "help/help_files.h"
#include "help/help_text_window.h"
#include "help/ueber_uns.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace velmor::test {
namespace {

// Adds nothing to HelpTest; the separate name only groups these tests in the output.
class HelpWindowTest : public HelpTest {};

// Line ends CRLF must become single newlines with the empty line kept. The lone byte 0xC4, which
// is not valid UTF-8, must show as "Ä", as it does in Latin-1.
TEST_F(HelpWindowTest, ShowsTheWholeFileLineByLine) {
    struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"Zeile 1\r\n\r\nZeile 3\r\n", "Zeile 1\n\nZeile 3\n"},
        {"\xc4nderung\r\n", QStringLiteral("Änderung\n")},
    };
    for (const auto& c : cases) {
        // Truncate matters because both cases write the same file: without it the shorter second
        // case would keep the tail of the first.
        QFile f(dir.filePath(kServoHelpFile));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        // A new window for each case, so Form_Load reads the file as it now stands.
        HelpTextWindow w(s, kServoHilfe);
        ASSERT_TRUE(w.Form_Load());
        EXPECT_EQ(w.Text1->toPlainText(), c.shown) << c.bytes.constData();
        EXPECT_EQ(w.windowTitle(), "c539");
        EXPECT_EQ(w.Drucken->text(), "c540");
        EXPECT_EQ(w.cmdOK->text(), "c541");
        EXPECT_EQ(w.cmdSysInfo->text(), "c542");
    }
}

// With no help file, each kind puts up one message and returns no window. The message starts with
// the file name for the two file-named kinds and with text "m238" for the module kind.
TEST_F(HelpWindowTest, AMissingFileIsToldAndNoWindowOpens) {
    const std::pair<const HelpWindowKind*, QString> cases[] = {{&kServoHilfe, "Servo_Hilfe.hlp"},
                                                               {&kGenerellHilfe, "Generell_Hilfe.hlp"},
                                                               {&kVelmorZrHilfe, "m238"}};
    for (const auto& [kind, first] : cases) {
        prompts.clear();
        // One OK answer per kind; the fixture's destructor fails the test if an answer is left
        // unused.
        prompts.expect_answer(Answer::Ok);
        EXPECT_EQ(load_help_window(s, *kind), nullptr);
        ASSERT_EQ(prompts.messages().size(), 1);
        const QString text = prompts.messages().first();
        EXPECT_TRUE(text.startsWith(first + "\r\n\r\n")) << text;
        // After the empty line comes a number, two spaces and text, the same form as the
        // damaged-file message checked at the end of this file.
        EXPECT_TRUE(text.contains(QRegularExpression("\r\n\r\n[0-9]+  \\S"))) << text;
        // This bare session has no registered dialogs, so show_modeless fails; failing
        // load_help_window must not have registered or shown anything either.
        EXPECT_FALSE(s.dialogs.show_modeless(s, QLatin1String(kind->form))) << "not registered here";
    }
}

TEST_F(HelpWindowTest, ShowsTheFileOfTheChosenLanguageElseTheGermanOne) {
    struct Case {
        int language;
        QStringList present; // files of the program folder besides the German one
        QString shown;
    };
    // A French setting with only an English file falls back to German, not English. The lowercase
    // name with ".HLP" is still found, so name matching does not depend on letter case.
    const Case cases[] = {
        {German, {"Servo_Hilfe_EN.hlp"}, "Servo_Hilfe.hlp"},
        {Dutch, {"Servo_Hilfe_NL.hlp", "Servo_Hilfe_EN.hlp"}, "Servo_Hilfe_NL.hlp"},
        {English, {"Servo_Hilfe_NL.hlp", "Servo_Hilfe_EN.hlp"}, "Servo_Hilfe_EN.hlp"},
        {Spanish, {"Servo_Hilfe_ES.hlp"}, "Servo_Hilfe_ES.hlp"},
        {French, {"servo_hilfe_fr.HLP"}, "servo_hilfe_fr.HLP"},
        {French, {"Servo_Hilfe_EN.hlp"}, "Servo_Hilfe.hlp"},
        {English, {}, "Servo_Hilfe.hlp"},
    };
    for (const Case& c : cases) {
        // A fresh folder per case, so files written for an earlier case cannot be picked up.
        QTemporaryDir folder;
        s.services.program_folder = folder.path();
        s.settings.language = c.language;
        // The German file is always written, so every case has the fallback present.
        for (const QString& name : c.present + QStringList{"Servo_Hilfe.hlp"})
            ASSERT_TRUE(write_text_lines(folder.filePath(name), {"Hilfe", name}).ok);
        HelpTextWindow w(s, kServoHilfe);
        ASSERT_TRUE(w.Form_Load()) << c.language;
        // value(1) gives an empty string when there is no second line, so a short text fails the
        // comparison instead of crashing.
        EXPECT_EQ(w.Text1->toPlainText().split(u'\n').value(1), c.shown)
            << "language " << c.language << ", files " << qPrintable(c.present.join(u' '));
    }
}

TEST_F(HelpWindowTest, EachPrintIsAJobOfItsOwn) {
    write_file(kModuleHelpFile, {"Hilfe zum Modul", "", "CV98 generelle Funktion"});
    HelpTextWindow w(s, kVelmorZrHilfe);
    ASSERT_TRUE(w.Form_Load());
    // No print dialog appears because the fixture sets VELMOR_PRINT_PDF.
    w.Drucken->click(); // no print dialog
    // pdf_lines drops empty lines, so the blank middle line of the file is not in the expected
    // list.
    EXPECT_EQ(printed_lines(), (QStringList{"Hilfe zum Modul", "CV98 generelle Funktion"}));
    // Removing the first PDF makes the second check see only what the second click wrote.
    QFile::remove(pdf);
    w.Drucken->click();
    EXPECT_EQ(printed_lines(), (QStringList{"Hilfe zum Modul", "CV98 generelle Funktion"}))
        << "the second print is a whole job, not joined to the first";
}

TEST_F(HelpWindowTest, ModelessShowRaisesTheOpenWindowInsteadOfASecond) {
    write_file(kModuleHelpFile, {"Hilfe"});
    int made = 0;
    // The factory counts its calls, so the test can tell a raised window from a newly built one.
    s.dialogs.add("VelmorZR_Hilfe", [&](Session& session) {
        ++made;
        return load_help_window(session, kVelmorZrHilfe);
    });
    ASSERT_TRUE(s.dialogs.show_modeless(s, "VelmorZR_Hilfe"));
    QPointer<QDialog> open = s.dialogs.open_modeless("VelmorZR_Hilfe");
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisible());
    EXPECT_FALSE(open->isModal());
    // The second show finds the open window, so made stays at 1 and the same dialog is returned.
    ASSERT_TRUE(s.dialogs.show_modeless(s, "VelmorZR_Hilfe"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(s.dialogs.open_modeless("VelmorZR_Hilfe"), open.data());
    static_cast<HelpTextWindow*>(open.data())->cmdOK->click();
    // OK only schedules deletion. Sending the posted DeferredDelete events carries it out, so the
    // QPointer becomes null and the next show must build anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open.isNull()) << "a closed window is gone";
    // Reopened, it reads the file afresh.
    write_file(kModuleHelpFile, {"Neu"});
    ASSERT_TRUE(s.dialogs.show_modeless(s, "VelmorZR_Hilfe"));
    EXPECT_EQ(made, 2);
    auto* again = static_cast<HelpTextWindow*>(s.dialogs.open_modeless("VelmorZR_Hilfe"));
    EXPECT_EQ(again->Text1->toPlainText(), "Neu\n");
    again->close();
}

TEST_F(HelpWindowTest, SystemInformationProgramFromTheSettings) {
    SettingsStore store(dir.path());
    s.services.settings = &store;
    std::vector<QStringList> started;
    // The starter records program and arguments and reports success, so nothing is run.
    const ProgramStarter starter = [&](const QString& program, const QStringList& args) {
        started.push_back(QStringList{program} + args);
        return true;
    };
    prompts.expect_answer(Answer::Ok);
    StartSysInfo(s, starter);
    // With no Program setting, the message is m982 and nothing is started.
    EXPECT_EQ(prompts.messages().value(0), "m982") << "none set is said as such";

    // A program path that does not exist gives m237, and the starter is never called.
    store.save_setting(kAppTitle, "SystemInfo", "Program", dir.filePath("missing-tool"));
    prompts.expect_answer(Answer::Ok);
    StartSysInfo(s, starter);
    EXPECT_EQ(prompts.messages().value(1), "m237");
    EXPECT_TRUE(started.empty());

    // The bare name "sh" reaches the starter as a full path ending in "/sh", so it is looked up
    // before starting. The quoted part of the Arguments setting stays one argument: "-c" and "echo
    // a b".
    store.save_setting(kAppTitle, "SystemInfo", "Program", "sh");
    store.save_setting(kAppTitle, "SystemInfo", "Arguments", "-c \"echo a b\"");
    StartSysInfo(s, starter);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0][0].endsWith("/sh")) << started[0][0];
    EXPECT_EQ(started[0].mid(1), (QStringList{"-c", "echo a b"}));

    prompts.expect_answer(Answer::Ok);
    // A starter that reports failure gives the same m237 as a missing program.
    StartSysInfo(s, [](const QString&, const QStringList&) { return false; });
    EXPECT_EQ(prompts.messages().value(2), "m237");
}

TEST(AboutWindow, SupportedModelsByVersionKey) {
    Session s;
    // Only entries 37 and 38 are filled. Cases whose key selects neither get the fixed sentence
    // listing the models.
    s.texts.caption_texts.set_entry(37, "0037c37\t");
    s.texts.caption_texts.set_entry(38, "0038c38\t");
    const std::pair<ProgramVersion, const char*> cases[] = {
        {{0, 3, 1}, "c37"},
        {{4, 7, 8}, "c38"},
        {{4, 7, 7}, "VM04, VM05, VM06."},
        {{1, 0, 0}, "VM04, VM05, VM06."},
        {{0, 31, 0}, "VM04, VM05, VM06."},
        {{10, 0, 0}, "c38"},
    };
    // 4.7.7 and 4.7.8 differ only in the last number yet give different sentences, so the whole
    // key decides and not just the major number.
    for (const auto& [version, sentence] : cases)
        EXPECT_EQ(supported_models(s, version_key(version)), QString::fromUtf8(sentence))
            << version_key(version);
}

TEST_F(HelpWindowTest, AboutWindowTextsAndLink) {
    Ueber_uns w(s);
    EXPECT_EQ(w.windowTitle(), "c605 Velmor CV");
    EXPECT_EQ(w.lblVersion->text(), "c607 : V07_31x");
    EXPECT_EQ(w.Text1->toPlainText(), "c608\n\nc613\nc37");
    EXPECT_EQ(w.Label1->text(), "m580  m581");
    std::vector<QUrl> opened;
    // open_url is replaced so clicks are recorded instead of opening a browser.
    w.open_url = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // Only addresses with an http or https scheme are opened; one without a scheme and one with
    // the file scheme are not.
    const std::pair<const char*, bool> addresses[] = {{"https://updates.example.org/v", true},
                                                      {"www.example.org", false},
                                                      {"file:///etc/passwd", false},
                                                      {"http://example.org/a", true}};
    for (const auto& [address, opens] : addresses) {
        opened.clear();
        // Entry 581 is rewritten before each click, so Label1_Click takes the address from the
        // table at click time.
        s.texts.var_texts.set_entry(581, QStringLiteral("0581") + QLatin1String(address));
        w.Label1_Click();
        EXPECT_EQ(opened.size(), opens ? 1u : 0u) << address;
    }
}

TEST_F(HelpWindowTest, PlainAboutWindowTextsVersionAndButtons) {
    SettingsStore store(dir.path());
    s.services.settings = &store;
    frmAbout w(s);
    EXPECT_EQ(w.windowTitle(), "c277 Velmor CV");
    EXPECT_EQ(w.lblTitle->text(), "c278 Velmor CV");
    // Before Form_Load the label shows the program's own version, 0.3.1.
    EXPECT_EQ(w.lblVersion->text(), "c279 0.3.1");
    EXPECT_EQ(w.lblDescription->text(), "c280");
    EXPECT_EQ(w.cmdOK->text(), "c281");
    EXPECT_EQ(w.cmdSysInfo->text(), "c282");
    // Form_Load with a given version replaces the label's version number only.
    w.Form_Load({10, 0, 12});
    EXPECT_EQ(w.lblVersion->text(), "c279 10.0.12");

    std::vector<QStringList> started;
    w.start_program = [&](const QString& program, const QStringList& args) {
        started.push_back(QStringList{program} + args);
        return true;
    };
    // Only the first click needs an answer: it reports m982 because no program is set yet.
    prompts.expect_answer(Answer::Ok);
    w.cmdSysInfo->click();
    EXPECT_EQ(prompts.messages(), QStringList{"m982"});
    store.save_setting(kAppTitle, "SystemInfo", "Program", "sh");
    // With Program now saved, the second click starts it through start_program with no message.
    w.cmdSysInfo->click();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_TRUE(started[0][0].endsWith("/sh")) << started[0][0];
}

// No menu opens it; the registry does, and OK closes it.
TEST_F(HelpWindowTest, PlainAboutWindowIsRegistered) {
    SettingsStore store(dir.path());
    s.services.settings = &store;
    Hauptform form(s);
    // install_help registers frmAbout in the session's dialog registry.
    install_help(form);
    bool shown = false;
    // exec_modal blocks in its own event loop, so the zero timer runs inside it while the dialog
    // is the active modal widget, and clicks OK to end it.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        // An ASSERT in the lambda only returns from the lambda; shown then stays false and the
        // later check fails.
        ASSERT_TRUE(w);
        shown = w->isVisible();
        w->cmdOK->click();
    });
    // OK ends the dialog as accepted, and exec_modal passes that result on.
    EXPECT_EQ(s.dialogs.exec_modal(s, "frmAbout"), std::optional<int>(QDialog::Accepted));
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace velmor::test

namespace velmor::test {
namespace {

// Every help file reader reads through read_help_file: an empty, cut or binary file is refused
// with its name and line, and so is a CV help file without its section headings in order.
TEST_F(HelpWindowTest, DamagedHelpFilesAreRefusedWithFileAndLine) {
    const QByteArray text = "Erste Zeile\r\nZweite Zeile\r\nDritte Zeile\r\n";
    const QByteArray cv_help = "CV 1   Adresse\r\n  Text\r\n\r\nCV 29  Konfiguration\r\n  Text\r\n";
    struct Case {
        const char* what;
        QByteArray bytes;
        int line;
    };
    const Case any_file[] = {
        {"empty", "", 1},
        {"blank lines only", "\r\n \r\n", 1},
        {"cut inside a line", text.left(20), 2},
        {"binary", QByteArray("Erste Zeile\r\nZw\0\x01ite\r\n", 21), 2},
    };
    const Case cv_file[] = {
        {"a help text", text, 4},
        {"sections out of order", "CV 29  Konfiguration\r\n  Text\r\nCV 1   Adresse\r\n  Text\r\n", 3},
        {"a body line beginning with CV", "CV 1   Adresse\r\n  Text\r\nCV-Wert 3\r\n", 3},
        {"a heading without number", "CV 1   Adresse\r\nCV Liste\r\n", 2},
    };
    // Raw bytes are written rather than lines, so the cut and binary cases stay as given. The
    // error must match damaged_file_text for the full path and line exactly.
    auto check = [this](const QString& name, const Case& c) {
        SCOPED_TRACE(name.toStdString() + ": " + c.what);
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const HelpFileRead r = read_help_file(s, name);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, damaged_file_text(s.texts.var_texts, dir.filePath(name), c.line));
    };
    // Every help file kind gets the general cases; only the CV help file gets the heading cases.
    for (const QString& name :
         {kCvHelpFile, kGeneralHelpFile, kModuleHelpFile, kServoHelpFile, kClassHelpFile})
        for (const Case& c : any_file)
            check(name, c);
    for (const Case& c : cv_file)
        check(kCvHelpFile, c);

    // A leading line before the first heading is allowed, and headings 1, 29 and 112 in rising
    // order pass.
    write_file(kCvHelpFile, {"Vorwort", "CV 1   Adresse", "  Text", "CV 29  Konfiguration", "CV 112 Licht"});
    EXPECT_TRUE(read_help_file(s, kCvHelpFile).ok);
    // The CV help file from VELMOR_DATA_DIR must pass the same check, so the test needs that
    // variable to point at the data folder.
    const QByteArray shipped = [] {
        QFile f(qEnvironmentVariable("VELMOR_DATA_DIR") + "/CV_Hilfe.txt");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(shipped.isEmpty());
    QFile f(dir.filePath(kCvHelpFile));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(shipped);
    f.close();
    EXPECT_TRUE(read_help_file(s, kCvHelpFile).ok);

    // The help window tells with its own first line, and does not open.
    write_file(kServoHelpFile, {});
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(load_help_window(s, kServoHilfe), nullptr);
    // The message is the file name, an empty line, the line number with two spaces, then the
    // damaged-file text.
    EXPECT_EQ(prompts.messages(),
              QStringList{"Servo_Hilfe.hlp\r\n\r\n1  " +
                          damaged_file_text(s.texts.var_texts, dir.filePath(kServoHelpFile), 1)});
}

} // namespace
} // namespace velmor::test
