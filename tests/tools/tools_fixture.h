#pragma once
#include "frame/session.h"
#include "link/link_fixture.h"
#include "platform/settings_store.h"

#include <QTemporaryDir>

namespace velmor::test {

// A session with test texts, scripted prompts, a settings file and a user folder of its own.
class ToolsTest : public LinkSessionTest {
  protected:
    ToolsTest() : store(config.path()) {
        qputenv("VELMOR_USER_FOLDER", QFile::encodeName(user.path()));
        s.services.settings = &store;
        s.settings.atmel_path = atmel.path() + u'/';
    }
    ~ToolsTest() override { qunsetenv("VELMOR_USER_FOLDER"); }

    QTemporaryDir config, user, atmel;
    SettingsStore store;
};

} // namespace velmor::test
