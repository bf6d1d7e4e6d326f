#pragma once

namespace velmor {

class Hauptform;

// Wires the speed-step and brake commands to the main window: the speed-step table command with
// its editors and chooser, the speed-step and brake list commands, the speed-step presets and the
// brake dialog.
void install_speed_steps(Hauptform& form);

} // namespace velmor
