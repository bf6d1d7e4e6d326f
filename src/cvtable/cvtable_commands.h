#pragma once

namespace velmor {

class Hauptform;

// Wires the commands of the CV-table part to the main window: the standard-list reload on
// mnu_standart, and the explanation-file chooser "Firmware_Auswahl" for the preset commands.
void install_cvtable_commands(Hauptform& form);

} // namespace velmor
