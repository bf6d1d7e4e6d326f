#pragma once

namespace velmor {

class Hauptform;

// Registers the search, help, about, report and update forms and wires the main window's
// entries that open them without a launcher.
void install_help(Hauptform& form);

} // namespace velmor
