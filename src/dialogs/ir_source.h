#pragma once
#include <optional>

// Where the infrared receiver of a vehicle decoder takes its commands from: CV21 bits 2 to 4.
namespace velmor {

constexpr int kIrSourceMask = 28;

enum class IrSource {
    None = 0,
    DccBooster = 4,
    PcTessivo = 8, // PC transmitter under WinTrassa in the Tessivo mode
    PcVelmor = 24, // PC transmitter under WinTrassa in the Velmor mode
};

// The source that CV21's bits 2 to 4 name; nullopt for a pattern that names none (12, 16, 20, 28).
std::optional<IrSource> ir_source_of(int cv21);
// CV21 with its source bits replaced by source; every other bit kept.
int with_ir_source(int cv21, IrSource source);

} // namespace velmor
