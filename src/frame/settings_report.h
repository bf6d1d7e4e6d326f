#pragma once

// Telling the user, once a run, that the settings could not be saved.
namespace velmor {

struct Session;

// Makes each failed save of the session's settings store call report_settings_failure.
void watch_settings_saves(Session& s);
// Message text 660 and the settings file, the first time a save failed in this run. While start-up
// runs the text tables may not be loaded yet: the report waits until start-up calls this again.
void report_settings_failure(Session& s);

} // namespace velmor
