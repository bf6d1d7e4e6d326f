/*
 * Resolves preset file names against the program folder and passes them, with the session's
 * tables, to the CV-list and explanation readers. action_2 chains the explanation read into the
 * detail display.
 */
#include "list_readers.h"

#include "detail_display.h"

#include "frame/cv_list_format.h"
#include "frame/hauptform.h"
#include "platform/prompts.h"

#include <QDir>

namespace velmor {

QString program_file_path(const Session& s, const QString& file_path) {
    QString path = file_path;
    // Backslashes become slashes before the join. An empty name stays empty instead of turning
    // into the program folder.
    path.replace(u'\\', u'/');
    return path.isEmpty() ? path : QDir(s.services.program_folder).filePath(path);
}

bool action_1(Session& s, const QString& file_path) {
    const QString path = program_file_path(s, file_path);
    const CvListFileResult r = read_cv_list_file(path, s.files, s.cv_table);
    if (!r.opened) {
        // The message names the path as the caller gave it, not the resolved one.
        if (s.services.prompts) s.services.prompts->message(cannot_open_text(s.texts.var_texts, file_path));
        return false;
    }
    return true;
}

ExplanationReadResult read_explanations(Session& s, const QString& path) {
    return read_explanation_file(program_file_path(s, path), s.explanation_table);
}

void action_2(Hauptform& form, const QString& path) {
    // Only NotOpened stops here; other read errors still lead to the detail display.
    if (read_explanations(form.session(), path).error == ExplanationReadError::NotOpened) return;
    show_loaded_details(form, true);
}

} // namespace velmor
