#pragma once
#include "frame/session.h"

#include <QString>

// The detail fields of the main window for one CV, as the list loaders show them.
namespace velmor {

class Hauptform;

struct DetailTexts {
    QString value;       // CV_Wert: column 2
    QString factory;     // CV_Fabrik: column 3
    QString limit;       // Grenzwert: column 13
    QString name;        // Bezeichnung: column 4
    QString explanation; // Zusatz_Text
};

// Explanation line 1 of row, then lines 2, 3, ... up to the first empty one (at most line 70),
// each on a line of its own. Line 1 counts even when empty.
QString joined_explanation(const ExplanationTable& table, int row);

// Line 1 alone when line 2 is empty; otherwise line 1, an empty line, then lines 2, 3, ... each
// ending in a line break, up to the first empty one (at most line 70).
QString titled_explanation(const ExplanationTable& table, int row);

enum class ExplanationJoin { Plain, Titled };

DetailTexts detail_texts(const Session& session, int cv, ExplanationJoin join = ExplanationJoin::Plain);

// After a list load: current_cv from the chooser's selection (none selected: 0), the fields
// filled, and the chooser, the fields and the write buttons enabled with CV_Wert editable.
// The write-all button is enabled only when write_all is true.
void show_loaded_details(Hauptform& form, bool write_all, ExplanationJoin join = ExplanationJoin::Plain);

} // namespace velmor
