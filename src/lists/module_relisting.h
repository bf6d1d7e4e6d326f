#pragma once
#include "frame/session.h"
#include "readall/listing_ui.h"

namespace velmor {

// The CVs the module relisting shows, in order (142 of them).
const std::vector<int>& relisted_module_cvs();

// relist_module_cvs: appends the module's CV lines from column 2 of the CV table, then its
// identification: from the memory image when one of a ZR module is held (as the module listers
// give it), otherwise from the footer of the list in the line buffer, found by its "Ende CV".
// The chooser is widened to 171 CVs when it holds fewer than 150 (chooser_count), and the main
// menu switches to the module's entries. Nothing calls it.
ListingUi relist_module_cvs(Session& s, int chooser_count);

} // namespace velmor
