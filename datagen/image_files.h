#pragma once
#include "source_text.h"

#include <vector>

namespace velmor::datagen {

// The memory-image files of the program folder, made from the simulator's factory images of the
// decoders they stand for: "EEPROM.hex" (VM04 second generation, type reply "14") and
// "EEPROM_04.hex" (VM04 first generation, "04"), 512 bytes each.
std::vector<DataFile> image_files();

} // namespace velmor::datagen
