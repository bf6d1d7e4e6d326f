#include "module_standard_list.h"

#include "detail_display.h"
#include "main_list_listings.h"
#include "standard_list_load.h"
#include "standard_values.h"

#include "frame/hauptform.h"
#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "frame/waiting_marks.h"
#include "platform/prompts.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace velmor {

namespace {

constexpr int kLastTableCv = 116; // CVs above come from the module's image

void tell(const Session& s, const QString& text) {
    if (s.services.prompts) s.services.prompts->message(text);
}

// The image the module's own values come from: the last read's, when it was a whole module image.
const DecoderImage* module_image(const Session& s) {
    const int type = s.image.decoder_type;
    return is_zr_module(type) && image_held_for(s, type) ? &s.image : nullptr;
}

} // namespace

QStringList module_standard_lines(Session& s, const DecoderImage* image) {
    QStringList lines;
    // The version-1 module rows, without CV92.
    for (const CvPosition& p : module_cv_positions(ModuleMap::Map1, 1, 0)) {
        if (p.cv == 92) continue;
        if (p.cv <= kLastTableCv || !image) {
            lines << cv_line(p.cv, s.cv_table.cell(p.cv, 2));
            continue;
        }
        const QString v = QString::number(std::max(0, image->byte(p.position)));
        lines << cv_line(p.cv, v);
        s.cv_table.set(p.cv, 2, v);
    }
    return lines;
}

QStringList type78_standard_lines(const Session& s) {
    QStringList lines = table_listing_lines(s, 159);
    if (s.decoder.lane_control_on == 1) lines << cv_line(160, s.cv_table.cell(160, 2));
    return lines;
}

void mnu_velmor_zr_list_Click(Hauptform& form) {
    Session& s = form.session();
    if (s.unit_busy() || read_decoder_instead(s)) return;
    form.Enter_Taste->setVisible(false);
    form.Timer2->stop();

    const auto standard_name = module_standard_file(s.settings.language);
    const auto explanation_name = module_explanation_file(s.settings.language);
    if (!standard_name || !explanation_name) return;

    const int waiting = static_cast<int>(waiting_values(s.cv_table).size());
    if (!load_standard_list_files(s, *standard_name, *explanation_name)) return;
    const auto dropped = qScopeGuard([&s, waiting] { tell_dropped_waiting(s, waiting); });

    clear_main_list(form);
    const int type = s.link.decoder_type;
    QStringList lines;
    if (is_zr_module(type)) {
        const DecoderImage* image = module_image(s);
        if (!image) tell(s, s.message_text(32));
        lines = module_standard_lines(s, image);
    } else if (type == 7 || type == 8) {
        lines = type78_standard_lines(s);
    }
    const QString blank = QStringLiteral(" ");
    lines << blank << QStringLiteral("DE05-VU") << blank;
    s.main_list.setStringList(lines);
    mark_loaded_waiting_values(s);
    // The details after the listing, so the field shows the value the list shows.
    show_loaded_details(form, true);

    DecoderIdentity& id = s.identity;
    id.chip_is_168 = false;
    id.chip_is_328 = true;
    id.chip_code = 1;
    id.speed_range_text = s.message_text(298);
    // A module keeps its type, so a repeat lists it again and its rules still apply.
    if (!is_zr_module(type)) {
        s.link.decoder_type = 1;
        s.preset.decoder_code = QStringLiteral("27");
    }
    show_standard_list_state(form);
}

} // namespace velmor
