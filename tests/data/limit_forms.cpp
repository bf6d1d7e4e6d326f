/*
 * Models how a CV's limit expression is read, as a yardstick for the language data. limit_form
 * picks the reading form from decoder type, firmware sublevel and CV number; limit_problem reports
 * why an expression does not fit that form; limit_accepts says whether a value passes; and
 * form_name labels forms for messages. program_accepts runs the real check_limit with a FieldOnly
 * dialog, so tests can compare this model with the program's behaviour value by value.
 */
#include "limit_forms.h"

#include "editing/limit_check.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <array>

namespace velmor::datatest {
namespace {

bool in(int cv, int from, int to) {
    // Both bounds are inclusive.
    return cv >= from && cv <= to;
}

// A number as the check reads it from the expression: digits with blanks around them.
std::optional<int> number(const QString& text) {
    // One to five digits with optional blanks around; values above 32767 are rejected, so "40000"
    // gives nullopt.
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,5})\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int n = m.captured(1).toInt();
    return n <= 32767 ? std::optional<int>(n) : std::nullopt;
}

// A list item compared as text must be written as the value field writes the value.
bool plain_value(const QString& item) {
    // No leading zeros and at most 255: "7" passes, "07" and "256" do not.
    static const QRegularExpression re(QStringLiteral("^(0|[1-9]\\d{0,2})$"));
    return re.match(item).hasMatch() && item.toInt() <= 255;
}

struct Range {
    int low = 0, high = 0;
};
std::optional<Range> range(const QString& item) {
    // Splits at the first "-": "3 - 10" gives 3 and 10; "-5" or "1-2-3" yield nullopt because one
    // side is not a number.
    const qsizetype p = item.indexOf(u'-');
    if (p < 0) return std::nullopt;
    const auto low = number(item.left(p)), high = number(item.mid(p + 1));
    if (!low || !high) return std::nullopt;
    return Range{*low, *high};
}

// The general form's bounds: "a - b", else "a oder b" (the upper bound read from five
// characters after "oder"); nullopt when the expression gives none.
std::optional<Range> general_bounds(const QString& expression) {
    // Any "-" selects the range reading, even when "oder" is also present.
    if (expression.contains(u'-')) return range(expression);
    const qsizetype q = expression.indexOf(QStringLiteral("oder"));
    if (q < 0) return std::nullopt;
    // mid(q + 5) skips "oder" and one more character; in "1 oder 5", q is 2 and index 7 holds "5".
    const auto low = number(expression.left(q)), high = number(expression.mid(q + 5));
    if (!low || !high) return std::nullopt;
    return Range{*low, *high};
}

QStringList list_items(const QString& expression) {
    // Only the exact separator " / " splits; any other spacing leaves items joined.
    return expression.split(QStringLiteral(" / "));
}

std::optional<QString> list_problem(const QStringList& items, qsizetype max_items, bool ranges) {
    // The item count is checked before any item.
    if (items.size() > max_items)
        return QStringLiteral("%1 items, the form reads %2").arg(items.size()).arg(max_items);
    for (const QString& item : items) {
        // Ranges are only read when allowed and the item holds a "-"; everything else must be a
        // plain value.
        if (ranges && item.contains(u'-')) {
            const auto r = range(item);
            if (!r || r->low > r->high) return QStringLiteral("\"%1\" is no range").arg(item);
        } else if (!plain_value(item)) {
            return QStringLiteral("\"%1\" is no value the field can hold as text").arg(item);
        }
    }
    return std::nullopt;
}

bool item_matches(const QString& item, int value, bool ranges) {
    if (ranges && item.contains(u'-')) {
        const auto r = range(item);
        return r && value >= r->low && value <= r->high;
    }
    // Plain items compare as text, so " 5" does not match 5.
    return item == QString::number(value);
}

const QRegularExpression& single_values_re() {
    // For example "0, 1, 2 und 4 - 255".
    static const QRegularExpression re(QStringLiteral("^(\\d), (\\d), (\\d) und (\\d{1,3}) - (\\d{1,3})$"));
    return re;
}
const QRegularExpression& high_bit_re() {
    // For example "0 - 127 und 128".
    static const QRegularExpression re(QStringLiteral("^(\\d) - (\\d{1,3}) und 128$"));
    return re;
}

QStringList cv25_items(const QString& expression) {
    QStringList items = list_items(expression);
    QString& last = items.last();
    // A "+" in the last item splits it: left(p - 1) drops the blank before "+" and mid(p + 2)
    // skips "+ ", so "3 / 5 + 7" gives "3", "5" and "7".
    if (const qsizetype p = last.indexOf(u'+'); p >= 0) {
        const QString tail = last.mid(p + 2);
        last = last.left(p - 1);
        items << tail;
    }
    return items;
}

} // namespace

LimitForm limit_form(int decoder_type, int firmware_sublevel, int cv) {
    // CVs 69, 58 and 62 take their form before the decoder type or sublevel is looked at.
    if (cv == 69) return LimitForm::FixedCv69;
    if (cv == 58) return LimitForm::SingleValuesAndRange;
    if (cv == 62) return LimitForm::ValueListCv62;
    const bool list_cv = cv == 19 || cv == 57 || cv == 60 || cv == 111;
    // Decoder type 57 is tested before sublevel 4: CV 161 on sublevel 4 is RangeWithHighBit, but
    // on type 57 it is General.
    if (decoder_type == 57) {
        if (list_cv || cv == 160 || in(cv, 162, 181)) return LimitForm::ValueList;
        return LimitForm::General;
    }
    if (firmware_sublevel == 4) {
        if (list_cv || cv == 160 || in(cv, 162, 173) || cv == 176 || cv == 177 || in(cv, 180, 188) ||
            in(cv, 190, 200))
            return LimitForm::ValueList;
        if (cv == 189) return LimitForm::SingleValuesAndRange;
        if (cv == 161) return LimitForm::RangeWithHighBit;
        return LimitForm::General;
    }
    if (list_cv || in(cv, 160, 175)) return LimitForm::ValueList;
    // CV 25 gets its own form only when neither of the branches above applies.
    if (cv == 25) return LimitForm::ValueListCv25;
    return LimitForm::General;
}

std::optional<QString> limit_problem(LimitForm form, const QString& expression) {
    switch (form) {
    case LimitForm::General: {
        if (expression == QStringLiteral("0")) return std::nullopt;
        const std::optional<Range> r = general_bounds(expression);
        if (!r)
            return QStringLiteral(
                "neither \"0\" nor a range \"a - b\" or \"a oder b\" (a list reads as 0 to 0)");
        // Only the upper bound is capped at 255; a low bound within the number range passes.
        if (r->low > r->high || r->high > 255) return QStringLiteral("range out of order or above 255");
        return std::nullopt;
    }
    case LimitForm::ValueList:
        return list_problem(list_items(expression), 10, true);
    case LimitForm::ValueListCv62:
        return list_problem(list_items(expression), 4, true);
    case LimitForm::ValueListCv25: {
        const QStringList items = cv25_items(expression);
        // The first four items must be plain values, ranges not allowed.
        if (auto p = list_problem(items.mid(0, 4), 4, false)) return p;
        // Items from the fifth on are replaced by the fixed values; they may only repeat them.
        for (const QString& item : items.mid(4))
            if (!QStringList{"0", "1", "4", "16", "17", "20"}.contains(item))
                return QStringLiteral("item \"%1\" is replaced by a fixed value").arg(item);
        return std::nullopt;
    }
    case LimitForm::SingleValuesAndRange: {
        const auto m = single_values_re().match(expression);
        if (!m.hasMatch() || m.captured(4).toInt() > m.captured(5).toInt())
            return QStringLiteral("not three one-digit values and a range such as \"0, 1, 2 und 4 - 255\"");
        return std::nullopt;
    }
    case LimitForm::RangeWithHighBit: {
        const auto m = high_bit_re().match(expression);
        // The upper bound may not exceed 127, so only the low seven bits are covered.
        if (!m.hasMatch() || m.captured(1).toInt() > m.captured(2).toInt() || m.captured(2).toInt() > 127)
            return QStringLiteral("not a range of the low seven bits with \" und 128\"");
        return std::nullopt;
    }
    case LimitForm::FixedCv69:
        return std::nullopt; // not read
    }
    // Reached only for a value outside the listed enumerators.
    return QStringLiteral("unknown form");
}

bool limit_accepts(LimitForm form, const QString& expression, int value) {
    switch (form) {
    case LimitForm::General: {
        if (expression == QStringLiteral("0")) return true;
        // A list or any unreadable expression gives bounds 0 to 0, so only 0 passes.
        const Range bounds = general_bounds(expression).value_or(Range{}); // no bounds: 0 to 0
        return value >= bounds.low && value <= bounds.high;
    }
    case LimitForm::ValueList:
        // Items after the tenth are ignored, as limit_problem's count limit implies.
        for (const QString& item : list_items(expression).mid(0, 10))
            if (item_matches(item, value, true)) return true;
        return false;
    case LimitForm::ValueListCv62: {
        for (const QString& item : list_items(expression).mid(0, 4))
            if (item_matches(item, value, true)) return true;
        // These values pass whatever the first four items say.
        constexpr std::array fixed = {64, 128, 132, 136, 144, 160, 192};
        return std::find(fixed.begin(), fixed.end(), value) != fixed.end();
    }
    case LimitForm::ValueListCv25: {
        for (const QString& item : cv25_items(expression).mid(0, 4))
            if (item_matches(item, value, false)) return true;
        constexpr std::array fixed = {0, 1, 4, 16, 17, 20};
        return std::find(fixed.begin(), fixed.end(), value) != fixed.end();
    }
    case LimitForm::SingleValuesAndRange: {
        const auto m = single_values_re().match(expression);
        if (!m.hasMatch()) return false;
        for (int i = 1; i <= 3; ++i)
            if (m.captured(i) == QString::number(value)) return true;
        return value >= m.captured(4).toInt() && value <= m.captured(5).toInt();
    }
    case LimitForm::RangeWithHighBit: {
        const auto m = high_bit_re().match(expression);
        if (!m.hasMatch()) return false;
        // The high bit is ignored: 130 is checked as 2.
        const int low = value & 127;
        return low >= m.captured(1).toInt() && low <= m.captured(2).toInt();
    }
    case LimitForm::FixedCv69:
        // The expression is not read at all; only 0–28 and 100 pass.
        return (value >= 0 && value <= 28) || value == 100;
    }
    return false;
}

const char* form_name(LimitForm form) {
    switch (form) {
    case LimitForm::General:
        return "general form";
    case LimitForm::ValueList:
        return "value list with ranges";
    case LimitForm::ValueListCv62:
        return "CV62 value list";
    case LimitForm::ValueListCv25:
        return "CV25 value list";
    case LimitForm::SingleValuesAndRange:
        return "single values and a range";
    case LimitForm::RangeWithHighBit:
        return "range with high bit";
    case LimitForm::FixedCv69:
        return "CV69 fixed values";
    }
    return "?";
}

namespace {

// The value field holds the value; every refusal, bound or question counts against it.
class FieldOnly : public LimitDialog {
  public:
    explicit FieldOnly(QString value) : value_(std::move(value)) {}
    QString value() const override { return value_; }
    void set_value(const QString& text) override {
        // Once set, changed_ stays true even if a later call writes the original value back.
        changed_ = changed_ || text != value_;
        value_ = text;
    }
    void refuse() override { refused_ = true; }
    bool clamp_question() override {
        // A clamping question counts as a refusal, and the answer is always no.
        refused_ = true;
        return false;
    }
    bool access_code_given() override { return true; }
    // True only when nothing refused and the field still holds the value it started with.
    bool clean() const { return !refused_ && !changed_; }

  private:
    QString value_;
    bool refused_ = false;
    bool changed_ = false;
};

} // namespace

bool program_accepts(const QString& expression, int cv, int value, int decoder_type, int firmware_sublevel,
                     int firmware_number) {
    // Shown and current CV are the same, and the current value is the tested value as text.
    LimitInput in;
    in.expression = expression;
    in.shown_cv = cv;
    in.current_cv = cv;
    in.decoder_type = decoder_type;
    in.firmware_sublevel = firmware_sublevel;
    in.firmware_number = firmware_number;
    in.current_value = QString::number(value);
    FieldOnly field(QString::number(value));
    const LimitOutcome outcome = check_limit(in, field);
    // Accepted only if check_limit accepts without a factory value and the dialog stayed
    // untouched.
    return outcome.result == LimitResult::Accepted && !outcome.factory_value && field.clean();
}

} // namespace velmor::datatest
