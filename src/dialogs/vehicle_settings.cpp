/*
 * Stateless conversions for the vehicle dialogs: field texts to CV values, CV bits to check-box
 * states and back, and the three-byte trailer test frame.
 */
#include "vehicle_settings.h"

#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

namespace velmor {

namespace {
// A text as a whole number from low to high; fractions and other text are none.
std::optional<int> whole_in(const QString& text, int low, int high) {
    const auto v = number_value(text);
    const auto n = whole_value<int>(text);
    // Both readings of the text must agree and fall between low and high, so a fraction or an
    // out-of-range number gives none.
    if (!n || *n != *v || *n < low || *n > high) return std::nullopt;
    return n;
}
} // namespace

std::optional<int> cv_byte(const QString& text) {
    return whole_in(text, 0, 255);
}

std::optional<int> address_value(const QString& text, AddressKind kind) {
    return kind == AddressKind::Short ? whole_in(text, 1, 126) : whole_in(text, 128, 9999);
}

std::pair<int, int> long_address_cvs(int address) {
    // For example, 1000 gives {3, 232}.
    return {address / 256, address % 256};
}

bool uses_second_address(int cv21) {
    return (cv21 & kSecondAddressBit) != 0;
}

int with_second_address(int cv21, bool used) {
    // For example, cv21 = 1 with used gives 3; cv21 = 7 without used gives 5.
    return used ? cv21 | kSecondAddressBit : cv21 & ~kSecondAddressBit;
}

LightBoxes light_boxes(int cv24) {
    LightBoxes boxes{};
    // The hazard value 3 is skipped, because a mask test would match it whenever either indicator
    // bit is set. For example, cv24 = 3 first sets both indicator boxes, which the step below
    // turns into hazard.
    for (size_t k = 0; k < boxes.size(); ++k)
        if (k != kHazardBox) boxes[k] = (cv24 & kLightBoxValues[k]) != 0;
    if (boxes[kLeftIndicatorBox] && boxes[kRightIndicatorBox]) {
        boxes[kLeftIndicatorBox] = boxes[kRightIndicatorBox] = false;
        boxes[kHazardBox] = true;
    }
    return boxes;
}

int light_value(const LightBoxes& boxes) {
    int v = 0;
    for (size_t k = 0; k < boxes.size(); ++k) {
        const bool indicator = k == kLeftIndicatorBox || k == kRightIndicatorBox;
        // While hazard is ticked, the indicator boxes add nothing; hazard alone adds both bits
        // (3).
        if (boxes[k] && !(indicator && boxes[kHazardBox])) v |= kLightBoxValues[k];
    }
    return v;
}

std::optional<PairBoxes> pair_boxes(int value) {
    if (value < 0 || value > 3) return std::nullopt;
    // For example, 3 ticks all three boxes and 2 ticks only the second.
    return PairBoxes{(value & 1) != 0, (value & 2) != 0, value == 3};
}

int pair_value(const PairBoxes& boxes) {
    // The third box ORs in 3, so on its own it still gives 3.
    return (boxes[0] ? 1 : 0) | (boxes[1] ? 2 : 0) | (boxes[2] ? 3 : 0);
}

BlueMode blue_mode(int first_value) {
    // Values below 0 count as off and values above 255 as on.
    if (first_value <= 0) return BlueMode::AlwaysOff;
    if (first_value >= 255) return BlueMode::AlwaysOn;
    return BlueMode::Flashing;
}

QByteArray trailer_frame(int step, const TrailerLights& l) {
    const auto bit = [](bool on, int value) { return on ? value : 0; };
    const int second = bit(l.left_indicator, 1) | bit(l.right_indicator, 2) | bit(l.driving_light, 4) |
                       bit(l.brake_light, 8) | bit(l.light2, 16) | bit(l.blue_light, 32);
    const int third = bit(l.front_flasher, 1) | bit(l.light3, 2) | bit(l.light4, 4);
    QByteArray frame;
    // The top two bits tag each byte: 01 for the step (six bits), 10 and 11 for the light bytes.
    // For example, step 28 with left indicator and driving light gives 0x5C, 0x85, 0xC0.
    frame.append(char(0x40 | (step & 0x3F)));
    frame.append(char(0x80 | second));
    frame.append(char(0xC0 | third));
    return frame;
}

} // namespace velmor
