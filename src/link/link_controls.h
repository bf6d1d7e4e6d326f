#pragma once
#include <QPointer>
#include <QString>

#include <QWidget>

namespace velmor {

// The main-window controls and menu entries that the exchanges switch, by their design names
// ("Start", "Alle_speichern", "Label3_0", "mnu_fzg", ...). Unknown names are ignored.
class LinkControls {
  public:
    virtual ~LinkControls() = default;
    virtual void set_enabled(const QString& name, bool enabled) = 0;
    virtual void set_caption(const QString& name, const QString& text) = 0;
    virtual void set_visible(const QString& name, bool visible) = 0;
    // Whether the control is shown (not hidden), whether or not its window is on screen.
    virtual bool is_shown(const QString& name) const = 0;
    virtual void set_locked(const QString& name, bool locked) = 0;
    // The window's mouse pointer: hourglass or default.
    virtual void set_busy_pointer(bool busy) = 0;
};

// Finds controls among a window's children by object name, menu entries among its actions.
class WidgetLinkControls : public LinkControls {
  public:
    explicit WidgetLinkControls(QWidget* window) : window_(window) {}
    void set_enabled(const QString& name, bool enabled) override;
    void set_caption(const QString& name, const QString& text) override;
    void set_visible(const QString& name, bool visible) override;
    bool is_shown(const QString& name) const override;
    void set_locked(const QString& name, bool locked) override;
    void set_busy_pointer(bool busy) override;

  private:
    QPointer<QWidget> window_;
};

} // namespace velmor
