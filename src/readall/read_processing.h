#pragma once
#include "readall/listing_ui.h"
#include "readall/load_report.h"
#include "readall/read_steps.h"

#include "frame/session.h"

#include <optional>
#include <vector>

// What a whole-decoder read does with an accepted memory image, apart from the window.
namespace velmor {

struct ImageOutcome {
    ListingKind listing = ListingKind::None;
    std::optional<QString> listing_failure; // the listing could not list the decoder: no files loaded
    bool read_again = false;                // the listing read the decoder again; that read finished all
    std::vector<ListingUi> window;          // window changes of the dispatch and the listing, in order
    bool firmware_message = false;          // the explanation choice refuses the firmware: nothing loaded
    LoadReport files;                       // missing data files, or the fault that abandons the read
    int dropped_waiting = 0; // values that waited to be written for another decoder, now dropped
};

// A read starting: nothing an earlier read or a refused write left may steer it. Every read drops
// the image and list path it replaces; a read of its own (not one from inside a listing, which
// goes on with the read that runs it) also drops the levels queued for Timer4 and the stored
// speed tables, and takes the notices of the single write before it. The writes taken since the last
// read are this read's to show.
void start_read(Session& s, bool inside_listing);

// The steps from the accepted image to the loaded standard values: values waiting for another
// decoder dropped (those for this one kept and marked again), the image kept, the main
// list emptied, the identity with chip code and generation, the listing of the decoder type (under
// in_listing, so it may read again), the blank closing line, the explanation and standard-value files.
ImageOutcome process_image(Session& s, const DecoderImage& image, int chooser_count);

} // namespace velmor
