#include "help_commands.h"

#include "cv_search.h"
#include "suchen_index.h"
#include "suchen_text.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QComboBox>
#include <QListView>
#include <QPointer>
#include <QSignalBlocker>

namespace velmor {

namespace {

// The CV selector moves to the CV (which shows it in the detail panel) and its main-list line is
// selected; a CV beyond the selector's range changes nothing.
ShowCvInMainWindow main_window_cv_display(Hauptform& form) {
    QPointer<Hauptform> window(&form);
    return [window](int cv) {
        if (!window || cv < 1 || cv > window->CV_Nummer->count()) return;
        Session& s = window->session();
        {
            const QSignalBlocker block(window->CV_Nummer);
            window->CV_Nummer->setCurrentIndex(cv - 1);
        }
        if (s.procedures.CV_Nummer_Click) s.procedures.CV_Nummer_Click();
        const int line = main_list_line_of(s.main_list.stringList(), cv);
        if (line >= 0) window->List1->setCurrentIndex(s.main_list.index(line));
    };
}

} // namespace

void install_help(Hauptform& form) {
    DialogRegistry& dialogs = form.session().dialogs;
    dialogs.add(QStringLiteral("Suchen_Index"), [](Session& s) { return std::make_unique<Suchen_Index>(s); });
    dialogs.add(QStringLiteral("Suchen_Text"), [show = main_window_cv_display(form)](Session& s) {
        return std::make_unique<Suchen_Text>(s, show);
    });
}

} // namespace velmor
