#pragma once

namespace velmor {

class Hauptform;

// Registers the ZR module's turnout dialogs that the menu entries and the correction procedures
// open: Weiche, Korrektur40, Korrektur41.
void install_turnout(Hauptform& form);

} // namespace velmor
