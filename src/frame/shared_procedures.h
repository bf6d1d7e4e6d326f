#pragma once
#include "platform/whole_number.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Small procedures the whole program shares. The timed pause is wait_seconds in platform/waits.h.
namespace velmor {

struct Session;
struct PortFailure;

// The bit string of value, most significant bit first, at least eight characters.
// A fractional part makes the last digit "1"; negative and non-finite values count as 0.
QString format_bits(double value);

// Index of the first item that begins with key (case-sensitive), or 999. Only a hit sets found_index.
int find_list_entry(const QStringList& items, const QString& key, int& found_index);
// Same on the main list, setting session.found_index.
int find_list_entry(Session& session, const QString& key);

// The turnout correction dialogs, freshly loaded and shown modally; callers read
// results.correction_changed and results.cv40_correction / cv41_correction afterwards.
void show_korrektur40(Session& session);
void show_korrektur41(Session& session);

// CV numbers for a message: "CV30, CV31".
QString cv_names(const std::vector<int>& cvs);

// A stored text as a number (blanks around it allowed); nullopt when it is none.
std::optional<double> number_value(const QString& text);

// A stored or typed text as a whole number of type T, rounded as asked; nullopt when it is no
// number or lies outside T.
template <std::integral T>
std::optional<T> whole_value(const QString& text, Rounding rounding = Rounding::Down) {
    const std::optional<double> v = number_value(text);
    return v ? whole_number<T>(*v, rounding) : std::nullopt;
}

// A stored CV value: a number from 0 to 255 (rounded to the nearest); nullopt for anything else.
std::optional<int> stored_byte(const QString& text);

// Why a port did not open, in the program's language: the message text of the failure's kind
// (750 to 755), then the COM number or the device (and the settings it did not take) and the
// system's words in brackets.
QString port_failure_message(const Session& session, const PortFailure& failure);

} // namespace velmor
