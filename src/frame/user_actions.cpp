#include "user_actions.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QWidget>

namespace velmor {

UserActions::UserActions(std::function<bool()> busy) : busy_(std::move(busy)) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool UserActions::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ShortcutOverride: // a key that may be a shortcut (pressed again, its modifier held)
        if (watched->isWidgetType()) started();
        break;
    case QEvent::Shortcut:
        started();
        break;
    case QEvent::Close:
        // A window closed by its window button: the window manager's input, which no key or mouse press
        // in the program's windows precedes.
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) started();
        break;
    case QEvent::ActionAdded:
        // An entry chosen without a key or mouse press (the accessibility interface triggers it). Hooked
        // as the entry is added to its menu, before the program connects its handler, so that the
        // action has started when the handler runs.
        if (QAction* a = static_cast<QActionEvent*>(event)->action())
            connect(a, &QAction::triggered, this, &UserActions::started, Qt::UniqueConnection);
        break;
    case QEvent::Polish:
        // A button pressed without a key or mouse press; its handlers answer "clicked", which follows.
        if (auto* b = qobject_cast<QAbstractButton*>(watched))
            connect(b, &QAbstractButton::pressed, this, &UserActions::started, Qt::UniqueConnection);
        break;
    default:
        break;
    }
    return false;
}

void UserActions::started() {
    if (!QApplication::activeModalWidget() && !(busy_ && busy_())) ++count_;
}

} // namespace velmor
