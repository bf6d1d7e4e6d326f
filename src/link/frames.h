#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// The bytes exchanged with the programming unit: commands, frames, replies.
namespace velmor {

constexpr char kAck = 0x06;
constexpr int kTypeReplyLength = 2;
constexpr int kNormalTimeoutMs = 5000;
constexpr int kLongTimeoutMs = 10000; // block replies of decoder types 7 and 8

inline const QByteArray kIdentifyCommand = QByteArrayLiteral("%");
inline const QByteArray kWriteCvCommand = QByteArrayLiteral("EWS");
inline const QByteArray kLiveValueCommand = QByteArrayLiteral("EWM");
inline const QByteArray kImageCommand = QByteArrayLiteral("ER");
inline const QByteArray kRamCommand = QByteArrayLiteral("RR");

// Which identification replies a sender accepts.
enum class TypeCheck {
    NotJudged, // any reply of two bytes or more goes on; decoder_type untouched
    WriteCv,   // the type table with "A7", without "81"
    LiveValue, // the type table without "A7" and "81"
    ReadAll,   // the whole type table
};

// The decoder type of a whole identification reply, or nullopt when the sender does not accept it.
std::optional<int> judge_type_reply(const QByteArray& reply, TypeCheck check);

// An acknowledgement is a reply whose first byte is 6; later bytes are not looked at.
bool is_ack(const QByteArray& reply);

// CV number - 1, value, and their sum modulo 256. nullopt outside CV 1..256 or value 0..255.
std::optional<QByteArray> cv_write_frame(int cv, int value);
// Selector 1..3, value, and their sum modulo 256.
std::optional<QByteArray> live_value_frame(int selector, int value);

// One maintenance entry as the entry dialog gives it.
struct MaintenanceEntry {
    QString entry;                // the chosen entry; begins with the two-character code
    QString text;                 // the entry text typed after the password (layout A)
    QString code;                 // the two-character code of the entry
    bool password_layout = false; // true: layout A (2, 40, six text bytes), false: layout B (date)
    QDate date;                   // the day of the entry (layout B)
};
// "EWX" for entries beginning with the digit 0, "EWB" otherwise.
QByteArray maintenance_command(const MaintenanceEntry& e);
// An entry beginning with 0, and every layout A entry, needs exactly six text characters.
bool maintenance_text_ok(const MaintenanceEntry& e);
// Layout A: 2, 40, text 1..6, code 1..2, check. Layout B: dd, mm, yy digits, code 1..2, check.
// nullopt when the entry cannot be formed (text or code of the wrong length, invalid date).
std::optional<QByteArray> maintenance_frame(const MaintenanceEntry& e);

// Sum of the bytes modulo 256.
int byte_sum(const QByteArray& bytes, int count);
// Image reply of n data bytes and a sum byte: true when byte n+1 is the sum of bytes 1..n.
bool image_sum_ok(const QByteArray& reply, int data_length);

// Data bytes of the memory image by decoder type: 1024 for types 7 and 8; 512 for 0 to 6, 57
// and the module types 80 to 83; 0 for a type whose image length is not known.
int image_data_length(int decoder_type);

// RAM block: step s (1..28) of speed table k (1..4) is at position 56(k-1) + 57 - 2s.
constexpr int ram_step_position(int table, int step) {
    return 56 * (table - 1) + 57 - 2 * step;
}
// The byte there, or -1 when the block is shorter.
int ram_step_value(const QByteArray& ram_block, int table, int step);

constexpr int kRamBlockLength = 512;  // read_ram_block
constexpr int kRamValuesLength = 225; // read_ram_values

} // namespace velmor
