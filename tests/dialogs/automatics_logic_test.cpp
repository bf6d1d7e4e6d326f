// The automatics' logic: field checks, the writes of OK, the stop-light string and the settings
// record laid over the CV table.
#include "dialogs/automatic_presets.h"
#include "dialogs/automatic_record.h"
#include "dialogs/stop_automatic.h"
#include "frame/session.h"

#include <gtest/gtest.h>

namespace velmor::test {
namespace {

// One row of the field table: cv picks the field through automatic_field, text is what was typed,
// message 0 means the text is accepted as value, and any other message is a refusal code with put
// as the text written back into the field.
struct FieldCase {
    int cv;
    const char* text;
    int value;       // when accepted
    int message;     // 0: accepted
    const char* put; // the text put into the field when refused
};

class FieldChecks : public ::testing::TestWithParam<FieldCase> {};

// The message is always compared, and then either the accepted value or the replacement text. The
// rows show the range is checked on the typed number before rounding: "62.6" is accepted as 63,
// but "63.4" is refused with 251 even though it would round to 63, and "1.5" and "2.5" both give
// 2.
TEST_P(FieldChecks, RefuseOrRoundHalvesToEven) {
    const FieldCase c = GetParam();
    const FieldCheck check = check_automatic_field(automatic_field(c.cv), QString::fromLatin1(c.text));
    EXPECT_EQ(check.message, c.message);
    if (c.message == 0)
        EXPECT_EQ(check.value, c.value);
    else
        EXPECT_EQ(check.replacement, QString::fromLatin1(c.put));
}

// CV109 refuses below 1 (248, puts "1") and above 63 (251, puts "63"). CV110 refuses 29 (249, puts
// "28"). CV103 accepts 0, refuses empty text with 247 and "-1" with 252, and puts "0" for both.
// CV104 and CV106 refuse empty or non-numeric text with 247 and put "1". Spaces around a number
// are accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldChecks,
    ::testing::Values(FieldCase{109, "0.5", 0, 248, "1"}, FieldCase{109, "64", 0, 251, "63"},
                      FieldCase{109, "1.5", 2, 0, ""}, FieldCase{109, "2.5", 2, 0, ""},
                      FieldCase{109, "62.6", 63, 0, ""}, FieldCase{109, "63.4", 0, 251, "63"},
                      FieldCase{110, "29", 0, 249, "28"}, FieldCase{105, "28", 28, 0, ""},
                      FieldCase{103, "0", 0, 0, ""}, FieldCase{103, "", 0, 247, "0"},
                      FieldCase{103, "-1", 0, 252, "0"}, FieldCase{104, "", 0, 247, "1"},
                      FieldCase{106, "abc", 0, 247, "1"}, FieldCase{106, " 7 ", 7, 0, ""}));

// Fills only CV100, the six field values, the light string as loaded and as edited, and the light2
// flag. Every other member keeps its default until a test sets it, as cv23 is set below.
AutomaticEntries entries(int cv100, std::array<int, 6> fields, const QString& loaded, const QString& lights,
                         bool light2) {
    AutomaticEntries e;
    e.cv100 = cv100;
    e.fields = fields;
    e.lights_loaded = loaded;
    e.lights = lights;
    e.light2 = light2;
    return e;
}

// Turns each write into "cv=value" in send order, so a whole sequence, order included, is checked
// with one comparison.
QStringList listed(const std::vector<AutomaticWrite>& writes) {
    QStringList out;
    for (const AutomaticWrite& w : writes)
        out << QStringLiteral("%1=%2").arg(w.cv).arg(w.value);
    return out;
}

// The expected order is CV100, then the six fields to CVs 109, 110, 103, 104, 105 and 106, then
// CV111. The light string equals the loaded one, so no CV112 write appears. light2 false gives
// 111=1, where the next test's true gives 123.
TEST(AutomaticWrites, OrderAndUnchangedLightsLeftOut) {
    CvTable t;
    const auto writes =
        automatic_writes(entries(15, {5, 10, 20, 5, 10, 2}, "00000011", "00000011", false), t);
    EXPECT_EQ(listed(writes),
              QStringList({"100=15", "109=5", "110=10", "103=20", "104=5", "105=10", "106=2", "111=1"}));
}

// The table holds 20 for CV103 and 129 for CV112. The entries ask for 0 and "00000000", so both
// differ and are written, and setting cv23 adds a final 23=0. Writes are decided by comparing with
// column 2 of the table.
TEST(AutomaticWrites, AnAcceptedZeroIsWrittenWhenTheDecoderHoldsAnotherValue) {
    CvTable t;
    t.set(103, 2, "20");
    t.set(112, 2, "129");
    // Stop time 0, every light cleared: both are values the user chose.
    auto e = entries(11, {5, 10, 0, 5, 10, 2}, "10000001", "00000000", true);
    e.cv23 = 0;
    EXPECT_EQ(listed(automatic_writes(e, t)), QStringList({"100=11", "109=5", "110=10", "103=0", "104=5",
                                                           "105=10", "106=2", "112=0", "111=123", "23=0"}));
    // A 0 the decoder holds already is not sent again.
    t.set(103, 2, "0");
    EXPECT_FALSE(listed(automatic_writes(e, t)).contains("103=0"));
}

// The two rightmost characters are the indicators: "11" is hazard and "01" is left only.
// with_indicators rewrites only those two. For the last check, "10100100" is 164 and 172 is 164 +
// 8, so kLight3Pos is the bit worth 8.
TEST(StopLights, IndicatorBoxesAndTheirPositions) {
    EXPECT_TRUE(indicator_boxes("00000011").hazard);
    const IndicatorBoxes left = indicator_boxes("00000001");
    EXPECT_TRUE(left.left && !left.right && !left.hazard);
    EXPECT_EQ(with_indicators("10100100", {false, true, false}), "10100110");
    EXPECT_EQ(with_indicators("10100111", {false, false, false}), "10100100");
    EXPECT_EQ(bit_string_value(with_bit("10100100", kLight3Pos, true)), 172);
}

// ---- the settings record ----

struct RecordCase {
    // Record indexes and the values stored at them before the record is applied to the table.
    std::vector<std::pair<int, int>> elements; // (element, value) set in the record
    const char* cv21_before;
    const char* cv111;
    const char* cv112;
    const char* cv21_after;
};

class RecordToTable : public ::testing::TestWithParam<RecordCase> {};

// Only CV21 is filled beforehand, so CV111 and CV112 hold only what apply_automatic_settings put
// there.
TEST_P(RecordToTable, Values) {
    const RecordCase c = GetParam();
    CvTable t;
    t.set(21, 2, QString::fromLatin1(c.cv21_before));
    AutomaticSettings r{};
    for (const auto& [element, value] : c.elements)
        r[element] = value;
    apply_automatic_settings(t, r);
    EXPECT_EQ(t.cell(111, 2), QString::fromLatin1(c.cv111));
    EXPECT_EQ(t.cell(112, 2), QString::fromLatin1(c.cv112));
    EXPECT_EQ(t.cell(21, 2), QString::fromLatin1(c.cv21_after));
    EXPECT_EQ(t.cell(21, 15), QString()); // nothing waits to be written
}

// An empty record gives 111=1 and 112=0. The source choices replace the bits worth 4, 8 and 16 and
// keep the bit worth 2: "26" (16+8+2) with the booster source loses 24, gains 4, and keeps 2,
// giving 6.
INSTANTIATE_TEST_SUITE_P(
    Table, RecordToTable,
    ::testing::Values(
        // A record never filled.
        RecordCase{{}, "26", "1", "0", "26"}, RecordCase{{{kLight2Auto, 1}}, "0", "123", "0", "0"},
        RecordCase{{{kLight2Auto, 2}}, "0", "1", "0", "0"},
        RecordCase{{{kHazard, kChosen}, {kLight1, 1}, {kBlueLight, 1}}, "0", "1", "163", "0"},
        RecordCase{{{kIndicatorRight, 1}}, "0", "1", "0", "0"}, // an option counts only at -1
        // The source bits are replaced, never added to; the second-address bit stays.
        RecordCase{{{kSourceVelmor, kChosen}}, "24", "1", "0", "24"},
        RecordCase{{{kSourceBooster, kChosen}}, "2", "1", "0", "6"},
        RecordCase{{{kSourceBooster, kChosen}}, "26", "1", "0", "6"},
        RecordCase{{{kSourceTessivo, kChosen}}, "4", "1", "0", "8"},
        // CV21 that holds no byte is left as it is.
        RecordCase{{{kSourceVelmor, kChosen}}, "", "1", "0", ""},
        RecordCase{{{kSourceVelmor, kChosen}}, "x", "1", "0", "x"}));

// Element e gets 10+e, so values 11 to 16 show the six elements from kBrakeStep map in turn to CVs
// 110, 105, 109, 103, 104 and 106.
TEST(RecordToTable, NumbersGoToTheirCvs) {
    CvTable t;
    AutomaticSettings r{};
    for (int e = kBrakeStep; e <= kLeftBlinkAfter; ++e)
        r[e] = 10 + e;
    apply_automatic_settings(t, r);
    const std::pair<int, const char*> expected[] = {{110, "11"}, {105, "12"}, {109, "13"},
                                                    {103, "14"}, {104, "15"}, {106, "16"}};
    for (const auto& [cv, value] : expected)
        EXPECT_EQ(t.cell(cv, 2), QLatin1String(value)) << cv;
}

// ---- preset names ----

TEST(PresetFiles, NamesByModelKindAndVariant) {
    // The variant goes into the name as V<n>. The VM04 presets keep their _08 or _09 suffix after
    // it, and VM08 has none.
    EXPECT_EQ(preset_file(*preset_row("mnu_VM04_Bus_08"), 1), "CV_VM04_Bus_V1_08.txt");
    EXPECT_EQ(preset_file(*preset_row("mnu_VM04_FW_09"), 3), "CV_VM04_FW_V3_09.txt");
    EXPECT_EQ(preset_file(*preset_row("mnu_VM08_FW"), 4), "CV_VM08_FW_V4.txt");
    // The second argument picks the fallback by language. For VM07, 3 gives the _EN file and 0
    // gives no file at all. VM08 with 1 has no suffix, and VM05 uses the shared v1_5 file.
    EXPECT_EQ(fallback_explanation_file(*preset_row("mnu_VM07_FW"), 3), "CV_exp_vm07_EN.txt");
    EXPECT_EQ(fallback_explanation_file(*preset_row("mnu_VM08_Bus"), 1), "CV_exp_vm08.txt");
    EXPECT_EQ(fallback_explanation_file(*preset_row("mnu_VM05_Bus"), 3), "CV_exp_v1_5.txt");
    EXPECT_EQ(fallback_explanation_file(*preset_row("mnu_VM07_Bus"), 0), std::nullopt);
    // Twelve rows, the same twelve menu entries the preset load table covers.
    EXPECT_EQ(preset_rows().size(), 12u);
}

} // namespace
} // namespace velmor::test
