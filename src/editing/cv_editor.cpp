/*
 * CvEditor ties the main form's CV panel to the session. Choosing a CV fills the fields from
 * cv_table columns. Typing marks a field as pending: orange and italic, both save buttons off, and
 * a blinking Enter button driven by Timer2. Enter runs check_limit through FormLimitDialog, and an
 * accepted value goes into column 15 and marks the main list. The filling_fields flag keeps the
 * code's own field fills from counting as typing. install_editing creates the editor, wires
 * widgets, filters and menu actions, and publishes three handlers through session.procedures.
 */
#include "cv_editor.h"

#include "editing/bit_editor.h"
#include "editing/cv_details.h"
#include "editing/limit_check.h"
#include "editing/main_list_lines.h"
#include "editing/text_pieces.h"
#include "editing/value_entry.h"
#include "editing/write_rules.h"
#include "frame/hauptform.h"
#include "frame/image_positions.h"
#include "frame/secret_settings.h"
#include "frame/session.h"
#include "platform/com_port.h"
#include "platform/prompts.h"
#include "platform/waits.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The background of a field whose typed value still waits for Enter.
const QColor kPendingColor(255, 200, 128);

void set_field_look(QLineEdit* field, const QColor& background, bool italic) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, background);
    field->setPalette(p);
    QFont f = field->font();
    f.setItalic(italic);
    field->setFont(f);
}
} // namespace

// The value field and the user as the limit check sees them.
class FormLimitDialog : public LimitDialog {
  public:
    // Adapter that lets check_limit read and rewrite the value field and ask the user through the
    // session's prompts.
    explicit FormLimitDialog(CvEditor& e) : e_(e) {}
    QString value() const override { return e_.f_.CV_Wert->text(); }
    void set_value(const QString& text) override { e_.f_.CV_Wert->setText(text); }
    void refuse() override { e_.message(e_.s_.message_text(191)); }
    // Without a prompts service the clamp counts as declined.
    bool clamp_question() override {
        Prompts* p = e_.s_.services.prompts;
        return p && p->message(e_.s_.message_text(191) + kCrLf + kCrLf + e_.s_.message_text(192),
                               Buttons::YesNo, Icon::Exclamation, kAppTitle, 2) == Answer::Yes;
    }
    bool access_code_given() override {
        Prompts* p = e_.s_.services.prompts;
        if (!p) return false;
        const auto answer = p->input_box(e_.s_.message_text(280), e_.s_.message_text(281), QString());
        // A cancelled input box, or no prompts service, counts as no code given.
        return answer && secret_matches(e_.s_.services.settings, Secret::Cv22Code, *answer);
    }

  private:
    CvEditor& e_;
};

// Parented to the form, so the editor is deleted with it.
CvEditor::CvEditor(Hauptform& form, Session& session) : QObject(&form), f_(form), s_(session) {}

void CvEditor::message(const QString& text) {
    if (Prompts* p = s_.services.prompts) p->message(text, Buttons::Ok, Icon::None, kAppTitle);
}

int CvEditor::chooser_cv() const {
    // The selected item, not a number typed into the edit text but not yet taken with Enter.
    const int index = f_.CV_Nummer->currentIndex();
    // The CV comes from the item's text, not its index. With nothing selected the result is 0.
    return index < 0 ? 0 : pieces::whole(f_.CV_Nummer->itemText(index));
}

bool CvEditor::selection_refused() const {
    // A refusal binds only while the current CV is still 2 or 5.
    return refused_selection_ && (s_.current_cv == 2 || s_.current_cv == 5);
}

void CvEditor::show_selection_refusal(int cv) {
    // CV2 opens with text 216 and the other refused CV (5) with 219; both continue with 217 and
    // 218.
    message(s_.message_text(cv == 2 ? 216 : 219) + kCrLf + s_.message_text(217) + kCrLf +
            s_.message_text(218) + kCrLf);
}

// ---- CV selection ----

void CvEditor::select_cv_index(int index) {
    {
        // Blocking the chooser's signals makes CV_Nummer_Click below run exactly once per call.
        const QSignalBlocker block(f_.CV_Nummer);
        f_.CV_Nummer->setCurrentIndex(index);
    }
    CV_Nummer_Click();
}

void CvEditor::CV_Nummer_Click() {
    Session& s = s_;
    s.flags.filling_fields = true;
    f_.CV_Wert->setEnabled(true);
    // In a detail mode, current_cv is not updated. Mode 1 refreshes the details, other modes
    // refresh nothing, and servo_view still runs.
    if (detail_mode_ != 0) {
        if (detail_mode_ == 1) show_cv_details();
    } else {
        // current_cv is 1-based: chooser index 0 is CV1.
        s.current_cv = f_.CV_Nummer->currentIndex() + 1;
        const int n = s.current_cv;
        // With firmware sublevel below 2, CV2 and CV5 are refused before any field changes, and
        // servo_view is skipped by the early return.
        if ((n == 2 || n == 5) && s.decoder.firmware_sublevel < 2) {
            show_selection_refusal(n);
            f_.CV_Wert->setEnabled(false);
            // The panel still shows the CV before: nothing typed may reach CV2 or CV5 now.
            refused_selection_ = true;
            s.flags.filling_fields = false;
            return;
        }
        refused_selection_ = false;
        // Columns: 3 is the factory value, 13 the limit expression, 2 the current value and 4 the
        // name. filling_fields keeps these fills from marking the field pending.
        f_.CV_Fabrik->setText(s.cv_table.cell(n, 3));
        f_.Grenzwert->setText(s.cv_table.cell(n, 13));
        f_.CV_Wert->setText(s.cv_table.cell(n, 2));
        f_.Bezeichnung->setPlainText(s.cv_table.cell(n, 4));
        // Runs after column 4 is shown, so a special name replaces it.
        name_view();
        f_.Einzelne_speichern->setText(single_write_caption(s, n));
        f_.var_Text->setText(red_note(s, n));
        f_.Zusatz_Text->setPlainText(explanation_text(s, n));
        // The ticks are read from the value field set above, so this must follow that line.
        bit_editor_choice();
    }
    servo_view();
    s.flags.filling_fields = false;
}

void CvEditor::show_cv_details() {
    Session& s = s_;
    // Once set, later chooser clicks come back here through CV_Nummer_Click. The CV is taken from
    // the chooser index, and current_cv is left unchanged.
    detail_mode_ = 1;
    const int k = f_.CV_Nummer->currentIndex() + 1;
    f_.CV_Wert->setText(s.cv_table.cell(k, 2));
    f_.CV_Fabrik->setText(s.cv_table.cell(k, 3));
    f_.Bezeichnung->setPlainText(s.cv_table.cell(k, 4));
    f_.Grenzwert->setText(s.cv_table.cell(k, 13));
    const AlternativeDetails d = alternative_details(s, k);
    f_.Zusatz_Text->setPlainText(d.explanation);
    if (d.note_text && d.pair_number) {
        f_.var_Text->setText(s.message_text(*d.note_text));
        f_.Errechneter_Wert->setText(QString::number(*d.pair_number));
    }
    // The note and the computed pair are shown only for CV11..18 and hidden for every other CV.
    f_.var_Text->setVisible(d.note_text.has_value());
    f_.Errechneter_Wert->setVisible(d.note_text.has_value());
}

void CvEditor::name_view() {
    const int n = s_.current_cv;
    if (const auto name = special_name(s_, n)) f_.Bezeichnung->setPlainText(*name);
    // For ZR types, CV11..14 hide the value field and its label. CV7 and non-ZR types keep their
    // visibility.
    if (!is_zr_module(s_.link.decoder_type) || n == 7) return;
    const bool shown = n < 11 || n > 14;
    f_.Label3[0]->setVisible(shown);
    f_.CV_Wert->setVisible(shown);
}

void CvEditor::bit_editor_choice() {
    const auto has = has_bit_editor(s_.link.decoder_type, s_.decoder, s_.current_cv);
    // A nullopt leaves the boxes enabled or disabled and ticked as they were.
    if (!has) return;
    if (!*has) {
        disable_bit_boxes();
        return;
    }
    const std::array<bool, 8> ticks = bit_box_values(pieces::val(f_.CV_Wert->text()));
    enable_bit_boxes();
    const auto boxes = f_.bit_boxes();
    // A changed tick also runs sum_bit_boxes through its toggled connection. The call after the
    // loop leaves the final sum in the value field.
    for (int bit = 7; bit >= 0; --bit)
        boxes[bit]->setChecked(ticks[bit]);
    sum_bit_boxes();
}

void CvEditor::servo_view() {
    const DecoderImage& image = s_.image;
    // The addresses of the image just read; 32-bit, so a high byte of 128 or more stays positive.
    const bool held = image.bytes.size() >= 356;
    // Without an image of at least 356 bytes, the addresses stored in the decoder state are used.
    // Bytes 3 and 232 give 3 × 256 + 232 = 1000.
    const int servo1 = held ? image.byte(353) * 256 + image.byte(354) : s_.decoder.servo1_address;
    const int servo2 = held ? image.byte(355) * 256 + image.byte(356) : s_.decoder.servo2_address;
    // The port counts as open only when a COM service exists and reports open.
    const bool port_open = s_.services.com && s_.services.com->is_open();
    // The qualification reaches the free function that this member's name hides.
    switch (velmor::servo_view(s_.decoder.maintenance_byte, s_.current_cv, port_open)) {
    case ServoView::Servo1:
        servo_layout(servo1);
        break;
    case ServoView::Servo2:
        servo_layout(servo2);
        break;
    case ServoView::Normal:
        normal_layout();
        break;
    case ServoView::NormalServo2:
        normal_layout();
        f_.Servo_Addr->setText(QString::number(servo2));
        break;
    // LabelOnly leaves the chooser and value field visibility as they were.
    case ServoView::LabelOnly:
        f_.Label2->setText(QStringLiteral("CV"));
        f_.Servo_Addr->setVisible(false);
        f_.Label8->setVisible(false);
        break;
    }
}

void CvEditor::servo_layout(int address) {
    f_.CV_Nummer->setVisible(false);
    f_.CV_Wert->setVisible(false);
    f_.Label3[0]->setVisible(false);
    f_.Label2->setText(QStringLiteral("Servo"));
    f_.fit_labels();
    f_.Servo_Addr->setVisible(true);
    f_.Label8->setVisible(true);
    f_.Servo_Addr->setText(QString::number(address));
}

void CvEditor::normal_layout() {
    f_.CV_Nummer->setVisible(true);
    f_.CV_Wert->setVisible(true);
    f_.Label3[0]->setVisible(true);
    f_.Label2->setText(QStringLiteral("CV"));
    f_.Servo_Addr->setVisible(false);
    f_.Label8->setVisible(false);
}

// ---- Value entry ----

void CvEditor::mark_pending(QLineEdit* field) {
    // The save buttons stay off until set_resting_state. Timer2 blinks the Enter button by
    // flipping its face on each timeout.
    set_field_look(field, kPendingColor, true);
    f_.Alle_speichern->setEnabled(false);
    f_.Einzelne_speichern->setEnabled(false);
    f_.Enter_Taste->setVisible(true);
    f_.Timer2->start();
}

void CvEditor::set_resting_state() {
    set_field_look(f_.CV_Wert, Qt::white, false);
    f_.Enter_Taste->setVisible(false);
    f_.Timer2->stop();
    f_.Alle_speichern->setEnabled(true);
    f_.Einzelne_speichern->setEnabled(true);
    // Clearing list_rebuilding here lets List1_DblClick respond again after mark_main_list set it.
    s_.flags.list_rebuilding = false;
}

void CvEditor::set_enter_button_face(bool yellow) {
    enter_yellow_ = yellow;
    QPalette p = f_.Enter_Taste->palette();
    // A face that is not yellow takes the form's own button color back.
    p.setColor(QPalette::Button, yellow ? QColor(Qt::yellow) : f_.palette().color(QPalette::Button));
    f_.Enter_Taste->setPalette(p);
}

void CvEditor::CV_Wert_Change() {
    // With edit events off, the text is neither corrected nor marked as pending.
    if (!s_.flags.edit_events_enabled) return;
    const QString text = f_.CV_Wert->text();
    // The rules see CV52's current value. A corrected text is written back with signals blocked,
    // so this handler does not run again for it.
    const ValueFieldText rules = value_field_rules(text, s_.current_cv, s_.cv_table.cell(52, 2));
    for (int i = 0; i < rules.cv52_refusals; ++i)
        message(s_.message_text(220) + kCrLf + s_.message_text(221));
    if (rules.text != text) {
        const QSignalBlocker block(f_.CV_Wert);
        f_.CV_Wert->setText(rules.text);
    }
    // The rules apply to the code's own fills too; only the pending mark is skipped.
    if (!s_.flags.filling_fields) mark_pending(f_.CV_Wert);
}

bool CvEditor::CV_Wert_KeyPress(int key_ascii) {
    // Backspace and digits pass. Enter is consumed and runs the limit check unless the field is
    // empty. Every other character is refused, and the event filter then eats it.
    if (key_ascii == 8 || (key_ascii >= '0' && key_ascii <= '9')) return true;
    if (key_ascii == 13) {
        if (!f_.CV_Wert->text().isEmpty()) Test_CV_wert();
        return true;
    }
    return false;
}

void CvEditor::Enter_Taste_Click() {
    // With an empty field the blinking stops, but the pending state stays.
    f_.Timer2->stop();
    if (f_.CV_Wert->text().isEmpty()) return;
    // Start stays disabled until the access-denied path of Test_CV_wert enables it again.
    f_.Start->setEnabled(false);
    if (f_.Servo_Addr->isHidden()) {
        Test_CV_wert();
        return;
    }
    // A servo address: no limit check; the single write takes it from the address field.
    if (uses_accessory_form(s_.decoder.image_byte_78)) {
        const AccessoryForm a = accessory_form(pieces::whole(f_.Servo_Addr->text()));
        // The split address is kept in members for the write to use.
        accessory_addr_high = a.addr_high;
        accessory_addr_low = a.addr_low;
        accessory_port = a.port;
    }
    set_resting_state();
}

void CvEditor::Servo_Addr_Change() {
    if (!s_.flags.edit_events_enabled) return;
    const QString text = f_.Servo_Addr->text();
    const ServoAddressText rules =
        servo_address_rules(text, chooser_cv(), s_.decoder.servo1_address, s_.decoder.servo2_address);
    // One message per refusal the rules report.
    for (int i = 0; i < rules.refusals; ++i)
        message(s_.message_text(603));
    if (rules.text != text) {
        const QSignalBlocker block(f_.Servo_Addr);
        f_.Servo_Addr->setText(rules.text);
    }
    // Only an address shown for CV11..CV14 is a value to write; the hidden field is not.
    if (chooser_cv() > 1 && !f_.Servo_Addr->isHidden()) f_.CV_Wert->setText(rules.text);
    if (!s_.flags.filling_fields) mark_pending(f_.Servo_Addr);
}

void CvEditor::Timer2_Timer() {
    // Each timeout flips the Enter button between yellow and the normal face.
    set_enter_button_face(!enter_yellow_);
}

void CvEditor::CV_Nummer_Change(const QString& text) {
    // The chooser uses NoInsert, so typed text never adds an item; Enter reads it from here.
    typed_cv_text_ = text;
    f_.CV_Wert->setEnabled(true);
}

void CvEditor::CV_Nummer_KeyPress(int key_ascii) {
    if (key_ascii != 13) return;
    // After trimming, only digits count, and an empty text does not. " 29 " selects index 28 if
    // the chooser has at least 29 items; out-of-range numbers are ignored.
    bool number = !typed_cv_text_.trimmed().isEmpty();
    for (QChar c : typed_cv_text_.trimmed())
        number = number && c >= u'0' && c <= u'9';
    const int cv = pieces::whole(typed_cv_text_);
    if (number && cv >= 1 && cv <= f_.CV_Nummer->count()) select_cv_index(cv - 1);
}

// ---- Bit editor ----

void CvEditor::enable_bit_boxes() {
    const auto boxes = f_.bit_boxes();
    for (int bit = 7; bit >= 0; --bit)
        boxes[bit]->setEnabled(true);
}

void CvEditor::disable_bit_boxes() {
    const auto boxes = f_.bit_boxes();
    for (int bit = 7; bit >= 0; --bit) {
        // Blocking keeps the cleared ticks from running sum_bit_boxes and rewriting the value
        // field.
        const QSignalBlocker block(boxes[bit]);
        boxes[bit]->setEnabled(false);
        boxes[bit]->setChecked(false);
    }
}

void CvEditor::sum_bit_boxes() {
    if (!sums_bit_boxes(s_.link.decoder_type, s_.decoder, s_.current_cv)) return;
    int sum = 0;
    const auto boxes = f_.bit_boxes();
    // Box i weighs 2^i, matching bit_box_values: boxes 0 and 2 ticked give 1 + 4 = 5.
    for (int bit = 0; bit < 8; ++bit)
        if (boxes[bit]->isChecked()) sum += 1 << bit;
    f_.CV_Wert->setText(QString::number(sum));
}

// ---- Limit check and acceptance ----

void CvEditor::Test_CV_wert() {
    // After a refusal the panel still shows another CV, so nothing is checked or stored.
    if (selection_refused()) {
        show_selection_refusal(s_.current_cv);
        return;
    }
    // The chooser's CV supplies the checked value and shown_cv, while current_cv is passed
    // separately and may differ.
    const int n = chooser_cv();
    LimitInput in;
    in.expression = f_.Grenzwert->text();
    in.shown_cv = n;
    in.current_cv = s_.current_cv;
    in.decoder_type = s_.link.decoder_type;
    in.firmware_sublevel = s_.decoder.firmware_sublevel;
    in.firmware_number = s_.decoder.firmware_number;
    in.current_value = s_.cv_table.cell(n, 2);
    FormLimitDialog dialog(*this);
    const LimitOutcome out = check_limit(in, dialog);
    // On Clamped and Refused the dialog has already spoken or rewritten the field, and the field
    // stays pending.
    switch (out.result) {
    case LimitResult::Accepted:
        accept_value(out.factory_value);
        break;
    case LimitResult::AccessDenied:
        set_enter_button_face(false);
        set_field_look(f_.CV_Wert, Qt::white, f_.CV_Wert->font().italic());
        select_list_line(29);
        f_.Start->setEnabled(true);
        f_.Start->setVisible(true);
        f_.Start->setFocus();
        break;
    case LimitResult::Clamped:
    case LimitResult::Refused:
        break;
    }
}

// An accepted value goes into column 15, the value waiting to be written, while column 2 keeps the
// current one. The bracket is the text shown in the main-list mark.
void CvEditor::accept_value(bool factory_value) {
    Session& s = s_;
    CvTable& t = s.cv_table;
    const int n = chooser_cv();
    QString bracket = f_.CV_Wert->text();
    bool mark = true;
    if (factory_value) {
        t.set(n, 15, t.cell(n, 3));
        // The factory value is copied as it stands, but the bracket shows it as a whole number.
        bracket = QString::number(pieces::whole(t.cell(n, 3)));
    } else {
        const double v = pieces::val(f_.CV_Wert->text());
        // CV174 and CV175 may not both be positive. A positive value typed while the other CV's
        // current value is positive becomes 0 after messages 430/431 or 432/433.
        if ((n == 174 || n == 175) && v > 0 && pieces::val(t.cell(n == 174 ? 175 : 174, 2)) > 0) {
            const int first = n == 174 ? 430 : 432; // the rule, then that the value becomes 0
            message(s.message_text(first) + kCrLf + kCrLf + s.message_text(first + 1));
            f_.CV_Wert->setText(QStringLiteral("0"));
        }
        t.set(n, 15, f_.CV_Wert->text());
        bracket = f_.CV_Wert->text();
        // The loop serves as a block: continue rechecks after a successful CV39 write, and break
        // leaves it.
        while (n == 40 || n == 41) {
            const QString mode = t.cell(39, 2);
            const auto range = turnout_range(mode);
            const QString& cv39_pending = t.cell(39, 15);
            // A CV39 value waiting to be written that differs from CV39's current kind must be
            // written first, or CV40/CV41 would be checked against the wrong range.
            if (range && !cv39_pending.isEmpty() && cv39_pending != mode) {
                Prompts* p = s.services.prompts;
                const bool yes = p && p->message(s.message_text(445) + kCrLf + s.message_text(446),
                                                 Buttons::YesNo, Icon::None, kAppTitle) == Answer::Yes;
                const bool written =
                    yes && write(39, pieces::whole(cv39_pending), TypedValue::Ends) == WriteStatus::Written;
                // The panel still edits CV n: a later write must not go to CV39.
                s.current_cv = n;
                if (yes) wait(0.1);
                if (written) continue; // recorded by the write
                // CV39 keeps its kind, and the value typed for CV n waits: it shows as waiting.
                f_.CV_Wert->setText(t.cell(n, 15));
                break;
            }
            if (range) {
                const double pending = pieces::val(t.cell(n, 15));
                // A value outside CV39's range shows 193 for kind "2", 194 for "3" and 195
                // otherwise, resets the waiting value to the current one and skips the main-list
                // mark.
                if (pending < range->low || pending > range->high) {
                    message(s.message_text(mode == u"2" ? 193 : mode == u"3" ? 194 : 195));
                    t.set(n, 15, t.cell(n, 2));
                    f_.CV_Wert->setText(t.cell(n, 2));
                    mark = false;
                }
            }
            break;
        }
    }
    // For types below 80, CV70..97 are never marked in the main list.
    if (mark && !(s.link.decoder_type < 80 && n >= 70 && n <= 97)) mark_main_list(n, bracket);
    set_resting_state();
}

void CvEditor::mark_main_list(int cv, const QString& bracket) {
    Session& s = s_;
    QStringList lines = s.main_list.stringList();
    const int saved = f_.List1->currentIndex().row();
    s.flags.list_rebuilding = true;
    // With no line for the CV, the selection is restored and list_rebuilding stays set until
    // set_resting_state.
    const int index = cv_line_index(lines, cv);
    if (index < 0) {
        select_list_line(saved);
        return;
    }
    // The new line is built from the typed value, the current value and the bracket.
    s.main_list.setData(s.main_list.index(index),
                        marked_line(lines[index], f_.CV_Wert->text(), s.cv_table.cell(cv, 2), bracket));
    for (QLabel* l : {f_.Programm_Kennung, f_.CV_Zeile}) {
        l->setText(QString());
        l->setVisible(false);
    }
    const int count = static_cast<int>(lines.size());
    // The list moves ten lines past the marked one, capped at count − 10. With 100 lines, index 20
    // gives 30 and index 95 gives 90. Fewer than 10 lines give a negative index, so the selection
    // stays.
    select_list_line(index > count - 10 ? count - 10 : index + 10);
}

void CvEditor::select_list_line(int index) {
    const int count = s_.main_list.rowCount();
    // An empty list or a negative index leaves the selection unchanged. A large index selects the
    // last row.
    if (count == 0 || index < 0) return;
    f_.List1->setCurrentIndex(s_.main_list.index(std::min(index, count - 1)));
}

// ---- Main-list double-click ----

void CvEditor::List1_DblClick() {
    Session& s = s_;
    // Double-clicks are ignored while a mark is being built.
    if (s.flags.list_rebuilding) return;
    s.flags.filling_fields = true;
    const QStringList lines = s.main_list.stringList();
    if (s.results.chosen_cv > 0) {
        const int chosen = s.results.chosen_cv;
        // chosen_cv is used once and reset, so the next double-click reads the selected line.
        s.results.chosen_cv = 0;
        const int index = cv_line_index(lines, chosen);
        if (index < 0) {
            // No line of its own: the selector shows exactly that CV, never the line selected before.
            f_.List1->setCurrentIndex(QModelIndex());
            // A CV beyond the chooser's items gets message 981 instead of a selection.
            if (chosen <= f_.CV_Nummer->count())
                select_cv_index(chosen - 1);
            else if (s.services.prompts)
                s.services.prompts->message(QStringLiteral("CV%1 ").arg(chosen) + s.message_text(981));
            s.flags.filling_fields = false;
            if (!selection_refused()) f_.CV_Wert->setEnabled(true);
            return;
        }
        select_list_line(index);
    }
    const auto cv = cv_of_line(lines, f_.List1->currentIndex().row(), s.message_text(301));
    // A line without a CV inside the chooser's range changes nothing.
    if (cv && *cv >= 1 && *cv <= f_.CV_Nummer->count()) select_cv_index(*cv - 1);
    s.flags.filling_fields = false;
    if (!selection_refused()) f_.CV_Wert->setEnabled(true);
}

// ---- Wiring ----

bool CvEditor::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are examined; every other event goes to the default filter.
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter maps to 13, any other key to its first character's code, and keys without text to 0.
    const int ascii = enter ? 13 : key->text().isEmpty() ? 0 : key->text().at(0).unicode();
    if (watched == f_.CV_Wert) {
        // Keys without a character (arrows, Delete, Tab) are not typed characters.
        if (ascii == 0 || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab ||
            key->key() == Qt::Key_Backtab)
            return false;
        // Returning true eats the key, so refused characters never reach the field.
        return !CV_Wert_KeyPress(ascii);
    }
    if (watched == f_.CV_Nummer->lineEdit() && enter) {
        CV_Nummer_KeyPress(13);
        return true; // the chooser's own Enter handling would select a second time
    }
    // Start's keys go to Start_KeyPress but still reach the button.
    if (watched == f_.Start && ascii) Start_KeyPress(ascii);
    return QObject::eventFilter(watched, event);
}

CvEditor* install_editing(Hauptform& form, Session& session) {
    auto* e = new CvEditor(form, session);
    // Through these entries, other code can run the editor's handlers without knowing CvEditor.
    session.procedures.CV_Nummer_Click = [e] { e->CV_Nummer_Click(); };
    session.procedures.List1_DblClick = [e] { e->List1_DblClick(); };
    session.procedures.close_box = [e] { e->close_box(); };

    form.CV_Nummer->setInsertPolicy(QComboBox::NoInsert);
    // textEdited fires only for user typing, not for setText.
    QObject::connect(form.CV_Nummer->lineEdit(), &QLineEdit::textEdited, e, &CvEditor::CV_Nummer_Change);
    form.CV_Nummer->lineEdit()->installEventFilter(e);
    // textChanged also fires for the code's own setText, hence filling_fields and the signal
    // blockers.
    QObject::connect(form.CV_Wert, &QLineEdit::textChanged, e, [e] { e->CV_Wert_Change(); });
    form.CV_Wert->installEventFilter(e);
    QObject::connect(form.Servo_Addr, &QLineEdit::textChanged, e, [e] { e->Servo_Addr_Change(); });
    QObject::connect(form.Enter_Taste, &QPushButton::clicked, e, [e] { e->Enter_Taste_Click(); });
    QObject::connect(form.Timer2, &QTimer::timeout, e, &CvEditor::Timer2_Timer);
    for (QCheckBox* box : form.bit_boxes())
        QObject::connect(box, &QCheckBox::toggled, e, [e] { e->sum_bit_boxes(); });
    QObject::connect(form.Einzelne_speichern, &QPushButton::clicked, e,
                     [e] { e->Einzelne_speichern_Click(); });
    QObject::connect(form.Alle_speichern, &QPushButton::clicked, e, [e] { e->Alle_speichern_Click(); });
    QObject::connect(form.List1, &QListView::doubleClicked, e, [e] { e->List1_DblClick(); });
    form.Start->installEventFilter(e);
    const std::pair<const char*, void (CvEditor::*)()> menu[] = {
        {"mnu_exit", &CvEditor::mnu_exit_Click},
        {"mnu_read_all", &CvEditor::mnu_read_all_Click},
        {"mnu_reset", &CvEditor::mnu_reset_Click},
        {"mnu_write_single", &CvEditor::mnu_write_single_Click},
        {"mnu_write_all", &CvEditor::mnu_write_all_Click},
    };
    // A menu action the form does not provide is skipped.
    for (const auto& [name, handler] : menu)
        if (QAction* a = form.action(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, e, handler);
    return e;
}

} // namespace velmor
