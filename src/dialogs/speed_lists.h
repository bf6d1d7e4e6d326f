#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmor {

struct Session;
class LinkControls;

// The speed-step list ("*.fcr", CV97 down to CV70) and the brake list ("*.bcr", CV48, 52, 53, 54).
enum class ListKind { Speed, Brake };

inline const QString kListHeader = QStringLiteral("CV-Nummer;CV-Wert;CV-Text");

// Preset pairs of the five drives: speed-step list and brake list names.
struct DrivePreset {
    const char* speed_list;
    const char* brake_list;
};
inline constexpr DrivePreset kDrivePresets[] = {{"FS_MQ26_12.fcr", "MQ_26_12.bcr"},
                                                {"FS_MQ26_24.fcr", "MQ_26_24.bcr"},
                                                {"FS_MQ46_12.fcr", "MQ_46_12.bcr"},
                                                {"FS_MQ46_24.fcr", "MQ_46_24.bcr"},
                                                {"FS_Tarvo.fcr", "Tarvo.bcr"}};
inline const QString kSpeedFolder = QStringLiteral("FS_listen");
inline const QString kBrakeFolder = QStringLiteral("ABS_listen");

// The folder `name` of the user's folder, matched whatever its case; created as `created` when missing.
QString list_folder(const Session& s, const QString& name, const QString& created);
// A shipped or saved list: the user's folder first, then the program folder; the user's path
// when neither has it.
QString list_file(const Session& s, const QString& folder, const QString& name);

// One value of a list file, with the line it stands on (from 1).
struct ListEntry {
    int cv = 0;
    int value = 0;
    int line = 0;
};
struct ListRead {
    std::vector<ListEntry> entries;
    std::optional<int> bad_line; // a line that could not be read: nothing may be loaded
};
// The list as the loaders read it: the header, then at most 28 lines, of which a speed list's
// 28 name CV97 down to CV70 with the value between their last two ";", and a brake list's first
// four CV48, 52, 53 and 54 with the value in their second field (the lines after them are not
// read). A value is a whole number. A list with another header, fewer lines, a line naming
// another CV or a value that is none fails at that line (the loader then takes none of it).
ListRead read_list(ListKind kind, const QStringList& lines);

// The value between the first ";" and the next ";" found from character `from` (1-based) on; to
// the line's end when no such ";" follows.
QString field_after_first(const QString& line, int from);

// Whether a list may give `value` to `cv`: a byte that the CV's limit expression allows.
bool list_value_allowed(const Session& s, int cv, int value);

// Stages the entries as values waiting to be written (column 15) and marks their main-list
// lines; speed-step values mark each step's own line too. A value equal to the CV's current
// value (the decoder's) waits for nothing: it withdraws the CV's waiting value and its marks.
// listed_only: CVs the main list does not show (no line of their own, for a speed step no step
// line either) are left alone (the list loaders). Write-all keeps its mode. Returns the number
// marked.
int stage_list_values(Session& s, ListKind kind, const std::vector<ListEntry>& entries,
                      bool listed_only = true);

// The list file of `kind` from the CV table (writer of the main window): a value waiting to be
// written (column 15) where one waits, else the CV's value.
QStringList list_file_lines(const Session& s, ListKind kind);
// The brake list as the brake dialog writes it, with the four field texts (CV48, 52, 53, 54).
QStringList brake_dialog_lines(const Session& s, const QStringList& values);

// Asks before a list is saved at path: when a file is there (message texts 112 and 113), or else
// when the program ships a list of its name in the list folder `folder`, in whose place the loaders
// would take the saved one (message text 749). Whether to save.
bool confirm_list_save(const Session& s, const QString& folder, const QString& path);

// The main window's list loaders and saver; `controls` may be null.
bool load_list(Session& s, ListKind kind, const QString& path, LinkControls* controls);
bool save_speed_brake_lists(Session& s, const QString& speed_path, const QString& brake_path);

// The twelve commands of the speed-step and brake lists.
void load_preset_lists(Session& s, int drive, LinkControls* controls); // drive 0..4 of kDrivePresets
void save_preset_lists(Session& s, int drive);
void mnu_Eg_EigenFz_Click(Session& s, LinkControls* controls);
void mnu_Sg_EigenFz_Click(Session& s);

} // namespace velmor
