#pragma once
#include "listing_tail.h"
#include "listing_ui.h"

#include "frame/session.h"

namespace velmor {

// The memory-image listings: each appends its lines to the main list, writes column 2 (and 15)
// of the CV table and the identity and decoder state of the session, and returns what it changes
// on the main window. The image must be complete (read-all checks length and sum first).

// Decoder types 0 to 6: speed steps, CV lines, CV99 at sublevel 3, the reset speed table.
ListingUi list_type0to6_cvs(Session& session, const DecoderImage& image);

// Decoder type 57: as types 0 to 6 without CV70..CV97 lines and reset table, with the
// placeholders CV140..CV179 and CV180/CV181; the chooser holds 1..181.
ListingUi list_type57_cvs(Session& session, const DecoderImage& image);

// Decoder types 7 and 8 with firmware 0 to 3 (image byte 62 bit 5 clear) or 7.
// chooser_count is the number of items CV_Nummer holds now.
ListingUi list_type7_8_cvs(Session& session, const DecoderImage& image, int chooser_count);

// Decoder types 7 and 8 with firmware 4: the 16-bit speed table scaled to CV5, CV1 to CV171,
// the identification; the chooser holds 1..171.
ListingUi list_fw4_cvs(Session& session, const DecoderImage& image);

// Decoder types 7 and 8 with firmware 6, from an image or what stands in for one: speed steps,
// CV1 to CV161 (to CV184 at the source's sublevel 4) and the tail. An incomplete source lists
// nothing and says so in failure; a source that is only shown writes no table cell.
ListingUi list_fw6_cvs(Session& session, const ListingSource& source);

} // namespace velmor
