#pragma once
#include <vector>

// Where the decoders keep their CVs in the memory image (positions counted from 1).
namespace velmor {

// Speed step k (1..28) is CV 98 - k at position 57 - 2k; the reset table lies 256 bytes on.
constexpr int speed_step_position(int step) {
    return 57 - 2 * step;
}
constexpr int reset_step_position(int step) {
    return 313 - 2 * step;
}
constexpr int kCv99Position = 157;

// The positions that decoder types 0 to 8 and 57 share: CV1 to CV137 without CV4, CV6 to CV10,
// CV99 (computed) and CV117 to CV119. CV59 is read from 178, like CV27, as the listings do;
// position 222 belongs to the ZR module's CV59 only. 0 = not in the shared map.
int core_cv_position(int cv);

struct CvPosition {
    int cv;
    int position;
};
// The shared map in CV order, speed steps (CV70..CV97) included.
const std::vector<CvPosition>& core_cv_positions();

} // namespace velmor

namespace velmor {

// The ZR module's three listers; they share one position table and differ in CV23, CV24, CV28.
enum class ModuleMap { Map1, Map2, Type81 };

// The ZR module and its variant: both carry the module's CVs, files and rules.
constexpr bool is_zr_module(int decoder_type) {
    return decoder_type == 80 || decoder_type == 81;
}

// Type 81 has its own lister; type 80 uses map 1 for module version 1, map 2 otherwise.
ModuleMap module_map_for(int decoder_type, int module_version);

// The module's CVs in CV order for one lister, with the rows its version and hardware code select.
std::vector<CvPosition> module_cv_positions(ModuleMap map, int module_version, int module_hw_code);

} // namespace velmor
