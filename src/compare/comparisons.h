#pragma once
#include "compare/difference_listing.h"
#include "frame/session.h"
#include "lists/vehicle_list_file.h"

#include <QString>
#include <QStringList>
#include <optional>

// The comparisons of the comparison window: a saved list or a model's standard list against the
// values of the main window, and two saved lists against each other. Each starts from an empty
// state, reads its files whole (a malformed file is refused with a message), checks them, and
// gives the lines the window shows. Nothing is written to the decoder or to a file.
namespace velmor {

struct ComparisonView {
    enum class Outcome {
        Listed,  // lines and headings to show
        Refused, // the lists do not belong together: the message was shown, the window closes
        Failed,  // a file could not be read (told) or the user declined: nothing changes
    };
    Outcome outcome = Outcome::Failed;
    QString left_heading; // empty: the heading stays
    QString right_heading;
    QStringList lines;
};

// The identity of the data in the main window, as the closing lines show it (the model line is
// the compared list's).
IdentitySide main_window_side(const Session& s);

// A saved list's side: its footer as stored (none: every part empty).
IdentitySide saved_list_side(const std::optional<VehicleListFooter>& footer);

// Why a saved list cannot be compared with the data in the main window (chip, speed range,
// type reply), or none.
std::optional<QString> decoder_list_refusal(const Session& s, const VehicleListFooter& footer);

// compare_list_with_decoder: the saved list at path against the main window's values. A list
// without footer takes the layout of the main window's data. The checks are left out in expert
// mode.
ComparisonView compare_list_with_decoder(Session& s, const QString& path, const TextWidth& width);

// The model entries of the window, in menu order.
enum class StandardEntry { VelmorZr, VM07, VM08, VM05, VM06, VM04_neu, VM04 };

// The entry's standard file name in the program folder for a language (German outside 1..5).
QString standard_entry_file(StandardEntry entry, int language);

// Why the entry's standard list does not fit the decoder of the last read (its type reply), or none;
// before the first read, every entry is refused.
std::optional<QString> standard_model_refusal(const Session& s, StandardEntry entry);

// The model check (left out in expert mode), then compare_standard_with_decoder: the entry's
// standard list against the main window's values, in the layout of its model. A missing or
// damaged file is told and nothing is listed.
ComparisonView compare_standard_list(Session& s, StandardEntry entry, const TextWidth& width);

// What two saved lists give before they are listed.
struct TwoListCheck {
    std::optional<QString> refusal;  // the lists cannot be compared
    std::optional<QString> question; // expert mode: compare although the line counts differ?
};
TwoListCheck two_list_check(const Session& s, const VehicleList& first, const VehicleList& second);

// open_two_files: the list chosen first (left column) against the list chosen second. The main
// window's values and the comparison against them stay as they are.
ComparisonView open_two_files(Session& s, const QString& first_path, const QString& second_path,
                              const TextWidth& width);

} // namespace velmor
