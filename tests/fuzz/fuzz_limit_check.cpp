// The limit check with a typed value: the expression, the value and the routing all from the input.
#include "editing/limit_check.h"
#include "editing/value_entry.h"
#include "platform/text_codec.h"

#include <array>
#include <cstdint>

namespace {

// The value field runs its own rules on every text the check puts into it.
class Field : public velmor::LimitDialog {
  public:
    Field(QString text, int cv, bool yes, bool code_ok)
        : text_(std::move(text)), cv_(cv), yes_(yes), code_ok_(code_ok) {}
    QString value() const override { return text_; }
    void set_value(const QString& t) override { text_ = velmor::value_field_rules(t, cv_, "100").text; }
    void refuse() override {}
    bool clamp_question() override { return yes_; }
    bool access_code_given() override { return code_ok_; }

  private:
    QString text_;
    int cv_;
    bool yes_;
    bool code_ok_;
};

} // namespace

// Input: decoder type choice, sublevel, firmware, CV (two bytes), answers; then the expression,
// a line feed and the typed value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 6) return 0;
    constexpr std::array<int, 8> types = {0, 4, 7, 8, 27, 57, 80, 81};
    velmor::LimitInput in;
    in.decoder_type = types[data[0] % types.size()];
    in.firmware_sublevel = data[1] % 6;
    in.firmware_number = data[2] % 10;
    in.current_cv = (data[3] << 8 | data[4]) % 257;
    in.shown_cv = in.current_cv;
    in.current_value = QStringLiteral("5");
    const QString text = velmor::decode_cp1252(
        QByteArray(reinterpret_cast<const char*>(data + 6), static_cast<qsizetype>(size - 6)));
    const qsizetype cut = text.indexOf(u'\n');
    in.expression = cut < 0 ? text : text.left(cut);
    Field field(cut < 0 ? QString() : text.mid(cut + 1), in.shown_cv, data[5] & 1, data[5] & 2);
    const velmor::LimitOutcome out = velmor::check_limit(in, field);
    // A refusal puts the current value back.
    if (out.result == velmor::LimitResult::Refused && field.value() != in.current_value) __builtin_trap();
    return 0;
}
