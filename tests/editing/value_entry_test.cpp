/*
 * Calls the field filters value_field_rules and servo_address_rules, and the accessory_form split,
 * directly without widgets. Value fields are cut to one byte, and for CV52 some values are refused
 * by restoring the given text. Servo address fields are cut to 1..2000, and unreadable text is
 * replaced by the stored address that belongs to the CV.
 */
#include "editing/value_entry.h"

#include <gtest/gtest.h>

namespace velmor {
namespace {

TEST(ValueField, CutsToOneByteAndKeepsLeadingZeros) {
    // Only out-of-range text is rewritten: "256" becomes "255", while "007" keeps its zeros and
    // empty text stays empty.
    EXPECT_EQ(value_field_rules("256", 1, "").text, "255");
    EXPECT_EQ(value_field_rules("007", 1, "").text, "007");
    EXPECT_EQ(value_field_rules("", 1, "").text, "");
}

TEST(ValueField, HugeNumbersAreCutToTheTopNotTheBottom) {
    // A pasted number beyond any integer type is still too large, never below 0.
    struct {
        const char* pasted;
        const char* value_field;
        const char* servo_field;
    } cases[] = {{"99999999999999999999", "255", "2000"}, {"9223372036854775808", "255", "2000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(value_field_rules(QString::fromLatin1(c.pasted), 1, "").text,
                  QString::fromLatin1(c.value_field));
        EXPECT_EQ(servo_address_rules(QString::fromLatin1(c.pasted), 11, 300, 700).text,
                  QString::fromLatin1(c.servo_field));
    }
}

TEST(ValueField, Cv52TakesEvenValuesOnly) {
    struct {
        const char* typed;
        const char* field;
        int refusals;
    } cases[] = {{"254", "254", 0}, {"255", "142", 1}, {"301", "142", 1}, {"99", "99", 0}, {"7", "7", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ValueFieldText out = value_field_rules(QString::fromLatin1(c.typed), 52, QStringLiteral("142"));
        EXPECT_EQ(out.text, QString::fromLatin1(c.field));
        EXPECT_EQ(out.cv52_refusals, c.refusals);
    }
    // Other CVs are not tested for evenness.
    EXPECT_EQ(value_field_rules("255", 51, "142").text, "255");
}

TEST(ServoAddress, CutsToOneTo2000AndPutsTheStoredAddressBack) {
    struct {
        const char* typed;
        int cv;
        const char* field;
        int refusals;
    } cases[] = {{"2500", 11, "2000", 0}, {"0", 11, "1", 0},     {"", 11, "", 0},
                 {"12a", 13, "700", 1},   {"12a", 11, "300", 1}, {"12a", 20, "12a", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const ServoAddressText out = servo_address_rules(QString::fromLatin1(c.typed), c.cv, 300, 700);
        EXPECT_EQ(out.text, QString::fromLatin1(c.field));
        EXPECT_EQ(out.refusals, c.refusals);
    }
}

TEST(ServoAddress, AccessoryForm) {
    struct {
        int address, port, low, high;
    } cases[] = {{1, 0, 1, 0}, {4, 3, 1, 0}, {5, 0, 2, 0}, {256, 3, 64, 0}, {257, 0, 1, 1}, {2000, 3, 52, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const AccessoryForm f = accessory_form(c.address);
        EXPECT_EQ(f.port, c.port);
        EXPECT_EQ(f.addr_low, c.low);
        EXPECT_EQ(f.addr_high, c.high);
    }
}

} // namespace
} // namespace velmor
