#pragma once
#include "lists/vehicle_list_file.h"

#include <QObject>
#include <QString>
#include <optional>

namespace velmor {

class Hauptform;
struct Session;

// The folder of saved vehicle lists: "CV_listen" in the user's folder (an existing folder of that
// name in any letter case is taken), created when missing.
QString vehicle_list_folder();

// The caption title of a list path: its file name.
QString list_caption_title(const QString& path);

// Reads a saved list whole; a file that cannot be opened or is malformed is told (its path, and
// the line of the fault) and gives none.
std::optional<VehicleList> read_saved_list(const Session& s, const QString& path);

// File > Open, Save and Save as of the main window for saved vehicle lists.
class SavedLists : public QObject {
    Q_OBJECT
  public:
    explicit SavedLists(Hauptform& form);

    void mnu_open_Click();
    void mnu_save_Click();
    void mnu_save_as_Click();
    // Writes the current vehicle list to path after the overwrite question; true when the file
    // was written, which then becomes the current list file.
    bool save_data(const QString& path);

  private:
    bool nothing_to_save();
    bool unwritten_values_settled();
    void save_as();
    void message(const QString& text);
    void show_explanations();
    void list_opened();
    void apply_opened_settings();

    Hauptform& form_;
    Session& s_;
};

// Wires File > Open, Save and Save as.
SavedLists* install_lists(Hauptform& form);

} // namespace velmor
