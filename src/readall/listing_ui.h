#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace velmor {

class Hauptform;

// What a listing changes on the main window besides the list and the tables.
struct ListingUi {
    struct MenuChange {
        QString name;
        std::optional<bool> visible;
        std::optional<bool> enabled;
    };
    std::optional<QString> programm_kennung; // caption; shown when set
    std::optional<QString> cv_zeile;         // caption; shown when set
    bool hide_cv_zeile = false;              // hidden at the start of a listing
    std::optional<int> chooser_items;        // refill CV_Nummer with "1".."N"
    std::vector<MenuChange> menus;
    std::optional<QString> failure; // why the listing could not list the decoder
    bool value_field_white = false; // CV_Wert back to its resting colour
    // The listing wrote to the decoder and read it again; that read has listed and finished.
    bool read_again = false;

    void menu(const QString& name, std::optional<bool> visible, std::optional<bool> enabled = std::nullopt) {
        menus.push_back({name, visible, enabled});
    }
};

// Puts a listing's window changes on the main window.
void apply_listing_ui(Hauptform& form, const ListingUi& ui);

} // namespace velmor
