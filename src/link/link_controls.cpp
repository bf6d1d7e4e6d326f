/*
 * Implements LinkControls over a real window by finding its children by object name. Names
 * beginning "mnu_" or "menu_" are looked for among QActions, all other names among QWidgets, and a
 * name found as neither is ignored.
 */
#include "link_controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace velmor {

namespace {
bool is_menu_name(const QString& name) {
    return name.startsWith(u"mnu_") || name.startsWith(u"menu_");
}
// A submenu's QMenu carries its design name too; menu names go to the menu action instead.
QWidget* widget(QWidget* window, const QString& name) {
    return window && !is_menu_name(name) ? window->findChild<QWidget*>(name) : nullptr;
}
QAction* entry(QWidget* window, const QString& name) {
    return window && is_menu_name(name) ? window->findChild<QAction*>(name) : nullptr;
}
} // namespace

void WidgetLinkControls::set_enabled(const QString& name, bool enabled) {
    if (QWidget* w = widget(window_, name))
        w->setEnabled(enabled);
    else if (QAction* a = entry(window_, name))
        a->setEnabled(enabled);
}

void WidgetLinkControls::set_caption(const QString& name, const QString& text) {
    QWidget* w = widget(window_, name);
    // Only buttons and labels take a caption. A widget of another kind is left alone, because
    // entry() finds nothing for a name that is not a menu name.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (QAction* a = entry(window_, name))
        a->setText(text);
}

void WidgetLinkControls::set_visible(const QString& name, bool visible) {
    if (QWidget* w = widget(window_, name))
        w->setVisible(visible);
    else if (QAction* a = entry(window_, name))
        a->setVisible(visible);
}

bool WidgetLinkControls::is_shown(const QString& name) const {
    // isHidden reports only the widget's own hidden state, so a control in a window that is not on
    // screen still counts as shown. Unknown names read false.
    if (QWidget* w = widget(window_, name)) return !w->isHidden();
    if (QAction* a = entry(window_, name)) return a->isVisible();
    return false;
}

void WidgetLinkControls::set_locked(const QString& name, bool locked) {
    // Only a line edit can be locked, and locking makes it read-only.
    if (auto* e = qobject_cast<QLineEdit*>(widget(window_, name))) e->setReadOnly(locked);
}

void WidgetLinkControls::set_busy_pointer(bool busy) {
    // A window that has been destroyed reads as null through QPointer, so nothing is done.
    if (!window_) return;
    if (busy)
        window_->setCursor(Qt::WaitCursor);
    else
        window_->unsetCursor();
}

} // namespace velmor
