/*
 * Writes CVs through the session's programmer link and keeps the CV table and the main list in
 * step with what the unit took. write_dialog_cv sets the current CV and a device scope, then hands
 * the value to the link. write_cv_sequence runs a batch of such writes under one UnitCommand and
 * one WriteDeviceScope, with a busy widget disabled, and stops at the first write that is not
 * acknowledged. record_written_value puts a taken value into column 2 and decides whether a value
 * typed in column 15 still waits. report_failed_writes names the CVs from the first failed write
 * to the end of the batch.
 */
#include "cv_writes.h"

#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "frame/waiting_marks.h"
#include "link/frames.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "platform/whole_number.h"

#include <QListView>
#include <QPointer>
#include <QWidget>

namespace velmor {

std::optional<int> current_value(const Session& s, int cv) {
    const auto v = number_value(s.cv_table.cell(cv, 2));
    if (!v) return std::nullopt;
    return clamped_whole<int>(*v);
}

WriteStatus write_dialog_cv(Session& s, int cv, int value, const WriteDevice& device, TypedValue typed) {
    // The link's write_cv reads the CV number from s.current_cv, so this must be set before the
    // call.
    s.current_cv = cv;
    ProgrammerLink* link = s.services.programmer_link;
    // The scope takes effect only when no scope is already set and the target is not Shown, so
    // inside a batch the batch's device stays in force for the whole write.
    const WriteDeviceScope scope(s, device);
    // Without a link nothing is sent and the write counts as a port failure.
    return link ? link->write_cv(value, typed) : WriteStatus::PortFailed;
}

void record_written_value(Session& s, int cv, int value, TypedValue typed) {
    const QString text = QString::number(value);
    s.cv_table.set(cv, 2, text);
    // A value typed in the main window waits until the decoder took exactly it, or until a write
    // that ends it; a read of the same decoder after this write keeps it too.
    const std::optional<int> waiting = whole_value<int>(s.cv_table.cell(cv, 15));
    // Column 15 is cleared when the write ends it, when it holds no whole number, or when the
    // write put in exactly that value. For example, with 12 typed, writing 12 clears it, while
    // writing 10 keeps it and its lines are marked below.
    if (typed == TypedValue::Ends || !waiting || *waiting == value) s.cv_table.set(cv, 15, QString());
    // The lines are edited on a copy, and only the rows that differ from the copy taken before are
    // passed to setData.
    const QStringList before = s.main_list.stringList();
    QStringList lines = before;
    show_written_value(s, lines, cv, text);
    if (value_waits(s.cv_table, cv)) mark_waiting_value(s, lines, cv, s.cv_table.cell(cv, 15));
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i] != before[i]) s.main_list.setData(s.main_list.index(i), lines[i]);
}

void select_cv_line(const Session& s, int cv, QListView* list) {
    // A negative index means the CV has no line, and then nothing is selected, as with a null
    // list.
    const int index = cv_line_index(s.main_list.stringList(), cv);
    if (list && index >= 0) list->setCurrentIndex(s.main_list.index(index));
}

int shown_decoder_type(const Session& s) {
    // A non-negative type kept for the writing state wins over the others. Otherwise the type
    // comes from a valid image, and failing that from the link's last identification.
    if (s.writing.shown_decoder.type >= 0) return s.writing.shown_decoder.type;
    return s.image.valid() ? s.image.decoder_type : s.link.decoder_type;
}

bool another_device_answered(WriteStatus status) {
    return status == WriteStatus::OtherDevice || status == WriteStatus::UnknownDevice;
}

std::optional<AnsweringDevice> identify_answering(Session& s) {
    ProgrammerLink* link = s.services.programmer_link;
    if (!link) return std::nullopt;
    ExchangeSpec ex;
    // ReadAll accepts the whole type table, and sets_decoder_type false leaves link.decoder_type
    // as it was.
    ex.type_check = TypeCheck::ReadAll;
    ex.sets_decoder_type = false;
    const ExchangeResult r = link->exchange(ex);
    if (!r.ok() || !r.decoder_type) return std::nullopt;
    return AnsweringDevice{*r.decoder_type, r.identify_reply};
}

DeviceAnswer identify_target(Session& s, const WriteDevice& device) {
    const WriteDevice meant = device.target == WriteTarget::Shown ? meant_device(s) : device;
    // Any is never judged, so no exchange is sent for it.
    if (meant.target == WriteTarget::Any) return DeviceAnswer::Target;
    ProgrammerLink* link = s.services.programmer_link;
    if (!link) return DeviceAnswer::NoAnswer;
    const ExchangeResult r = link->exchange(ExchangeSpec{});
    if (!r.ok()) return DeviceAnswer::NoAnswer;
    // The reply is judged here against the whole type table. A reply that names no known type is
    // treated like another device's, and the user is told so.
    const std::optional<int> type = judge_type_reply(r.identify_reply, TypeCheck::ReadAll);
    if (type && device_fits(s, meant, *type, r.identify_reply)) return DeviceAnswer::Target;
    tell_other_device(s, meant);
    return DeviceAnswer::Other;
}

WriteRun write_cv_sequence(Session& s, const std::vector<CvWrite>& writes,
                           const WriteSequenceOptions& options) {
    WriteRun run;
    // An empty batch returns a run with no failed CV, which counts as complete.
    if (writes.empty()) return run;
    const UnitCommand command(s);
    if (!command) {
        run.failed_cv = writes.front().cv;
        run.stop = WriteStop::Busy;
        return run;
    }
    // The dialog may close while a message box of the link is open.
    const QPointer<QWidget> busy = options.busy_widget;
    // A widget that was already disabled before the run stays disabled afterwards.
    const bool was_enabled = busy && busy->isEnabled();
    if (busy) busy->setEnabled(false);
    const bool was_writing = s.flags.dialog_writing;
    // With dialog_writing set, the link's write_cv shows no confirmation after each write.
    if (!options.confirm_each) s.flags.dialog_writing = true;
    // Each write's own identification is judged: another device gets nothing, from the first write on.
    const WriteDeviceScope device(s, {options.target});
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const CvWrite& w = writes[i];
        if (options.before_write) options.before_write(w.cv);
        const WriteStatus status = write_dialog_cv(s, w.cv, w.value, {}, w.typed);
        if (status != WriteStatus::Written) {
            run.failed_cv = w.cv;
            // Only OtherDevice is kept as its own stop. Every other failure, UnknownDevice
            // included, becomes NotTaken.
            run.stop = status == WriteStatus::OtherDevice ? WriteStop::OtherDevice : WriteStop::NotTaken;
            break;
        }
        ++run.written;
        select_cv_line(s, w.cv, options.list);
        // A write's own pause wins over the sequence's. With the defaults, each acknowledged write
        // is followed by 0.1 s.
        const double pause = w.pause_seconds.value_or(options.pause_seconds);
        if (pause > 0) wait_seconds(pause);
    }
    s.flags.dialog_writing = was_writing;
    if (busy && was_enabled) busy->setEnabled(true);
    return run;
}

void report_failed_writes(Session& s, const WriteRun& run, const std::vector<CvWrite>& writes) {
    // Nothing to name for a run that never began: the unit was busy, or another device answered
    // before anything was written.
    if (run.complete() || run.stop == WriteStop::Busy ||
        (run.stop == WriteStop::OtherDevice && run.written == 0))
        return;
    if (!s.services.prompts) return;
    std::vector<int> unwritten;
    // Writes stop at the first failure, so the index run.written is the failed write. For example,
    // with five writes and two taken, the CVs at indices 2 to 4 are named.
    for (std::size_t i = static_cast<std::size_t>(run.written); i < writes.size(); ++i)
        unwritten.push_back(writes[i].cv);
    s.services.prompts->message(s.message_text(640) + u' ' + cv_names(unwritten));
}

} // namespace velmor
