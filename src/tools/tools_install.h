#pragma once

namespace velmor {

class Hauptform;
struct Session;

// Registers the memory-image, RAM, maintenance and EEPROM-programming dialogs and wires the
// RAM view's menu entry (which reads the RAM block before it shows it).
void install_tools(Hauptform& form, Session& session);
// The RAM view's menu entry.
void mnu_RAM_Click(Hauptform& form, Session& session);

} // namespace velmor
