#include "programmer_link.h"

#include "frame/image_positions.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "link/image_values.h"
#include "platform/com_port.h"
#include "platform/prompts.h"
#include "platform/waits.h"

#include <QTimer>

namespace velmor {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// After a failed exchange the line must have been quiet this long before anything is sent again. Real
// time, not a program timer: it must outlast the unit's own give-up of a half-received frame (1 s).
constexpr int kSettleQuietMs = 1500;

bool long_block_type(int t) {
    return t == 7 || t == 8;
}

// Marks the port as taken for the length of one exchange.
class PortHold {
  public:
    explicit PortHold(ComPort* com) : com_(com) { com_->set_busy(true); }
    ~PortHold() { com_->set_busy(false); }
    PortHold(const PortHold&) = delete;
    PortHold& operator=(const PortHold&) = delete;

  private:
    ComPort* com_;
};

// A window that is not there: the exchanges run the same without one.
class NoControls : public LinkControls {
  public:
    void set_enabled(const QString&, bool) override {}
    void set_caption(const QString&, const QString&) override {}
    void set_visible(const QString&, bool) override {}
    bool is_shown(const QString&) const override { return false; }
    void set_locked(const QString&, bool) override {}
    void set_busy_pointer(bool) override {}
};
NoControls no_controls;
} // namespace

ReplyPlan image_reply_plan(int decoder_type) {
    const int n = image_data_length(decoder_type);
    if (n == 0) return {ReplyWait::TakeWaiting, 0, false};
    return {ReplyWait::Exactly, n + 1, long_block_type(decoder_type)};
}

ReplyPlan ram_reply_plan(int decoder_type, int n) {
    if (!long_block_type(decoder_type)) return {ReplyWait::TakeWaiting, 0, false};
    return {ReplyWait::Exactly, n, true};
}

namespace {
// "%" into type_reply unjudged, then a block awaited by the decoder type, no acknowledgement;
// the port is closed when "%" goes unanswered.
ExchangeSpec block_read_spec(const QByteArray& command) {
    ExchangeSpec ex;
    ex.identify_into = ReplyBuffer::TypeReply;
    ex.busy_pointer = true;
    ex.close_port_on_identify_timeout = true;
    ex.command = command;
    ex.reply_for_type = image_reply_plan;
    ex.command_acknowledged = false;
    return ex;
}
} // namespace

ExchangeSpec read_all_spec() {
    ExchangeSpec ex = block_read_spec(kImageCommand);
    ex.type_check = TypeCheck::ReadAll;
    ex.identify_into = ReplyBuffer::SerialReply;
    ex.report_port_failure = false;
    return ex;
}

ExchangeSpec trailer_send_spec(const QByteArray& frame) {
    ExchangeSpec ex;
    ex.identify = false;
    ex.command = frame;
    ex.reply = {ReplyWait::NoReply, 0, false};
    ex.command_acknowledged = false;
    ex.report_port_failure = false;
    return ex;
}

ProgrammerLink::ProgrammerLink(Session& session, QTimer* timer1, LinkControls* controls, QObject* parent)
    : QObject(parent), s_(session), timer1_(timer1), controls_(controls) {
    if (!timer1_) {
        timer1_ = new QTimer(this);
        timer1_->setInterval(scaled_ms(kNormalTimeoutMs));
    }
    connect(timer1_, &QTimer::timeout, this, &ProgrammerLink::Timer1_Timer);
}

ProgrammerLink::~ProgrammerLink() = default;

bool ProgrammerLink::busy() const {
    return s_.services.com && s_.services.com->busy();
}

void ProgrammerLink::Timer1_Timer() {
    s_.flags.serial_timeout = true;
    if (timer1_) timer1_->stop();
}

LinkControls& ProgrammerLink::ui() {
    return controls_ ? *controls_ : no_controls;
}

QString ProgrammerLink::msg(int n) const {
    return s_.message_text(n);
}
QString ProgrammerLink::cap(int n) const {
    return s_.caption_text(n);
}

void ProgrammerLink::message(const QString& text) {
    if (Prompts* p = s_.services.prompts) p->message(text, Buttons::Ok, Icon::None, kAppTitle);
}

Answer ProgrammerLink::ask(const QString& text) {
    Prompts* p = s_.services.prompts;
    return p ? p->message(text, Buttons::YesNo, Icon::None, kAppTitle) : Answer::No;
}

void ProgrammerLink::start_timer() {
    s_.flags.serial_timeout = false;
    if (timer1_) timer1_->start();
}

void ProgrammerLink::stop_timer() {
    if (timer1_) timer1_->stop();
}

QByteArray* ProgrammerLink::buffer(ReplyBuffer b) {
    switch (b) {
    case ReplyBuffer::SerialReply:
        return &s_.link.serial_reply;
    case ReplyBuffer::RamReply:
        return &s_.link.ram_reply;
    default:
        return nullptr;
    }
}

void ProgrammerLink::store(ReplyBuffer b, const QByteArray& bytes) {
    if (b == ReplyBuffer::TypeReply)
        s_.link.type_reply = QString::fromLatin1(bytes);
    else if (QByteArray* buf = buffer(b))
        *buf = bytes;
}

bool ProgrammerLink::wait_for(ReplyWait wait, int length) {
    ComPort* com = s_.services.com;
    if (wait == ReplyWait::TakeWaiting || wait == ReplyWait::NoReply) return true;
    auto arrived = [&] {
        const int n = com->bytes_waiting();
        return wait == ReplyWait::Exactly ? n == length : n >= length;
    };
    // Timer1 ends the wait; the guard only matters if someone stopped the timer meanwhile.
    const int guard_ms = (timer1_ ? timer1_->interval() : scaled_ms(kLongTimeoutMs)) * 2 + 1000;
    wait_until([&] { return s_.flags.serial_timeout || arrived(); }, guard_ms);
    // A reply that is all there is no time-out, whatever ran while the wait served events.
    if (arrived()) {
        s_.flags.serial_timeout = false;
        return true;
    }
    s_.flags.serial_timeout = true;
    return false;
}

bool ProgrammerLink::settle_line() {
    ComPort* com = s_.services.com;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (!com->read_all().isEmpty()) line_activity_.start();
        const qint64 left = kSettleQuietMs - line_activity_.elapsed();
        if (left <= 0) {
            line_unsettled_ = false;
            return true;
        }
        // A line that keeps talking is not the unit finishing an answer.
        if (waited.elapsed() > kSettleQuietMs + scaled_ms(kLongTimeoutMs)) return false;
        wait_until([com] { return com->bytes_waiting() > 0; }, static_cast<int>(left));
    }
}

ExchangeResult ProgrammerLink::run(const ExchangeSpec& ex) {
    ExchangeResult r;
    ComPort* com = s_.services.com;
    if (!com) {
        r.status = ExchangeStatus::PortFailed;
        return r;
    }
    if (com->busy()) {
        r.status = ExchangeStatus::Busy;
        return r;
    }
    PortHold hold(com);
    LinkState& link = s_.link;

    // An open port is used as it is, whatever com_port says now.
    if (!com->is_open()) {
        com->set_port_number(s_.settings.com_port);
        if (!com->open()) {
            r.status = ExchangeStatus::PortFailed;
            r.port_error = port_failure_message(s_, com->failure());
            return r;
        }
    }
    if (line_unsettled_ && !settle_line()) {
        r.status = ExchangeStatus::LineNotQuiet;
        return r;
    }
    store(ex.flush_into, com->read_all());
    if (ex.busy_pointer) ui().set_busy_pointer(true);

    if (ex.identify) {
        start_timer();
        link.serial_command = kIdentifyCommand;
        com->write(link.serial_command);
        const bool answered = wait_for(ReplyWait::AtLeast, kTypeReplyLength);
        r.identify_reply = com->read_all();
        stop_timer();
        store(ex.identify_into, r.identify_reply);
        identify_reply_ = r.identify_reply;
        // What the user was told about answers no longer.
        if (told_reply_ && *told_reply_ != identify_reply_) told_reply_.reset();
        if (!answered) {
            if (ex.close_port_on_identify_timeout) com->close();
            if (ex.busy_pointer) ui().set_busy_pointer(false);
            r.status = ExchangeStatus::IdentifyTimeout;
            return r;
        }
        if (ex.type_check != TypeCheck::NotJudged) {
            r.decoder_type = judge_type_reply(r.identify_reply, ex.type_check);
            if (!r.decoder_type) {
                ui().set_busy_pointer(false);
                r.status = ExchangeStatus::UnknownDevice;
                return r;
            }
            // Another device than the one meant: the window keeps the type it shows.
            if (ex.device_fits && !ex.device_fits(*r.decoder_type, r.identify_reply)) {
                ui().set_busy_pointer(false);
                r.status = ExchangeStatus::OtherDevice;
                return r;
            }
            if (ex.sets_decoder_type) link.decoder_type = *r.decoder_type;
        }
    }
    if (ex.command.isEmpty()) return r;

    const ReplyPlan plan = ex.reply_for_type ? ex.reply_for_type(link.decoder_type) : ex.reply;
    if (QByteArray* into = buffer(ex.reply_into)) into->clear();
    if (plan.long_timeout && timer1_) timer1_->setInterval(scaled_ms(kLongTimeoutMs));
    link.serial_command = ex.command;
    com->write(link.serial_command);
    bool answered = true;
    if (plan.wait != ReplyWait::NoReply) {
        start_timer();
        answered = wait_for(plan.wait, plan.length);
        r.reply = com->read_all();
        stop_timer();
        store(ex.reply_into, r.reply);
    }
    if (plan.long_timeout && timer1_) timer1_->setInterval(scaled_ms(kNormalTimeoutMs));
    if (!answered) {
        if (ex.busy_pointer) ui().set_busy_pointer(false);
        r.status = ExchangeStatus::CommandTimeout;
        return r;
    }
    if (!ex.command_acknowledged) return r;
    if (!is_ack(r.reply)) {
        r.status = ExchangeStatus::CommandRefused;
        return r;
    }
    if (!ex.frame) return r;

    com->clear_input();
    link.serial_command = *ex.frame;
    com->write(link.serial_command);
    start_timer();
    answered = wait_for(ReplyWait::AtLeast, 1);
    r.frame_reply = com->read_all();
    stop_timer();
    store(ex.reply_into, r.frame_reply);
    if (!answered)
        r.status = ExchangeStatus::FrameTimeout;
    else if (!is_ack(r.frame_reply))
        r.status = ExchangeStatus::FrameRefused;
    return r;
}

ExchangeResult ProgrammerLink::exchange(const ExchangeSpec& ex) {
    const ExchangeResult r = run(ex);
    s_.flags.serial_timeout = false;
    switch (r.status) {
    case ExchangeStatus::Done:
    case ExchangeStatus::Busy:
    case ExchangeStatus::PortFailed:
    case ExchangeStatus::OtherDevice: // its whole identification came
        break;
    default:
        // Something was sent and not answered as expected: the rest of the unit's answer, or a
        // late one, may still come.
        line_unsettled_ = true;
        line_activity_.start();
        break;
    }
    switch (r.status) {
    case ExchangeStatus::PortFailed:
        if (ex.report_port_failure) message(r.port_error);
        break;
    case ExchangeStatus::IdentifyTimeout:
    case ExchangeStatus::CommandTimeout:
    case ExchangeStatus::FrameTimeout:
        message(msg(233));
        break;
    case ExchangeStatus::UnknownDevice:
        message(msg(234) + kCrLf + msg(572));
        break;
    case ExchangeStatus::CommandRefused:
        message(msg(294));
        break;
    case ExchangeStatus::LineNotQuiet:
        message(msg(83) + kCrLf + msg(572));
        break;
    default:
        break;
    }
    if (pending_live_ && !pending_scheduled_ && !busy()) {
        pending_scheduled_ = true;
        QTimer::singleShot(0, this, &ProgrammerLink::send_pending_live);
    }
    return r;
}

// ---- CV write ----

void ProgrammerLink::failure_before_frame(int cv, int decoder_type) {
    const QString n = QString::number(cv);
    ui().set_caption(QStringLiteral("Einzelne_speichern"), decoder_type < 80
                                                               ? cap(900) + u' ' + n + u' ' + cap(901)
                                                               : cap(902) + u' ' + n + u' ' + cap(903));
    // The progress caption ("Writing CV n") goes on every ending of a write.
    ui().set_caption(QStringLiteral("Alle_speichern"), write_all_caption(s_));
    ui().set_enabled(QStringLiteral("Start"), true);
    ui().set_enabled(QStringLiteral("Alle_speichern"), true);
}

void ProgrammerLink::restore_after_frame() {
    ui().set_caption(QStringLiteral("Alle_speichern"), write_all_caption(s_));
    for (const char* b : {"Alle_speichern", "Start", "Einzelne_speichern"})
        ui().set_enabled(QLatin1String(b), true);
}

void ProgrammerLink::clear_decoder_display() {
    LinkControls& c = ui();
    c.set_enabled(QStringLiteral("mnu_fahrstufen"), false);
    c.set_enabled(QStringLiteral("mnu_standart"), false);
    c.set_enabled(QStringLiteral("mnu_reset"), true);
    c.set_enabled(QStringLiteral("mnu_fzg"), false);
    for (const char* n :
         {"Alle_speichern", "Einzelne_speichern", "CV_Nummer", "CV_Wert", "CV_Fabrik", "Grenzwert"})
        c.set_enabled(QLatin1String(n), false);
    c.set_locked(QStringLiteral("CV_Wert"), true);
    s_.main_list.setStringList({});
    for (const char* n : {"Programm_Kennung", "CV_Zeile"}) {
        c.set_caption(QLatin1String(n), QString());
        c.set_visible(QLatin1String(n), false);
    }
    c.set_enabled(QStringLiteral("mnu_save"), false);
    c.set_enabled(QStringLiteral("mnu_save_as"), false);
}

void ProgrammerLink::confirm_write(int cv) {
    LinkControls& c = ui();
    const QString done = msg(297);
    if (!c.is_shown(QStringLiteral("Servo_Addr"))) {
        if (cv >= 243 && cv <= 246) return;
        message(QStringLiteral("CV %1  ").arg(cv) + done);
        return;
    }
    if (cv != 248 && cv != 250) {
        message(QStringLiteral("CV %1  ").arg(cv) + done);
        return;
    }
    message((cv == 248 ? QStringLiteral("CV11 + CV12  ") : QStringLiteral("CV13 + CV14  ")) + done);
    // Back to the normal CV view.
    for (const char* n : {"CV_Nummer", "CV_Wert", "Label3_0"})
        c.set_visible(QLatin1String(n), true);
    c.set_caption(QStringLiteral("Label2"), QStringLiteral("CV"));
    c.set_visible(QStringLiteral("Servo_Addr"), false);
    c.set_visible(QStringLiteral("Label8"), false);
}

WriteStatus ProgrammerLink::write_cv(int value, TypedValue typed) {
    const int cv = s_.current_cv;
    const auto frame = cv_write_frame(cv, value);
    if (!frame) return WriteStatus::InvalidArgument;
    if (busy()) return WriteStatus::Busy;
    const int type_before = s_.link.decoder_type;
    // Only what says so goes into whatever answers.
    const WriteDevice device = meant_device(s_);
    const bool judged = device.target != WriteTarget::Any;

    if (cv == 59) {
        QString q = msg(88) + kCrLf + msg(89) + kCrLf + msg(90) + kCrLf + kCrLf;
        // The question names the device the write is meant for.
        const bool module = judged ? device.target == WriteTarget::ZrModule : is_zr_module(type_before);
        if (module)
            q += msg(91);
        else
            q += msg(92) + u' ' + QString::number(value) + u' ' + msg(93) + kCrLf + kCrLf + msg(91);
        if (ask(q) != Answer::Yes) return WriteStatus::Declined;
    }
    if (cv == 99 && s_.decoder.firmware_sublevel < 3) {
        message(msg(296));
        return WriteStatus::NotAllowed;
    }
    // The question above served events: another exchange may have started meanwhile.
    if (busy()) return WriteStatus::Busy;

    ui().set_caption(QStringLiteral("Alle_speichern"), cap(888) + u' ' + QString::number(cv));
    ui().set_enabled(QStringLiteral("Start"), false);
    ui().set_enabled(QStringLiteral("Alle_speichern"), false);

    ExchangeSpec ex;
    ex.type_check = TypeCheck::WriteCv;
    ex.command = kWriteCvCommand;
    ex.frame = *frame;
    if (judged)
        ex.device_fits = [this, &device](int type, const QByteArray& reply) {
            return device_fits(s_, device, type, reply);
        };
    const ExchangeResult r = exchange(ex);

    switch (r.status) {
    case ExchangeStatus::OtherDevice:
        // Nothing was tried for this CV: the buttons no longer say it is being written while the box
        // tells why, and the single-write button keeps the CV the window shows.
        restore_after_frame();
        tell_other_device(s_, device, write_device_ && scope_written_ > 0);
        return WriteStatus::OtherDevice;
    case ExchangeStatus::Busy:
    case ExchangeStatus::PortFailed:
        failure_before_frame(cv, type_before);
        return r.status == ExchangeStatus::Busy ? WriteStatus::Busy : WriteStatus::PortFailed;
    case ExchangeStatus::IdentifyTimeout:
    case ExchangeStatus::LineNotQuiet:
        failure_before_frame(cv, type_before);
        return WriteStatus::NoAnswer;
    case ExchangeStatus::UnknownDevice:
        // For a write meant for a device this is another device answering (the user has been told):
        // the single-write button keeps the CV the window shows.
        if (judged) {
            told_other_device();
            restore_after_frame();
        } else {
            failure_before_frame(cv, 0);
        }
        return WriteStatus::UnknownDevice;
    case ExchangeStatus::CommandTimeout:
        failure_before_frame(cv, s_.link.decoder_type);
        return WriteStatus::NoAnswer;
    case ExchangeStatus::CommandRefused:
        failure_before_frame(cv, s_.link.decoder_type);
        return WriteStatus::CommandRefused;
    case ExchangeStatus::FrameTimeout:
        restore_after_frame();
        return WriteStatus::NoAnswer;
    case ExchangeStatus::FrameRefused:
        if (cv != 161) message(msg(83) + kCrLf + QStringLiteral("CV %1 ").arg(cv) + msg(94));
        restore_after_frame();
        return WriteStatus::FrameRefused;
    case ExchangeStatus::Done:
        break;
    }

    if (write_device_) ++scope_written_;
    // What the device shown took shows as written at once, whatever follows (a read, a refusal, or
    // nothing); what another device took is not the window's value, nor does it end what waits for the
    // decoder it was typed for. A read shows what it reads.
    if (s_.read_all.depth == 0) {
        if (device_fits(s_, table_device(s_), r.decoder_type.value_or(s_.link.decoder_type),
                        r.identify_reply))
            record_written_value(s_, cv, value, typed);
        else if (write_device_)
            s_.link.batch_put_elsewhere.values[cv] = value;
    }
    restore_after_frame();
    if (cv == 59) {
        message(is_zr_module(s_.link.decoder_type) ? msg(85) + kCrLf + msg(86) : msg(87) + kCrLf + msg(86));
        clear_decoder_display();
    }
    if (!s_.flags.dialog_writing && !s_.flags.writing_busy) confirm_write(cv);
    return WriteStatus::Written;
}

// ---- the device writes are meant for ----

void ProgrammerLink::told_other_device() {
    told_reply_ = identify_reply_;
    told_action_ = s_.user_actions.current();
}

bool ProgrammerLink::other_device_told() const {
    return told_reply_ && *told_reply_ == identify_reply_ && told_action_ == s_.user_actions.current();
}

WriteDevice device_of_type(int decoder_type, const QString& type_reply) {
    WriteDevice device{is_zr_module(decoder_type) ? WriteTarget::ZrModule : WriteTarget::ReadDecoder,
                       decoder_type};
    device.type_reply = type_reply;
    return device;
}

namespace {
// The decoder of the window's data (of the last read, or of the list opened after it) where `kept`,
// else whatever answers.
WriteDevice window_decoder(const Session& s, bool kept) {
    const int type = shown_decoder_type(s);
    if (!kept || type < 0) return {WriteTarget::Any};
    return device_of_type(type, shown_type_reply(s));
}
} // namespace

WriteDevice shown_device(const Session& s) {
    return window_decoder(s, s.main_list.rowCount() > 0);
}

WriteDevice table_device(const Session& s) {
    return window_decoder(s, s.main_list.rowCount() > 0 || has_unwritten_values(s));
}

WriteDevice meant_device(const Session& s) {
    const ProgrammerLink* link = s.services.programmer_link;
    if (link && link->scope_device()) return *link->scope_device();
    return table_device(s);
}

namespace {
// The device meant with "the device shown" spelled out: the enclosing batch's or the window's, and for
// a vehicle decoder of the type shown, that type and the type reply shown with it.
WriteDevice spelled_out(const Session& s, const WriteDevice& device) {
    if (device.target == WriteTarget::Shown) return spelled_out(s, meant_device(s));
    WriteDevice d = device;
    if (d.target == WriteTarget::ReadDecoder && !d.decoder_type) {
        d.decoder_type = shown_decoder_type(s);
        if (d.type_reply.isEmpty()) d.type_reply = shown_type_reply(s);
    }
    return d;
}
} // namespace

bool device_fits(const Session& s, const WriteDevice& device, int decoder_type,
                 const QByteArray& type_reply) {
    const WriteDevice d = spelled_out(s, device);
    if (!d.type_reply.isEmpty() && QString::fromLatin1(type_reply) != d.type_reply) return false;
    switch (d.target) {
    case WriteTarget::Shown:
    case WriteTarget::Any:
        return true;
    case WriteTarget::ZrModule:
        return is_zr_module(decoder_type) && decoder_type == d.decoder_type.value_or(decoder_type);
    case WriteTarget::ReadDecoder:
        return !is_zr_module(decoder_type) && decoder_type == d.decoder_type;
    case WriteTarget::SameImage:
        return !is_zr_module(decoder_type) && image_data_length(decoder_type) > 0 &&
               image_data_length(decoder_type) ==
                   image_data_length(d.decoder_type.value_or(shown_decoder_type(s)));
    }
    return false;
}

void tell_other_device(Session& s, const WriteDevice& device, bool after_writes) {
    const WriteDevice meant = device.target == WriteTarget::Shown ? meant_device(s) : device;
    const int text = after_writes ? 766 : meant.target == WriteTarget::ZrModule ? 731 : 215;
    if (Prompts* p = s.services.prompts) p->message(s.message_text(text), Buttons::Ok, Icon::Exclamation);
    if (ProgrammerLink* link = s.services.programmer_link) link->told_other_device();
}

WriteDeviceScope::WriteDeviceScope(Session& s, const WriteDevice& device) {
    ProgrammerLink* link = s.services.programmer_link;
    if (!link || link->write_device_ || device.target == WriteTarget::Shown) return;
    link->write_device_ = device;
    link->scope_written_ = 0;
    owner_ = link;
}

WriteDeviceScope::~WriteDeviceScope() {
    if (!owner_) return;
    owner_->write_device_.reset();
    owner_->s_.link.batch_put_elsewhere = {};
}

// ---- live values ----

LiveStatus ProgrammerLink::send_live_value(int selector, int value) {
    const auto frame = live_value_frame(selector, value);
    if (!frame) return LiveStatus::Failed;
    if (busy()) {
        pending_live_ = std::make_pair(selector, value); // only the newest value counts
        return LiveStatus::Deferred;
    }
    pending_live_.reset(); // this value is newer than any that waited
    ExchangeSpec ex;
    ex.type_check = TypeCheck::LiveValue;
    ex.command = kLiveValueCommand;
    ex.frame = *frame;
    const ExchangeResult r = exchange(ex);
    if (r.status == ExchangeStatus::FrameRefused) message(msg(83) + kCrLf + msg(84));
    return r.ok() ? LiveStatus::Sent : LiveStatus::Failed;
}

void ProgrammerLink::send_pending_live() {
    pending_scheduled_ = false;
    if (!pending_live_ || busy()) return; // the running exchange schedules it again when it ends
    const auto [selector, value] = *pending_live_;
    send_live_value(selector, value);
}

// ---- maintenance entry ----

WriteStatus ProgrammerLink::write_maintenance_entry(const MaintenanceEntry& entry) {
    if (!maintenance_text_ok(entry)) {
        message(msg(573));
        return WriteStatus::NotAllowed;
    }
    const auto frame = maintenance_frame(entry);
    if (!frame) return WriteStatus::InvalidArgument;
    ExchangeSpec ex;
    // Only into the device meant, as a CV write; the window keeps the type it shows.
    const WriteDevice device = meant_device(s_);
    if (device.target != WriteTarget::Any) {
        ex.type_check = TypeCheck::ReadAll;
        ex.sets_decoder_type = false;
        ex.device_fits = [this, &device](int type, const QByteArray& reply) {
            return device_fits(s_, device, type, reply);
        };
    }
    ex.command = maintenance_command(entry);
    ex.frame = *frame;
    const ExchangeResult r = exchange(ex);
    switch (r.status) {
    case ExchangeStatus::Done:
        break;
    case ExchangeStatus::OtherDevice:
        tell_other_device(s_, device);
        return WriteStatus::OtherDevice;
    case ExchangeStatus::UnknownDevice:
        told_other_device(); // the link has said so
        return WriteStatus::UnknownDevice;
    case ExchangeStatus::Busy:
        return WriteStatus::Busy;
    case ExchangeStatus::PortFailed:
        return WriteStatus::PortFailed;
    case ExchangeStatus::CommandRefused:
        return WriteStatus::CommandRefused;
    case ExchangeStatus::FrameRefused:
        message(msg(83) + kCrLf + msg(84));
        return WriteStatus::FrameRefused;
    default:
        return WriteStatus::NoAnswer;
    }
    if (!s_.flags.dialog_writing && !s_.flags.writing_busy) message(msg(295));
    return WriteStatus::Written;
}

// ---- write-back check ----

void ProgrammerLink::writeback_button_ready() {
    ui().set_caption(QStringLiteral("Alle_speichern"), write_all_caption(s_));
    ui().set_enabled(QStringLiteral("Alle_speichern"), true);
}

ImageCheck ProgrammerLink::read_image_values() {
    ui().set_enabled(QStringLiteral("Alle_speichern"), false);
    ui().set_caption(QStringLiteral("Alle_speichern"), cap(262));
    // Nothing of an earlier check may pass for this decoder's values.
    s_.link.decoder_values.fill(QString());
    s_.link.writeback_image = DecoderImage{};
    s_.link.other_reply_taken = false;

    // The device is judged on its identification, before its image is asked for: a model's
    // standard list names no decoder, so a decoder of its type takes it and no other; other data
    // goes into a device whose image is laid out as the one shown (another type is asked about).
    const int shown = shown_decoder_type(s_);
    const WriteDevice meant = s_.writing.model_list_shown ? WriteDevice{WriteTarget::ReadDecoder}
                              : is_zr_module(shown)       ? WriteDevice{WriteTarget::ZrModule}
                                                          : WriteDevice{WriteTarget::SameImage};
    ExchangeSpec ex = block_read_spec(kImageCommand);
    ex.type_check = TypeCheck::ReadAll;
    ex.sets_decoder_type = false; // the values are read by the map of the data shown
    ex.device_fits = [this, &meant](int type, const QByteArray& reply) {
        return device_fits(s_, meant, type, reply);
    };
    const ExchangeResult r = exchange(ex);
    if (!r.ok()) {
        ui().set_busy_pointer(false);
        if (r.status == ExchangeStatus::OtherDevice) tell_other_device(s_, meant);
        writeback_button_ready();
        return r.status == ExchangeStatus::OtherDevice ? ImageCheck::OtherDevice : ImageCheck::ReadFailed;
    }
    const int type = s_.link.decoder_type;
    const int n = image_data_length(type);
    const bool sum_ok = n > 0 && image_sum_ok(r.reply, n);
    if (!sum_ok) {
        ui().set_busy_pointer(false);
        if (!r.reply.isEmpty()) ui().set_caption(QStringLiteral("Start"), cap(884));
        message(msg(273));
        writeback_button_ready();
        return ImageCheck::ReadFailed;
    }
    // The image is the answering device's: the write-back goes into a device of its type.
    s_.link.writeback_image = DecoderImage{r.reply.left(n), r.decoder_type.value_or(type)};
    extract_image_cvs(r.reply, image_map_inputs(s_), s_.link.decoder_values);
    if (s_.writing.model_list_shown) {
        s_.flags.serial_ok = true;
        return ImageCheck::Fits;
    }

    // Asked against the type reply of what is shown, where it names one; the read after "No" judges
    // the same reply, so it reads no decoder that gives another. "Yes" takes the decoder for this
    // batch only: the window judges its own data's decoder until it shows another.
    const QString shown_reply = shown_type_reply(s_);
    if (!shown_reply.isEmpty() && shown_reply != s_.link.type_reply) {
        if (ask(msg(95) + kCrLf + msg(96)) != Answer::Yes) return ImageCheck::Mismatch;
        s_.link.other_reply_taken = true;
    }
    if (type == 80) {
        s_.flags.serial_ok = true;
        s_.link.reply_model_name = msg(298);
        return ImageCheck::Fits;
    }
    const IdentityFit fit = judge_identity(r.reply, type, s_.identity, msg(298), msg(299));
    if (fit.model_name) s_.link.reply_model_name = *fit.model_name;
    if (!fit.fits) return ImageCheck::Mismatch;
    s_.flags.serial_ok = true;
    return ImageCheck::Fits;
}

// ---- RAM block ----

RamStatus ProgrammerLink::read_ram(int n) {
    ExchangeSpec ex = block_read_spec(kRamCommand);
    ex.flush_into = ReplyBuffer::RamReply;
    ex.reply_for_type = [n](int type) { return ram_reply_plan(type, n); };
    ex.reply_into = ReplyBuffer::RamReply;
    const ExchangeResult r = exchange(ex);
    switch (r.status) {
    case ExchangeStatus::Done:
        break;
    case ExchangeStatus::IdentifyTimeout:
    case ExchangeStatus::CommandTimeout:
        writeback_button_ready();
        return RamStatus::ReadFailed;
    default:
        ui().set_busy_pointer(false);
        return RamStatus::ReadFailed;
    }
    // Success leaves the hourglass for the caller.
    if (long_block_type(s_.link.decoder_type) && s_.link.ram_reply.isEmpty()) {
        message(msg(273));
        return RamStatus::ReadFailed;
    }
    return RamStatus::Read;
}

RamStatus ProgrammerLink::read_ram_block() {
    return read_ram(kRamBlockLength);
}
RamStatus ProgrammerLink::read_ram_values() {
    return read_ram(kRamValuesLength);
}

} // namespace velmor
