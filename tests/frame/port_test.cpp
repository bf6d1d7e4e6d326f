/*
 * Tests the serial-port side of the main form: the port search, the messages for ports that fail
 * to open, reading a port number back out of a search line, the search dialog, the COM chooser and
 * the Ctrl+X key. PortTest maps every COM number from 1 to 31, through VELMOR_COM<n> environment
 * variables, to a device path that does not exist. map_pty then points single numbers at
 * pseudo-terminals, so only those numbers can open. Each test works on the fixture's com port and
 * port map, which the search and the form read, and TearDown closes that port before removing the
 * mappings.
 */
#include "frame_fixture.h"

#include "frame/aktive_com.h"
#include "frame/frm_splash.h"
#include "frame/language_files.h"
#include "frame/shared_procedures.h"
#include "sim/pty.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <cstring>

using namespace velmor;
using namespace velmor::test;
using velmor::sim::Pty;

namespace {

// COM numbers mapped by VELMOR_COM<n>: the given ones to pseudo-terminals, all others to
// devices that do not exist.
class PortTest : public FrameFixture {
  protected:
    // Numbers above 31 get no variable at all, which is what the "no device behind the number"
    // case relies on when it opens COM 32.
    void SetUp() override {
        FrameFixture::SetUp();
        for (int n = 1; n <= 31; ++n)
            qputenv(qPrintable(QStringLiteral("VELMOR_COM%1").arg(n)),
                    QStringLiteral("/nonexistent/ttyVELMOR%1").arg(n).toUtf8());
    }
    // The port is closed first, then each of the 31 variables set in SetUp is removed, so no
    // mapping reaches the next test.
    void TearDown() override {
        com->close();
        for (int n = 1; n <= 31; ++n)
            qunsetenv(qPrintable(QStringLiteral("VELMOR_COM%1").arg(n)));
    }
    // Because ASSERT_TRUE returns only from this helper, a pseudo-terminal that failed to open
    // fails the test but leaves its number on the missing device.
    void map_pty(int n, Pty& pty) {
        ASSERT_TRUE(pty.ok());
        qputenv(qPrintable(QStringLiteral("VELMOR_COM%1").arg(n)), pty.slave_path().toUtf8());
    }
    // Keeps only the display text of each search line, so a whole search result can be compared
    // with one list.
    static QStringList texts(const QList<PortSearchLine>& lines) {
        QStringList out;
        for (const auto& l : lines)
            out << l.text;
        return out;
    }
};

// Lines come in ascending COM order, with the given word appended to each port that opens; the
// program's own open port is listed under the program's name instead.
TEST_F(PortTest, SearchListsThePortsThatOpenAndTheProgramsOwn) {
    Pty p1, p3, p12;
    map_pty(1, p1);
    map_pty(3, p3);
    map_pty(12, p12);
    EXPECT_EQ(texts(search_ports(*port_map, com.get(), "verfügbar")),
              (QStringList{"COM 1 verfügbar", "COM 3 verfügbar", "COM 12 verfügbar"}));
    // Port 3 becomes the program's own port, so its line changes from available to the program
    // name while 1 and 12 stay unchanged.
    com->set_port_number(3);
    ASSERT_TRUE(com->open());
    const auto lines = search_ports(*port_map, com.get(), "verfügbar");
    EXPECT_EQ(texts(lines), (QStringList{"COM 1 verfügbar", "COM 3 Kordax", "COM 12 verfügbar"}));
    // lines[1] is the COM 3 line, and its device is the slave path that map_pty gave that number.
    EXPECT_EQ(lines[1].device, p3.slave_path());
    // The program's port number that does not open is not listed as available.
    com->close();
    // COM 5 is mapped to a missing device, so being the program's port number does not put it on
    // the list.
    com->set_port_number(5);
    EXPECT_EQ(texts(search_ports(*port_map, com.get(), "verfügbar")),
              (QStringList{"COM 1 verfügbar", "COM 3 verfügbar", "COM 12 verfügbar"}));
}

// Why a port did not open is told in the program's language: the failure's message text, then
// the COM number or the device (and the settings) and the system's words.
TEST_F(PortTest, PortFailuresAreToldInTheLanguage) {
    // The Dutch tables are loaded so that every message below starts with the NL prefix; the test
    // expects a false return before going on.
    ASSERT_FALSE(load_language_tables(session.texts, folder, "Dutch"));
    Pty pty;
    map_pty(3, pty);
    // A second port on the same map keeps COM 3 open, so the fixture's port opening COM 3 fails as
    // busy.
    ComPort holder(port_map.get());
    holder.set_port_number(3);
    ASSERT_TRUE(holder.open());
    // /dev/null exists but is not a serial device, which gives the "no serial device" failure for
    // COM 4.
    qputenv("VELMOR_COM4", "/dev/null");
    // Closes the fixture's port, renumbers it, requires the open to fail and returns the failure
    // record the port kept.
    const auto opened = [&](int n) {
        com->close();
        com->set_port_number(n);
        EXPECT_FALSE(com->open()) << n;
        return com->failure();
    };
    // The system's wording for an errno, in the local 8-bit encoding, as the messages quote it
    // after the device.
    const auto system = [](int e) { return QString::fromLocal8Bit(std::strerror(e)); };
    // Two failures are built directly rather than by opening a port: a permission failure through
    // open_failure and a Settings failure whose record carries number, device, settings string and
    // system text.
    const struct {
        const char* what;
        PortFailure failure;
        QString message;
    } cases[] = {
        {"no device behind the number", opened(32), "NL V750 COM32"},
        {"missing", opened(2), "NL V751 /nonexistent/ttyVELMOR2 (" + system(ENOENT) + ")"},
        {"no permission", open_failure("/dev/ttyUSB0", EACCES),
         "NL V752 /dev/ttyUSB0 (" + system(EACCES) + ")"},
        {"in use", opened(3), "NL V753 " + pty.slave_path() + " (" + system(EBUSY) + ")"},
        {"no serial device", opened(4), "NL V754 /dev/null"},
        {"settings not taken",
         {PortFailure::Settings, 1, "/dev/ttyUSB0", "4800,n,8,1", system(EINVAL)},
         "NL V755 /dev/ttyUSB0 4800,n,8,1 (" + system(EINVAL) + ")"},
    };
    // For example, the Settings record becomes the V755 text, then the device, then "4800,n,8,1",
    // then the system text in brackets.
    for (const auto& c : cases)
        EXPECT_EQ(port_failure_message(session, c.failure), c.message) << c.what;
}

// The number is read from the fifth and sixth characters: "COM 12 Kordax" gives "12", so 12, and
// "COM 3 verfügbar" gives "3 ", so 3. Lines that are too short, or that have no digit there, give
// 0.
TEST(PortFromLine, DigitsAtPositionsFiveAndSix) {
    const std::pair<const char*, int> cases[] = {{"COM 3 verfügbar", 3},
                                                 {"COM 12 Kordax", 12},
                                                 {"COM 31 verfügbar", 31},
                                                 {"COM", 0},
                                                 {"COM x", 0},
                                                 {"", 0}};
    for (const auto& [line, port] : cases)
        EXPECT_EQ(port_from_line(QString::fromUtf8(line)), port) << line;
}

TEST_F(PortTest, SearchDialogTakesAPortOver) {
    // Captions 2, 3, 4 and 5 are given texts that name their own number, so the checks below show
    // which caption went where; 341 becomes the word for an available port.
    for (int n : {2, 3, 4, 5, 244, 341})
        session.texts.caption_texts.set_entry(n, numbered(n) + QStringLiteral("C%1\t").arg(n));
    // Var text 244 is the prompt that appears when the dialog is accepted before a line is chosen.
    session.texts.var_texts.set_entry(244, "0244pick a port");
    Pty p3, p12;
    map_pty(3, p3);
    map_pty(12, p12);
    Hauptform form(session);
    // Chooser entry 2 is COM 3, the number mapped to p3, so the open succeeds and COM 3 is the
    // program's port.
    form.select_com_entry(2);
    ASSERT_TRUE(com->open());
    form.Programm_Kennung->setVisible(true);

    // Building the dialog takes its title and button captions from the caption table and hides the
    // form's Programm_Kennung.
    Aktive_COM dialog(form);
    EXPECT_EQ(dialog.windowTitle(), " C2");
    EXPECT_EQ(dialog.Command1->text(), " C3");
    EXPECT_EQ(dialog.Command3->text(), " C5");
    EXPECT_TRUE(form.Programm_Kennung->isHidden());
    EXPECT_EQ(form.CV_Zeile->text(), "CV_Zeile");

    // One Ok is queued for the prompt; accepting with no line chosen shows var text 244 and does
    // not accept.
    prompts.expect_answer(Answer::Ok);
    dialog.Command3->click();
    EXPECT_EQ(prompts.messages(), QStringList{"pick a port"});

    // Each search adds the two ports again, so two searches give four lines: COM 3 under the
    // program name, then COM 12 with caption 341, twice.
    dialog.Command1->click();
    dialog.Command1->click(); // each search appends
    ASSERT_EQ(dialog.List1->count(), 4);
    EXPECT_EQ(dialog.List1->item(0)->text(), "COM 3 Kordax");
    EXPECT_EQ(dialog.List1->item(3)->text(), "COM 12 C341");
    // The main list is filled so that the check at the end can show that taking a port over
    // empties it.
    session.main_list.setStringList({"CV1 = 3"});
    // Row 1 is the first search's COM 12 line, so chosen_port reads 12 from it.
    dialog.List1->setCurrentRow(1);
    EXPECT_EQ(dialog.chosen_port(), 12);
    // Accepting with a line chosen moves the chooser to COM12, stores 12 in the session and
    // settings, renumbers the port and leaves it closed.
    dialog.Command3->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.COM->currentText(), "COM12");
    EXPECT_EQ(session.settings.com_port, 12);
    EXPECT_EQ(com->port_number(), 12);
    EXPECT_FALSE(com->is_open());
    EXPECT_TRUE(session.main_list.stringList().isEmpty());
    EXPECT_EQ(setting("Com_Port"), "12");
}

// Index 30 of the chooser is COM 31. The activated signal is emitted by hand, as a user pick would
// emit it, and it gives the same take-over as the search dialog: stored as 31, port closed and
// renumbered, main list cleared.
TEST_F(PortTest, ChoosingAPortInTheChooser) {
    Pty p2;
    map_pty(2, p2);
    Hauptform form(session);
    form.select_com_entry(1);
    ASSERT_TRUE(com->open());
    session.main_list.setStringList({"CV1 = 3"});
    form.COM->setCurrentIndex(30);
    emit form.COM->activated(30);
    EXPECT_EQ(session.settings.com_port, 31);
    EXPECT_EQ(setting("Com_Port"), "31");
    EXPECT_FALSE(com->is_open());
    EXPECT_EQ(com->port_number(), 31);
    EXPECT_TRUE(session.main_list.stringList().isEmpty());
}

// While the COM chooser has focus, Ctrl+X opens the version window instead of triggering exit. A
// second press only raises the window that is already open. A key or a click on Frame1 closes it.
// Ctrl+X in List1 runs the exit command once.
TEST_F(PortTest, CtrlXIsTheExitCommandExceptInThePortChooser) {
    // Caption 279 supplies the word "Version" that the version label starts with.
    session.texts.caption_texts.set_entry(279, "0279Version\t");
    Hauptform form(session);
    form.show();
    QApplication::setActiveWindow(&form);
    QSignalSpy exit_spy(form.action("mnu_exit"), &QAction::triggered);

    form.COM->setFocus();
    QTest::keyClick(form.COM, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(exit_spy.count(), 0);
    ASSERT_NE(form.version_window(), nullptr);
    frmSplash* splash = form.version_window();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->lblVersion->text(), "Version 0.3.1");
    EXPECT_EQ(splash->lblProductName->text(), kAppTitle);
    QTest::keyClick(form.COM, Qt::Key_X, Qt::ControlModifier); // open: brought to the front only
    EXPECT_EQ(form.version_window(), splash);
    QTest::keyClick(splash, Qt::Key_A);
    // The closed window is deleted later, so the DeferredDelete events are sent explicitly before
    // version_window is expected to read null.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.version_window(), nullptr);

    QTest::keyClick(form.COM, Qt::Key_X, Qt::ControlModifier);
    ASSERT_NE(form.version_window(), nullptr);
    // A click on the window's frame closes it as a key press does.
    QTest::mouseClick(form.version_window()->Frame1, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.version_window(), nullptr);

    // The form is made active again after the version window is gone, so List1 can take keyboard
    // focus.
    QApplication::setActiveWindow(&form);
    form.List1->setFocus();
    ASSERT_TRUE(form.List1->hasFocus());
    QTest::keyClick(form.List1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(exit_spy.count(), 1);
    EXPECT_EQ(form.version_window(), nullptr);
}

} // namespace
