// Menu entries that run nothing are greyed at start-up and keep their caption.
#include "frame_fixture.h"

#include <QAction>

using namespace velmor;
using namespace velmor::test;

namespace {

class MenuEntriesTest : public FrameFixture {
  protected:
    void SetUp() override {
        FrameFixture::SetUp();
        store_german_run(2);
    }
};

} // namespace

TEST_F(MenuEntriesTest, EntriesWithoutCommandAreGreyed) {
    Hauptform form(session);
    // A command connected as the program's parts connect theirs.
    int saves = 0;
    QObject::connect(form.action("mnu_save"), &QAction::triggered, [&saves] { ++saves; });
    ASSERT_TRUE(form.Form_Initialize());

    const std::pair<const char*, const char*> idle[] = {
        {"mnu_MQ46", " DE M108"},   {"mnu_MQ26", " DE M109"},   {"mnu_Tarvo", " DE M110"},
        {"mnu_servo1", " DE C919"}, {"mnu_servo2", " DE C920"}, {"mnu_version", "V07_31x"},
    };
    for (const auto& [name, caption] : idle) {
        EXPECT_FALSE(form.action(name)->isEnabled()) << name;
        EXPECT_EQ(form.action(name)->text(), caption) << name;
    }
    // Entries with a command, and those that open a submenu, stay as designed.
    for (const char* name : {"mnu_save", "mnu_about", "mnu_german", "mnu_ABS", "mnu_servo", "mnu_datei"})
        EXPECT_TRUE(form.action(name)->isEnabled()) << name;
    form.action("mnu_save")->trigger();
    EXPECT_EQ(saves, 1);
}
