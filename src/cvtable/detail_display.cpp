#include "detail_display.h"

#include "frame/hauptform.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velmor {

namespace {
// Cell texts carry CR LF from the list files; the fields break lines at LF.
QString shown(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
} // namespace

QString joined_explanation(const ExplanationTable& table, int row) {
    // One panel line per file line: the panel does not wrap, and the file's lines carry no blank
    // at their ends to join them by.
    QString text = table.line(row, 1);
    for (int i = 2; i < ExplanationTable::kLines && !table.line(row, i).isEmpty(); ++i)
        text += QStringLiteral("\r\n") + table.line(row, i);
    return text;
}

QString titled_explanation(const ExplanationTable& table, int row) {
    if (table.line(row, 2).isEmpty()) return table.line(row, 1);
    const QString crlf = QStringLiteral("\r\n");
    QString text = table.line(row, 1) + crlf + crlf;
    for (int i = 2; i < ExplanationTable::kLines && !table.line(row, i).isEmpty(); ++i)
        text += table.line(row, i) + crlf;
    return text;
}

DetailTexts detail_texts(const Session& s, int cv, ExplanationJoin join) {
    const CvTable& t = s.cv_table;
    return {t.cell(cv, 2), t.cell(cv, 3), t.cell(cv, 13), t.cell(cv, 4),
            join == ExplanationJoin::Titled ? titled_explanation(s.explanation_table, cv)
                                            : joined_explanation(s.explanation_table, cv)};
}

void show_loaded_details(Hauptform& form, bool write_all, ExplanationJoin join) {
    Session& s = form.session();
    // The program fills the value field here; its change handler must not take it as typed.
    s.flags.filling_fields = true;
    s.current_cv = form.CV_Nummer->currentIndex() + 1;
    const DetailTexts d = detail_texts(s, s.current_cv, join);
    form.CV_Wert->setText(d.value);
    form.CV_Fabrik->setText(d.factory);
    form.Grenzwert->setText(d.limit);
    form.Bezeichnung->setPlainText(shown(d.name));
    form.Zusatz_Text->setPlainText(shown(d.explanation));

    if (QAction* a = form.action(QStringLiteral("mnu_fahrstufen"))) a->setEnabled(true);
    form.Alle_speichern->setEnabled(write_all);
    form.Einzelne_speichern->setEnabled(true);
    form.CV_Nummer->setEnabled(true);
    form.CV_Wert->setEnabled(true);
    form.CV_Fabrik->setEnabled(true);
    form.Grenzwert->setEnabled(true);
    form.CV_Wert->setReadOnly(false);
    s.flags.filling_fields = false;
}

} // namespace velmor
