#pragma once
#include "listing_ui.h"

#include "frame/image_listing_writer.h"

namespace velmor {

// The memory-image listings' writer, with the speed-step blocks they share.
class ListingWriter : public ImageListingWriter {
  public:
    using ImageListingWriter::ImageListingWriter;
    ~ListingWriter() override { finish(); }

    void col15(int cv, const QString& v) {
        if (records()) s_.cv_table.set(cv, 15, v);
    }
    const QString& cell2(int cv) const { return s_.cv_table.cell(cv, 2); }
    QString message(int n) const { return s_.message_text(n); }

    // Steps 1..28 with their column-2 values; CV2 and CV94..97 also get the pending column.
    void speed_step_table();
    // CV70..CV97 as CV lines; their bytes become the speed steps as read.
    void speed_step_cv_lines();
    void cv99_line();
    // Lane choice and switch (image bytes 814, 815) and the two servo addresses, when recording.
    void lane_and_servo_values();
    void blank() { line(QStringLiteral(" ")); }
    // The 28 steps in reverse, with the short labels, from the table that position(k) gives.
    void reversed_steps(int (*position)(int));
};

// Menus of a decoder (not the ZR module) after its listing.
void decoder_menus(ListingUi& ui);

// The summary under the list: "CV2=.. CV5=.. CV24=.. CV25=.. CV27=.. CV28=.. CV69=.. CV100=.. CV113=..",
// each value the CV's column-2 text as it stands.
QString summary_line(const CvTable& table);

} // namespace velmor
