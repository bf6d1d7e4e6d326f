/*
 * Drives check_limit through a table of limit expressions, typed texts and decoder settings, with
 * ScriptedField acting as both the value field and the user. Each case builds a LimitInput and
 * lets check_limit read and rewrite the field and ask its questions. It then compares four things:
 * the returned result, the field's final text, the words the answered boxes left, and the
 * factory-value flag. Because the field applies value_field_rules on every set_value, each value
 * check_limit writes is first cut to what the field itself allows. Two further tests feed digit
 * strings longer than any integer, and separate the CV that routes the check from the CV that is
 * shown.
 */
#include "editing/limit_check.h"
#include "editing/value_entry.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// The value field and the user as a script: the field runs its own rules on every text set,
// and each box shown leaves a word in `shown`.
class ScriptedField : public LimitDialog {
  public:
    // The typed text is the field's starting value. cv is handed to value_field_rules on every
    // write. yes and code_ok are fixed answers, returned each time the matching box is asked.
    ScriptedField(QString text, int cv, bool yes, bool code_ok)
        : text_(std::move(text)), cv_(cv), yes_(yes), code_ok_(code_ok) {}
    QString value() const override { return text_; }
    void set_value(const QString& t) override {
        // Writes pass through the field's own rules, with "100" as the text those rules fall back
        // to, so the stored text can differ from t.
        text_ = value_field_rules(t, cv_, QStringLiteral("100")).text;
    }
    // Each refusal appends one "191", so a check that refuses twice leaves "191 191" once the list
    // is joined.
    void refuse() override { shown << QStringLiteral("191"); }
    // Records the question and returns the row's yes. In the cv141 rows, yes gives Clamped with
    // "10", while no keeps "12" and sets the factory flag.
    bool clamp_question() override {
        shown << QStringLiteral("191/192?");
        return yes_;
    }
    // With code_ok false, the cv22 row ends AccessDenied and leaves the typed "9" in the field.
    // With code_ok true, the check goes on to the limit itself.
    bool access_code_given() override {
        shown << QStringLiteral("code?");
        return code_ok_;
    }
    // Holds the words in the order the boxes appeared. The tests compare them joined by single
    // blanks, so an empty list matches "".
    QStringList shown;

  private:
    QString text_;
    int cv_;
    bool yes_;
    bool code_ok_;
};

using R = LimitResult;

// One row of kCases. Every field after shown has a default: type 4, sublevel 3, firmware 3,
// current "5", both answers no, factory false. A row that needs a later field must spell out every
// field before it, as the cv141 and cv22 rows do.
struct Case {
    const char* name;
    const char* expression;
    const char* typed;
    int cv;
    R result;
    const char* field; // the value field at the end
    const char* shown; // boxes, separated by blanks
    // Copied to LimitInput::decoder_type. Types 80 and 81 take the module rules.
    int type = 4;
    // Copied to firmware_sublevel. The group B rows set it to 4 and the group C row sets it to 3.
    int sublevel = 3;
    // Copied to firmware_number. The CV22 rows for type 7 use firmware 1 and 2 to pick different
    // forms.
    int firmware = 3;
    const char* current = "5"; // column 2 of the CV
    bool yes = false;          // answer to the CV140..143 question
    bool code_ok = false;      // answer to the access code
    // Expected LimitOutcome::factory_value. Only the cv141 row answered no expects true.
    bool factory = false;
};

// Worked example: "4 - 127" with 200 typed ends as Clamped "127" with one "191". A refused value
// is often put back to the current column-2 value ("5" or the row's own), and such rows still
// report Accepted outside the composite module cases.
const Case kCases[] = {
    // General form.
    {"no limit", "0", "255", 3, R::Accepted, "255", ""},
    {"range low clamped", "4 - 127", "3", 3, R::Clamped, "4", "191"},
    {"range high clamped", "4 - 127", "200", 3, R::Clamped, "127", "191"},
    {"range lower end", "4 - 127", "4", 3, R::Accepted, "4", ""},
    {"range upper end", "4 - 127", "127", 3, R::Accepted, "127", ""},
    {"oder range", "3 oder 5", "6", 3, R::Clamped, "5", "191"},
    {"list keeps bounds 0", "4 / 8 / 16", "0", 3, R::Accepted, "0", ""},
    {"list under general form", "4 / 8 / 16", "8", 3, R::Clamped, "0", "191"},
    {"cv69 step", "0 - 255", "28", 69, R::Accepted, "28", ""},
    {"cv69 hundred", "0 - 255", "100", 69, R::Accepted, "100", ""},
    {"cv69 between", "0 - 255", "50", 69, R::Accepted, "0", "191"},
    {"cv69 above hundred", "0 - 255", "150", 69, R::Accepted, "5", "191"},
    {"cv141 yes clamps", "0 - 10", "12", 141, R::Clamped, "10", "191/192?", 4, 3, 3, "5", true},
    {"cv141 no factory", "0 - 10", "12", 141, R::Accepted, "12", "191/192?", 4, 3, 3, "5", false, false,
     true},
    {"cv144 plain clamp", "0 - 10", "12", 144, R::Clamped, "10", "191"},
    // Value list with ranges.
    {"list range", "0 - 31 / 64 / 128", "31", 19, R::Accepted, "31", ""},
    {"list item", "0 - 31 / 64 / 128", "64", 19, R::Accepted, "64", ""},
    {"list refused", "0 - 31 / 64 / 128", "40", 19, R::Accepted, "5", "191"},
    {"list text compare", "4 / 8", "08", 57, R::Accepted, "5", "191"},
    {"list eleven items", "1 / 2 / 3 / 4 / 5 / 6 / 7 / 8 / 9 / 10 / 11", "1", 60, R::Accepted, "5", "191"},
    {"list ten items", "1 / 2 / 3 / 4 / 5 / 6 / 7 / 8 / 9 / 10", "10", 60, R::Accepted, "10", ""},
    {"type57 cv174 list", "1 / 2", "3", 174, R::Accepted, "5", "191", 57},
    {"group B cv174 general", "1 / 2", "2", 174, R::Clamped, "0", "191", 7, 4},
    {"type57 cv161 general", "0 - 99 und 128", "100", 161, R::Clamped, "99", "191", 57},
    // CV62 and CV25.
    {"cv62 item", "1 / 2", "2", 62, R::Accepted, "2", ""},
    {"cv62 fixed", "1 / 2", "192", 62, R::Accepted, "192", ""},
    {"cv62 refused", "1 / 2", "65", 62, R::Accepted, "5", "191"},
    {"cv62 fifth item replaced", "1 / 2 / 3 / 4 / 99", "99", 62, R::Accepted, "5", "191"},
    {"cv25 list", "0 / 1 / 4 / 16 / 17 / 20", "17", 25, R::Accepted, "17", ""},
    {"cv25 plus split", "3 / 5 + 9", "9", 25, R::Accepted, "9", ""},
    {"cv25 no ranges", "0 - 9", "5", 25, R::Accepted, "7", "191", 4, 3, 3, "7"},
    {"cv25 group B general", "0 / 1 / 4 / 16 / 17 / 20", "17", 25, R::Clamped, "0", "191", 7, 4},
    // Single values and a range.
    {"cv58 value", "0, 1, 2 und 4 - 255", "2", 58, R::Accepted, "2", ""},
    {"cv58 range", "0, 1, 2 und 4 - 255", "100", 58, R::Accepted, "100", ""},
    {"cv58 gap", "0, 1, 2 und 4 - 255", "3", 58, R::Accepted, "5", "191"},
    {"cv189 group B", "0, 1, 2 und 4 - 255", "4", 189, R::Accepted, "4", "", 8, 4},
    {"cv189 group C general", "0, 1, 2 und 4 - 255", "3", 189, R::Accepted, "3", "", 8, 3},
    // Range with high bit.
    {"cv161 low", "0 - 99 und 128", "99", 161, R::Accepted, "99", "", 7, 4},
    {"cv161 high", "0 - 99 und 128", "227", 161, R::Accepted, "227", "", 7, 4},
    {"cv161 refused", "0 - 99 und 128", "100", 161, R::Accepted, "5", "191", 7, 4},
    {"cv161 high not named", "0 - 99 und 64", "130", 161, R::Accepted, "5", "191", 7, 4},
    // CV22.
    {"cv22 code wrong", "0 - 255", "9", 22, R::AccessDenied, "9", "code?"},
    {"cv22 code right", "0 - 31", "40", 22, R::Clamped, "31", "code? 191", 4, 3, 3, "5", false, true},
    {"cv22 type57 code", "0 - 255", "9", 22, R::Accepted, "9", "code?", 57, 3, 3, "5", false, true},
    {"cv22 code value list", "4 / 8 / 16", "8", 22, R::Accepted, "8", "code?", 5, 3, 3, "5", false, true},
    {"cv22 code value list refused", "4 / 8 / 16", "9", 22, R::Accepted, "5", "code? 191", 5, 3, 3, "5",
     false, true},
    {"cv22 type7 fw1 zero", "4 - 255", "77", 22, R::Clamped, "4", "191", 7, 3, 1},
    {"cv22 type7 fw2 list", "0 - 31 / 64", "64", 22, R::Accepted, "64", "", 7, 3, 2},
    {"cv22 type7 fw2 refused", "0 - 31 / 64", "40", 22, R::Accepted, "12", "191", 7, 3, 2, "12"},
    {"cv22 type7 fw2 then general", "0 / 32", "5", 22, R::Clamped, "0", "191 191", 7, 4, 2, "12"},
    // ZR module: plain forms.
    {"module cv136 range", "0 - 10", "12", 136, R::Clamped, "10", "191", 80},
    {"module cv22 current", "0 - 10", "99", 22, R::Accepted, "7", "", 80, 3, 3, "7"},
    {"module list item", "10 / 20 / 255", "20", 30, R::Accepted, "20", "", 80},
    // The module variant is checked as the module.
    {"type81 cv22 current", "0 - 10", "99", 22, R::Accepted, "7", "", 81, 3, 3, "7"},
    {"type81 composite", "0 - 10", "12", 136, R::Clamped, "10", "191", 81},
    {"module list last", "10 / 20 / 255", "255", 30, R::Accepted, "255", "", 80},
    {"module list refused", "10 / 20 / 255", "21", 30, R::Accepted, "5", "191", 80},
    {"module cv29 oder", "1 oder 2", "33", 29, R::Clamped, "32", "191", 80},
    {"module oder plus", "8 + 4 oder 12", "3", 30, R::Clamped, "4", "191", 80},
    {"module oder plus inside", "8 + 4 oder 12", "10", 30, R::Accepted, "10", "", 80},
    {"module no form", "abc", "5", 30, R::Clamped, "0", "191", 80},
    // ZR module: composite values.
    {"composite items only", "0 / 1 / 2", "200", 120, R::Accepted, "200", "", 80},
    {"composite flag 0", "0 / 1 / 2 + 4", "0", 121, R::Accepted, "0", "", 80},
    {"composite flag 1", "0 / 1 / 2 + 4", "1", 140, R::Accepted, "1", "", 80},
    {"composite flags 1 and 2", "0 / 1 / 2 + 4", "3", 155, R::Accepted, "3", "", 80},
    {"composite flag 2 with 4", "0 / 1 / 2 + 4", "6", 168, R::Accepted, "6", "", 80},
    {"composite no flag", "0 / 1 / 2 + 4", "8", 175, R::Refused, "5", "191", 80},
    {"composite oder fits", "0 / 1 / 2 + 4 oder 8", "13", 130, R::Accepted, "13", "", 80},
    {"composite bit 1 without 0", "0 / 1 / 2 + 4 oder 8", "10", 130, R::Refused, "5", "191", 80},
    {"composite bit outside", "0 / 1 / 2 + 4 oder 8", "11", 130, R::Refused, "5", "191", 80},
    {"composite bits 7 and 5", "0 / 1 / 2 + 4 oder 160", "161", 130, R::Refused, "5", "191", 80},
    {"composite bit 7 alone", "0 / 1 / 2 + 4 oder 160", "129", 130, R::Accepted, "129", "", 80},
    {"composite range and plus", "0 - 15 + 16", "21", 131, R::Accepted, "21", "", 80},
    {"composite range refused", "0 - 15 + 16", "37", 131, R::Refused, "5", "191", 80},
};

// Each row's cv goes into both shown_cv and current_cv. Only the last test in this file gives them
// different values.
TEST(LimitCheck, EveryForm) {
    for (const Case& c : kCases) {
        // Names the failing row, because every row runs in this single test.
        SCOPED_TRACE(c.name);
        LimitInput in;
        in.expression = QString::fromUtf8(c.expression);
        in.shown_cv = c.cv;
        in.current_cv = c.cv;
        in.decoder_type = c.type;
        in.firmware_sublevel = c.sublevel;
        in.firmware_number = c.firmware;
        in.current_value = QString::fromUtf8(c.current);
        // The field gets the same cv as the input, so its own rules apply to that CV's values.
        ScriptedField field(QString::fromUtf8(c.typed), c.cv, c.yes, c.code_ok);
        const LimitOutcome out = check_limit(in, field);
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(field.value(), QString::fromUtf8(c.field));
        // Joining with blanks turns the box list into the same form the shown column uses.
        EXPECT_EQ(field.shown.join(u' '), QString::fromUtf8(c.shown));
        EXPECT_EQ(out.factory_value, c.factory);
    }
}

// The typed text is all nines, at 19, 20 and 300 digits. Each form must read it as too large:
// range forms clamp to their upper bound, while list, high-bit and composite forms restore the
// current "5". Every case leaves exactly one "191".
TEST(LimitCheck, NumbersTooLongForAnyIntegerAreTooBig) {
    // 19 digits pass the largest 64-bit integer, 300 are near the top of a double.
    const struct {
        const char* name;
        const char* expression;
        int cv;
        int type;
        int sublevel;
        R result;
        const char* field;
    } forms[] = {
        {"general range", "4 - 127", 3, 4, 3, R::Clamped, "127"},
        {"value list", "0 - 31 / 64 / 128", 19, 4, 3, R::Accepted, "5"},
        {"single values and range", "0, 1, 2 und 4 - 99", 58, 4, 3, R::Accepted, "5"},
        {"range with high bit", "0 - 99 und 128", 161, 7, 4, R::Accepted, "5"},
        {"module range", "0 - 10", 136, 80, 3, R::Clamped, "10"},
        {"composite range", "0 - 15 + 16", 131, 80, 3, R::Refused, "5"},
        {"composite flags", "0 / 1 / 2 + 4 oder 8", 130, 80, 3, R::Refused, "5"},
    };
    for (const int digits : {19, 20, 300}) {
        for (const auto& f : forms) {
            SCOPED_TRACE(std::to_string(digits) + " digits, " + f.name);
            LimitInput in{
                QString::fromUtf8(f.expression), f.cv, f.cv, f.type, f.sublevel, 3, QStringLiteral("5")};
            // Both answers are false, and shown must be exactly "191", so neither question may be
            // asked for these CVs.
            ScriptedField field(QString(digits, u'9'), f.cv, false, false);
            EXPECT_EQ(check_limit(in, field).result, f.result);
            EXPECT_EQ(field.value(), QString::fromUtf8(f.field));
            EXPECT_EQ(field.shown.join(u' '), QStringLiteral("191"));
        }
    }
}

// The outcome matches the "cv69 between" row, with "50" becoming "0" and the result Accepted. So
// the CV69 case is taken from shown_cv 69 even though current_cv is 39.
TEST(LimitCheck, CurrentCvRoutesAndShownCvNamesTheSpecialCases) {
    // After CV39 was written from an acceptance, the chooser still shows CV69.
    LimitInput in{QStringLiteral("0 - 255"), 69, 39, 4, 3, 3, QStringLiteral("5")};
    ScriptedField field(QStringLiteral("50"), 69, false, false);
    EXPECT_EQ(check_limit(in, field).result, R::Accepted);
    EXPECT_EQ(field.value(), QStringLiteral("0"));
}

} // namespace
} // namespace velmor
