#pragma once
#include <QString>

// The limit check of a typed CV value against the CV's limit expression (Grenzwert), for every
// decoder type and every form an expression takes. It knows no widget: the value field and the
// questions reach it through LimitDialog.
namespace velmor {

// What the check reads; nothing of it changes during a check.
struct LimitInput {
    QString expression; // the limit expression (column 13 of the shown CV)
    int shown_cv = 0;   // the CV chooser's number: CV69 and CV140..143 go by it
    int current_cv = 0; // picks the form
    int decoder_type = 0;
    int firmware_sublevel = 0;
    int firmware_number = 0;
    QString current_value; // column 2 of the shown CV, put back on a refusal
};

// The value field and the user, as the check sees them.
class LimitDialog {
  public:
    virtual ~LimitDialog() = default;
    // The text of the value field.
    virtual QString value() const = 0;
    // The value field gets text; its own change handling runs to its end before this returns.
    virtual void set_value(const QString& text) = 0;
    // Message text 191 in an OK box.
    virtual void refuse() = 0;
    // CVs 140..143 outside their range: message texts 191 and 192, Yes/No with No preselected.
    // True for Yes (take the bound), false for No (take the factory value).
    virtual bool clamp_question() = 0;
    // Asks for the CV22 access code; true only when the answer is the code.
    virtual bool access_code_given() = 0;
};

enum class LimitResult {
    Accepted,     // the value field's text, or the factory value, becomes the pending value
    Clamped,      // the value field now holds a bound; nothing stored, the user may confirm it
    Refused,      // the current value is back in the field; nothing stored
    AccessDenied, // wrong CV22 access code; nothing stored
};

struct LimitOutcome {
    LimitResult result = LimitResult::Accepted;
    bool factory_value = false; // take the factory value instead of the field's (CVs 140..143, No)
};

// Tests the value field against in.expression by the form that decoder type, firmware sublevel
// and CV choose, refusing, clamping or accepting as that form says.
LimitOutcome check_limit(const LimitInput& in, LimitDialog& dialog);

} // namespace velmor
