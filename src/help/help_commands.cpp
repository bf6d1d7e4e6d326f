#include "help_commands.h"

#include "anzeigen.h"
#include "cv_search.h"
#include "cvhilfe.h"
#include "frm_about.h"
#include "help_text_window.h"
#include "program_update.h"
#include "suchen_index.h"
#include "suchen_text.h"
#include "ueber_uns.h"
#include "vehicle_cv_print.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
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
        // A CV without a line of its own leaves no other line selected.
        const int line = main_list_line_of(s.main_list.stringList(), cv);
        window->List1->setCurrentIndex(line >= 0 ? s.main_list.index(line) : QModelIndex());
    };
}

} // namespace

void install_help(Hauptform& form) {
    DialogRegistry& dialogs = form.session().dialogs;
    dialogs.add(QStringLiteral("Suchen_Index"), [](Session& s) { return std::make_unique<Suchen_Index>(s); });
    dialogs.add(QStringLiteral("Suchen_Text"), [show = main_window_cv_display(form)](Session& s) {
        return std::make_unique<Suchen_Text>(s, show);
    });
    dialogs.add(QStringLiteral("Ueber_uns"), [](Session& s) { return std::make_unique<Ueber_uns>(s); });
    // The plain about window: no menu opens it either.
    dialogs.add(QStringLiteral("frmAbout"), [](Session& s) { return std::make_unique<frmAbout>(s); });
    // The ZR module dialogs show these, the module help also without blocking (show_modeless).
    for (const HelpWindowKind* kind : {&kGenerellHilfe, &kVelmorZrHilfe, &kServoHilfe})
        dialogs.add(QLatin1String(kind->form), [kind](Session& s) { return load_help_window(s, *kind); });
    QPointer<Hauptform> window(&form);
    const auto clear_main_labels = [window] {
        if (!window) return;
        window->Programm_Kennung->setText(QString());
        window->Programm_Kennung->setVisible(false);
        window->CV_Zeile->setText(QStringLiteral("CV_Zeile"));
        window->CV_Zeile->setVisible(false);
    };
    dialogs.add(QStringLiteral("Anzeigen"),
                [clear_main_labels](Session& s) { return std::make_unique<Anzeigen>(s, clear_main_labels); });
    // No menu opens the CV help window; it is there for whoever shows it.
    dialogs.add(QStringLiteral("CVHILFE"),
                [clear_main_labels](Session& s) { return std::make_unique<CVHILFE>(s, clear_main_labels); });
    if (QAction* a = form.action(QStringLiteral("mnu_FzCVdrucken")))
        QObject::connect(a, &QAction::triggered, &form, [&form] { mnu_FzCVdrucken_Click(form.session()); });
    if (QAction* a = form.action(QStringLiteral("mnu_download")))
        QObject::connect(a, &QAction::triggered, &form,
                         [&form] { run_update_download(form.session(), &form); });
    if (QAction* a = form.action(QStringLiteral("mnu_unzip")))
        QObject::connect(a, &QAction::triggered, &form, [&form] { run_unzip(form.session()); });
}

} // namespace velmor
