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
