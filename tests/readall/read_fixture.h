#pragma once
#include "frame/hauptform.h"
#include "frame/session.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "platform/com_port.h"
#include "readall/read_all.h"
#include "sim/simulated_unit.h"
#include "support/scripted_prompts.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace velmor::test {

// Message n reads "m<n>", caption n "c<n>", menu text n "M<n>".
void fill_read_texts(Session& s);

// Every data file a read can choose, written small into folder: explanation files of 200
// blocks ("<file> CV<n>", "second line"), secondary and replacement files of a few blocks,
// standard-value files of a header and a line per CV ("n;v;f;<file> n;...;0 - 255;--").
void write_read_data_files(const QString& folder);

// A folder holding those files, written once for all tests.
QString shared_data_folder();

// The first text line of explanation row r and the name column of CV row r, naming their file.
QString explanation_source(const Session& s, int row);
QString standard_source(const Session& s, int row);

// A session with a program folder of every data file, scripted prompts and, on demand, a
// simulated unit on COM 5. Ending the program is counted.
class ReadFixture : public ::testing::Test {
  protected:
    static constexpr int kCom = 5;
    ReadFixture();
    ~ReadFixture() override;

    QTemporaryDir dir; // a scratch folder of the test's own
    QString folder;    // the program folder
    PortMap port_map{nullptr, {}};
    ComPort com{&port_map};
    ScriptedPrompts prompts;
    Session s;
    int ended = 0;
};

// The main window with read-all installed, and a simulated unit.
class ReadWindowFixture : public ReadFixture {
  protected:
    ReadWindowFixture();
    ~ReadWindowFixture() override;

    // Puts a simulated device of this kind on COM 5 (the port is opened anew by the next read).
    sim::Device& connect_device(const QString& kind, const sim::DeviceOptions& options = {});
    // Number of identifications ("%") the unit received.
    int identifications() const;
    // The CV writes the unit received, as "cv=value".
    QStringList frames() const;
    // The main-list line of CV cv (found by the exact CV number), empty where there is none.
    QString line_of(int cv) const;

    std::unique_ptr<Hauptform> form;
    std::unique_ptr<WidgetLinkControls> controls;
    std::unique_ptr<ProgrammerLink> link;
    ReadAll* read_all = nullptr;
    std::unique_ptr<sim::SimulatedUnit> unit;
};

} // namespace velmor::test
