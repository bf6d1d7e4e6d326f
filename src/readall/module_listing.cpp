/*
 * Lists the memory image of a module read, decoder types 80 and 81. module_cv_positions gives the
 * CV rows for the chosen map, version and hardware code. When recording, every column-2 cell
 * outside those rows is cleared before the rows are written. list_module_identity then writes the
 * identity lines and builds the Programm_Kennung caption with a map- and version-dependent suffix.
 * It also picks the CV_Zeile text per map. module_entry adds the chooser size and the module menus
 * on top of list_module_map_cvs.
 */
#include "module_listing.h"

#include "decoder_identity_block.h"
#include "listing_writer.h"

#include <array>

namespace velmor {

void list_module_rows(ImageListingWriter& w, ModuleMap map, int module_version, int module_hw_code) {
    const std::vector<CvPosition> rows = module_cv_positions(map, module_version, module_hw_code);
    if (w.records()) {
        // A fresh read: nothing of an earlier decoder may stay in the cells the lister leaves.
        std::array<bool, CvTable::kRows> listed{};
        for (const CvPosition& p : rows)
            listed[p.cv] = true;
        // Every column-2 cell whose CV is not among the rows is emptied.
        for (int cv = 0; cv < CvTable::kRows; ++cv)
            if (!listed[cv]) w.col2(cv, QString());
    }
    for (const CvPosition& p : rows)
        w.cv(p.cv, p.position);
}

namespace {

// "CV23=..  CV24=..  CV39=..  CV97=..  CV98=..  CV99=..  CV100=.." from column 2 as it stands.
QString module_summary(const CvTable& t) {
    QStringList parts;
    for (int cv : {23, 24, 39, 97, 98, 99, 100})
        parts << QStringLiteral("CV%1=").arg(cv) + t.cell(cv, 2);
    return parts.join(QStringLiteral("  "));
}

// The text behind the stamp line in Programm_Kennung, empty for none.
QString version_suffix(const Session& s, ModuleMap map, int version, int hw_code, int firmware_number,
                       const QString& stamp) {
    const QString bar = QStringLiteral(" | ");
    switch (map) {
    case ModuleMap::Map1: {
        // Firmware 3, 5, 6 and 7 take message texts 599, 600, 601 and 602; any other firmware adds
        // no suffix.
        static constexpr std::pair<int, int> kTexts[] = {{3, 599}, {5, 600}, {6, 601}, {7, 602}};
        for (auto [fw, message] : kTexts)
            if (firmware_number == fw) return bar + stamp + bar + s.message_text(message);
        return {};
    }
    case ModuleMap::Map2:
        if (version == 2) return bar + stamp + QStringLiteral(" | ZR-V2");
        // Version 3 with hardware code 43 is shown as "ZR-V3+".
        if (version == 3)
            return bar + stamp + (hw_code == 43 ? QStringLiteral(" | ZR-V3+") : QStringLiteral(" | ZR-V3"));
        if (version == 4) return bar + stamp + QStringLiteral(" | ZR-V4");
        return {};
    case ModuleMap::Type81:
        if (version == 2) return bar + stamp + QStringLiteral(" | ZR-V2");
        if (version == 3) return bar + stamp + QStringLiteral(" | ZR-V3");
        return {};
    }
    return {};
}

} // namespace

void list_module_identity(ImageListingWriter& w, ListingUi& ui, ModuleMap map, int module_version,
                          int module_hw_code, int firmware_number) {
    Session& s = w.session();
    DecoderIdentity& id = s.identity;
    reset_stamp_parts(id);
    read_identity_fields(w.image(), s.texts, id);
    id.identity_line1 = QString::number(w.byte(459));
    const auto decoded = stamp_line(id.identity_stamp, s.texts);
    // With an undecodable stamp, the list shows the raw stamp plus "-ZR" and the caption gets no
    // suffix.
    const QString last = decoded.value_or(id.identity_stamp + QStringLiteral("-ZR"));
    for (const QString& l : identity_list_lines(id, last, s.texts))
        w.line(l);
    QString caption = QStringLiteral("| ") + id.identity_line2 + QStringLiteral(" | ") + id.identity_line4;
    if (decoded) caption += version_suffix(s, map, module_version, module_hw_code, firmware_number, *decoded);
    ui.programm_kennung = caption;
    switch (map) {
    case ModuleMap::Map1:
        // Map1 gets an empty text, which apply_listing_ui shows; Type81 gets the placeholder,
        // which stays hidden.
        ui.cv_zeile = QString();
        break;
    case ModuleMap::Map2:
        ui.cv_zeile = module_summary(s.cv_table);
        break;
    case ModuleMap::Type81:
        ui.cv_zeile = QStringLiteral("CV_Zeile");
        break;
    }
    decode_stamp_parts(id.identity_stamp, s.texts, id);
}

ListingUi list_module_map_cvs(Session& s, const DecoderImage& image, ModuleMap map) {
    ListingUi ui;
    ui.menu(QStringLiteral("mnu_hilfe_ZR"), true);
    DecoderState& d = s.decoder;
    // The module version is image byte 480, never below 0.
    d.module_version = std::max(0, image.byte(480));
    ListingWriter w(s, image);
    list_module_rows(w, map, d.module_version, d.module_hw_code);
    list_module_identity(w, ui, map, d.module_version, d.module_hw_code, d.firmware_number);
    return ui;
}

namespace {

ListingUi module_entry(Session& s, const DecoderImage& image, int chooser_count, bool type81) {
    const int version = std::max(0, image.byte(480));
    s.decoder.module_version = version;
    ListingUi ui = list_module_map_cvs(s, image, module_map_for(type81 ? 81 : 80, version));
    // The chooser is refilled with 190 items only when it holds fewer.
    if (chooser_count < 190) ui.chooser_items = 190;
    // The receiver menu is shown for type 80 and hidden for type 81.
    ui.menu(QStringLiteral("mnu_Receiver"), !type81);
    ui.menu(QStringLiteral("mnu_fzg"), false);
    ui.menu(QStringLiteral("mnu_velmor_zr_list"), true, true);
    for (const char* m :
         {"mnu_VM07", "mnu_VM08", "mnu_VM06", "mnu_VM05", "mnu_VM04", "mnu_VM04_neu", "mnu_VListe"})
        ui.menu(QLatin1String(m), false);
    // Only version 2 shows the mnu_space19 and mnu_sonder_fct menus.
    if (version == 2) {
        ui.menu(QStringLiteral("mnu_space19"), true);
        ui.menu(QStringLiteral("mnu_sonder_fct"), true);
    }
    return ui;
}

} // namespace

ListingUi list_module_cvs(Session& s, const DecoderImage& image, int chooser_count) {
    return module_entry(s, image, chooser_count, false);
}

ListingUi list_type81_cvs(Session& s, const DecoderImage& image, int chooser_count) {
    return module_entry(s, image, chooser_count, true);
}

} // namespace velmor
