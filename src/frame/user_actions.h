#pragma once
#include <QObject>
#include <functional>

namespace velmor {

// Counts the actions the user starts: a key or mouse button pressed in the program's windows, a
// shortcut, a button pressed or a menu entry chosen by any means (the accessibility interface's
// "press" too), a window closed by its window button, while no dialog or box is open and no command
// talks to the unit. The reads, writes, dialogs and boxes that follow one start belong to that action.
class UserActions : public QObject {
  public:
    // busy: a command talks to the unit (what starts meanwhile is part of it).
    explicit UserActions(std::function<bool()> busy);
    // The action under way.
    int current() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void started();

    std::function<bool()> busy_;
    int count_ = 0;
};

} // namespace velmor
