#pragma once
#include <QString>
#include <array>

// The settings record of the automatic presets and what it becomes in the CV table.
namespace velmor {

class CvTable;

using AutomaticSettings = std::array<int, 21>;

// Elements of the record (1..19); options hold -1 when chosen, check boxes 1 when ticked.
enum AutomaticElement {
    kBrakeStep = 1,      // CV110
    kStartStep = 2,      // CV105
    kRightBlink = 3,     // CV109
    kStopTime = 4,       // CV103
    kLeftBlinkFirst = 5, // CV104
    kLeftBlinkAfter = 6, // CV106
    kLight2Auto = 7,     // CV111: 123 or 1
    kIndicatorLeft = 8,  // CV112 indicator code 1
    kIndicatorRight = 9,
    kHazard = 10,
    kLight2Bit = 11, // always 0
    kLight3 = 12,
    kLight4 = 13,
    kBlueLight = 14,
    kFrontFlasher = 15,
    kLight1 = 16,
    kSourceBooster = 17, // CV21 infrared source 4
    kSourceTessivo = 18, // 8
    kSourceVelmor = 19,  // 24
};
constexpr int kChosen = -1;

// bus_setze_cv and FW_setze_cv: the record into column 2 of CV110, CV105, CV109, CV103, CV104,
// CV106, CV111, CV112 and CV21. CV21 keeps every bit but the infrared source bits, which take the
// chosen source; without a chosen source, or with a CV21 that holds no number, CV21 stays as it is.
void apply_automatic_settings(CvTable& table, const AutomaticSettings& record);

} // namespace velmor
