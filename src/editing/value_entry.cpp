#include "value_entry.h"

#include "editing/text_pieces.h"

#include <cmath>
#include <functional>

namespace velmor {

using pieces::val;
using pieces::whole;

namespace {
// A change handler that sets its own field runs again for the new text; a text set twice
// in a row is no change. The depth guard only stops tables that point at each other.
constexpr int kMaxNesting = 8;

// Runs a field's change handler on text. step(field, set) returns the field's final text;
// set(field, new_text) puts new_text into the field, which runs the handler again for it.
template <typename Step> QString run_change_handler(const QString& text, Step step) {
    std::function<QString(const QString&, int)> handle = [&](const QString& t, int depth) {
        const auto set = [&](const QString& old_text, const QString& new_text) {
            if (new_text == old_text || depth >= kMaxNesting) return new_text;
            return handle(new_text, depth + 1);
        };
        return step(t, set);
    };
    return handle(text, 0);
}
} // namespace

ValueFieldText value_field_rules(const QString& text, int current_cv, const QString& cv52_current) {
    ValueFieldText out;
    out.text = run_change_handler(text, [&](QString field, const auto& set) {
        if (!field.isEmpty()) {
            if (whole(field) > 255) field = set(field, QStringLiteral("255"));
            if (whole(field) < 0) field = set(field, QStringLiteral("0"));
        }
        if (current_cv == 52 && field.size() >= 3) {
            const double half = val(field) / 2;
            if (half != std::floor(half)) {
                ++out.cv52_refusals;
                field = set(field, cv52_current);
            }
        }
        return field;
    });
    return out;
}

ServoAddressText servo_address_rules(const QString& text, int chooser_cv, int servo1_address,
                                     int servo2_address) {
    ServoAddressText out;
    out.text = run_change_handler(text, [&](QString field, const auto& set) {
        bool digits_only = true;
        for (QChar c : field)
            if (c < u'0' || c > u'9') digits_only = false;
        if (!digits_only) {
            ++out.refusals;
            if (chooser_cv == 11 || chooser_cv == 12)
                field = set(field, QString::number(servo1_address));
            else if (chooser_cv == 13 || chooser_cv == 14)
                field = set(field, QString::number(servo2_address));
            return field;
        }
        if (!field.isEmpty()) {
            if (whole(field) > 2000) field = set(field, QStringLiteral("2000"));
            if (whole(field) < 1) field = set(field, QStringLiteral("1"));
        }
        return field;
    });
    return out;
}

AccessoryForm accessory_form(int address) {
    AccessoryForm f;
    const int m = (address - 1) / 4 + 1;
    f.port = (address - 1) % 4;
    f.addr_high = (address - 1) / 256;
    f.addr_low = m % 64 == 0 ? m : m % 64;
    return f;
}

} // namespace velmor
