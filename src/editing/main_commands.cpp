/*
 * Handles the editor's commands: leaving the program with unwritten changes, reading all CVs, the
 * reset, a direct CV write on the key 'c', and waiting for a firmware reply. mnu_exit_Click and
 * close_box share ask_unwritten_changes and differ only in how they end each answer. Each device
 * command first builds a UnitCommand and stops when it converts to false. Writes go through write
 * inside a WriteDeviceScope that names the target device.
 */
#include "cv_editor.h"

#include "editing/text_pieces.h"
#include "editing/write_rules.h"
#include "frame/hauptform.h"
#include "frame/image_positions.h"
#include "frame/session.h"
#include "link/cv_writes.h"
#include "platform/com_port.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "platform/whole_number.h"

#include <QPushButton>

#include <cmath>

namespace velmor {

namespace {
// Message lines are joined with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// An answer that is a whole decimal number (blanks around it allowed).
std::optional<int> whole_answer(const QString& text) {
    // Base-10 reading after trimming: " 12 " gives 12, while "1.5", "12a" or an empty text give
    // nullopt.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}
} // namespace

// Without a prompts service the answer is Stay. Message text 30 is used when the speed table
// changed, otherwise 641. Cancel or any other answer keeps the program open.
CvEditor::CloseChoice CvEditor::ask_unwritten_changes() {
    Session& s = s_;
    // Asked only while something waits: a read may have dropped what the editors took over.
    if (!has_unwritten_values(s)) return CloseChoice::NothingUnwritten;
    const bool table_changed = s.flags.speed_table_changed;
    Prompts* p = s.services.prompts;
    if (!p) return CloseChoice::Stay;
    switch (p->message(s.message_text(table_changed ? 30 : 641) + kCrLf + kCrLf + s.message_text(31),
                       Buttons::YesNoCancel, Icon::None, s.message_text(231))) {
    case Answer::Yes:
        // Only when everything was written; otherwise the changes stay for another try.
        return Alle_speichern_Click() ? CloseChoice::Written : CloseChoice::Stay;
    case Answer::No:
        return CloseChoice::Discard;
    default:
        return CloseChoice::Stay;
    }
}

void CvEditor::mnu_exit_Click() {
    Session& s = s_;
    // While the unit is busy the menu does nothing.
    if (s.unit_busy()) return;
    switch (ask_unwritten_changes()) {
    case CloseChoice::NothingUnwritten:
        // With nothing unwritten, an empty main list ends the program at once, and a filled one
        // goes through Form_QueryUnload.
        if (s.main_list.rowCount() > 0)
            f_.Form_QueryUnload();
        else
            s.end_program();
        break;
    case CloseChoice::Written:
        s.end_program();
        break;
    case CloseChoice::Discard:
        f_.Form_QueryUnload();
        break;
    case CloseChoice::Stay:
        break;
    }
}

void CvEditor::close_box() {
    // Unlike mnu_exit_Click, there is no busy check, and both NothingUnwritten and Discard go
    // through Form_QueryUnload.
    switch (ask_unwritten_changes()) {
    case CloseChoice::Written:
        s_.end_program();
        break;
    case CloseChoice::Stay:
        break;
    default:
        f_.Form_QueryUnload();
        break;
    }
}

void CvEditor::mnu_read_all_Click() {
    const UnitCommand command(s_);
    if (command) s_.read_answering();
}

void CvEditor::reread_decoder() {
    s_.read_all_cvs();
}

void CvEditor::mnu_reset_Click() {
    Session& s = s_;
    const UnitCommand command(s);
    if (!command) return;
    // The reset goes only into the device shown; with nothing shown, into the one that answers now,
    // which the questions then name. The write's own identification is judged against it too.
    const std::optional<AnsweringDevice> answering = identify_answering(s);
    if (!answering) return;
    WriteDevice device = shown_device(s);
    // With nothing shown, the device type is taken from the decoder that answered.
    if (device.target == WriteTarget::Any) {
        device = device_of_type(answering->decoder_type);
    } else if (!device_fits(s, device, answering->decoder_type, answering->type_reply)) {
        tell_other_device(s, device);
        return;
    }
    const WriteDeviceScope scope(s, device);
    // The ZR module is asked nothing, and CV59 gets 0.
    double value = 0;
    if (device.target != WriteTarget::ZrModule) {
        Prompts* p = s.services.prompts;
        if (!p) return;
        // The question repeats until a number from 0 to 255 is given. Cancel or an empty answer
        // ends without writing.
        for (;;) {
            const auto answer = p->input_box(s.message_text(276), s.message_text(277), QStringLiteral("3"));
            if (!answer || answer->isEmpty()) return;
            bool number = false;
            value = answer->trimmed().toDouble(&number);
            if (number && value >= 0 && value <= 255) break;
        }
    }
    (void)write(59, clamped_whole<int>(value), TypedValue::Ends);
}

void CvEditor::Start_KeyPress(int key_ascii) {
    if (key_ascii != 'c') return;
    Session& s = s_;
    const UnitCommand command(s);
    if (!command) return;
    Prompts* p = s.services.prompts;
    if (!p) return;
    const auto cv_text = p->input_box(s.message_text(278), s.message_text(277), QString());
    if (!cv_text) return;
    const auto value_text = p->input_box(s.message_text(279), s.message_text(277), QString());
    if (!value_text) return;
    // Nothing leaves the program that the frame cannot carry.
    const auto cv = whole_answer(*cv_text);
    // The CV must be 1..256 and the value 0..255. Either refusal ends before anything is sent.
    if (!cv || *cv < 1 || *cv > 256) {
        message(QStringLiteral("CV") + cv_text->trimmed() + u' ' + s.message_text(593));
        return;
    }
    const auto value = whole_answer(*value_text);
    if (!value || *value < 0 || *value > 255) {
        message(s.message_text(191));
        return;
    }
    // The direct write of any CV, and its read: whatever answers.
    const WriteDeviceScope any(s, {WriteTarget::Any});
    // The read follows only a write that reported Written, after a 0.2 second pause.
    if (write(*cv, *value, TypedValue::Ends) != WriteStatus::Written) return;
    wait(0.2);
    s.read_answering();
}

void CvEditor::wait_firmware_reply(int /*unused*/, int stop_at_once) {
    Session& s = s_;
    ComPort* com = s.services.com;
    // A nonzero stop_at_once, or a port that is missing, closed or busy, returns at once without
    // waiting.
    if (stop_at_once != 0 || !com || !com->is_open() || com->busy()) return;
    com->set_busy(true);
    // The port is marked busy for the wait and the read, up to scaled_ms(5000). Whatever arrived
    // is stored, even without an answer.
    const bool answered = wait_until([com] { return com->bytes_waiting() > 0; }, scaled_ms(5000));
    s.link.serial_reply = com->read_all();
    com->set_busy(false);
    // With no answer the port is closed, and Start is enabled again with caption 884.
    if (!answered) {
        com->close();
        message(s.message_text(233));
        f_.Start->setText(s.caption_text(884));
        f_.Start->setEnabled(true);
        return;
    }
    // Only a first byte of 15 brings the four-part message.
    if (static_cast<unsigned char>(s.link.serial_reply.at(0)) == 15)
        message(s.message_text(83) + kCrLf + s.message_text(321) + kCrLf + s.message_text(322) + kCrLf +
                s.message_text(323));
}

} // namespace velmor
