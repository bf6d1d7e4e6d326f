#pragma once

namespace velmor {

class Hauptform;

// Registers the vehicle setting dialogs that the menu entries open: DCC_Adresse, TSOP, Lorry,
// Lichtfunktion and Blaulicht.
void install_vehicle_dialogs(Hauptform& form);

} // namespace velmor
