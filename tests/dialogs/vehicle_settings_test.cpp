// What the vehicle setting dialogs compute, case by case.
#include "dialogs/ir_source.h"
#include "dialogs/vehicle_settings.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

// Addresses are trimmed and must be whole numbers: 1..126 for the short kind and 128..9999 for the
// long kind. Anything else gives no value.
TEST(AddressEncoding, TypedAddressesByKind) {
    struct Case {
        const char* text;
        AddressKind kind;
        std::optional<int> value;
    };
    const Case cases[] = {
        {"1", AddressKind::Short, 1},
        {"126", AddressKind::Short, 126},
        {" 5 ", AddressKind::Short, 5},
        {"127", AddressKind::Short, std::nullopt},
        {"0", AddressKind::Short, std::nullopt},
        {"3.5", AddressKind::Short, std::nullopt},
        {"12a", AddressKind::Short, std::nullopt},
        {"127", AddressKind::Long, std::nullopt},
        {"128", AddressKind::Long, 128},
        {"9999", AddressKind::Long, 9999},
        {"10000", AddressKind::Long, std::nullopt},
        {"511.7", AddressKind::Long, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(address_value(QString::fromLatin1(c.text), c.kind), c.value) << c.text;
}

// The high part is address / 256 and the low part is address % 256, with no extra bits. For
// example, 1000 gives 3 and 232, and 9999 gives 39 and 15.
TEST(AddressEncoding, LongAddressKeepsItsHighPartPlain) {
    const std::tuple<int, int, int> cases[] = {
        {128, 0, 128}, {255, 0, 255}, {256, 1, 0}, {1000, 3, 232}, {9999, 39, 15}};
    for (const auto& [address, high, low] : cases)
        EXPECT_EQ(long_address_cvs(address), std::pair(high, low)) << address;
}

// Bit 2 of CV21 marks the second address. Setting or clearing it leaves every other bit, so 255
// without it becomes 253.
TEST(AddressEncoding, SecondAddressBitLeavesTheOtherBits) {
    const std::tuple<int, bool, int> cases[] = {{0, true, 2}, {4, true, 6},    {6, false, 4},
                                                {6, true, 6}, {26, false, 24}, {255, false, 253}};
    for (const auto& [cv21, used, result] : cases) {
        EXPECT_EQ(with_second_address(cv21, used), result) << cv21;
        // Reading the bit back from each result gives the flag that was set.
        EXPECT_EQ(uses_second_address(result), used);
    }
}

// Bits 4, 8 and 16 of CV21 hold the source: 0 is none, 4 the booster, and 8 and 24 the two PC
// sources. Other patterns such as 12, 16 or 28 give no value, and bit 2 is ignored.
TEST(IrSource, SourceBitsOfCv21) {
    const std::pair<int, std::optional<IrSource>> cases[] = {
        {0, IrSource::None},       {2, IrSource::None},      {4, IrSource::DccBooster},
        {6, IrSource::DccBooster}, {8, IrSource::PcTessivo}, {26, IrSource::PcVelmor},
        {12, std::nullopt},        {16, std::nullopt},       {20, std::nullopt},
        {28, std::nullopt},        {255, std::nullopt},
    };
    for (const auto& [cv21, source] : cases)
        EXPECT_EQ(ir_source_of(cv21), source) << cv21;
}

// Only the bits under mask 28 are replaced. 227 with the booster keeps its other bits and gains 4,
// giving 231, and 30 with none keeps just bit 2.
TEST(IrSource, ReplacesOnlyTheSourceBits) {
    const std::tuple<int, IrSource, int> cases[] = {
        {6, IrSource::PcVelmor, 26},      {26, IrSource::DccBooster, 6}, {24, IrSource::PcVelmor, 24},
        {227, IrSource::DccBooster, 231}, {30, IrSource::None, 2},
    };
    for (const auto& [cv21, source, result] : cases)
        EXPECT_EQ(with_ir_source(cv21, source), result) << cv21;
}

TEST(LightBoxes, Cv24ToBoxesAndBack) {
    // Box order: light 1, 2, 3, 4, left, right, hazard, blue light, front flasher.
    struct Case {
        int cv24;
        LightBoxes boxes;
    };
    // Light 1 is 128, lights 2 to 4 are 4, 8 and 16, the blue light is 32 and the front flasher
    // 64. The lowest two bits form one value (1 left, 2 right, 3 hazard), so 255 shows hazard and
    // neither indicator.
    const Case cases[] = {
        {0, {}},
        {128, {true, false, false, false, false, false, false, false, false}},
        {1, {false, false, false, false, true, false, false, false, false}},
        {2, {false, false, false, false, false, true, false, false, false}},
        {3, {false, false, false, false, false, false, true, false, false}},
        {131, {true, false, false, false, false, false, true, false, false}},
        {4 + 8 + 16, {false, true, true, true, false, false, false, false, false}},
        {32 + 64, {false, false, false, false, false, false, false, true, true}},
        {255, {true, true, true, true, false, false, true, true, true}},
    };
    // Each case is checked both ways, so the boxes give back the same CV24.
    for (const Case& c : cases) {
        EXPECT_EQ(light_boxes(c.cv24), c.boxes) << c.cv24;
        EXPECT_EQ(light_value(c.boxes), c.cv24) << c.cv24;
    }
}

// With hazard ticked, the low bits stay 3 whether one or both indicators are ticked too.
TEST(LightBoxes, HazardLightsOutweighTheIndicators) {
    LightBoxes boxes{};
    boxes[kHazardBox] = true;
    boxes[kLeftIndicatorBox] = true;
    EXPECT_EQ(light_value(boxes), 3);
    boxes[kRightIndicatorBox] = true;
    EXPECT_EQ(light_value(boxes), 3);
}

// The third box alone stands for both, so it saves 3, just as the first two together do.
TEST(LightBoxes, CouplingValuesAreTheUnionOfTheTickedBoxes) {
    const std::pair<PairBoxes, int> saves[] = {
        {{false, false, false}, 0}, {{true, false, false}, 1}, {{false, true, false}, 2},
        {{true, true, false}, 3},   {{false, false, true}, 3}, {{true, false, true}, 3},
    };
    for (const auto& [boxes, value] : saves)
        EXPECT_EQ(pair_value(boxes), value);
    // Loading 3 ticks all three boxes, and values outside 0..3 give no boxes.
    const std::pair<int, std::optional<PairBoxes>> loads[] = {
        {0, PairBoxes{false, false, false}},
        {1, PairBoxes{true, false, false}},
        {2, PairBoxes{false, true, false}},
        {3, PairBoxes{true, true, true}},
        {4, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& [value, boxes] : loads)
        EXPECT_EQ(pair_boxes(value), boxes) << value;
}

// 0 means always off and 255 always on; every value between them flashes.
TEST(BlueLights, ModeOfTheOnTime) {
    EXPECT_EQ(blue_mode(0), BlueMode::AlwaysOff);
    EXPECT_EQ(blue_mode(1), BlueMode::Flashing);
    EXPECT_EQ(blue_mode(254), BlueMode::Flashing);
    EXPECT_EQ(blue_mode(255), BlueMode::AlwaysOn);
}

// A CV value must be a whole number in 0..255 after trimming spaces. Fractions, negative numbers,
// empty text and other text give none.
TEST(BlueLights, OnlyWholeBytesAreCvValues) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"255", 255},
        {" 17 ", 17},
        {"256", std::nullopt},
        {"-1", std::nullopt},
        {"62.6", std::nullopt},
        {"", std::nullopt},
        {"x", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(cv_byte(QString::fromLatin1(text)), value) << text;
}

// The step and the lit lamps are packed into a three-byte frame, and each case checks the whole
// frame.
TEST(TrailerFrame, StepAndLightsInTheirBytes) {
    TrailerLights none;
    TrailerLights all{true, true, true, true, true, true, true, true, true};
    TrailerLights right_and_light3;
    right_and_light3.right_indicator = true;
    right_and_light3.light3 = true;
    TrailerLights brake_blue_flasher;
    brake_blue_flasher.brake_light = true;
    brake_blue_flasher.blue_light = true;
    brake_blue_flasher.front_flasher = true;
    const std::tuple<int, TrailerLights, QByteArray> cases[] = {
        {0, none, QByteArray("\x40\x80\xC0", 3)},
        {28, all, QByteArray("\x5C\xBF\xC7", 3)},
        {5, right_and_light3, QByteArray("\x45\x82\xC2", 3)},
        {12, brake_blue_flasher, QByteArray("\x4C\xA8\xC1", 3)},
    };
    for (const auto& [step, lights, frame] : cases)
        EXPECT_EQ(trailer_frame(step, lights), frame) << step;
}

} // namespace
} // namespace velmor
