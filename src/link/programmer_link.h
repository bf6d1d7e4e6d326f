#pragma once
#include "link/frames.h"
#include "link/link_controls.h"
#include "platform/prompts.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QTimer;

namespace velmor {

struct Session;

// Where bytes read from the port go.
enum class ReplyBuffer { SerialReply, TypeReply, RamReply, Discard };

// How the reply to the command is awaited.
enum class ReplyWait {
    AtLeast,     // until at least `length` bytes are waiting
    Exactly,     // until exactly `length` bytes are waiting (a count passing it ends only by time-out)
    TakeWaiting, // no wait: whatever is waiting at once
    NoReply,     // nothing is read after sending
};

struct ReplyPlan {
    ReplyWait wait = ReplyWait::AtLeast;
    int length = 1;
    bool long_timeout = false; // Timer1 at 10000 ms for this wait
};
// "ER": the image and its sum byte of the decoder type (no wait for an unknown length).
ReplyPlan image_reply_plan(int decoder_type);
// "RR": a block of n bytes from types 7 and 8; other types are not waited for.
ReplyPlan ram_reply_plan(int decoder_type, int n);

// One exchange with the programming unit: identify ("%"), send a command, await its reply or
// acknowledgement, then send a frame and await its acknowledgement. Every sender of the program
// is one set of these parameters.
struct ExchangeSpec {
    bool identify = true;
    TypeCheck type_check = TypeCheck::NotJudged; // judged replies set decoder_type
    ReplyBuffer flush_into = ReplyBuffer::SerialReply;
    ReplyBuffer identify_into = ReplyBuffer::SerialReply;
    bool busy_pointer = false;                   // hourglass from the flush on (block reads)
    bool close_port_on_identify_timeout = false; // block reads
    QByteArray command;                          // empty: identification only
    ReplyPlan reply;
    // Evaluated after identification with the then current decoder_type; overrides `reply`.
    std::function<ReplyPlan(int decoder_type)> reply_for_type;
    ReplyBuffer reply_into = ReplyBuffer::SerialReply;
    bool command_acknowledged = true; // the reply's first byte must be 6
    std::optional<QByteArray> frame;  // sent after the acknowledged command
    bool report_port_failure = true;  // false: the caller asks the user itself
    // Judged identifications: the command goes only to a device this accepts (of the judged type and
    // the identification's reply).
    std::function<bool(int decoder_type, const QByteArray& type_reply)> device_fits;
    bool sets_decoder_type = true; // false: the judged type decides device_fits only
};

// The parameters of the exchanges that other parts run themselves.
// Read-all: judged with "81", "ER" by type, hourglass; a port failure is the caller's question.
ExchangeSpec read_all_spec();
// Trailer test: the frame alone, no identification, nothing awaited; a port failure is the caller's.
ExchangeSpec trailer_send_spec(const QByteArray& frame);

enum class ExchangeStatus {
    Done,
    Busy, // another exchange holds the port; nothing was sent
    PortFailed,
    IdentifyTimeout,
    UnknownDevice,
    CommandTimeout,
    CommandRefused,
    FrameTimeout,
    FrameRefused,
    LineNotQuiet, // after a time-out the line did not fall quiet: nothing was sent
    OtherDevice,  // the identification names a device the writes are not meant for: nothing was sent
};

struct ExchangeResult {
    ExchangeStatus status = ExchangeStatus::Done;
    QByteArray identify_reply;
    QByteArray reply;                // reply to the command (the block of a block read)
    QByteArray frame_reply;          // reply to the frame
    std::optional<int> decoder_type; // set by a judged identification
    QString port_error;              // why the port did not open
    bool ok() const { return status == ExchangeStatus::Done; }
};

// What write_cv tells its caller. Only Written means the unit acknowledged the value.
enum class WriteStatus {
    Written,
    Declined,        // CV59 question answered No
    NotAllowed,      // CV99 below firmware sublevel 3, or an entry text of the wrong length
    InvalidArgument, // CV or value outside 1..256 / 0..255, or an entry that cannot be formed
    Busy,
    PortFailed,
    NoAnswer, // time-out of "%", the command or the frame
    UnknownDevice,
    OtherDevice, // not the device the writes are meant for (the user has been told)
    CommandRefused,
    FrameRefused,
};

// What a write the device shown took does to a value typed in the main window for its CV (column 15).
enum class TypedValue {
    Kept, // the default: it still waits, marked, unless the write put in exactly it
    Ends, // the main window's own write, or a dialog's that puts its value into column 15 itself
};

// The device that writes (and the reads the program runs by itself) are meant for.
enum class WriteTarget {
    Shown,       // the default: the device of the enclosing batch, else the one the window shows
    Any,         // whatever answers: only for what says so
    ZrModule,    // a ZR module
    ReadDecoder, // a vehicle decoder of the type shown (shown_decoder_type), or of the type given
    SameImage,   // a vehicle decoder whose memory image is laid out as the one of the type shown
};

struct WriteDevice {
    WriteDevice(WriteTarget t = WriteTarget::Shown, std::optional<int> type = std::nullopt)
        : target(t), decoder_type(type) {}
    WriteTarget target;
    std::optional<int> decoder_type; // the very type meant (ReadDecoder: instead of the one shown)
    // The very type reply meant, where it is known (empty: the type alone decides). ReadDecoder without
    // a type of its own means the device shown, and its type reply with it.
    QString type_reply;
};

enum class LiveStatus { Sent, Deferred, Failed };

enum class ImageCheck {
    Fits,        // serial_ok set
    Mismatch,    // the decoder does not fit the current data (or the user kept the old type)
    ReadFailed,  // port, time-out, empty reply or wrong sum: nothing was compared
    OtherDevice, // not a decoder of the model shown (the user has been told)
};

enum class RamStatus { Read, ReadFailed };

// The link to the programming unit on the session's port. Owns the time-out handling of Timer1
// (its tick sets serial_timeout) and guards the port: one exchange at a time.
class ProgrammerLink : public QObject {
    Q_OBJECT
  public:
    // timer1: the main window's time-out timer; controls: the main window (may be null).
    ProgrammerLink(Session& session, QTimer* timer1, LinkControls* controls = nullptr,
                   QObject* parent = nullptr);
    ~ProgrammerLink() override;

    void set_controls(LinkControls* controls) { controls_ = controls; }
    bool busy() const;

    // The tick of Timer1: sets serial_timeout and stops the timer.
    void Timer1_Timer();

    // The exchange every sender runs; shows the messages for port failure (when asked),
    // time-outs (233), unknown devices (234, 572) and refused commands (294).
    ExchangeResult exchange(const ExchangeSpec& ex);

    // Writes `value` into CV session.current_cv, only into the device meant (meant_device): its own
    // identification is judged, and another device gets nothing. What the device shown took is
    // recorded (record_written_value) with `typed`.
    [[nodiscard]] WriteStatus write_cv(int value, TypedValue typed = TypedValue::Kept);
    // Live value of a ZR module set-up dialog; selector 1, 2 or 3. While another exchange runs,
    // the newest value waits and is sent when the port is free.
    LiveStatus send_live_value(int selector, int value);
    LiveStatus send_live_value1(int value) { return send_live_value(1, value); }
    LiveStatus send_live_value2(int value) { return send_live_value(2, value); }
    LiveStatus send_live_value3(int value) { return send_live_value(3, value); }
    [[nodiscard]] WriteStatus write_maintenance_entry(const MaintenanceEntry& entry);
    // The write-back check: the decoder's image is read again and compared with the current data.
    ImageCheck read_image_values();
    RamStatus read_ram_block();  // 512 bytes, for the RAM view
    RamStatus read_ram_values(); // 225 bytes, for the battery listing

    // The device of the outermost WriteDeviceScope, if one is open.
    const std::optional<WriteDevice>& scope_device() const { return write_device_; }
    // The user has been told that the device of the last identification is not the one meant.
    void told_other_device();
    // Whether the user has been told so, in the action under way (session.user_actions), of the
    // device the last identification found.
    bool other_device_told() const;

  private:
    friend class WriteDeviceScope;
    ExchangeResult run(const ExchangeSpec& ex);
    bool settle_line();
    bool wait_for(ReplyWait wait, int length);
    void start_timer();
    void stop_timer();
    QByteArray* buffer(ReplyBuffer b);
    void store(ReplyBuffer b, const QByteArray& bytes);
    LinkControls& ui();
    void message(const QString& text);
    Answer ask(const QString& text);
    QString msg(int n) const;
    QString cap(int n) const;
    void send_pending_live();
    void failure_before_frame(int cv, int decoder_type);
    void restore_after_frame();
    void clear_decoder_display();
    void confirm_write(int cv);
    RamStatus read_ram(int n);
    void writeback_button_ready();

    Session& s_;
    QPointer<QTimer> timer1_;
    LinkControls* controls_;
    std::optional<std::pair<int, int>> pending_live_; // selector, value
    bool pending_scheduled_ = false;
    // A request timed out or was not answered as expected: more of its answer may still come.
    // Until the line has been quiet for a while, nothing is sent, so a late byte can never answer
    // a later request.
    bool line_unsettled_ = false;
    QElapsedTimer line_activity_;             // since the time-out or the last byte dropped after it
    std::optional<WriteDevice> write_device_; // of the outermost WriteDeviceScope
    int scope_written_ = 0;                   // acknowledged writes inside that scope
    QByteArray identify_reply_;               // of the last identification
    std::optional<QByteArray> told_reply_;    // the other device the user was told about
    int told_action_ = -1;                    // the user's action the user was told in
};

// A vehicle decoder or a ZR module of this very type (and of this very type reply, when given).
WriteDevice device_of_type(int decoder_type, const QString& type_reply = {});
// The device the main window shows (of the last read, or of the list opened after it): its type, and
// its type reply where what is shown names a known one; with nothing shown, whatever answers.
WriteDevice shown_device(const Session& s);
// The decoder the CV table's values belong to: the one the window shows, and while values typed for it
// wait, also after the window stopped showing it (Clear display, the reset, another port). A write of
// what waits goes only into it, and only what it takes goes into the table.
WriteDevice table_device(const Session& s);
// The device that writes and the reads the program runs by itself go to: the device of the
// enclosing batch (WriteDeviceScope), else the one the window shows, or the one values wait for
// (table_device): no such read drops them by reading another device.
WriteDevice meant_device(const Session& s);
// Whether an identified device (of decoder_type, answering type_reply) is the one meant: the one
// judgement of every write and of every read the program runs by itself. It is of the type meant
// (its very type where the device names one) and of the type reply meant where that is known, so the
// other VM04 generation, which shares the type number, is another device.
bool device_fits(const Session& s, const WriteDevice& device, int decoder_type, const QByteArray& type_reply);
// Another device answers than the one meant: message 731 (a ZR module was meant) or 215, which say
// that nothing was written; after_writes: 766, writes of the batch went in before it.
void tell_other_device(Session& s, const WriteDevice& device, bool after_writes = false);

// While it lives, every CV write of the session's link goes only into `device`, and the reads the
// program runs by itself read only that device (WriteTarget::Any: whatever answers). Scopes nest: the
// outermost one holds, so a batch keeps its device through the helpers that write for it. A scope of
// WriteTarget::Shown changes nothing.
class WriteDeviceScope {
  public:
    WriteDeviceScope(Session& s, const WriteDevice& device);
    ~WriteDeviceScope();
    WriteDeviceScope(const WriteDeviceScope&) = delete;
    WriteDeviceScope& operator=(const WriteDeviceScope&) = delete;

  private:
    QPointer<ProgrammerLink> owner_; // set when this scope set the link's device
};

} // namespace velmor
