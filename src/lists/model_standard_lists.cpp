/*
 * Loads a decoder model's standard values and explanations as the working list. A fixed table
 * gives each StandardModel its files, layout and identity. standard_list_files derives the file
 * names through read-all's file choice. read_standard_list reads them, adding a CV160 record for
 * the VM07 and VM08 models. load_model_list fills the main list only after that read succeeds,
 * then sets the model's identity. The menu commands also check whether the unit is busy and set
 * the decoder code and state display. install_standard_lists wires each menu action to its command
 * by the row's menu name.
 */
#include "model_standard_lists.h"

#include "cvtable/detail_display.h"
#include "cvtable/main_list_listings.h"
#include "cvtable/standard_list_load.h"
#include "frame/cv_list_format.h"
#include "frame/explanation_format.h"
#include "frame/hauptform.h"
#include "frame/main_list_lines.h"
#include "frame/waiting_marks.h"
#include "platform/prompts.h"
#include "platform/text_file.h"
#include "readall/explanation_loading.h"
#include "readall/file_choice.h"

#include <QAction>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace velmor {

namespace {

// One row per model, in the order of StandardModel.
struct ModelRow {
    const char* menu;
    // The decoder whose files read-all would choose for the model (firmware 0, sublevel 3).
    int file_type;
    // Chip code handed to the file choice; chip_code below is the one set in the identity.
    int file_chip;
    bool generation_180;
    const char* explanation; // in place of read-all's choice; nullptr: read-all's
    bool message_breaks;     // the cannot-open message ends in two line breaks
    bool titled;             // the detail panel shows the explanation with its title apart
    int layout_type;         // the decoder type whose list layout the model has
    bool cv99;               // the layout of types 0 to 6 with the CV99 line
    const char* heading;     // the middle closing line, or nullptr for message text heading_text
    int heading_text;
    bool chip_is_168;
    int chip_code;
    // Message text number that becomes the identity's speed-range text.
    int speed_range_text;
    // Set both as the link's decoder type and as the type of the shown decoder key.
    int decoder_type;
    // Stored as the preset decoder code, by the menu commands only.
    const char* decoder_code;
};

const ModelRow& row(StandardModel m) {
    static const ModelRow rows[] = {
        {"mnu_VM07", 7, 1, false, nullptr, true, true, 7, false, "VM07", 0, false, 1, 298, 7, "27"},
        {"mnu_VM08", 8, 1, false, nullptr, true, true, 8, false, "VM08", 0, false, 1, 298, 8, "28"},
        {"mnu_VM04", 0, 0, true, nullptr, true, false, 0, false, nullptr, 203, true, 0, 299, 0, "04"},
        {"mnu_VM04_neu", 0, 0, false, "CV_exp_v1.txt", false, false, 0, true, nullptr, 204, true, 0, 298, 0,
         "14"},
        {"mnu_VM05", 1, 1, false, nullptr, true, false, 1, true, "VM05", 0, false, 1, 298, 1, "15"},
        {"mnu_VM06", 2, 1, false, nullptr, true, false, 2, true, "VM06", 0, false, 1, 298, 2, "16"},
    };
    // The enum's value indexes the table, so the enum and the rows must stay in the same order.
    return rows[static_cast<int>(m)];
}

// Only these layouts have a companion file with the CV160 record.
bool type78(const ModelRow& m) {
    return m.layout_type == 7 || m.layout_type == 8;
}

void tell(const Session& s, const QString& text) {
    if (s.services.prompts) s.services.prompts->message(text);
}

} // namespace

StandardListFiles standard_list_files(StandardModel model, int language) {
    const ModelRow& m = row(model);
    FileChoiceInputs in;
    in.chip_code = m.file_chip;
    in.decoder_type = m.file_type;
    in.firmware_sublevel = 3;
    // Start-up keeps the language within 1 to 5; German otherwise, as start-up does.
    in.language = language >= 1 && language <= 5 ? language : 1;
    in.generation_180 = m.generation_180;
    StandardListFiles f;
    if (const auto s = choose_standard_file(in)) f.standard = s->file;
    const ExplanationChoice e = choose_explanation_file(in);
    // VM04_neu names its own explanation file; the other models take read-all's choice.
    f.explanation = m.explanation ? QString::fromLatin1(m.explanation) : e.file;
    // The other models keep v1 empty, which makes cv160_record skip the record.
    if (type78(m)) f.v1 = e.companion;
    return f;
}

// 6 models × 5 languages × 3 names; the empty ones (v1 of most models, a standard file that was
// not chosen) are removed, and the rest are deduplicated and sorted.
QStringList standard_list_file_names() {
    QStringList names;
    for (StandardModel m : {StandardModel::VM07, StandardModel::VM08, StandardModel::VM04,
                            StandardModel::VM04_neu, StandardModel::VM05, StandardModel::VM06})
        for (int language = 1; language <= 5; ++language) {
            const StandardListFiles f = standard_list_files(m, language);
            names << f.standard << f.explanation << f.v1;
        }
    names.removeAll(QString());
    names.removeDuplicates();
    names.sort();
    return names;
}

QStringList standard_list_lines(const Session& s, StandardModel model, bool with_cv99) {
    const ModelRow& m = row(model);
    QStringList lines = type_listing_lines(s, m.layout_type);
    // load_model_list passes with_cv99 false on the unguarded path, so load_vm05_standard_list
    // never adds CV99.
    if (m.cv99 && with_cv99 && s.decoder.firmware_sublevel == 3) {
        // After the CV98 line; the standard file's value, never one derived from a reply.
        const int cv98 = lines.indexOf(cv_line(98, s.cv_table.cell(98, 2)));
        lines.insert(cv98 + 1, cv_line(99, s.cv_table.cell(99, 2)));
    }
    const QString blank = QStringLiteral(" ");
    // Closing lines: a blank, the heading, a blank; for example VM05 closes with "VM05", and VM04
    // with message text 203.
    lines << blank << (m.heading ? QString::fromLatin1(m.heading) : s.message_text(m.heading_text)) << blank;
    return lines;
}

bool read_standard_list(Session& s, StandardModel model) {
    const ModelRow& m = row(model);
    const StandardListFiles names = standard_list_files(model, s.settings.language);
    auto cv160_record = [&](ExplanationTable& explanations) {
        // Nothing to add returns true, so the load goes on.
        if (!type78(m) || s.decoder.firmware_number <= 0 || names.v1.isEmpty()) return true;
        const QString path = data_file_path(s.services.program_folder, names.v1);
        const TextReadResult f = read_text_lines(path);
        if (!f.ok) {
            tell(s, cannot_open_text(s.texts.var_texts, path));
            return false;
        }
        const V1Record v1 = find_v1_record(f.lines);
        if (v1.status == V1Record::Found) {
            store_explanation_block(explanations, 160, v1.block);
            return true;
        }
        // Without a record CV160 keeps the explanation file's text.
        if (v1.status == V1Record::NoHeader || v1.status == V1Record::HeaderLast) return true;
        // Any other status counts as a damaged file, reported with its line.
        tell(s, damaged_file_text(s.texts.var_texts, path, v1.line));
        return false;
    };
    return load_standard_list_files(s, names.standard, names.explanation, m.message_breaks, cv160_record);
}

namespace {

// Menu runs the busy and read-first checks and the menu-only steps; Unguarded skips them.
enum class Command { Menu, Unguarded };

void load_model_list(Hauptform& form, StandardModel model, Command command) {
    Session& s = form.session();
    const ModelRow& m = row(model);
    const bool menu = command == Command::Menu;
    if (menu) {
        // When the unit is busy, or the decoder is to be read instead, the command returns before
        // anything changes.
        if (s.unit_busy() || read_decoder_instead(s)) return;
        form.Enter_Taste->setVisible(false);
        form.Timer2->stop();
    }
    // Counted before the load, so the guard can report how many waiting values the new list
    // dropped.
    const int waiting = static_cast<int>(waiting_values(s.cv_table).size());
    // A failed read returns before the main list is cleared, so the old list stays shown.
    if (!read_standard_list(s, model)) return;
    // The guard runs at each later return, including the early one for Unguarded.
    const auto dropped = qScopeGuard([&s, waiting] { tell_dropped_waiting(s, waiting); });
    clear_main_list(form);
    s.main_list.setStringList(standard_list_lines(s, model, menu));
    mark_loaded_waiting_values(s);
    show_loaded_details(form, true, m.titled ? ExplanationJoin::Titled : ExplanationJoin::Plain);

    DecoderIdentity& id = s.identity;
    id.chip_is_168 = m.chip_is_168;
    // Exactly one chip flag is set, from the row.
    id.chip_is_328 = !m.chip_is_168;
    id.chip_code = m.chip_code;
    id.speed_range_text = s.message_text(m.speed_range_text);
    s.link.decoder_type = m.decoder_type;
    // Values entered from here on are for the model shown, which names no decoder.
    DecoderKey key;
    key.type = m.decoder_type;
    show_decoder(s, key, true);
    // The unguarded load ends here, leaving the decoder code and the state display alone.
    if (!menu) return;
    s.preset.decoder_code = QString::fromLatin1(m.decoder_code);
    show_standard_list_state(form);
}

} // namespace

void mnu_VM07_Click(Hauptform& form) {
    load_model_list(form, StandardModel::VM07, Command::Menu);
}
void mnu_VM08_Click(Hauptform& form) {
    load_model_list(form, StandardModel::VM08, Command::Menu);
}
void mnu_VM04_Click(Hauptform& form) {
    load_model_list(form, StandardModel::VM04, Command::Menu);
}
void mnu_VM04_neu_Click(Hauptform& form) {
    load_model_list(form, StandardModel::VM04_neu, Command::Menu);
}
void mnu_VM05_Click(Hauptform& form) {
    load_model_list(form, StandardModel::VM05, Command::Menu);
}
void mnu_VM06_Click(Hauptform& form) {
    load_model_list(form, StandardModel::VM06, Command::Menu);
}
void load_vm05_standard_list(Hauptform& form) {
    load_model_list(form, StandardModel::VM05, Command::Unguarded);
}

void install_standard_lists(Hauptform& form) {
    const std::pair<StandardModel, void (*)(Hauptform&)> commands[] = {
        {StandardModel::VM07, mnu_VM07_Click}, {StandardModel::VM08, mnu_VM08_Click},
        {StandardModel::VM04, mnu_VM04_Click}, {StandardModel::VM04_neu, mnu_VM04_neu_Click},
        {StandardModel::VM05, mnu_VM05_Click}, {StandardModel::VM06, mnu_VM06_Click}};
    for (const auto& command : commands)
        if (QAction* a = form.action(QString::fromLatin1(row(command.first).menu)))
            QObject::connect(a, &QAction::triggered, &form, [&form, click = command.second] { click(form); });
}

} // namespace velmor
