#pragma once
#include "frame/session.h"
#include "readall/listing_ui.h"

#include <QString>
#include <QStringList>
#include <optional>

// The main list of an opened saved list, built from the CV table and the file alone.
namespace velmor {

// The explanation file of an opened list by chip code, decoder type, language and firmware;
// nullopt for types that have none.
std::optional<QString> opened_list_explanation_file(int chip_code, int decoder_type, int language,
                                                    int firmware, int line_count);

// Types 0 to 6: the 130 positions of the reload listing, with the list's CV99 value after CV98
// when the firmware sublevel is 3.
QStringList opened_lines_type0to6(const Session& s);
// Type 57: CV1, CV3, CV11..CV69, the group line, CV98 and CV100..CV181, as far as the rows reach.
QStringList opened_lines_type57(const Session& s);
// Types 7 and 8 without a builder: the rebuilt lines to CV159, CV160 (firmware above 0) and
// CV161 (lane control on).
QStringList opened_lines_type78(const Session& s);

// Types 7 and 8 hand the list to a builder with firmware 3 or 5, or with 182 rows.
bool opened_list_takes_builder(int firmware, int line_count);

// The model line of the closing; nullopt for types without one.
std::optional<QString> opened_list_model_line(int decoder_type, int language);
// The closing: calibration and identity lines, the chip line and the model line.
QStringList opened_list_closing_lines(const Session& s);

struct OpenedListing {
    ListingUi ui;
    bool module = false; // a ZR module list: the corrections follow
};

// Empties the main list and lists the opened list by its decoder type and firmware, closing
// lines included. Values come from the CV table, and what a layout depends on from the list:
// the memory-image listings show the table and write neither it nor the decoder's state. The
// values that wait are marked; one for a CV the list does not show no longer waits.
OpenedListing list_opened_list(Session& s);

} // namespace velmor
