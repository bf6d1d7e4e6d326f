/*
 * Reloads the standard-value list for the current decoder. standard_reload_inputs takes the
 * generation test, chip code, decoder type and language from the session, and standard_reload_file
 * turns them into a file name. load_standard_values then reads that file from the program folder
 * into the session's CV table and file state, clears the main list and refills it by decoder type,
 * and finally selects CV1. A missing name or image is reported and nothing changes; a file that
 * cannot be opened or read is reported and the program ends.
 */
#include "standard_values.h"

#include "detail_display.h"
#include "main_list_listings.h"

#include "frame/cv_list_format.h"
#include "frame/hauptform.h"
#include "platform/prompts.h"

#include <QComboBox>

namespace velmor {

StandardReloadInputs standard_reload_inputs(const Session& s) {
    // The generation flag is true only when the speed-range text is exactly message text 299.
    return {s.identity.speed_range_text == s.message_text(299), s.identity.chip_code, s.link.decoder_type,
            s.settings.language};
}

// Chip code 0 always gets one fixed file per generation, and so does chip code 1 in the 180
// generation. Any other chip code gets none. For chip 1 outside the 180 generation the decoder
// type decides, and types 7, 8 and 80 also depend on the language. Example: chip 1, type 7,
// language 3 gives i = 2 and CV_Standart_vm07en.txt; language 1 takes the empty suffix, giving
// CV_Standart_vm07.txt.
std::optional<QString> standard_reload_file(const StandardReloadInputs& in) {
    if (in.generation_180) {
        if (in.chip_code == 0) return QStringLiteral("CV_Standart180.txt");
        if (in.chip_code == 1) return QStringLiteral("CV_Standart180_v1.txt");
        return std::nullopt;
    }
    if (in.chip_code == 0) return QStringLiteral("CV_Standart172.txt");
    if (in.chip_code != 1) return std::nullopt;
    switch (in.decoder_type) {
    case 1:
        return QStringLiteral("CV_Standart172_v1_5.txt");
    case 2:
        return QStringLiteral("CV_Standart172_v1_6.txt");
    case 4:
    case 5:
    case 6:
        // Types 4 to 6 put their own number into the name: type 5 gives
        // CV_Standart172_Mai10_5.txt.
        return QStringLiteral("CV_Standart172_Mai10_%1.txt").arg(in.decoder_type);
    default:
        break;
    }
    // The range is checked before the table is indexed; a language outside 1 to 5 leaves types 7,
    // 8 and 80 without a file.
    if (in.language < 1 || in.language > 5) return std::nullopt;
    static const char* const k78[] = {"", "nl", "en", "es", "fr"};
    const int i = in.language - 1;
    if (in.decoder_type == 7 || in.decoder_type == 8)
        return QStringLiteral("CV_Standart_vm0%1%2.txt").arg(in.decoder_type).arg(QLatin1String(k78[i]));
    if (in.decoder_type == 80) return module_standard_file(in.language);
    return std::nullopt;
}

namespace {
std::optional<QString> module_file(const char* stem, int language) {
    static const char* const suffix[] = {"", "_nl", "_en", "_es", "_fr"};
    if (language < 1 || language > 5) return std::nullopt;
    // Example: stem CV_Standart_receiver with language 2 gives CV_Standart_receiver_nl.txt;
    // language 1 adds no suffix.
    return QStringLiteral("%1%2.txt").arg(QLatin1String(stem), QLatin1String(suffix[language - 1]));
}
} // namespace

std::optional<QString> module_standard_file(int language) {
    return module_file("CV_Standart_receiver", language);
}

std::optional<QString> module_explanation_file(int language) {
    return module_file("CV_exp_Receiver", language);
}

namespace {
void tell(const Session& s, const QString& text) {
    if (s.services.prompts) s.services.prompts->message(text);
}
bool lists_from_image(int type) {
    return type == 7 || type == 8 || type == 80;
}
} // namespace

StandardReload load_standard_values(Hauptform& form) {
    Session& s = form.session();
    const int type = s.link.decoder_type;
    const auto name = standard_reload_file(standard_reload_inputs(s));
    if (!name) {
        tell(s, s.message_text(175));
        return StandardReload::NoFile;
    }
    // Types 7, 8 and 80 list the decoder's own values, which only a held image of that type gives.
    if (lists_from_image(type) && !image_held_for(s, type)) {
        tell(s, s.message_text(32));
        return StandardReload::NoImage;
    }
    // The path is stored before reading, so that the fault texts below can name the file.
    s.files.standard_file_path = data_file_path(s.services.program_folder, *name);
    const CvListFileResult r =
        read_cv_list_file(s.files.standard_file_path, s.files, s.cv_table, {.standard_file = true});
    // A file that opened but stopped at a line counts as damaged and its text names that line;
    // only a file that failed to open gets the cannot-open text.
    if (!r.opened || r.fault_line) {
        tell(s, r.opened ? damaged_file_text(s.texts.var_texts, s.files.standard_file_path, r.fault_line)
                         : cannot_open_text(s.texts.var_texts, s.files.standard_file_path));
        s.end_program();
        return StandardReload::NotOpened;
    }

    // The list is cleared only after a successful read; a type outside 0 to 8 and 80 leaves it
    // empty.
    clear_main_list(form);
    if (type >= 0 && type <= 6)
        list_standard_values(s);
    else if (type == 7 || type == 8)
        fill_list_type78(s);
    else if (type == 80)
        fill_list_module(s);

    {
        // Selecting CV1 runs the chooser's click handler once, also when CV1 was selected already.
        const QSignalBlocker block(form.CV_Nummer);
        form.CV_Nummer->setCurrentIndex(0);
    }
    if (s.procedures.CV_Nummer_Click) s.procedures.CV_Nummer_Click();
    return StandardReload::Loaded;
}

void mnu_standart_Click(Hauptform& form) {
    // Details are shown only after a full load; NoFile and NoImage leave the window untouched.
    if (load_standard_values(form) != StandardReload::Loaded) return;
    show_loaded_details(form, false);
}

} // namespace velmor
