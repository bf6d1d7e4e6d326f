#pragma once

namespace velmor {

class Hauptform;

// Registers the lane-control dialog, the module information window and the light-event dialog.
void install_module_lights(Hauptform& form);

} // namespace velmor
