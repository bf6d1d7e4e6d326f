// What starts an action of the user: any input that starts something, by any means, while nothing
// holds the program (a dialog or box, a command that talks to the unit).
#include "frame/user_actions.h"

#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velmor::test {
namespace {

void press_accessibly(QAccessibleInterface* item) {
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

class UserActionsTest : public ::testing::Test {
  protected:
    UserActionsTest() {
        // Made before the window, as the session is.
        actions = std::make_unique<UserActions>([this] { return busy; });
        window = std::make_unique<QMainWindow>();
        menu = window->menuBar()->addMenu(QStringLiteral("File"));
        entry = menu->addAction(QStringLiteral("Open"));
        entry->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
        QObject::connect(entry, &QAction::triggered, [this] { seen_by_handler = actions->current(); });
        button = new QPushButton(QStringLiteral("Write"), window.get());
        QObject::connect(button, &QPushButton::clicked, [this] { seen_by_handler = actions->current(); });
        window->setCentralWidget(button);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // The menu entry as the accessibility interface offers it.
    QAccessibleInterface* accessible_entry() const {
        QAccessibleInterface* m = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; m && i < m->childCount(); ++i)
            if (m->child(i) && m->child(i)->object() == entry) return m->child(i);
        return nullptr;
    }

    bool busy = false;
    int seen_by_handler = -1;
    std::unique_ptr<UserActions> actions;
    std::unique_ptr<QMainWindow> window;
    QMenu* menu = nullptr;
    QAction* entry = nullptr;
    QPushButton* button = nullptr;
};

// Each input starts an action, which the handler it runs already belongs to.
TEST_F(UserActionsTest, EveryInputStartsAnAction) {
    const struct {
        const char* what;
        std::function<void()> input;
        bool runs_handler;
    } inputs[] = {
        {"mouse click on a button", [this] { QTest::mouseClick(button, Qt::LeftButton); }, true},
        {"key pressed", [this] { QTest::keyClick(window->windowHandle(), Qt::Key_Shift); }, false},
        {"button pressed through the accessibility interface",
         [this] { press_accessibly(QAccessible::queryAccessibleInterface(button)); }, true},
        {"menu entry chosen through the accessibility interface",
         [this] { press_accessibly(accessible_entry()); }, true},
        {"shortcut pressed again, its modifier held",
         [this] {
             QTest::simulateEvent(window->windowHandle(), true, Qt::Key_A, Qt::ControlModifier, QString(),
                                  false);
             QTest::simulateEvent(window->windowHandle(), false, Qt::Key_A, Qt::ControlModifier, QString(),
                                  false);
         },
         true},
        // Last: the window is gone afterwards.
        {"the window closed by its window button", [this] { window->close(); }, false},
    };
    QTest::keyPress(window->windowHandle(), Qt::Key_Control); // held through the last input
    for (const auto& i : inputs) {
        SCOPED_TRACE(i.what);
        const int before = actions->current();
        seen_by_handler = -1;
        i.input();
        EXPECT_GT(actions->current(), before);
        if (i.runs_handler) {
            // An accessible press of a button clicks it a moment later.
            EXPECT_TRUE(QTest::qWaitFor([this] { return seen_by_handler >= 0; }, 5000));
            EXPECT_EQ(seen_by_handler, actions->current());
        }
    }
    QTest::keyRelease(window->windowHandle(), Qt::Key_Control);
}

// What happens while a dialog is open or a command talks to the unit belongs to the action under way.
TEST_F(UserActionsTest, NothingStartsWhileTheProgramIsHeld) {
    busy = true;
    int before = actions->current();
    QTest::mouseClick(button, Qt::LeftButton);
    press_accessibly(accessible_entry());
    EXPECT_EQ(actions->current(), before);
    busy = false;

    QDialog dialog(window.get());
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QTimer::singleShot(0, [&] {
        before = actions->current();
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    dialog.exec();
    EXPECT_EQ(actions->current(), before);
}

} // namespace
} // namespace velmor::test
