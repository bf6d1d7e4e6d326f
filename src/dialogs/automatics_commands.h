#pragma once

namespace velmor {

class Hauptform;

// Wires the automatics to the main window: the dialogs Busautomatik and FW_automatik with the
// variant choosers and settings dialogs of the presets, the three commands that clear the
// automatic (CV111 = 0), and the preset entries under mnu_VListe.
void install_automatics(Hauptform& form);

// The clear commands: question texts `question` and 14, then CV111 = 0, recorded once the unit
// acknowledged it; `reread` reads the whole decoder afterwards.
void clear_automatic(Hauptform& form, int question, bool reread);
void mnu_bus_clear_Click(Hauptform& form);
void mnu_feuerwehr_clear_Click(Hauptform& form);
void mnu_feuerwehr_Click(Hauptform& form);

} // namespace velmor
