#pragma once
#include "dialogs/automatics_commands.h"
#include "editing/editing_test_support.h"
#include "frame/hauptform.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "platform/settings_store.h"
#include "sim/simulated_unit.h"
#include "support/scripted_prompts.h"

#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace velmor::test {

// The main window with the automatics installed and a VM07 decoder (type 7) behind a simulated
// unit; the CV table holds what the decoder holds, the main list one line per CV 1..200 after a
// heading and 28 step lines.
class AutomaticsTest : public ::testing::Test {
  protected:
    AutomaticsTest();
    ~AutomaticsTest() override;

    int held(int cv) const { return unit.device().cv_value(cv).value_or(-1); }
    // Puts value into the decoder and the tables, as a read would show it.
    void hold(int cv, int value);
    QString line_of(int cv) const;
    QStringList shown() const { return prompts.messages(); }
    // The CVs of the frames the unit received, as "cv=value".
    QStringList frames() const;

    QTemporaryDir dir;
    SettingsStore store;
    ScriptedPrompts prompts;
    Session s;
    std::unique_ptr<Hauptform> form;
    sim::SimulatedUnit unit;
    PortMap map{nullptr, {}};
    ComPort com{&map};
    WidgetLinkControls controls;
    ProgrammerLink link;
    int reads = 0;
};

} // namespace velmor::test
