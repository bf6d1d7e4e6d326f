#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringListModel>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "frame/dialog_registry.h"
#include "frame/user_actions.h"

namespace velmor {

class Prompts;
class SettingsStore;
class ComPort;
class PortMap;
class ProgrammerLink;

inline const QString kAppTitle = QStringLiteral("Velmor CV");
inline const QString kVersionText = QStringLiteral("V07_31x");

// 257 rows (row = CV number 0..256) of 17 text columns; column 0 stays empty.
// 1 CV number, 2 current value, 3 factory value, 4 name, 5..12 further list fields,
// 13 limit expression, 14 marker "rot", 15 value waiting to be written, 16 raw battery reading.
class CvTable {
  public:
    static constexpr int kRows = 257;
    static constexpr int kColumns = 17;
    CvTable() : cells_(kRows) {}
    // Out-of-range access reads an empty text and writes nowhere.
    const QString& cell(int row, int col) const;
    void set(int row, int col, const QString& text);
    void clear();

  private:
    std::vector<std::array<QString, kColumns>> cells_;
};

// 257 rows of 71 lines; row r is the r-th block of an explanation file, line 0 its header.
class ExplanationTable {
  public:
    static constexpr int kRows = 257;
    static constexpr int kLines = 71;
    ExplanationTable() : lines_(kRows) {}
    const QString& line(int row, int i) const;
    void set(int row, int i, const QString& text);
    void clear_row(int row);
    void clear();

  private:
    std::vector<std::array<QString, kLines>> lines_;
};

// One UI text table: entry n is line n of its language file, stored whole.
class TextTable {
  public:
    explicit TextTable(int last_entry) : entries_(last_entry + 1) {}
    int last_entry() const { return static_cast<int>(entries_.size()) - 1; }
    const QString& entry(int n) const;
    void set_entry(int n, const QString& line);
    // Message reader: the text from the fifth character.
    QString message(int n) const;
    // Caption and menu reader: from the fifth character up to the first TAB from there on;
    // nullopt when there is no such TAB.
    std::optional<QString> tab_text(int n) const;

  private:
    std::vector<QString> entries_;
};

enum LanguageCode { German = 1, Dutch = 2, English = 3, Spanish = 4, French = 5 };

// Decoder type code from the two-character type reply; nullopt for an unknown reply.
std::optional<int> decoder_type_from_reply(const QString& reply);

// The memory image of one read, kept with the decoder type it belongs to.
struct DecoderImage {
    QByteArray bytes; // data bytes only; byte p (from 1) is bytes[p-1]
    int decoder_type = -1;
    bool valid() const { return decoder_type >= 0 && !bytes.isEmpty(); }
    // Byte p counted from 1; -1 when outside the image.
    int byte(int p) const {
        return p >= 1 && p <= bytes.size() ? static_cast<unsigned char>(bytes[p - 1]) : -1;
    }
};

// What a memory-image listing takes from the image to identify the decoder.
struct DecoderIdentity {
    int chip_code = 0; // CpuCode: 0 = ATmega168 board
    bool chip_is_168 = false;
    bool chip_is_328 = false;
    QString speed_range_text; // message text 298 or 299
    QString identity_line1;
    QString identity_line2;
    QString identity_line3;
    QString identity_line4;
    QString firmware_text;   // = identity_line2
    QString decoder_id_text; // = identity_line4
    QString identity_stamp;  // the 8 raw stamp characters
    QString stamp_letter;
    int stamp_year = 0; // kept when a stamp's year code lies outside the known ranges
    int stamp_serial_digit1 = 0;
    QString stamp_day_text; // "01".."31", or the raw code as a number text
    int stamp_serial_digit2 = 0;
    QString stamp_month_name; // month text, or the raw code as a number text
    QString stamp_serial;
    QString stamp_text; // the decoded stamp line up to its year
};

// Values of the current decoder that the listings take from the image and the rest reads.
struct DecoderState {
    int firmware_number = 0;   // image byte 73
    int firmware_sublevel = 0; // image byte 72
    int image_byte_80 = 0;
    int lane_choice = 0;
    int lane_control_on = 0; // 1 = on
    int servo1_address = 0;
    int servo2_address = 0;
    std::array<int, 29> speed_steps_read{}; // entries 1..28
    std::array<int, 29> speed_steps_f5{};   // firmware 4: the scaled 16-bit table, entries 1..28
    int module_version = 0;                 // ZR module: image byte 480
    int module_hw_code = 0;                 // ZR module: image byte 478
    int maintenance_byte = 0;               // image byte 74 (ZR module: 0)
    int image_byte_77 = 0;
    int image_byte_78 = 0;
    int module_byte_477 = 0; // ZR module: image byte 477
};

struct ProgramSettings {
    int language = 0;
    int com_port = 0;
    QString atmel_path;
    QString location;
    int expert_mode = 0;
};

struct SessionFlags {
    bool initialising = false;
    bool decoder_read = false;
    bool dialog_cancelled = false;
    bool serial_timeout = false;
    bool serial_ok = false;
    bool dialog_writing = false;
    bool writing_busy = false;
    bool filling_fields = false;
    bool edit_events_enabled = false;
    bool list_rebuilding = false;
    bool speed_preset_applied = false;
    bool speed_editor_open = false;   // a speed-step table editor is open
    bool speed_table_changed = false; // a speed-step editor took a changed step into the list
    bool skip_list_warning = false;
};

// The lines of the last list file read (entries 1..550; entry 0 unused) and the files in use.
struct ListFiles {
    static constexpr int kLastLine = 550;
    std::vector<QString> line_buffer = std::vector<QString>(kLastLine + 1);
    int line_count = 0;
    QString standard_file_path;
    QString help_file_name;
    QString list_file_path; // the current saved vehicle list only; other files keep their own paths
};

// The speed-step editors' program-wide state (it outlives the editor windows) and the paths of
// the speed-step and brake lists, kept apart from the vehicle list's paths.
struct SpeedStepState {
    std::array<int, 29> current{};       // speed_steps_current, steps 1..28
    std::array<int, 29> f5_current{};    // speed_steps_f5_current, steps 1..28
    std::array<bool, 29> changed{};      // speed_steps_changed, steps 1..28
    std::array<int, 28> compare_table{}; // speed_compare_table column 1: step i + 1 as read
    int selected_step = 0;               // index 0..27 of the square last clicked
    int speed_max = 168;
    int table_type = 0; // 0 none, 1..6 the curve applied last
    int view_mode = 0;  // 0 edit, 1..4 compare view of stored table k
    QString speed_list_path;
    QString brake_list_path;
    int motor_kind = 0;   // drive of the speed-step preset entry in use, 1..5
    QString preset_step1; // the preset dialog's fields as Save left them
    QString preset_step28;
};

// The explanation-file choice of the bus-stop and fire-brigade preset commands.
struct PresetFiles {
    QString decoder_code;       // two-digit code of the preset list ("04", "14", ... "28")
    QString firmware_help_path; // explanation file chosen by Firmware_Auswahl; kept between uses
};

// The bus-stop and fire-brigade presets: per kind the variant chosen (1..4, 0 = none), the
// settings record of the settings dialog (elements 1..19) and whether the next load applies it.
struct AutomaticRecord {
    int variant = 0;
    std::array<int, 21> settings{};
    bool settings_set = false;
};
struct AutomaticsState {
    AutomaticRecord bus;
    AutomaticRecord fire;
    int ir_source_choice = 0; // 1..3 from V_TSOP, 0 = none
};

// What an acknowledged single write asks of the battery listing of the read that follows it.
struct WriteNotices {
    int special_cv_written = 0; // 162 after a single write of CV162, else 0
    bool cv172_notice_due = false;
    bool cv162_notice_due = false;
};

// What a read the program runs by itself says. `done` (the caller's report) comes first; with
// `announced` the read adds message 629 once it knows that it reads. Should another device answer,
// it says so (767) and names `left`: what the device meant still needs (message 768).
struct ReadNotice {
    QString done;
    bool announced = false;
    std::vector<int> left;
};

// What a read of the whole decoder leaves behind, and whether one is under way.
struct ReadAllState {
    int reply_type_code = 0; // the last recognised type reply as a number ("A7" leaves it)
    QString v1_file_path;    // companion file of the last file choice
    bool select_cv162_after_read = false;
    bool select_cv172_after_read = false;
    bool timer4_write_pending = false;
    std::array<int, 5> deferred_levels{}; // CV167 to CV171, written by Timer4 while the above is set
    bool battery_repair_read = false;     // the read after a CV162 setting of the battery listing runs
    WriteNotices notices;                 // this read's, taken from session.writing when it started
    std::optional<ReadNotice> notice;     // for the next read the program runs by itself, until it takes it
    bool other_device = false;            // the last such read found another device and read nothing
    int depth = 0;           // reads under way; a read started from inside a listing counts again
    bool in_listing = false; // the innermost read is running its listing (which may read again)
};

// What the write-all command does on its next click: write the values waiting in column 15, or
// write a loaded list back after reading the decoder again (the list loaders choose this).
enum class WriteAllMode { PendingValues, WriteBack };

// Which decoder a read or an opened list shows: its type, firmware and identity stamp (the stamp
// line without its month, which a list names in the language it was saved in; empty where what
// is shown names no decoder, such as a model's standard list) and the stamp's month.
struct DecoderKey {
    static constexpr int kUnknown = -1;    // a list that does not name it: left out of the comparison
    static constexpr int kMonthByte = 100; // month: kMonthByte + the stamp's byte where it names none
    int type = -1;
    int firmware = kUnknown;
    QString stamp;
    int month = kUnknown; // 1 to 12
    // The type reply of the data shown (from its read or its list's footer); empty where none names
    // it, such as a model's standard list or a list without a footer. Not part of same_decoder: the
    // writes and the reads the program runs by itself judge it (shown_type_reply).
    QString type_reply;
};

// Whether two keys name one decoder: what either leaves unknown is not compared.
bool same_decoder(const DecoderKey& a, const DecoderKey& b);

struct Session;
// The type reply of the data shown where it names a known one, else empty (it judges nothing).
QString shown_type_reply(const Session& s);

// What the write commands keep between their steps and leave for the next battery listing.
struct WriteState {
    WriteAllMode write_all_mode = WriteAllMode::PendingValues;
    DecoderKey shown_decoder; // the decoder shown: values waiting in column 15 were entered for it
    // A model's standard list is shown: writes go only into a decoder of its type (shown_decoder's).
    bool model_list_shown = false;
    std::array<QString, 257> writeback_values; // values CV_Abfrage chose to write back; empty = none
    int transfer_answer = 0;                   // answer to message text 200 (6 Yes, 7 No)
    WriteNotices notices;                      // for the next read, which takes them when it starts
};

// What dialogs leave for the launchers and procedures that showed them.
struct DialogResults {
    int evaluation_mode = 0;
    int chosen_cv = 0;
    int cv40_correction = 0;
    int cv41_correction = 0;
    bool correction_changed = false;
};

// Procedures that other parts of the program provide; an empty one does nothing.
struct Procedures {
    // The reads the program runs by itself: only the device meant (the enclosing batch's, else the
    // one the window shows); another device answering is not read.
    std::function<void()> read_all_cvs;
    // The user's own reads: whatever answers.
    std::function<void()> read_answering;
    std::function<void()> CV_Nummer_Click;
    std::function<void()> List1_DblClick;
    // Ends the program at once (no close check, nothing saved); empty = end the process.
    std::function<void()> end_program;
    // The main window's close box: asks about unwritten changes as the exit command does, then
    // runs the close check; empty = the close check alone.
    std::function<void()> close_box;
};

// One value text per CV (0..256), as the write-back check read it from the decoder.
using DecoderValueTable = std::array<QString, 257>;

struct LinkState {
    QByteArray serial_command;
    QByteArray serial_reply;
    QString type_reply;
    int decoder_type = -1;
    QByteArray ram_reply;             // the RAM block of the last "RR"
    bool ram_tables_read = false;     // ram_reply holds the stored speed tables of the battery decoder listed
    DecoderValueTable decoder_values; // filled by the write-back check
    DecoderImage writeback_image;     // the image the write-back check accepted, with its type
    // The write-back check's decoder answered with another type reply than the data shown, and the
    // user took it ("Yes"): that batch, through its closing read, goes into it. The batch takes it
    // at once, so it holds nothing between two user actions.
    bool other_reply_taken = false;
    // What the batch under way (the outermost WriteDeviceScope) put into a device other than the one
    // shown: not the window's values. The read of that decoder, where the batch knows which it is,
    // does not tell a value typed for a CV as dropped where the batch put in just that. The batch's
    // end and the next read forget it.
    struct PutElsewhere {
        std::map<int, int> values;         // CV and value of each acknowledged write
        std::optional<DecoderKey> decoder; // the decoder the batch read before writing into it
    } batch_put_elsewhere;
    QString reply_model_name; // generation text of the decoder the check identified
    // The type reply of the last read or of the last saved list opened with a footer; a model's
    // standard list or a list without a footer leaves it. The comparisons judge it.
    QString current_type_reply;
};

// The comparison against the main window's values: the file the last comparison read. Every
// comparison starts from an empty state; the Start button empties it too.
struct CompareState {
    QString compare_file_path;
    QStringList compare_lines; // line k of the file at index k - 1
    int compare_line_count = 0;
    CvTable compare_cv_table;
    int compare_decoder_type = 0; // the list type the listing follows
};

struct TextTables {
    TextTable var_texts{1000};
    TextTable menu_texts{500};
    TextTable caption_texts{1000};
};

// The generation text of an image: message text 299 when bytes 1 and 2 add up to 184, else 298.
QString generation_text(const DecoderImage& image, const TextTables& texts);

// The services every form and procedure reaches through the session.
struct Services {
    Prompts* prompts = nullptr;
    SettingsStore* settings = nullptr;
    PortMap* port_map = nullptr;
    ComPort* com = nullptr;
    ProgrammerLink* programmer_link = nullptr; // every exchange with the programming unit
    QString program_folder;
    QString user_folder; // where the lists the program writes live (see resolve_user_folder)
};

// All state shared by the forms for the whole run.
struct Session {
    Services services;
    ProgramSettings settings;
    SessionFlags flags;
    TextTables texts;
    CvTable cv_table;
    ExplanationTable explanation_table;
    DecoderImage image;
    DecoderIdentity identity;
    DecoderState decoder;
    LinkState link;
    int current_cv = 0;
    ListFiles files;
    ReadAllState read_all;
    WriteState writing;
    PresetFiles preset;
    SpeedStepState speed;
    AutomaticsState automatics;
    DialogResults results;
    CompareState compare;
    int found_index = 0;
    int unit_commands = 0; // commands under way that talk to the unit (UnitCommand)
    Procedures procedures;
    DialogRegistry dialogs;
    // The main list (List1): one line per entry.
    QStringListModel main_list;
    // The user's actions; made with the session, before the windows, so that it sees their entries added.
    UserActions user_actions{[this] { return unit_busy(); }};

    QString message_text(int n) const { return texts.var_texts.message(n); }
    QString caption_text(int n) const { return texts.caption_texts.tab_text(n).value_or(QString()); }
    QString menu_text(int n) const { return texts.menu_texts.tab_text(n).value_or(QString()); }

    // A read the program runs by itself (see ReadNotice); false when another device answered and
    // nothing was read, so what would follow for the device meant must not start.
    bool read_all_cvs(const ReadNotice& notice = {});
    void read_answering() const {
        if (procedures.read_answering) procedures.read_answering();
    }
    void end_program() const;
    // An exchange, a read of the whole decoder or a command that talks to the unit is under way:
    // no other such command may start (their message boxes and waits serve events meanwhile).
    bool unit_busy() const;
};

// What a read says before it reads (or, with reads false, where it does not): the notice's `done`,
// and message 629 where the notice announces the read.
QString read_notice_text(const Session& s, const ReadNotice& notice, bool reads);

// The write-all button's caption for the mode it is in.
QString write_all_caption(const Session& s);

// Whether CV cv has a value waiting to be written: column 15 holds one other than column 2.
bool value_waits(const CvTable& t, int cv);
// The CVs whose value waits (every row), with that value.
std::vector<std::pair<int, QString>> waiting_values(const CvTable& t);
// A value waits in column 15 that differs from the CV's value, within the rows write-all writes.
bool has_unwritten_values(const Session& s);
// After a command that replaced the values shown: how many values that waited to be written it
// dropped (message text 746), when it dropped any.
void tell_dropped_waiting(const Session& s, int count);

// The window shows the values of the decoder `key` names from here on (model_list: a model's
// standard list, which names no decoder).
void show_decoder(Session& s, const DecoderKey& key, bool model_list = false);

// Nothing has been read from a decoder in this session: the state the list loaders' guard
// ("no decoder read and decoder type 0") tests.
bool no_decoder_yet(const Session& s);

// The list loaders' guard: with no decoder read yet, asks whether to read the connected decoder
// instead (message texts 20 to 23, titled by message text `title`). True when the user chose to
// read it: the decoder has been read and the caller ends.
bool read_decoder_instead(Session& s, int title = 283);

// Held by a command that talks to the programming unit, or opens a dialog that does, for as long
// as it runs. Refused (and holding nothing) while the unit is busy:
//     const UnitCommand command(s); if (!command) return;
class UnitCommand {
  public:
    explicit UnitCommand(Session& s) : s_(s), held_(!s.unit_busy()) {
        if (held_) ++s_.unit_commands;
    }
    ~UnitCommand() {
        if (held_) --s_.unit_commands;
    }
    UnitCommand(const UnitCommand&) = delete;
    UnitCommand& operator=(const UnitCommand&) = delete;
    explicit operator bool() const { return held_; }

  private:
    Session& s_;
    bool held_;
};

} // namespace velmor
