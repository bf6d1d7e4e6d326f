#pragma once
#include "listing_ui.h"

#include "frame/image_listing_writer.h"
#include "frame/image_positions.h"

namespace velmor {

// The CV rows of a ZR module listing: one line per listed CV. A recording writer also blanks
// column 2 of every CV the lister does not list, so no value of an earlier decoder stays
// behind, and fills the cells of the listed CVs.
void list_module_rows(ImageListingWriter& w, ModuleMap map, int module_version, int module_hw_code);

// The identification block that closes a module listing: nine lines (line 1 from image byte 459,
// a stamp without a type letter listed with "-ZR"), the identity and stamp parts, and the
// captions of Programm_Kennung (with the lister's version suffix) and CV_Zeile. Map 1 takes
// its suffix from firmware_number, the others from the module version (and hardware code).
void list_module_identity(ImageListingWriter& w, ListingUi& ui, ModuleMap map, int module_version,
                          int module_hw_code, int firmware_number);

// A module lister: the head (help entry shown, module_version from image byte 480), the rows
// and the identification block.
ListingUi list_module_map_cvs(Session& s, const DecoderImage& image, ModuleMap map);

// The entries read-all calls for decoder types 80 and 81: the lister that fits, the chooser
// widened to 190 CVs when it holds fewer, and the main menu switched to the module's entries.
ListingUi list_module_cvs(Session& s, const DecoderImage& image, int chooser_count);
ListingUi list_type81_cvs(Session& s, const DecoderImage& image, int chooser_count);

} // namespace velmor
