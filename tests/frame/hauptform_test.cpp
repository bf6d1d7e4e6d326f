/*
 * Checks the main window as it is built from a default session, before any start. The tests cover
 * the order of the menu bar, the designed visibility and enabled state of chosen actions, the
 * submenus, shortcuts and design texts, and the initial state of the controls and timers. Each
 * test reads the form only through its named actions, its menus and its public widgets.
 */
#include "frame/hauptform.h"
#include "frame/session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmor;

class HauptformTest : public ::testing::Test {
  protected:
    Session session;
    // The form is built from a session the test sets nothing on, so every value checked here comes
    // from the design.
    Hauptform form{session};
};

TEST_F(HauptformTest, MenuBarHasTheElevenTopEntriesInOrder) {
    QStringList names;
    // The test compares object names, not texts, so the order holds whatever texts are loaded.
    for (QAction* a : form.menuBar()->actions())
        names << a->objectName();
    EXPECT_EQ(names,
              (QStringList{"mnu_datei", "mnu_CV", "mnu_Receiver", "mnu_fzg", "mnu_suchen", "mnu_vergleichen",
                           "mnu_wartung", "mnu_Sprache", "mnu_upgrade", "mnu_help", "mnu_version"}));
}

TEST_F(HauptformTest, DesignedMenuStates) {
    struct Case {
        const char* name;
        bool visible;
        bool enabled;
    } cases[] = {
        {"mnu_Receiver", false, true},     {"mnu_fzg", true, false},       {"mnu_VM07", false, false},
        {"mnu_VListe", false, false},      {"mnu_open", true, true},       {"mnu_fahrstufen", true, false},
        {"mnu_standart", false, false},    {"mnu_RAM", false, false},      {"mnu_cv_datei", false, true},
        {"mnu_auswerten_GF", true, false}, {"mnu_space19", false, true},   {"mnu_space20", false, true},
        {"mnu_spur", false, true},         {"mnu_write_all", false, true}, {"mnu_Firmware", false, false},
    };
    for (const auto& c : cases) {
        // A missing name ends the test before the null action is used.
        QAction* a = form.action(c.name);
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->isVisible(), c.visible) << c.name;
        // A hidden action reports itself disabled; its own state shows once it is shown.
        a->setVisible(true);
        EXPECT_EQ(a->isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(HauptformTest, SubmenusAndShortcuts) {
    ASSERT_NE(form.menu("mnu_nothing"), nullptr);
    EXPECT_EQ(form.menu("mnu_nothing")->actions().first()->objectName(), "mnu_open");
    ASSERT_NE(form.menu("menu_Eg_Load"), nullptr);
    EXPECT_EQ(form.menu("menu_Eg_Load")->actions().size(), 6);
    EXPECT_EQ(form.action("mnu_open")->shortcut(), QKeySequence("Ctrl+A"));
    EXPECT_EQ(form.action("mnu_exit")->shortcut(), QKeySequence("Ctrl+X"));
    EXPECT_EQ(form.action("mnu_reset")->shortcut(), QKeySequence("Ctrl+R"));
    EXPECT_TRUE(form.action("mnu_space15")->isSeparator());
    // These are the built-in design texts, including the trailing spaces of "CV    " and the
    // non-ASCII letter of the Lorry entry.
    EXPECT_EQ(form.action("mnu_CV")->text(), "CV    ");
    EXPECT_EQ(form.action("mnu_Lorry")->text(), QString::fromUtf8("Anhänger Code"));
    EXPECT_EQ(form.action_names().size(), 148);
}

TEST_F(HauptformTest, ControlsAsDesigned) {
    EXPECT_EQ(form.COM->count(), 31);
    // The items run from COM1 to COM31, so index 30 is the last.
    EXPECT_EQ(form.COM->itemText(30), "COM31");
    EXPECT_FALSE(form.CV_Nummer->isEnabled());
    EXPECT_EQ(form.CV_Wert->text(), "??");
    EXPECT_TRUE(form.CV_Wert->isReadOnly());
    EXPECT_FALSE(form.Alle_speichern->isEnabled());
    EXPECT_FALSE(form.Einzelne_speichern->isEnabled());
    EXPECT_TRUE(form.Enter_Taste->isHidden());
    EXPECT_TRUE(form.Servo_Addr->isHidden());
    const auto boxes = form.bit_boxes();
    for (int i = 0; i < 8; ++i) {
        // Box i is labelled with the bit value 1 << i, from 1 up to 128, and starts disabled.
        EXPECT_EQ(boxes[i]->text(), QString::number(1 << i));
        EXPECT_FALSE(boxes[i]->isEnabled());
    }
    // Positions come from twips: List1 at 120, 1200.
    EXPECT_EQ(form.List1->geometry().topLeft(), QPoint(form.twips(120), form.twips(1200)));
    // Timer1 has its interval set but is not running; for Timer2 only the interval is checked.
    EXPECT_EQ(form.Timer1->interval(), 5000);
    EXPECT_FALSE(form.Timer1->isActive());
    EXPECT_EQ(form.Timer2->interval(), 750);
}
