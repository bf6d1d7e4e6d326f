/*
 * Turns a bus or fire-brigade settings record into column 2 of the CV table: six timing elements
 * go straight into their CVs, CV111 gets 123 or 1, CV112 becomes a sum of light weights, and a
 * chosen infrared source rewrites CV21's source bits.
 */
#include "automatic_record.h"

#include "ir_source.h"

#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

namespace velmor {

void apply_automatic_settings(CvTable& t, const AutomaticSettings& r) {
    const auto set = [&](int cv, int value) { t.set(cv, 2, QString::number(value)); };
    set(110, r[kBrakeStep]);
    set(105, r[kStartStep]);
    set(109, r[kRightBlink]);
    set(103, r[kStopTime]);
    set(104, r[kLeftBlinkFirst]);
    set(106, r[kLeftBlinkAfter]);
    set(111, r[kLight2Auto] == 1 ? 123 : 1);

    // CV112 adds the chosen indicator option's weight (1, 2 or 3) to the powers of two of the
    // ticked boxes; e.g. hazard chosen with light 3 and light 1 ticked gives 3 + 8 + 128 = 139.
    int lights = 0;
    const std::pair<int, int> options[] = {{kIndicatorLeft, 1}, {kIndicatorRight, 2}, {kHazard, 3}};
    for (const auto& [element, weight] : options)
        if (r[element] == kChosen) lights += weight;
    const std::pair<int, int> boxes[] = {{kLight2Bit, 4},  {kLight3, 8},        {kLight4, 16},
                                         {kBlueLight, 32}, {kFrontFlasher, 64}, {kLight1, 128}};
    for (const auto& [element, weight] : boxes)
        if (r[element] == 1) lights += weight;
    set(112, lights);

    // If several sources read chosen, the last in this list wins.
    std::optional<IrSource> source;
    const std::pair<int, IrSource> sources[] = {{kSourceBooster, IrSource::DccBooster},
                                                {kSourceTessivo, IrSource::PcTessivo},
                                                {kSourceVelmor, IrSource::PcVelmor}};
    for (const auto& [element, value] : sources)
        if (r[element] == kChosen) source = value;
    if (!source) return;
    const std::optional<double> cv21 = number_value(t.cell(21, 2));
    const std::optional<int> whole = cv21 ? whole_number<int>(*cv21) : std::nullopt;
    // CV21 is rewritten only from a whole value from 0 to 255; a fractional, negative or larger
    // cell is left alone.
    if (!whole || *whole < 0 || *whole > 255 || *whole != *cv21) return;
    // A source replaces the one the preset brought: the source bits are cleared first.
    set(21, with_ir_source(*whole, *source));
}

} // namespace velmor
