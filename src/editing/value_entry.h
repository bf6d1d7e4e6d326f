#pragma once
#include <QString>

// The rules of the value field, the servo address field and the accessory form of a servo address.
namespace velmor {

// The value field after its change handling for a new text has run to its end, nested changes
// included: the value is cut to 0..255, and an odd CV52 value of three or more digits is refused
// (message texts 220 and 221, counted in cv52_refusals) and replaced by CV52's current value.
struct ValueFieldText {
    QString text;
    int cv52_refusals = 0;
};
ValueFieldText value_field_rules(const QString& text, int current_cv, const QString& cv52_current);

// The servo address field after its change handling: a text with a character other than a digit
// is refused (message text 603, counted) and, for CV11..CV14, replaced by the servo's stored
// address; an address is cut to 1..2000.
struct ServoAddressText {
    QString text;
    int refusals = 0;
};
ServoAddressText servo_address_rules(const QString& text, int chooser_cv, int servo1_address,
                                     int servo2_address);

// A servo address (1..2000) as an accessory decoder address: output 0..3 within the address.
struct AccessoryForm {
    int addr_high = 0;
    int addr_low = 0;
    int port = 0;
};
AccessoryForm accessory_form(int address);
// The single write uses the accessory form unless image byte 78 is 1 (direct form).
inline bool uses_accessory_form(int image_byte_78) {
    return image_byte_78 != 1;
}

} // namespace velmor
