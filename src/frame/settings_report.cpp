/*
 * Shows the user a message when the settings store reports a failed save. watch_settings_saves
 * hooks the store's failure callback to report_settings_failure, which waits while start-up runs
 * and then shows message text 660 with the file the store hands over.
 */
#include "settings_report.h"

#include "session.h"

#include "platform/prompts.h"
#include "platform/settings_store.h"

namespace velmor {

void watch_settings_saves(Session& s) {
    // The handler captures s by reference, so the session must outlive the store's use of the
    // handler.
    if (SettingsStore* store = s.services.settings)
        store->set_failure_handler([&s] { report_settings_failure(s); });
}

void report_settings_failure(Session& s) {
    SettingsStore* store = s.services.settings;
    if (!store || s.flags.initialising) return;
    const auto file = store->take_failure_to_report();
    if (file && s.services.prompts)
        s.services.prompts->message(s.message_text(660) + QStringLiteral("\r\n") + *file, Buttons::Ok,
                                    Icon::Exclamation, kAppTitle);
}

} // namespace velmor
