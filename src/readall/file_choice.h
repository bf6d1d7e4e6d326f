#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace velmor {

// What the choice of a decoder's explanation and standard-value files depends on.
struct FileChoiceInputs {
    int chip_code = 0;
    int decoder_type = 0;
    int firmware_sublevel = 0;
    int firmware_number = 0;
    int lane_control_on = 0; // only 1 means on
    int module_version = 0;
    int language = 1;
    bool generation_180 = false; // speed_range_text equals message text 299
};

struct ExplanationChoice {
    enum Kind { File, NoFile, FirmwareMessage } kind = NoFile;
    QString file;
    QString companion; // empty: the choice names no companion
};

// The explanation file ("CV_exp...") of a decoder. Type 7 with firmware 5, 6 or 8 and lane
// control off gives FirmwareMessage instead of a file.
ExplanationChoice choose_explanation_file(const FileChoiceInputs& in);

struct StandardChoice {
    QString file;
    QString companion; // empty: the choice names no companion
};
// The standard-value file ("CV_Standart...") of a decoder; nullopt when none fits.
std::optional<StandardChoice> choose_standard_file(const FileChoiceInputs& in);

// The secondary file of types 7 and 8 with firmware 6 ("QN") or 7 ("Tacho" in German, the
// language's QN file otherwise), of the explanation files or of the standard-value files;
// nullopt for other decoders and languages outside 1 to 5.
std::optional<QString> secondary_file(bool standard_values, int decoder_type, int firmware_number,
                                      int language);

// The replacement file of a ZR module with hardware code 43 ("..._240216..._neu.txt").
std::optional<QString> replacement_file(bool standard_values, int language);

// Every name the two choices can give (files and companions), for the data files that must exist.
QStringList all_chosen_file_names();

} // namespace velmor
