/*
 * Puts a ListingUi on the main window. Each optional field acts only when it is set, so a listing
 * changes just what it filled in. The order matters: hide_cv_zeile is applied first, so a cv_zeile
 * set in the same ListingUi decides CV_Zeile's visibility at the end.
 */
#include "listing_ui.h"

#include "frame/hauptform.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace velmor {

void apply_listing_ui(Hauptform& form, const ListingUi& ui) {
    if (ui.hide_cv_zeile) form.CV_Zeile->setVisible(false);
    for (const auto& m : ui.menus) {
        QAction* a = form.action(m.name);
        // Menu names the form does not know are skipped.
        if (!a) continue;
        if (m.visible) a->setVisible(*m.visible);
        if (m.enabled) a->setEnabled(*m.enabled);
    }
    if (ui.programm_kennung) {
        form.Programm_Kennung->setText(*ui.programm_kennung);
        form.Programm_Kennung->adjustSize();
        form.Programm_Kennung->setVisible(true);
    }
    if (ui.cv_zeile) {
        form.CV_Zeile->setText(*ui.cv_zeile);
        // Only the width follows the new text; the label keeps its height.
        form.CV_Zeile->resize(form.CV_Zeile->sizeHint().width(), form.CV_Zeile->height());
        // The bare placeholder caption tells the user nothing; only a real summary is shown.
        form.CV_Zeile->setVisible(*ui.cv_zeile != QStringLiteral("CV_Zeile"));
    }
    if (ui.value_field_white) {
        QPalette p = form.CV_Wert->palette();
        p.setColor(QPalette::Base, Qt::white);
        form.CV_Wert->setPalette(p);
    }
    if (ui.chooser_items) {
        // Signals stay blocked while the chooser is cleared and refilled, so no selection handler
        // runs on the transient items; a count of 0 leaves it empty.
        QSignalBlocker block(form.CV_Nummer);
        form.CV_Nummer->clear();
        for (int i = 1; i <= *ui.chooser_items; ++i)
            form.CV_Nummer->addItem(QString::number(i));
    }
}

} // namespace velmor
