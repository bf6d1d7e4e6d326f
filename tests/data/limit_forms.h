#pragma once
#include <QString>
#include <optional>

// The limit check's forms for vehicle decoders (every decoder type but the ZR module), as the
// value check routes a CV to them and reads its limit expression: enough to tell whether a
// data file's expression has a shape its form understands and which values it lets through.
namespace velmor::datatest {

enum class LimitForm {
    General,              // "0", "a - b", "a oder b"
    ValueList,            // items " / ", an item "a - b" is a range
    ValueListCv62,        // items 1-4 from the expression, then 64, 128, 132, 136, 144, 160, 192
    ValueListCv25,        // items 1-4 from the expression, then 0, 1, 4, 16, 17, 20; equality only
    SingleValuesAndRange, // "0, 1, 2 und 4 - 255"
    RangeWithHighBit,     // "0 - 99 und 128"
    FixedCv69,            // the expression is not read: 0 to 28 and 100
};

// The form the check uses for a CV of a decoder of this type (not 80) and firmware sublevel.
LimitForm limit_form(int decoder_type, int firmware_sublevel, int cv);

// Why the expression has no shape its form reads as intended; nullopt when it has.
std::optional<QString> limit_problem(LimitForm form, const QString& expression);

// Whether the form lets the value through without a message (as the check cuts the expression).
bool limit_accepts(LimitForm form, const QString& expression, int value);

const char* form_name(LimitForm form);

// Whether the program's own limit check takes value for CV cv with this expression as it stands,
// without a refusal, a bound put in its place or a question (the CV22 access code is given).
bool program_accepts(const QString& expression, int cv, int value, int decoder_type, int firmware_sublevel,
                     int firmware_number);

} // namespace velmor::datatest
