/*
 * Appends a ZR module's CVs to the main list, taking their values from column 2 of the CV table.
 * It then adds the module's identification, from the held memory image or else from the footer of
 * the list in the line buffer. It returns the chooser and menu changes as a ListingUi for the
 * caller to apply.
 */
#include "module_relisting.h"

#include "vehicle_list_file.h"

#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "readall/module_listing.h"

namespace velmor {

// Built once: CV1 and eight ranges of 5, 2, 64, 13, 8, 16, 16 and 17 CVs, 142 in all.
const std::vector<int>& relisted_module_cvs() {
    static const std::vector<int> cvs = [] {
        std::vector<int> v{1};
        const std::pair<int, int> ranges[] = {{11, 15},   {17, 18},   {29, 92},   {96, 108},
                                              {111, 118}, {120, 135}, {140, 155}, {160, 176}};
        for (const auto& [from, to] : ranges)
            for (int cv = from; cv <= to; ++cv)
                v.push_back(cv);
        return v;
    }();
    return cvs;
}

namespace {

bool module_image_held(const Session& s) {
    // An image counts only with at least 512 bytes.
    return is_zr_module(s.image.decoder_type) && s.image.bytes.size() >= 512;
}

// The identity from the footer of the list in the line buffer.
QStringList footer_identity(Session& s) {
    QStringList lines{QStringLiteral(" "), s.message_text(447)};
    // The first line of the buffer is skipped.
    const QStringList buffer(s.files.line_buffer.begin() + 1, s.files.line_buffer.end());
    // No end line: indexOf gives -1, e becomes 0 and no footer is read.
    const int e = static_cast<int>(buffer.indexOf(kEndCvLine)) + 1;
    const auto footer = e > 0 ? read_vehicle_list_footer(buffer, e) : std::nullopt;
    // Without a footer the identity is left as it was and only the two headings are added.
    if (!footer) return lines << QStringLiteral(" ") << s.message_text(448);
    DecoderIdentity& id = s.identity;
    // A footer that names no chip counts as a 328.
    id.chip_is_328 = footer->chip_is_328.value_or(true);
    id.chip_is_168 = !id.chip_is_328;
    id.chip_code = footer->chip_code;
    id.identity_line1 = footer->identity_line1;
    id.identity_line2 = id.firmware_text = footer->identity_line2;
    id.identity_line3 = footer->identity_line3;
    id.identity_line4 = id.decoder_id_text = footer->identity_line4;
    id.identity_stamp = footer->identity_stamp;
    return lines << id.identity_line1 << QStringLiteral(" ") << s.message_text(448) << id.identity_line2
                 << id.identity_line3 << id.identity_line4 << id.identity_stamp;
}

} // namespace

ListingUi relist_module_cvs(Session& s, int chooser_count) {
    QStringList lines;
    for (int cv : relisted_module_cvs())
        lines << cv_line(cv, s.cv_table.cell(cv, 2));
    s.main_list.setStringList(s.main_list.stringList() + lines);

    if (module_image_held(s)) {
        // The listers' identification block; its captions stay as they are.
        const DecoderState& d = s.decoder;
        ListingUi captions;
        ImageListingWriter w(s, s.image);
        list_module_identity(w, captions, module_map_for(s.image.decoder_type, d.module_version),
                             d.module_version, d.module_hw_code, d.firmware_number);
        w.finish();
    } else {
        s.main_list.setStringList(s.main_list.stringList() + footer_identity(s));
    }

    ListingUi ui;
    // Example: a chooser of 120 CVs is widened to 171, while one of 150 or more is left alone.
    if (chooser_count < 150) ui.chooser_items = 171;
    ui.menu(QStringLiteral("mnu_Receiver"), true);
    // The receiver entry is switched on and the vehicle and model entries are switched off.
    for (const char* m : {"mnu_fzg", "mnu_VM07", "mnu_VM08", "mnu_VM06", "mnu_VM05", "mnu_VM04",
                          "mnu_VM04_neu", "mnu_VListe"})
        ui.menu(QLatin1String(m), false);
    return ui;
}

} // namespace velmor
