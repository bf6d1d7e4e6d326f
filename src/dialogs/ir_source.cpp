/*
 * Converts between a CV21 value's masked source bits and an IrSource, in both directions.
 */
#include "ir_source.h"

namespace velmor {

std::optional<IrSource> ir_source_of(int cv21) {
    // Other bits are ignored: 13 masks to 12, which names no source.
    switch (cv21 & kIrSourceMask) {
    case 0:
        return IrSource::None;
    case 4:
        return IrSource::DccBooster;
    case 8:
        return IrSource::PcTessivo;
    case 24:
        return IrSource::PcVelmor;
    default:
        return std::nullopt;
    }
}

int with_ir_source(int cv21, IrSource source) {
    return (cv21 & ~kIrSourceMask) | static_cast<int>(source);
}

} // namespace velmor
