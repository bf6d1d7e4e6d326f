#pragma once
#include "frame/session.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/waits.h"
#include "sim/pty.h"
#include "support/scripted_prompts.h"

#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace velmor::test {

// Binds COM n to a device for the life of the object.
struct ComEnv {
    ComEnv(int n, const QString& path);
    ~ComEnv();
    QByteArray name;
};

// The programming unit as a script: after the program has sent `expect` more bytes, answer.
class ScriptedUnit : public QObject {
  public:
    explicit ScriptedUnit(sim::Pty& pty);
    // An empty reply stays silent for that step.
    ScriptedUnit& on(int expect, QByteArray reply, int delay_ms = 0);
    // Everything the program sent, in order.
    QByteArray received;
    // Waits until the program has sent at least n bytes.
    bool wait_received(int n, int timeout_ms = 2000);

  private:
    struct Step {
        int expect;
        QByteArray reply;
        int delay_ms;
    };
    void take();
    sim::Pty& pty_;
    QSocketNotifier notifier_;
    std::deque<Step> steps_;
    QByteArray pending_;
};

// Records what the exchanges do to the window.
class RecordingControls : public LinkControls {
  public:
    struct State {
        std::optional<bool> enabled, visible, locked;
        std::optional<QString> caption;
    };
    void set_enabled(const QString& n, bool on) override { state[n].enabled = on; }
    void set_caption(const QString& n, const QString& t) override { state[n].caption = t; }
    void set_visible(const QString& n, bool on) override { state[n].visible = on; }
    bool is_shown(const QString& n) const override {
        const auto it = state.find(n);
        return it != state.end() && it->second.visible.value_or(false);
    }
    void set_locked(const QString& n, bool on) override { state[n].locked = on; }
    void set_busy_pointer(bool busy) override { busy_pointer = busy; }

    std::optional<bool> enabled(const QString& n) const { return get(n).enabled; }
    std::optional<QString> caption(const QString& n) const { return get(n).caption; }
    std::optional<bool> visible(const QString& n) const { return get(n).visible; }
    bool touched() const { return !state.empty(); }

    std::map<QString, State> state;
    bool busy_pointer = false;

  private:
    State get(const QString& n) const {
        const auto it = state.find(n);
        return it == state.end() ? State{} : it->second;
    }
};

// Message text n reads "m<n>", caption text n "c<n>".
void fill_test_texts(Session& s);

// A session whose programming unit is on COM kCom; the derived fixtures put a unit there.
class LinkSessionTest : public ::testing::Test {
  protected:
    static constexpr int kCom = 5;
    LinkSessionTest();
    ~LinkSessionTest() override;

    PortMap map{nullptr, {}};
    ComPort com{&map};
    ScriptedPrompts prompts;
    Session s;
    QTimer timer1;
    RecordingControls controls;
    std::unique_ptr<ProgrammerLink> link;
};

// The unit is a script on a pseudo-terminal.
class LinkTest : public LinkSessionTest {
  protected:
    LinkTest() : env(kCom, pty.slave_path()), unit(pty) {}
    sim::Pty pty;
    ComEnv env;
    ScriptedUnit unit;
};

} // namespace velmor::test
