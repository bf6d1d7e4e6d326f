#pragma once

namespace velmor {

class Hauptform;

// Registers the ZR module's evaluation dialogs (Generell, G_Receiver, F_Receiver, GF_Receiver,
// GPF_Receiver, Help_Gattung01) and connects the receiver menu's preset entries and its reset.
void install_evaluation(Hauptform& form);

} // namespace velmor
