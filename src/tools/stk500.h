#pragma once
#include "platform/com_port.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Programming a decoder's EEPROM through an in-system programmer that speaks the STK500v2
// message protocol.
namespace velmor {

namespace stk500 {

constexpr quint8 kMessageStart = 0x1B;
constexpr quint8 kToken = 0x0E;
constexpr quint8 kStatusOk = 0x00;

constexpr quint8 kSignOn = 0x01;
constexpr quint8 kSetParameter = 0x02;
constexpr quint8 kLoadAddress = 0x06;
constexpr quint8 kEnterProgmode = 0x10;
constexpr quint8 kLeaveProgmode = 0x11;
constexpr quint8 kChipErase = 0x12;
constexpr quint8 kProgramEeprom = 0x15;

constexpr quint8 kParamVtarget = 0x94;
constexpr quint8 kParamOscPrescale = 0x96;
constexpr quint8 kParamOscCmatch = 0x97;
constexpr quint8 kParamSckDuration = 0x98;
constexpr quint8 kParamResetPolarity = 0x9E;

// The EEPROM is written a page of 4 bytes a message; the programmer moves on by itself.
constexpr int kPageBytes = 4;

// A message: start, sequence number, body size (high, low), token, body, and the XOR of them all.
QByteArray frame(quint8 sequence, const QByteArray& body);

struct Message {
    quint8 sequence = 0;
    QByteArray body;
};
enum class Parse { Incomplete, Bad, Complete };
// Reads one message from the start of bytes; `used` gets its length when complete.
Parse parse(const QByteArray& bytes, Message* message, int* used);

QByteArray sign_on();
QByteArray set_parameter(quint8 parameter, quint8 value);
QByteArray enter_progmode();
QByteArray load_address(quint32 address);
QByteArray program_eeprom_page(const QByteArray& four_bytes);
QByteArray leave_progmode();

// The bodies of a whole run for an EEPROM image: sign-on, the parameters, programming mode,
// address 0, one page message per 4 bytes (the last padded with 0xFF), leaving programming mode.
QList<QByteArray> run_bodies(const QByteArray& eeprom);

// The bytes of an Intel HEX file as one EEPROM image from address 0 (gaps and the last page filled
// with 0xFF). nullopt when a line is no record, a checksum is wrong or an address lies beyond 64 KiB.
std::optional<QByteArray> eeprom_from_hex(const QStringList& lines);
// The first line of the images this tool programs begins so.
inline const QString kImageFirstLine = QStringLiteral(":10000000A804");

} // namespace stk500

enum class ProgrammingResult {
    Done,
    PortFailed, // the port did not open
    NoAnswer,   // a reply did not come in time
    NotStk500,  // the sign-on was not answered by an STK500
    BadAnswer,  // a reply was malformed, out of sequence or of another command
    Refused,    // the programmer answered with a failure status
};

// Runs the messages of an image on the programmer's port: every reply is awaited with a time-out
// and checked. Programming mode is left whenever it was entered, and the port is closed after.
class EepromProgrammer {
  public:
    EepromProgrammer(ComPort& port, int reply_timeout_ms);
    ProgrammingResult program(const QByteArray& eeprom,
                              const std::function<void(int done, int total)>& progress = {});
    // Why the port did not open.
    const PortFailure& port_failure() const { return port_failure_; }
    // Whether the last run sent a page of the EEPROM: one that failed after it may have left the
    // EEPROM partly written.
    bool eeprom_touched() const { return eeprom_touched_; }

  private:
    ProgrammingResult exchange(const QByteArray& body);
    ComPort& port_;
    int timeout_ms_;
    quint8 sequence_ = 0;
    PortFailure port_failure_;
    bool eeprom_touched_ = false;
};

} // namespace velmor
