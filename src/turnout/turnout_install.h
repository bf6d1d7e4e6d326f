#pragma once

namespace velmor {

class Hauptform;

// Registers the ZR module's turnout dialogs that the menu entries and the correction procedures
// open: Weiche, Korrektur40, Korrektur41, Servo_Setup2 to Servo_Setup4, RZeit_Setup and Toggle.
void install_turnout(Hauptform& form);

} // namespace velmor
