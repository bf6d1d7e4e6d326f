/*
 * Checks that WidgetLinkControls finds a main window's widgets, menus and menu actions by object
 * name. It switches their enabled state, visibility, caption and read-only lock, sets the window's
 * pointer, and ignores a name that matches nothing.
 */
#include "link/link_controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace velmor;

TEST(WidgetLinkControls, SwitchesControlsAndMenusByDesignName) {
    QMainWindow w;
    auto* client = new QWidget(&w);
    w.setCentralWidget(client);
    auto* start = new QPushButton(QStringLiteral("Start"), client);
    start->setObjectName(QStringLiteral("Start"));
    auto* label = new QLabel(client);
    label->setObjectName(QStringLiteral("Label2"));
    auto* value = new QLineEdit(client);
    value->setObjectName(QStringLiteral("CV_Wert"));
    QMenu* fzg = w.menuBar()->addMenu(QStringLiteral("Fahrzeug"));
    fzg->setObjectName(QStringLiteral("mnu_fzg"));
    // The menu and its menu-bar action share one name, so set_enabled on that name reaches the
    // action shown in the bar.
    fzg->menuAction()->setObjectName(QStringLiteral("mnu_fzg"));
    QAction* save = fzg->addAction(QStringLiteral("Speichern"));
    save->setObjectName(QStringLiteral("mnu_save"));

    WidgetLinkControls c(&w);
    c.set_enabled(QStringLiteral("Start"), false);
    c.set_caption(QStringLiteral("Start"), QStringLiteral("Writing CV 3"));
    c.set_caption(QStringLiteral("Label2"), QStringLiteral("CV"));
    c.set_locked(QStringLiteral("CV_Wert"), true);
    c.set_visible(QStringLiteral("Label2"), false);
    c.set_enabled(QStringLiteral("mnu_fzg"), false);
    c.set_visible(QStringLiteral("mnu_save"), false);
    // No object carries this name; the call changes nothing and the test goes on.
    c.set_enabled(QStringLiteral("no_such_control"), false);

    EXPECT_FALSE(start->isEnabled());
    EXPECT_EQ(start->text(), QStringLiteral("Writing CV 3"));
    EXPECT_EQ(label->text(), QStringLiteral("CV"));
    EXPECT_TRUE(value->isReadOnly());
    // is_shown follows the visibility set through the controls, not whether the widget is on
    // screen.
    EXPECT_FALSE(c.is_shown(QStringLiteral("Label2")));
    EXPECT_TRUE(c.is_shown(QStringLiteral("Start"))); // shown although the window is not on screen
    // The submenu is switched in the menu bar, not only its contents.
    EXPECT_FALSE(fzg->menuAction()->isEnabled());
    EXPECT_FALSE(save->isVisible());

    // The pointer shape is set on the window itself and returns to the arrow when the busy state
    // ends.
    c.set_busy_pointer(true);
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    c.set_busy_pointer(false);
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}
