#include "module_standard_list.h"

#include "detail_display.h"
#include "main_list_listings.h"
#include "standard_values.h"

#include "frame/cv_list_format.h"
#include "frame/explanation_format.h"
#include "frame/hauptform.h"
#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "platform/prompts.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace velmor {

namespace {

constexpr int kLastTableCv = 116;     // CVs above come from the module's image
constexpr int kExplanationRows = 200; // rows the load empties; those after keep their text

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

    // Both files are read into copies; the working list changes only when both were whole.
    ListFiles files = s.files;
    CvTable table = s.cv_table;
    const QString standard_path = data_file_path(s.services.program_folder, *standard_name);
    files.standard_file_path = standard_path;
    const CvListFileResult r = read_cv_list_file(standard_path, files, table, {.standard_file = true});
    if (!r.opened || r.fault_line) {
        tell(s, r.opened ? damaged_file_text(s.texts.var_texts, standard_path, r.fault_line)
                         : cannot_open_text(s.texts.var_texts, standard_path));
        return;
    }
    ExplanationTable explanations = s.explanation_table;
    for (int row = 0; row <= kExplanationRows; ++row)
        explanations.clear_row(row);
    const QString explanation_path = data_file_path(s.services.program_folder, *explanation_name);
    const ExplanationReadResult e = read_explanation_file(explanation_path, explanations);
    if (!e.ok()) {
        tell(s, e.error == ExplanationReadError::NotOpened
                    ? cannot_open_text(s.texts.var_texts, explanation_path)
                    : damaged_file_text(s.texts.var_texts, explanation_path, e.line));
        return;
    }
    s.files = std::move(files);
    s.cv_table = std::move(table);
    s.explanation_table = std::move(explanations);
    // A standard list is no saved vehicle list: saving asks for a name.
    s.files.list_file_path.clear();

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
    form.setWindowTitle(kVersionText + s.caption_text(889));
    s.writing.write_all_mode = WriteAllMode::WriteBack;
    form.Alle_speichern->setText(write_all_caption(s));
    for (const char* name : {"mnu_save", "mnu_save_as"})
        if (QAction* a = form.action(QLatin1String(name))) a->setEnabled(true);
    for (const char* name : {"mnu_suchen", "mnu_index", "mnu_suchen_generell", "mnu_vergleichen"})
        if (QAction* a = form.action(QLatin1String(name))) a->setVisible(true);
}

} // namespace velmor
