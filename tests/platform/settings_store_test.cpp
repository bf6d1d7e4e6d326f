#include "platform/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmor;

TEST(SettingsStore, SavesAndReadsBySectionAndKey) {
    QTemporaryDir dir;
    {
        SettingsStore s(dir.path());
        EXPECT_FALSE(s.has_setting("Velmor CV", "Parameter", "Language"));
        EXPECT_EQ(s.get_setting("Velmor CV", "Parameter", "Language", "none"), "none");
        s.save_setting("Velmor CV", "Parameter", "Language", "3");
        s.save_setting("Velmor CV", "Parameter", "ATMELpath", "C:\\");
        s.save_setting("Other", "Parameter", "Language", "5");
    }
    SettingsStore again(dir.path()); // a later run
    EXPECT_EQ(again.get_setting("Velmor CV", "Parameter", "Language"), "3");
    EXPECT_EQ(again.get_setting("Velmor CV", "Parameter", "ATMELpath"), "C:\\");
    EXPECT_EQ(again.get_setting("Other", "Parameter", "Language"), "5");
    again.delete_setting("Velmor CV", "Parameter", "Language");
    EXPECT_FALSE(again.has_setting("Velmor CV", "Parameter", "Language"));
}
