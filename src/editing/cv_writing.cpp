#include "cv_editor.h"

#include "editing/cv_abfrage.h"
#include "editing/main_list_lines.h"
#include "editing/text_pieces.h"
#include "editing/value_entry.h"
#include "editing/write_rules.h"
#include "editing/writeback_choice.h"
#include "frame/hauptform.h"
#include "frame/image_positions.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/prompts.h"
#include "platform/waits.h"
#include "readall/decoder_identity_block.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// What a write of a group or a batch leaves: acknowledged, or the link has told the user why not.
bool written(WriteStatus status) {
    return status == WriteStatus::Written;
}
} // namespace

CvEditor::BatchEnd CvEditor::batch_end(WriteStatus status) {
    switch (status) {
    // A write the user declined, or one the link refuses by rule, does not end a batch.
    case WriteStatus::Written:
    case WriteStatus::Declined:
    case WriteStatus::NotAllowed:
        return BatchEnd::Completed;
    default:
        // Another device answering stops the batch without a read: it would drop what waits.
        return another_device_answered(status) ? BatchEnd::OtherDevice : BatchEnd::Failed;
    }
}

WriteStatus CvEditor::write(int cv, int value, TypedValue typed) {
    s_.current_cv = cv;
    ProgrammerLink* link = s_.services.programmer_link;
    return link ? link->write_cv(value, typed) : WriteStatus::PortFailed;
}

bool CvEditor::table_device_answers() {
    return identify_target(s_, table_device(s_)) == DeviceAnswer::Target;
}

void CvEditor::wait(double seconds) {
    wait_seconds(seconds);
}

// ---- Writing one CV ----

void CvEditor::mnu_write_single_Click() {
    const UnitCommand command(s_);
    const WriteDeviceScope device(s_, table_device(s_));
    if (!command || selection_refused() || !table_device_answers()) return;
    (void)write(s_.current_cv, pieces::whole(f_.CV_Wert->text()), TypedValue::Ends);
}

void CvEditor::Einzelne_speichern_Click() {
    const UnitCommand command(s_);
    if (!command) return;
    // Each write of the group goes only into the decoder shown.
    const WriteDeviceScope device(s_, table_device(s_));
    Session& s = s_;
    CvTable& t = s.cv_table;
    const int n = s.current_cv;
    // A CV22 value with the battery bit entered: after the read, CV162 is shown (taken before a
    // write records what it wrote).
    const bool battery_bit_entered = !t.cell(22, 15).isEmpty() && (pieces::whole(t.cell(22, 15)) & 32);
    if (selection_refused()) {
        show_selection_refusal(n);
        return;
    }
    // What this write asks of the read after it; left for that read only once the unit took it.
    std::optional<WriteNotices> notices;
    if (!s.identity.decoder_id_text.contains(QStringLiteral("ZR"))) {
        const bool battery = pieces::whole(t.cell(22, 2)) & 32;
        if (!battery && n >= 162 && n <= 175) {
            message(s.message_text(612) + kCrLf + s.message_text(613));
            return;
        }
        if (battery && (n == 162 || n == 172)) {
            Prompts* p = s.services.prompts;
            if (!p || p->message(s.message_text(478), Buttons::OkCancel, Icon::None,
                                 QStringLiteral("CV162")) == Answer::Cancel)
                return;
        }
        if (n == 22 && battery_bit_entered) message(s.message_text(626) + kCrLf + s.message_text(627));
        if (n != 172) s.flags.skip_list_warning = true;
        notices = WriteNotices{n == 162 ? 162 : 0, battery && n == 162, battery && n == 172};
    }

    if (n == 52) {
        // Nothing confirmed: the value shown, never 0 for an empty cell.
        const QString stored = t.cell(52, 15).isEmpty() ? f_.CV_Wert->text() : t.cell(52, 15);
        if (stored.trimmed().isEmpty()) {
            message(s.message_text(191));
            f_.Start->setEnabled(true);
            return;
        }
        if (table_device_answers() && written(write(52, pieces::whole(stored), TypedValue::Ends))) {
            if (notices) s.writing.notices = *notices;
            s.read_all_cvs();
        }
        f_.Start->setEnabled(true);
        return;
    }

    // Written only into the decoder shown, never into another that answers in its place.
    const auto device_answers = [&] {
        if (table_device_answers()) return true;
        f_.Start->setEnabled(true);
        return false;
    };
    // The writes of this single write, in order; the first `quiet` of them confirm nothing. The CVs of
    // the user's entry end what was typed for them; what the entry brings along keeps it.
    const auto entered = [](int cv, int value, std::optional<double> pause = std::nullopt) {
        return CvWrite{cv, value, pause, TypedValue::Ends};
    };
    std::vector<CvWrite> group;
    int quiet = 0;
    if (!f_.Servo_Addr->isHidden()) {
        if (!device_answers()) return;
        const bool pair1 = n == 11 || n == 12;
        const int a = pair1 ? 11 : 13, b = pair1 ? 12 : 14, port_cv = pair1 ? 251 : 252;
        const int high_cv = pair1 ? 247 : 249, low_cv = pair1 ? 248 : 250;
        const int x = pieces::whole(f_.Servo_Addr->text());
        if (!uses_accessory_form(s.decoder.image_byte_78)) {
            group = {entered(a, x / 256, 0.1), entered(b, x % 256, 0.1)};
            quiet = 2;
        } else {
            // Computed here from the address written, whatever the confirmation computed.
            const AccessoryForm acc = accessory_form(x);
            const int high = x <= 255 ? 0 : x / 256;
            group = {entered(a, acc.addr_high, 0.1),
                     entered(b, acc.addr_low, 0.1),
                     {port_cv, acc.port, 0.1},
                     {high_cv, high, 0.1},
                     {low_cv, x - 256 * high}};
            quiet = 4;
        }
    } else {
        if (!is_zr_module(s.link.decoder_type)) {
            const QStringList lines = s.main_list.stringList();
            const int index = cv_line_index(lines, n, 29);
            if (index >= 0) {
                select_list_line(index);
                if (lines[index].contains(QStringLiteral("--"))) {
                    message(QStringLiteral("CV") + QString::number(n) + u' ' + s.message_text(593));
                    return;
                }
            }
        }
        if (!single_write_allowed(s, n)) {
            // Nothing is written for this CV: say so instead of re-reading as if it had been.
            message(QStringLiteral("CV") + QString::number(n) + u' ' + s.message_text(593));
            f_.Start->setEnabled(true);
            return;
        }
        if (f_.CV_Wert->text().trimmed().isEmpty()) {
            // A CV without a value: nothing to write, and 0 is nobody's value.
            message(s.message_text(191));
            f_.Start->setEnabled(true);
            return;
        }
        if (!device_answers()) return;
        const int v = pieces::whole(f_.CV_Wert->text());
        if (std::vector<CvWrite> along = companion_writes(t, s.link.decoder_type, n, v); !along.empty()) {
            group = {entered(n, v)};
            group.insert(group.end(), along.begin(), along.end());
        } else if (!is_zr_module(s.link.decoder_type) && s.decoder.image_byte_80 == 1 && n == 22 &&
                   f_.CV_Wert->text() != t.cell(22, 2) && v > 32) {
            group = {entered(22, v, 0.1), {243, 1, 0.1}, {244, 20, 0.1}, {245, 20, 0.1}, {246, 1}};
        } else {
            group = {entered(n, v)};
        }
    }
    WriteRun run;
    for (std::size_t i = 0; i < group.size(); ++i) {
        s.flags.writing_busy = static_cast<int>(i) < quiet;
        const WriteStatus status = write(group[i].cv, group[i].value, group[i].typed);
        if (!written(status)) {
            run.failed_cv = group[i].cv;
            run.stop = another_device_answered(status) ? WriteStop::OtherDevice : WriteStop::NotTaken;
            break;
        }
        ++run.written;
        if (group[i].pause_seconds.value_or(0) > 0) wait(*group[i].pause_seconds);
    }
    s.flags.writing_busy = false;
    if (quiet > 0) s.current_cv = group.front().cv; // a servo address: its first CV
    const bool ok = run.complete();
    // A group stopped after a write that went in names what of it was left.
    if (!ok && run.written > 0) report_failed_writes(s, run, group);
    if (!ok) {
        // The link has said why; the decoder holds what it held, the value stays pending. No
        // re-read follows, so the next write must go to the CV shown, not to the last one tried.
        s.current_cv = n;
        s.flags.writing_busy = false;
        f_.Start->setEnabled(true);
        return;
    }

    if (notices) s.writing.notices = *notices;
    if ((n >= 162 && n <= 166) || n == 172) wait(0.5);
    // The correction of CV40 and CV41 follows a new turnout kind, only in the device that took it.
    ReadNotice notice;
    if (n == 39)
        notice.left = turnout_cvs_outside(QString::number(group.front().value), t.cell(40, 2), t.cell(41, 2));
    const bool device_read = s.read_all.timer4_write_pending || s.read_all_cvs(notice);
    const int cv162_line = cv_line_index(s.main_list.stringList(), 162);
    if (battery_bit_entered && cv162_line >= 0) {
        select_list_line(cv162_line);
        t.set(22, 15, QString());
        List1_DblClick();
    }
    if (n == 39 && device_read) (void)turnout_correction_check(0, 0, false);
    f_.Start->setEnabled(true);
}

// CV40 and CV41 against the turnout mode that CV39 now holds; each one outside the mode's range
// gets the correction dialog, whose value is written when it was changed; then the read.
bool CvEditor::turnout_correction_check(int writeback_cv40, int writeback_cv41, bool after_writeback) {
    Session& s = s_;
    const auto range = turnout_range(s.cv_table.cell(39, 2));
    if (!range) return true;
    auto fits = [&](double v) { return v >= range->low && v <= range->high; };
    std::vector<int> outside;
    for (const int cv : {40, 41}) {
        const int written_back = cv == 40 ? writeback_cv40 : writeback_cv41;
        if (fits(pieces::val(s.cv_table.cell(cv, 2)))) continue;
        if (after_writeback && written_back != 0 && fits(written_back)) continue;
        outside.push_back(cv);
    }
    // A write-back names what of its list it leaves in its own box.
    const auto list_writes = [&s, after_writeback](int cv) {
        return after_writeback && !s.writing.writeback_values[cv].isEmpty();
    };
    if (correct_turnout_positions(
            s, outside, [this](int cv, int value) { return write(cv, value); }, false, list_writes) ==
        CorrectionEnd::DeviceGone)
        return false;
    return s.read_all_cvs();
}

// ---- Writing all changed CVs ----

bool CvEditor::Alle_speichern_Click() {
    const UnitCommand command(s_);
    return command && write_all();
}

bool CvEditor::write_all() {
    Session& s = s_;
    const QString chooser_text = f_.CV_Nummer->currentText();
    const int chooser = chooser_text.isEmpty() ? 0 : pieces::whole(chooser_text);
    const DecoderImage& image = s.image;
    if (image.bytes.size() >= 356 && chooser >= 11 && chooser <= 14 &&
        (image.byte(354) != 0 || image.byte(356) != 0))
        message(s.message_text(434));
    if (!chooser_text.isEmpty() && (chooser == 59 || (chooser >= 162 && chooser <= 173))) {
        message(s.message_text(chooser == 59 ? 197 : 524));
        f_.Start->setEnabled(true);
        return false;
    }
    {
        QPalette p = f_.Alle_speichern->palette();
        p.setColor(QPalette::Button, f_.save_all_back_color);
        f_.Alle_speichern->setPalette(p);
    }
    // What the panel shows: a batch puts each value into the field and sets the current CV.
    const int shown_cv = s.current_cv;
    const QString shown_value = f_.CV_Wert->text();
    const bool shown_pending = !f_.Enter_Taste->isHidden();
    std::vector<int> written;
    std::vector<int> unwritten;
    // The decoder a write-back goes into, through its closing read.
    std::optional<WriteDeviceScope> writeback_device;
    const BatchEnd end = s.writing.write_all_mode == WriteAllMode::PendingValues
                             ? write_pending_values(written, unwritten)
                             : write_back_values(written, unwritten, writeback_device);
    switch (end) {
    case BatchEnd::Cancelled:
        // Values that waited may have gone in before the list's choice was cancelled.
        if (written.empty()) return false;
        break;
    case BatchEnd::Failed:
    case BatchEnd::OtherDevice:
        // Stopped by a write the unit did not acknowledge, or by another device answering (the link
        // said so): the rest stays pending, and the user learns which.
        if (!unwritten.empty() && !(end == BatchEnd::OtherDevice && written.empty()))
            message(s.message_text(640) + u' ' + cv_names(unwritten));
        // Only what was acknowledged is read back, and never from another device, which would drop
        // what waits. A list still to be written back stays shown, with what is left waiting ahead
        // of it; what was written shows as written.
        if (end == BatchEnd::Failed && !written.empty() &&
            s.writing.write_all_mode == WriteAllMode::PendingValues) {
            s.read_all_cvs();
        } else {
            // Nothing read back: the panel shows its own CV again, as it stood or as written.
            const bool shown_written = std::find(written.begin(), written.end(), shown_cv) != written.end();
            s.current_cv = shown_cv;
            s.flags.filling_fields = true;
            f_.CV_Wert->setText(shown_written ? s.cv_table.cell(shown_cv, 2) : shown_value);
            s.flags.filling_fields = false;
            if (shown_pending && !shown_written)
                mark_pending(f_.CV_Wert);
            else
                set_resting_state();
        }
        f_.Start->setEnabled(true);
        return false;
    case BatchEnd::Completed:
    case BatchEnd::Mismatch:
        break;
    }
    // One closing message: what was written (nothing after a mismatch, whose message says so),
    // then the re-read, announced where it reads.
    ReadNotice notice;
    notice.announced = true;
    if (end != BatchEnd::Mismatch)
        notice.done = written.empty() ? s.message_text(199) : s.message_text(745) + u' ' + cv_names(written);
    s.read_all_cvs(notice);
    f_.Start->setEnabled(true);
    return end == BatchEnd::Completed;
}

namespace {
// After either mode the button writes pending values again.
void buttons_ready(Hauptform& f, Session& s) {
    s.writing.write_all_mode = WriteAllMode::PendingValues;
    f.Alle_speichern->setText(write_all_caption(s));
    f.Alle_speichern->setEnabled(true);
    f.Start->setEnabled(true);
    f.Einzelne_speichern->setEnabled(true);
    f.Start->setFocus();
}
} // namespace

CvEditor::BatchEnd CvEditor::write_waiting_values(std::vector<int>& acknowledged, std::vector<int>& unwritten,
                                                  bool onto_list) {
    Session& s = s_;
    const int last = std::min(s.files.line_count, 256);
    BatchEnd end = BatchEnd::Completed;
    // One closing message for the batch instead of a confirmation per write.
    const bool was_busy = std::exchange(s.flags.writing_busy, true);
    for (int i = 1; i <= last; ++i) {
        if (!value_waits(s.cv_table, i)) continue;
        const QString pending = s.cv_table.cell(i, 15);
        if (end != BatchEnd::Completed) {
            unwritten.push_back(i);
            continue;
        }
        s.current_cv = i;
        f_.CV_Wert->setText(pending);
        const int value = pieces::whole(f_.CV_Wert->text());
        const WriteStatus status = write(i, value, TypedValue::Ends);
        if (written(status)) {
            // The list shown took it too, so that its write-back does not offer the list's old value.
            if (onto_list) s.link.decoder_values[i] = QString::number(value);
            acknowledged.push_back(i);
        }
        end = batch_end(status);
        if (end != BatchEnd::Completed) unwritten.push_back(i);
    }
    s.flags.writing_busy = was_busy;
    return end;
}

CvEditor::BatchEnd CvEditor::write_pending_values(std::vector<int>& written, std::vector<int>& unwritten) {
    f_.Start->setEnabled(false);
    f_.Einzelne_speichern->setEnabled(false);
    // Nothing goes into another device than the decoder the values were typed for (the user has been
    // told), also when the window no longer shows it or another one is swapped in between two writes.
    const WriteDeviceScope device(s_, table_device(s_));
    BatchEnd end = BatchEnd::Completed;
    if (has_unwritten_values(s_) && !table_device_answers()) {
        end = BatchEnd::Failed;
        // Where the window no longer shows what waits, the user learns what it was.
        if (s_.main_list.rowCount() == 0)
            for (const auto& [cv, value] : waiting_values(s_.cv_table))
                if (cv <= s_.files.line_count) unwritten.push_back(cv);
    } else {
        end = write_waiting_values(written, unwritten, false);
    }
    f_.unsetCursor();
    buttons_ready(f_, s_);
    return end;
}

CvEditor::BatchEnd CvEditor::write_back_values(std::vector<int>& done, std::vector<int>& unwritten,
                                               std::optional<WriteDeviceScope>& device) {
    Session& s = s_;
    ProgrammerLink* link = s.services.programmer_link;
    s.flags.serial_ok = false;
    const ImageCheck check = link ? link->read_image_values() : ImageCheck::ReadFailed;
    // Taken here: it means something for this batch only.
    const bool other_reply_taken = std::exchange(s.link.other_reply_taken, false);
    f_.unsetCursor();
    // The decoder the check read, as the batch's device (a model's list names no decoder: its type
    // alone decides).
    const auto taken_decoder = [&s] {
        return device_of_type(s.link.writeback_image.decoder_type,
                              s.writing.model_list_shown ? QString() : s.link.type_reply);
    };
    if (!s.flags.serial_ok) {
        // A read that failed (time-out, wrong sum, port busy) or another device answering was
        // reported by the link; only a decoder that was read and does not fit gets the mismatch
        // message.
        if (check == ImageCheck::Mismatch) message(mismatch_message(s));
        // A decoder the user took despite its other type reply is the one the closing read reads.
        if (check == ImageCheck::Mismatch && other_reply_taken) device.emplace(s, taken_decoder());
        f_.Alle_speichern->setText(write_all_caption(s));
        f_.Alle_speichern->setEnabled(true);
        if (check == ImageCheck::Mismatch) return BatchEnd::Mismatch;
        return check == ImageCheck::OtherDevice ? BatchEnd::OtherDevice : BatchEnd::Failed;
    }
    const int type = s.link.decoder_type;
    // The decoder that fits (the user may have taken one of another type reply): every write of the
    // batch and the reads after them go to that decoder, of its type and type reply, none to one
    // swapped in meanwhile.
    device.emplace(s, taken_decoder());
    s.link.batch_put_elsewhere.decoder = image_decoder_key(s.link.writeback_image);
    // The decoder fits the list: what waits to be written goes in first, then the list's choice.
    f_.Start->setEnabled(false);
    f_.Einzelne_speichern->setEnabled(false);
    if (const BatchEnd end = write_waiting_values(done, unwritten, true); end != BatchEnd::Completed) {
        // The list stays loaded: the button still writes it back after what waits.
        for (QPushButton* b : {f_.Alle_speichern, f_.Start, f_.Einzelne_speichern})
            b->setEnabled(true);
        f_.Alle_speichern->setText(write_all_caption(s));
        return end;
    }
    if (is_zr_module(type) || type == 57) {
        s.writing.transfer_answer = 7;
    } else {
        Prompts* p = s.services.prompts;
        const Answer a =
            p ? p->message(s.message_text(200), Buttons::YesNo, Icon::None, kAppTitle, 2) : Answer::No;
        s.writing.transfer_answer = a == Answer::Yes ? 6 : 7;
    }
    s.flags.dialog_cancelled = false;
    // What waited went in first: no line of the choice, nor what a line brings along, writes over it.
    const std::vector<int> typed_put_in = done;
    {
        CV_Abfrage dialog(s, &f_, typed_put_in);
        dialog.exec();
    }
    if (s.flags.dialog_cancelled) {
        buttons_ready(f_, s);
        s.flags.dialog_cancelled = false;
        return BatchEnd::Cancelled;
    }
    f_.Alle_speichern->setText(s.caption_text(886));
    f_.Start->setEnabled(false);
    f_.Einzelne_speichern->setEnabled(false);
    auto& to_write = s.writing.writeback_values;
    int writeback_cv40 = 0, writeback_cv41 = 0;
    const int last = std::min(s.files.line_count, 256);
    BatchEnd end = BatchEnd::Completed;
    for (int i = 1; i <= last && end == BatchEnd::Completed; ++i) {
        if (to_write[i].isEmpty() || i == 59) continue;
        const int v = pieces::whole(to_write[i]);
        if (s.decoder.firmware_sublevel < 3) {
            if (i == 99) continue;
            s.flags.writing_busy = true;
            const WriteStatus status = write(i, v, TypedValue::Ends);
            end = batch_end(status);
            if (!written(status)) continue;
            done.push_back(i);
            to_write[i].clear();
            continue;
        }
        s.flags.writing_busy = true;
        WriteStatus status = write(i, v, TypedValue::Ends);
        for (const CvWrite& along : writeback_companions(s, type, i, v, typed_put_in)) {
            if (!written(status)) break;
            status = write(along.cv, along.value, along.typed);
        }
        end = batch_end(status);
        if (!written(status)) continue;
        done.push_back(i);
        if (i == 40) writeback_cv40 = v;
        if (i == 41) writeback_cv41 = v;
        to_write[i].clear();
        if (s.current_cv == 39) {
            // The correction and the rest of the list go only into the device that took CV39; what the
            // list still had to write is named with the rest of it.
            ReadNotice notice;
            for (const int cv : turnout_cvs_outside(QString::number(v), s.link.decoder_values[40],
                                                    s.link.decoder_values[41]))
                if (to_write[cv].isEmpty()) notice.left.push_back(cv);
            if (!s.read_all_cvs(notice)) {
                end = BatchEnd::OtherDevice;
                continue;
            }
        }
        // Nothing more of the list goes to a device that no longer answers.
        if (!turnout_correction_check(writeback_cv40, writeback_cv41, true)) end = BatchEnd::OtherDevice;
    }
    s.flags.writing_busy = false;
    f_.unsetCursor();
    for (int i = 1; end != BatchEnd::Completed && i <= last; ++i)
        if (!to_write[i].isEmpty() && i != 59) unwritten.push_back(i);
    buttons_ready(f_, s);
    return end;
}

} // namespace velmor
