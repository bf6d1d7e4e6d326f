#pragma once
#include "readall/file_choice.h"
#include "readall/listing_ui.h"

#include "frame/session.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

// The steps of a whole-decoder read that turn the two replies into the session's data.
namespace velmor {

// The type reply read as a decimal number ("14" -> 14); nullopt for "A7" and other non-numbers.
std::optional<int> reply_number(const QString& reply);

// The memory image of an "ER" reply: exactly the data bytes of the decoder type and the sum
// byte, which must be their sum modulo 256. nullopt for a short or long reply or a wrong sum.
std::optional<DecoderImage> accepted_image(const QByteArray& reply, int decoder_type);

// Identity variables from the image: decoder types below 80 take sublevel 72, firmware 73,
// maintenance 74 and bytes 77, 78, 80; module types sublevel 3, firmware 479, maintenance 0,
// hardware code 478 and byte 477. Types 7 and 8 take lane choice 814 and lane control 815;
// other types have lane control off.
void take_identity(DecoderState& d, const DecoderImage& image);

// Which listing builds the main list of a decoder.
enum class ListingKind {
    None,     // types 7 and 8 with firmware 9 and above: no listing
    Type0to6, // decoder types 0 to 6
    Type57,
    Type78, // types 7/8, firmware 7, or 0 to 3 with bit 5 of image byte 62 clear
    Fw4,
    Fw6,
    Battery, // types 7/8, firmware 5 or 8, or 0 to 3 with bit 5 of image byte 62 set
    Module,  // type 80
    Type81,
};
ListingKind choose_listing(int decoder_type, int firmware_number, int image_byte_62);
QString listing_kind_name(ListingKind kind);

// A listing appends its lines to the main list, writes the CV table's column 2 and the
// decoder state, and returns its window changes. chooser_count: entries CV_Nummer holds now.
using ListingFunction = std::function<ListingUi(Session&, const DecoderImage&, int chooser_count)>;
// The listing of a kind; empty for kind None. Listings plug in here.
ListingFunction listing_function(ListingKind kind);

// The dispatch's own menu switches, before and after the listing.
ListingUi menus_before_listing(int decoder_type);
ListingUi menus_after_listing(int decoder_type, int firmware_number);

// What the file choices test, from the session after the listing.
FileChoiceInputs file_choice_inputs(const Session& s);

// The full path of a data file in the program folder, its name matched without regard to case.
QString program_data_path(const Session& s, const QString& name);

} // namespace velmor
