/*
 * Tests a typed CV value against the CV's limit expression and decides whether it is accepted,
 * clamped, refused or denied. check_limit builds a fresh Check for each call. run picks one form
 * by decoder type, CV number and firmware, and each form cuts in_.expression with the 1-based pos,
 * left and mid helpers and compares the field's text or number. Forms that read a range store it
 * in lower_ and upper_, which between_bounds and clamp read afterwards, so bounds must be read
 * before they are tested. Apart from the CV22 access-code refusal, every path ends through accept,
 * accept_or_restore, clamp or reject_and_end, and these decide what stays in the value field.
 */
#include "limit_check.h"

#include "editing/text_pieces.h"
#include "frame/image_positions.h"
#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

#include <array>
#include <cstdint>

namespace velmor {

using namespace pieces;

namespace {

// Both ends are inclusive: in_range(cv, 120, 135) is true for 120 and for 135.
bool in_range(int cv, int from, int to) {
    return cv >= from && cv <= to;
}

// Items 1..12 of a cut expression; index 0 is unused, an empty text is no item.
using Items = std::array<QString, 14>;

class Check {
  public:
    Check(const LimitInput& in, LimitDialog& d) : in_(in), d_(d) {}

    LimitOutcome run();

  private:
    // The field is read through val, so "12abc" counts as 12 and a text without digits counts as
    // 0.
    double value() const { return val(d_.value()); }
    // The bit tests take the value as a 32-bit number; a longer one counts as its largest.
    long long whole_value() const { return clamped_whole<std::int32_t>(value()); }

    // factory_value_ stays false unless general set it after a No to the clamp question for CVs
    // 140..143.
    LimitOutcome accept() const { return {LimitResult::Accepted, factory_value_}; }
    // Message 191, then the current value goes back into the field.
    void reject() {
        d_.refuse();
        d_.set_value(in_.current_value);
    }
    // Unlike accept_or_restore, this ends with Refused, so the restored value is not taken as
    // pending.
    LimitOutcome reject_and_end() {
        reject();
        return {LimitResult::Refused, false};
    }
    // Each bound test reads the field again, after any earlier set_value. Example: bounds 1..127
    // and field 200 give "127". lower_ and upper_ must already hold the bounds.
    LimitOutcome clamp(bool with_message) {
        if (with_message) d_.refuse();
        if (value() < lower_) d_.set_value(QString::number(lower_));
        if (value() > upper_) d_.set_value(QString::number(upper_));
        return {LimitResult::Clamped, false};
    }
    // A mismatch still returns Accepted, but with the current value back in the field, so the
    // value that becomes pending is the one that was there before.
    LimitOutcome accept_or_restore(bool matched) {
        if (!matched) reject();
        return accept();
    }
    // Bounds go through whole, so blanks around them do no harm: " 255" reads as 255.
    void read_bounds(const QString& low, const QString& high) {
        lower_ = whole(low);
        upper_ = whole(high);
    }
    // The comparison uses the decimal value, so 3.5 passes the bounds 0..5.
    bool between_bounds() const { return value() >= lower_ && value() <= upper_; }

    LimitOutcome vehicle_forms();
    LimitOutcome cv22();
    LimitOutcome general();
    static Items cut_list(const QString& expression, int times, int* count);
    bool item_matches(const QString& item, bool ranges);
    bool value_list_matches();
    LimitOutcome cv62();
    LimitOutcome cv25();
    LimitOutcome single_values_and_range();
    LimitOutcome range_with_high_bit();
    LimitOutcome module_forms();
    LimitOutcome composite();

    const LimitInput& in_;
    LimitDialog& d_;
    // Shared by every form that reads a range. A form that tests the bounds without reading any
    // tests against the last pair stored, which is 0..0 in a fresh Check.
    int lower_ = 0;
    int upper_ = 0;
    bool factory_value_ = false;
};

// ZR modules send CVs 120..135, 140..155 and 168..175 to composite and every other CV to
// module_forms. Other decoders send CV22 to cv22 and the rest to vehicle_forms.
LimitOutcome Check::run() {
    const int cv = in_.current_cv;
    if (is_zr_module(in_.decoder_type)) {
        if (in_range(cv, 120, 135) || in_range(cv, 140, 155) || in_range(cv, 168, 175)) return composite();
        // The module's CV22 is not typed: its current value is tested.
        if (cv == 22) d_.set_value(in_.current_value);
        return module_forms();
    }
    if (cv == 22) return cv22();
    return vehicle_forms();
}

// CV58 and CV62 take their own forms for every decoder type. Only after that do decoder type 57,
// then firmware sublevel 4, then all others choose between value lists and general.
LimitOutcome Check::vehicle_forms() {
    const int cv = in_.current_cv;
    // These four CVs are value lists in all three branches below.
    const bool list_cv = cv == 19 || cv == 57 || cv == 60 || cv == 111;
    if (cv == 58) return single_values_and_range();
    if (cv == 62) return cv62();
    if (in_.decoder_type == 57) {
        if (list_cv || cv == 160 || in_range(cv, 162, 181)) return accept_or_restore(value_list_matches());
        return general();
    }
    if (in_.firmware_sublevel == 4) {
        if (list_cv || cv == 160 || in_range(cv, 162, 173) || cv == 176 || cv == 177 ||
            in_range(cv, 180, 188) || in_range(cv, 190, 200))
            return accept_or_restore(value_list_matches());
        if (cv == 189) return single_values_and_range();
        // Only sublevel 4 gives CV161 the bit-7 form and CV189 the single-values form.
        if (cv == 161) return range_with_high_bit();
        return general();
    }
    if (list_cv || in_range(cv, 160, 175)) return accept_or_restore(value_list_matches());
    if (cv == 25) return cv25();
    return general();
}

LimitOutcome Check::cv22() {
    const int type = in_.decoder_type;
    // Types 7 and 8 at firmware 2 or above test a value list. A mismatch restores the current
    // value, and general still runs on it. Below firmware 2 the field is forced to "0" before
    // general tests it.
    if (type == 7 || type == 8) {
        if (in_.firmware_number >= 2) {
            if (value_list_matches()) return accept();
            reject();
            return general();
        }
        d_.set_value(QStringLiteral("0"));
        return general();
    }
    // All other types need the access code. A wrong answer ends here, before any test.
    if (!d_.access_code_given()) return {LimitResult::AccessDenied, false};
    // Read-all gives decoders of firmware 2 and above a value list here ("4 / 8 / 16"); the
    // general form would read it as the range 0 to 0 and refuse every listed value.
    if (pos(in_.expression, QStringLiteral("/"))) return accept_or_restore(value_list_matches());
    return general();
}

LimitOutcome Check::general() {
    const QString& e = in_.expression;
    // An expression of exactly "0" accepts any value.
    if (e == QStringLiteral("0")) return accept();
    // CV69 goes by shown_cv. Below 0 or above 100 restores the current value and accepts. Above 28
    // but not 100 (such as 50 or 28.5) shows the message and sets the field to "0". 0..28 and 100
    // pass unchanged.
    if (in_.shown_cv == 69) {
        const double v = value();
        if (v < 0 || v > 100) {
            reject();
            return accept();
        }
        if (v > 28 && v != 100) {
            d_.refuse();
            d_.set_value(QStringLiteral("0"));
        }
        return accept();
    }
    // "0 - 255" gives p = 3, left "0 " and right " 255", so the bounds are 0 and 255. In "a oder
    // b", mid skips "oder " itself. With neither form the earlier bounds stay.
    if (const int p = pos(e, QStringLiteral("-")))
        read_bounds(left(e, p - 1), mid(e, p + 1));
    else if (const int q = pos(e, QStringLiteral("oder")))
        read_bounds(left(e, q - 1), mid(e, q + 5));
    if (between_bounds()) return accept();
    // CVs 140..143 go by shown_cv. Yes clamps without another message, because the question
    // already showed text 191. No accepts with the factory value.
    if (in_range(in_.shown_cv, 140, 143)) {
        if (d_.clamp_question()) return clamp(false);
        factory_value_ = true;
        return accept();
    }
    return clamp(true);
}

// Items separated by " / ", cut up to `times` times; the text after the last "/" is the last
// item and its number goes to count. With a "/" left after the last cut, count stays 0.
Items Check::cut_list(const QString& expression, int times, int* count) {
    // Example "4 / 8 / 16": p = 3 gives "4" and copy "8 / 16"; then "8" and copy "16"; no slash is
    // left, so item 3 is "16" and count is 3. left(p - 2) drops the blank before the slash.
    Items items;
    QString copy = expression;
    if (count) *count = 0;
    // times caps the number of cuts, and items[0] is never set.
    for (int i = 1; i <= times; ++i) {
        if (const int p = pos(copy, QStringLiteral("/"))) {
            items[i] = left(copy, p - 2);
            copy = mid(copy, p + 2);
        } else {
            items[i] = copy;
            if (count) *count = i;
            break;
        }
    }
    return items;
}

// "a - b" is a range (its bounds stay read), any other item must equal the value's text.
bool Check::item_matches(const QString& item, bool ranges) {
    // An empty slot never matches, so unused slots can be tested safely.
    if (item.isEmpty()) return false;
    if (ranges) {
        if (const int p = pos(item, QStringLiteral("-"))) {
            read_bounds(left(item, p - 1), mid(item, p + 1));
            return between_bounds();
        }
    }
    // The comparison is of exact text, so a field holding "8.0" or " 8" does not match the item
    // "8".
    return d_.value() == item;
}

bool Check::value_list_matches() {
    int count = 0;
    // An expression that still holds a "/" after ten cuts leaves count at 0, tests no item and
    // matches nothing.
    const Items items = cut_list(in_.expression, 10, &count);
    for (int i = 1; i <= count; ++i)
        if (item_matches(items[i], true)) return true;
    return false;
}

LimitOutcome Check::cv62() {
    // Slots 5..11 are overwritten by seven fixed values. Only the expression's first four items
    // count, and only slots 1..11 are tested.
    Items items = cut_list(in_.expression, 12, nullptr);
    const std::array<int, 7> fixed = {64, 128, 132, 136, 144, 160, 192};
    for (int i = 0; i < 7; ++i)
        items[5 + i] = QString::number(fixed[i]);
    bool matched = false;
    for (int i = 1; i <= 11 && !matched; ++i)
        matched = item_matches(items[i], true);
    return accept_or_restore(matched);
}

LimitOutcome Check::cv25() {
    int count = 0;
    Items items = cut_list(in_.expression, 12, &count);
    // A last item "3 + 8" is split into "3" and "8", both later compared as plain text. Example "2
    // / 3 + 8" gives the items "2", "3" and "8".
    if (count >= 1 && count <= 11) {
        const QString last = items[count];
        if (const int p = pos(last, QStringLiteral("+"))) {
            items[count] = left(last, p - 2);
            items[count + 1] = mid(last, p + 2);
        }
    }
    // Slots 5..10 become fixed values, so only items 1..4 from the expression are tested beside
    // them.
    const std::array<int, 6> fixed = {0, 1, 4, 16, 17, 20};
    for (int i = 0; i < 6; ++i)
        items[5 + i] = QString::number(fixed[i]);
    bool matched = false;
    for (int i = 1; i <= 10 && !matched; ++i)
        matched = item_matches(items[i], false);
    return accept_or_restore(matched);
}

// "0, 1, 2 und 4 - 255": one-character values, then a range read from items 4 and 5.
LimitOutcome Check::single_values_and_range() {
    Items items;
    int count = 0;
    QString copy = in_.expression;
    // Trace of "0, 1, 2 und 4 - 255": the items become "0", "1", "2", then "4 " and " 255", with
    // count = 5. The field text is compared with the first three, then with the range 4..255. The
    // range is always read from slots 4 and 5.
    for (int i = 1; i <= 10; ++i) {
        if (const int p = pos(copy, QStringLiteral(","))) {
            items[i] = left(copy, 1);
            copy = mid(copy, p + 2);
        } else if (const int u = pos(copy, QStringLiteral("und"))) {
            items[i] = left(copy, 1);
            copy = mid(copy, u + 4);
        } else {
            const int m = pos(copy, QStringLiteral("-"));
            items[i] = left(copy, m - 1);
            items[i + 1] = mid(copy, m + 1);
            count = i + 1;
            break;
        }
    }
    bool matched = false;
    for (int i = 1; i <= count - 2 && !matched; ++i)
        matched = d_.value() == items[i];
    if (!matched) {
        read_bounds(items[4], items[5]);
        matched = between_bounds();
    }
    return accept_or_restore(matched);
}

// "0 - 99 und 128": the low seven bits in a range, bit 7 only when the expression names it.
LimitOutcome Check::range_with_high_bit() {
    const QString& e = in_.expression;
    const int u = pos(e, QStringLiteral("und"));
    const int m = pos(e, QStringLiteral("-"));
    // For "0 - 99 und 128", item3 is "128" and item2 is mid(e, 5, 3) = "99 ", because it takes the
    // length of item3, so the bounds are 0..99.
    const QString item1 = left(e, 1);
    const QString item3 = mid(e, u + 4);
    const QString item2 = mid(e, m + 2, static_cast<int>(item3.size()));
    read_bounds(item1, item2);
    // Example: 200 gives low 72 and high 128, and 128 is named, so it matches. 228 gives low 100,
    // outside 0..99, so it is restored.
    const long long v = whole_value();
    const long long low = v & 127;
    const long long high = v >= 128 ? (v & 128) : 0;
    bool matched = low >= lower_ && low <= upper_;
    if (high != 0 && whole(item3) != high) matched = false;
    return accept_or_restore(matched);
}

LimitOutcome Check::module_forms() {
    const QString& e = in_.expression;
    if (e == QStringLiteral("0")) return accept();
    if (const int p = pos(e, QStringLiteral("-"))) {
        read_bounds(left(e, p - 1), mid(e, p + 1));
    } else if (const int q = pos(e, QStringLiteral("oder"))) {
        // For CV29 a form with "oder" always means 0..32. Otherwise the bounds are the number
        // between "+" and "oder" and the one after it: "1 + 2 oder 4" gives 2..4.
        if (in_.current_cv == 29) {
            lower_ = 0;
            upper_ = 32;
        } else {
            const int r = pos(e, QStringLiteral("+"));
            read_bounds(mid(e, r + 2, q - r - 3), mid(e, q + 5));
        }
    } else if (const int p = pos(e, QStringLiteral("/"))) {
        // The module list: after the first item the copy begins with its slash.
        Items items;
        // Trace of "4 / 8 / 16": item 1 is "4" and copy is "/ 8 / 16". The next slash at 5 gives
        // "8". The last item is at most three characters, "16".
        items[1] = left(e, p - 2);
        QString copy = mid(e, p);
        for (int i = 2; i <= 12 && pos(copy, QStringLiteral("/")); ++i) {
            if (const int next = pos(copy, QStringLiteral("/"), 2)) {
                items[i] = mid(copy, 3, next - 4);
                copy = mid(copy, next);
            } else {
                items[i] = mid(copy, 3, 3);
                copy = mid(copy, 3);
            }
        }
        bool matched = false;
        for (int i = 1; i <= 12 && !items[i].isEmpty() && !matched; ++i)
            matched = d_.value() == items[i];
        return accept_or_restore(matched);
    }
    // A plain expression without "-", "oder" or "/" keeps the bounds as they are, 0..0 in a fresh
    // Check.
    return between_bounds() ? accept() : clamp(true);
}

// The ZR module's composite values: " / " flag items or ranges, "+" terms, "oder" alternatives.
LimitOutcome Check::composite() {
    const QString& e = in_.expression;
    Items items, plus, alternatives;
    bool plus_mark = false;
    bool alternative_mark = false;

    QString copy = e;
    // The text after the last "/" becomes an item only when it holds a "+". The part before the
    // first "+" is then the last item, and the rest goes on to the plus terms.
    for (int i = 1; i <= 10; ++i) {
        if (const int p = pos(copy, QStringLiteral("/"))) {
            items[i] = left(copy, p - 2);
            copy = mid(copy, p + 2);
            continue;
        }
        if (const int p = pos(copy, QStringLiteral("+"))) {
            items[i] = left(copy, p - 2);
            copy = mid(copy, p + 2);
            plus_mark = true;
        }
        break;
    }
    auto up_to_blank = [](const QString& s) {
        const int b = pos(s, QStringLiteral(" "));
        return b ? left(s, b - 1) : s;
    };
    if (plus_mark) {
        // Example "1 / 3 + 4 + 8": the items are "1" and "3", and the plus terms are "4" and "8".
        plus[1] = up_to_blank(copy);
        copy = mid(copy, pos(copy, QStringLiteral(" ")) + 1);
        for (int k = 2; k <= 10 && pos(copy, QStringLiteral("+")); ++k) {
            copy = mid(copy, 3);
            plus[k] = up_to_blank(copy);
            copy = mid(copy, pos(copy, QStringLiteral(" ")) + 2);
        }
    }
    copy = e;
    if (const int q = pos(copy, QStringLiteral("oder"))) {
        alternative_mark = true;
        // r is the 1-based position of the last "+" before "oder", or 0 without one. For "1 + 2
        // oder 4", alternative 1 is "2" and alternative 2 is "4". Each later alternative is the
        // three characters after its "oder".
        const int r = static_cast<int>(left(copy, q - 1).lastIndexOf(u'+')) + 1;
        alternatives[1] = mid(copy, r + 2, q - r - 3);
        alternatives[2] = mid(copy, q + 5, 3);
        copy = mid(copy, q + 1);
        int k = 3;
        for (int o = pos(copy, QStringLiteral("oder")); o && k <= 10; o = pos(copy, QStringLiteral("oder"))) {
            alternatives[k++] = mid(copy, o + 5, 3);
            copy = mid(copy, o + 2);
        }
        for (int p = pos(copy, QStringLiteral("+")); p && k <= 10; p = pos(copy, QStringLiteral("+"))) {
            alternatives[k++] = left(copy, p - 2);
            copy = mid(copy, p + 2);
        }
    }
    // Without a "+" or an "oder" nothing is tested.
    if (!plus_mark && !alternative_mark) return accept();

    const long long v = whole_value();
    long long composed = 0;
    // Range items: the value (less the plus term of the same number) within the range.
    for (int idx = 1; idx <= 10; ++idx) {
        const int p = pos(items[idx], QStringLiteral("-"));
        if (!p) continue;
        const int low = whole(left(items[idx], p - 1));
        const int high = whole(mid(items[idx], p + 1));
        // composed keeps what earlier range items left, and the plus term is masked off before the
        // range test. A value outside the range refuses at once.
        composed += v;
        if (!plus[idx].isEmpty()) composed &= 255 - whole(plus[idx]);
        if (composed < low || composed > high) return reject_and_end();
    }
    // Flag items: 0 or one bit each; the last that the value carries counts. Range items are no
    // flags, and an expression without flag items has nothing to search.
    bool found = false;
    // The search runs once, at the first empty slot. Example: flag items 1 and 4 with value 5
    // leave composed = 4. The value is above 4, so every plus term is cleared and none is added
    // below.
    for (int idx = 1; idx <= 10; ++idx) {
        if (!items[idx].isEmpty()) continue;
        if (!found) {
            bool any_flag = false;
            for (int j = 1; j <= 10 && !items[j].isEmpty(); ++j) {
                if (pos(items[j], QStringLiteral("-"))) continue;
                any_flag = true;
                const int n = whole(items[j]);
                const bool bit =
                    n == 1 || n == 2 || n == 4 || n == 8 || n == 16 || n == 32 || n == 64 || n == 128;
                if ((n == 0 && v == 0) || (bit && (v & n))) {
                    found = true;
                    composed = n;
                }
            }
            if (!any_flag) break;
            if (!found) return reject_and_end();
        }
        if (v > composed)
            for (QString& t : plus)
                t.clear();
    }
    // Alternatives are ORed in. A plus term is added only when the value carries all of its bits.
    for (int k = 1; k <= 10 && !alternatives[k].isEmpty(); ++k)
        composed |= whole(alternatives[k]);
    for (int k = 1; k <= 10 && !plus[k].isEmpty(); ++k) {
        const int term = whole(plus[k]);
        if ((term & v) == term) composed += term;
    }
    if (!alternative_mark) return accept();

    // Both numbers become bit texts through format_bits. A '1' in the value's text where the
    // allowed text has '0' or ends refuses, as do the listed patterns in the first and last
    // characters.
    const QString bits = format_bits(static_cast<double>(v));
    const QString allowed = format_bits(static_cast<double>(composed));
    if (bits.mid(6, 2) == QStringLiteral("10")) return reject_and_end();
    for (int i = 0; i < 8; ++i)
        if (bits[i] == u'1' && (i >= allowed.size() || allowed[i] == u'0')) return reject_and_end();
    const QString top = bits.left(3);
    if (bits.left(2) == QStringLiteral("11") || top == QStringLiteral("101") || top == QStringLiteral("011"))
        return reject_and_end();
    return accept();
}

} // namespace

// A new Check for each call resets lower_, upper_ and factory_value_.
LimitOutcome check_limit(const LimitInput& in, LimitDialog& dialog) {
    return Check(in, dialog).run();
}

} // namespace velmor
