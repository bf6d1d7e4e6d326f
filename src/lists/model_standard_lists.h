#pragma once
#include "frame/session.h"

#include <QString>
#include <QStringList>
#include <optional>

// The standard lists of the decoder models: a model's standard values and explanations loaded as
// the working list without reading a decoder (menu entries mnu_VM07 ... mnu_VM04).
namespace velmor {

class Hauptform;

enum class StandardModel { VM07, VM08, VM04, VM04_neu, VM05, VM06 };

// The files of a model's standard list; the language chooses them for VM07 and VM08 only.
struct StandardListFiles {
    QString standard;
    QString explanation;
    QString v1; // the file with the CV160 record; empty for the models without one
};
StandardListFiles standard_list_files(StandardModel model, int language);

// Every file name the standard lists can open.
QStringList standard_list_file_names();

// The main list of a loaded standard list from column 2 of the CV table, closing lines included:
// VM07 and VM08 in the layout of their decoder types, the other models in the layout of types 0
// to 6. VM04 (newer), VM05 and VM06 show CV99 after CV98 when with_cv99 and the firmware sublevel
// is 3, with the value of the standard file.
QStringList standard_list_lines(const Session& session, StandardModel model, bool with_cv99 = true);

// Reads the standard-value file, the explanation file and (VM07 and VM08 with a firmware number
// above 0) the CV160 record into fresh tables and makes them the session's only when every file
// was read. Otherwise the fault is told (message texts 1 and 2 around the path, or text 650 with
// the line) and nothing changes.
bool read_standard_list(Session& session, StandardModel model);

// The menu commands: the question whether to read the decoder first (no decoder read yet), the
// load, the detail panel, the main list, the model's identity, title, captions and menus.
void mnu_VM07_Click(Hauptform& form);
void mnu_VM08_Click(Hauptform& form);
void mnu_VM04_Click(Hauptform& form);
void mnu_VM04_neu_Click(Hauptform& form);
void mnu_VM05_Click(Hauptform& form);
void mnu_VM06_Click(Hauptform& form);

// The VM05 list without the question, without the CV99 line and without touching the Enter
// button, the decoder code, the captions or the menus.
void load_vm05_standard_list(Hauptform& form);

// Connects the menu entries to their commands (the entries stay hidden and disabled).
void install_standard_lists(Hauptform& form);

} // namespace velmor
