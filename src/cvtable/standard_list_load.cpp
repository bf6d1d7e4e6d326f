/*
 * Loads a standard-value list and its explanations into fresh copies and commits them to the
 * session only when both files read without fault. show_standard_list_state then sets the main
 * window up for such a list. Any failure reports one message through the prompts service, if there
 * is one, and leaves the session's files, CV table and explanations as they were.
 */
#include "standard_list_load.h"

#include "frame/cv_list_format.h"
#include "frame/explanation_format.h"
#include "frame/hauptform.h"
#include "platform/prompts.h"

#include <QAction>
#include <QPushButton>

namespace velmor {

bool load_standard_list_files(Session& s, const QString& standard, const QString& explanation,
                              bool message_breaks, const std::function<bool(ExplanationTable&)>& more) {
    const TextTable& texts = s.texts.var_texts;
    auto refuse = [&s](const QString& text) {
        if (s.services.prompts) s.services.prompts->message(text);
        return false;
    };
    ListFiles files = s.files;
    // The copy's line buffer keeps its size but is emptied, so the session's own buffer survives a
    // failed read.
    files.line_buffer.assign(files.line_buffer.size(), QString());
    files.standard_file_path = data_file_path(s.services.program_folder, standard);
    CvTable table;
    const CvListFileResult r =
        read_cv_list_file(files.standard_file_path, files, table, {.standard_file = true});
    if (!r.opened) return refuse(cannot_open_text(texts, files.standard_file_path, message_breaks));
    // The file opened but a line was damaged; the message carries that line number.
    if (r.fault_line) return refuse(damaged_file_text(texts, files.standard_file_path, r.fault_line));

    ExplanationTable explanations;
    const QString explanation_path = data_file_path(s.services.program_folder, explanation);
    const ExplanationReadResult e = read_explanation_file(explanation_path, explanations);
    if (e.error == ExplanationReadError::NotOpened) return refuse(cannot_open_text(texts, explanation_path));
    if (!e.ok()) return refuse(damaged_file_text(texts, explanation_path, e.line));
    // The extra check may inspect or change the explanations. Returning false aborts without a
    // message here and without committing.
    if (more && !more(explanations)) return false;

    s.files = std::move(files);
    // After a standard list is loaded, the session holds no saved-list path.
    s.files.list_file_path.clear();
    s.cv_table = std::move(table);
    s.explanation_table = std::move(explanations);
    // A model's list says so after this.
    show_decoder(s, s.writing.shown_decoder);
    return true;
}

void show_standard_list_state(Hauptform& form) {
    Session& s = form.session();
    form.setWindowTitle(kVersionText + s.caption_text(889));
    // The mode is set first; write_all_caption then builds the button text from the session.
    s.writing.write_all_mode = WriteAllMode::WriteBack;
    form.Alle_speichern->setText(write_all_caption(s));
    for (const char* name : {"mnu_save", "mnu_save_as"})
        if (QAction* a = form.action(QLatin1String(name))) a->setEnabled(true);
    for (const char* name : {"mnu_suchen", "mnu_index", "mnu_suchen_generell", "mnu_vergleichen"})
        if (QAction* a = form.action(QLatin1String(name))) a->setVisible(true);
}

} // namespace velmor
