/*
 * Chooses the names of a decoder's explanation and standard-value data files from a
 * FileChoiceInputs. explanation_rows and standard_rows build an ordered list of Row entries for
 * the decoder's chip code, type and generation. choose_explanation_file and choose_standard_file
 * test those rows in order, and the first whose when predicate holds decides: it builds stem + tag
 * + language suffix + ".txt" plus a companion name from the row's Companion kind. secondary_file
 * and replacement_file build their names directly from type, firmware and language.
 * all_chosen_file_names runs both choices over a grid of inputs to list every name they can give.
 */
#include "file_choice.h"

#include <functional>
#include <vector>

namespace velmor {

namespace {

// Language suffixes of the file families, for languages 1 to 5.
const QStringList kUpperSuffix = {"", "_NL", "_EN", "_ES", "_FR"}; // explanation files of 7, 8, 57
// This family has no underscore, so a standard file for language 3 ends in "en.txt", as in
// CV_Standart_vm08_F3en.txt.
const QStringList kPlainSuffix = {"", "nl", "en", "es", "fr"};     // standard files of 7, 8, 57
const QStringList kLowerSuffix = {"", "_nl", "_en", "_es", "_fr"}; // ZR module files

// Language 1 maps to the first, empty entry; a language outside 1 to 5 gives nullopt, which the
// choosers turn into no file.
std::optional<QString> suffix(const QStringList& family, int language) {
    if (language < 1 || language > 5) return std::nullopt;
    return family[language - 1];
}

bool lane_on(const FileChoiceInputs& in) {
    return in.lane_control_on == 1;
}
bool sub34(const FileChoiceInputs& in) {
    return in.firmware_sublevel == 3 || in.firmware_sublevel == 4;
}

// One row of a choice: when `when` holds, the file is stem + tag + language suffix + ".txt".
enum class Companion { None, V1, V1ForGermanDutchElseSelf, Self };
struct Row {
    std::function<bool(const FileChoiceInputs&)> when;
    const char* stem;             // "CV_exp_vm07", "CV_Standart_vm08", ...
    const char* tag;              // "", "_F3", ...
    const QStringList* languages; // nullptr: no language variants
    Companion companion;
    // Set on a row that yields FirmwareMessage instead of a file; only choose_explanation_file
    // reads it.
    bool firmware_message = false;
};

QString companion_name(const Row& r, const QString& sfx, const QString& file) {
    switch (r.companion) {
    case Companion::None:
        return {};
    case Companion::Self:
        return file;
    case Companion::V1:
        // The V1 name drops the row's tag: stem CV_exp_vm07, tag _F3 and suffix _NL give file
        // CV_exp_vm07_F3_NL.txt with companion CV_exp_vm07_V1_NL.txt.
        return QLatin1String(r.stem) + QStringLiteral("_V1") + sfx + QStringLiteral(".txt");
    case Companion::V1ForGermanDutchElseSelf:
        // Only the empty suffix (language 1) and _NL get a separate V1 file; _EN, _ES and _FR use
        // the main file as its own companion.
        return sfx.isEmpty() || sfx == u"_NL"
                   ? QLatin1String(r.stem) + QStringLiteral("_V1") + sfx + QStringLiteral(".txt")
                   : file;
    }
    return {};
}

// The ZR module's files by module version (sublevel 3 only); the dated names may differ in case.
std::vector<Row> module_rows(const char* undated, const char* dated) {
    // Every predicate also requires sublevel 3, so at any other sublevel, or with a module version
    // above 4, no row matches and no file is chosen.
    auto v = [](int lo, int hi) {
        return [lo, hi](const FileChoiceInputs& i) {
            return i.firmware_sublevel == 3 && i.module_version >= lo && i.module_version <= hi;
        };
    };
    // Versions up to 1 take the undated name; version 3 in language 3, for example, gives
    // CV_exp_Receiver_240216_en.txt.
    return {{v(-32768, 1), undated, "", &kLowerSuffix, Companion::None},
            {v(2, 2), dated, "_010915", &kLowerSuffix, Companion::None},
            {v(3, 3), dated, "_240216", &kLowerSuffix, Companion::None},
            {v(4, 4), dated, "_270222", &kLowerSuffix, Companion::None}};
}

// Types 5 and 6: the "November12" file at sublevel 3, else the "Mai10" file.
std::vector<Row> sublevel_rows(const char* sublevel3, const char* other) {
    auto sub3 = [](const FileChoiceInputs& i) { return i.firmware_sublevel == 3; };
    auto always = [](const FileChoiceInputs&) { return true; };
    // Order matters: the always row decides only when the sublevel-3 row did not match.
    return {{sub3, sublevel3, "", nullptr, Companion::None}, {always, other, "", nullptr, Companion::None}};
}

// Explanation files of types 7 and 8: lane control outranks the firmware number.
std::vector<Row> explanation_rows_78(int type) {
    const char* own = type == 7 ? "CV_exp_vm07" : "CV_exp_vm08";
    auto fw = [](const FileChoiceInputs& in) { return in.firmware_number; };
    // The first row has no stem, so any sublevel other than 3 or 4 ends the search with no file;
    // next, lane control on picks the vm07 _F4 file even for type 8, before any firmware test.
    std::vector<Row> rows = {
        {[](auto& in) { return !sub34(in); }, nullptr, "", nullptr, Companion::None},
        {[](auto& in) { return lane_on(in); }, "CV_exp_vm07", "_F4", &kUpperSuffix, Companion::V1},
        {[fw](auto& in) { return fw(in) < 3; }, own, "", &kUpperSuffix, Companion::V1},
    };
    // For type 7, firmware 3 or 7 take _F3 at sublevel 3 and _F4 otherwise, firmware 4 takes _F3,
    // firmware 5, 6 and 8 give the firmware message, and firmware 9 matches no row.
    if (type == 7) {
        rows.push_back({[](auto& in) {
                            return (in.firmware_number == 3 || in.firmware_number == 7) &&
                                   in.firmware_sublevel == 3;
                        },
                        own, "_F3", &kUpperSuffix, Companion::V1});
        rows.push_back({[](auto& in) { return in.firmware_number == 3 || in.firmware_number == 7; }, own,
                        "_F4", &kUpperSuffix, Companion::V1});
        rows.push_back({[](auto& in) { return in.firmware_number == 4; }, own, "_F3", &kUpperSuffix,
                        Companion::V1ForGermanDutchElseSelf});
        rows.push_back({[](auto& in) {
                            return in.firmware_number == 5 || in.firmware_number == 6 ||
                                   in.firmware_number == 8;
                        },
                        nullptr, "", nullptr, Companion::None, true});
    } else {
        // Type 8 follows type 7 up to firmware 4, then firmware 5 or 8 get an _F5 file; firmware
        // 6, 7 and 9 match no row and choose no file.
        rows.push_back({[](auto& in) { return in.firmware_number == 3 && in.firmware_sublevel == 3; }, own,
                        "_F3", &kUpperSuffix, Companion::V1});
        rows.push_back(
            {[](auto& in) { return in.firmware_number == 3; }, own, "_F4", &kUpperSuffix, Companion::V1});
        rows.push_back({[](auto& in) { return in.firmware_number == 4; }, own, "_F3", &kUpperSuffix,
                        Companion::V1ForGermanDutchElseSelf});
        rows.push_back({[](auto& in) { return in.firmware_number == 5 || in.firmware_number == 8; }, own,
                        "_F5", &kUpperSuffix, Companion::V1});
    }
    return rows;
}

std::vector<Row> explanation_rows(const FileChoiceInputs& in) {
    // Chip code 0 takes the generic CV_exp.txt for every type, with the file as its own companion.
    if (in.chip_code == 0) return {{[](auto&) { return true; }, "CV_exp", "", nullptr, Companion::Self}};
    auto always = [](const FileChoiceInputs&) { return true; };
    switch (in.decoder_type) {
    case 1:
        return {{always, "CV_exp_v1_5", "", nullptr, Companion::None}};
    case 2:
        return {{always, "CV_exp_v1_6", "", nullptr, Companion::None}};
    case 5:
        return sublevel_rows("CV_exp_November12_5", "CV_exp_Mai10_5");
    case 6:
        return sublevel_rows("CV_exp_November12_6", "CV_exp_Mai10_6");
    case 7:
    case 8:
        return explanation_rows_78(in.decoder_type);
    case 57:
        return {{always, "CV_exp_an07", "", &kUpperSuffix, Companion::V1}};
    default:
        break;
    }
    if (in.decoder_type >= 80 && in.decoder_type <= 83)
        return module_rows("CV_exp_Receiver", "CV_exp_Receiver");
    // Any other type, 4 among them, has no explanation file.
    return {};
}

} // namespace

ExplanationChoice choose_explanation_file(const FileChoiceInputs& in) {
    for (const Row& r : explanation_rows(in)) {
        if (!r.when(in)) continue;
        ExplanationChoice c;
        // Checked before the stem, since a firmware-message row has none.
        if (r.firmware_message) {
            c.kind = ExplanationChoice::FirmwareMessage;
            return c;
        }
        if (!r.stem) return c; // a row that opens nothing
        QString sfx;
        if (r.languages) {
            const auto s = suffix(*r.languages, in.language);
            // A language outside 1 to 5 returns a NoFile choice at once instead of trying later
            // rows.
            if (!s) return c;
            sfx = *s;
        }
        c.kind = ExplanationChoice::File;
        c.file = QLatin1String(r.stem) + QLatin1String(r.tag) + sfx + QStringLiteral(".txt");
        c.companion = companion_name(r, sfx, c.file);
        return c;
    }
    // No row matched, so the default choice of kind NoFile is returned.
    return {};
}

namespace {

std::vector<Row> standard_rows_78(int type) {
    const char* own = type == 7 ? "CV_Standart_vm07" : "CV_Standart_vm08";
    auto sub = [](int s) { return [s](const FileChoiceInputs& i) { return i.firmware_sublevel == s; }; };
    std::vector<Row> rows;
    // Type 8 at sublevel 3 with lane control on takes type 7's _F4 file, ahead of its own rows.
    if (type == 8)
        rows.push_back({[](auto& i) { return i.firmware_sublevel == 3 && lane_on(i); }, "CV_Standart_vm07",
                        "_F4", &kPlainSuffix, Companion::V1});
    // At sublevel 3 the firmware bounds are tried in order: below 3 no tag, below 5 _F3, anything
    // else _F5 as its own companion. Firmware 4 in language 2, for example, gives
    // CV_Standart_vm07_F3nl.txt.
    rows.push_back({[sub](auto& i) { return sub(3)(i) && i.firmware_number < 3; }, own, "", &kPlainSuffix,
                    Companion::V1});
    rows.push_back({[sub](auto& i) { return sub(3)(i) && i.firmware_number < 5; }, own, "_F3", &kPlainSuffix,
                    Companion::V1});
    rows.push_back({sub(3), own, "_F5", &kPlainSuffix, Companion::Self});
    // At sublevel 4 only the listed firmware get an _F4 file: type 7 firmware 5, 8 or 9 with lane
    // control off, and type 8 firmware 5, 6, 8 or 9, get none.
    if (type == 7) {
        rows.push_back({[sub](auto& i) {
                            return sub(4)(i) && (lane_on(i) || i.firmware_number < 5 ||
                                                 i.firmware_number == 6 || i.firmware_number == 7);
                        },
                        own, "_F4", &kPlainSuffix, Companion::V1});
    } else {
        rows.push_back(
            {[sub](auto& i) { return sub(4)(i) && (i.firmware_number < 5 || i.firmware_number == 7); }, own,
             "_F4", &kPlainSuffix, Companion::V1});
    }
    return rows;
}

std::vector<Row> standard_rows(const FileChoiceInputs& in) {
    auto always = [](const FileChoiceInputs&) { return true; };
    // The 180 generation knows only chip codes 0 and 1, whatever the type.
    if (in.generation_180) {
        if (in.chip_code == 0) return {{always, "CV_Standart180", "", nullptr, Companion::None}};
        if (in.chip_code == 1) return {{always, "CV_Standart180_v1", "", nullptr, Companion::None}};
        return {};
    }
    if (in.chip_code == 0) return {{always, "CV_Standart172", "", nullptr, Companion::None}};
    // Chip codes other than 0, 1 and 2 get no standard file.
    if (in.chip_code != 1 && in.chip_code != 2) return {};
    switch (in.decoder_type) {
    case 1:
        return {{always, "CV_Standart172_v1_5", "", nullptr, Companion::None}};
    case 2:
        return {{always, "CV_Standart172_v1_6", "", nullptr, Companion::None}};
    case 4:
        return {{always, "CV_Standart_Mai10_4", "", nullptr, Companion::None}};
    case 5:
        return sublevel_rows("CV_Standart_November12_5", "CV_Standart_Mai10_5");
    case 6:
        return sublevel_rows("CV_Standart_November12_6", "CV_Standart_Mai10_6");
    case 7:
    case 8:
        return standard_rows_78(in.decoder_type);
    case 57:
        return {{always, "CV_Standart_an07", "", &kPlainSuffix, Companion::V1}};
    default:
        break;
    }
    if (in.decoder_type >= 80 && in.decoder_type <= 83)
        return module_rows("CV_Standart_receiver", "CV_Standart_Receiver");
    return {};
}

} // namespace

std::optional<StandardChoice> choose_standard_file(const FileChoiceInputs& in) {
    for (const Row& r : standard_rows(in)) {
        if (!r.when(in)) continue;
        QString sfx;
        if (r.languages) {
            const auto s = suffix(*r.languages, in.language);
            // A language outside 1 to 5 ends the search with nullopt.
            if (!s) return std::nullopt;
            sfx = *s;
        }
        StandardChoice c;
        c.file = QLatin1String(r.stem) + QLatin1String(r.tag) + sfx + QStringLiteral(".txt");
        c.companion = companion_name(r, sfx, c.file);
        return c;
    }
    return std::nullopt;
}

std::optional<QString> secondary_file(bool standard_values, int decoder_type, int firmware_number,
                                      int language) {
    if ((decoder_type != 7 && decoder_type != 8) || (firmware_number != 6 && firmware_number != 7))
        return std::nullopt;
    const auto sfx = suffix(kPlainSuffix, language);
    if (!sfx) return std::nullopt;
    // For an explanation file, type 8 with firmware 6 in language 3 gives CV_exp_vm08QNen.txt, and
    // firmware 7 in language 1 gives CV_exp_vm07Tacho.txt.
    const QString stem =
        (standard_values ? QStringLiteral("CV_Standart_vm0") : QStringLiteral("CV_exp_vm0")) +
        QString::number(decoder_type);
    // Firmware 7 places its lines apart from firmware 6, so it takes the Tacho file in every
    // language (a firmware-6 file would put its texts into the wrong rows).
    return stem + (firmware_number == 7 ? QStringLiteral("Tacho") : QStringLiteral("QN")) + *sfx +
           QStringLiteral(".txt");
}

std::optional<QString> replacement_file(bool standard_values, int language) {
    const auto sfx = suffix(kLowerSuffix, language);
    if (!sfx) return std::nullopt;
    // Language 2, for example, gives CV_exp_Receiver_240216_nl_neu.txt, with the suffix placed
    // before _neu.
    return (standard_values ? QStringLiteral("CV_Standart_Receiver_240216")
                            : QStringLiteral("CV_exp_Receiver_240216")) +
           *sfx + QStringLiteral("_neu.txt");
}

QStringList all_chosen_file_names() {
    QStringList names;
    FileChoiceInputs in;
    // Walks 2 × 3 × 11 × 3 × 10 × 2 × 6 × 5 = 118800 input combinations. Types 80 and 81 stand for
    // the modules, whose rows are the same for 80 to 83. Secondary and replacement names are not
    // added.
    for (int gen : {0, 1})
        for (int chip : {0, 1, 2})
            for (int type : {0, 1, 2, 4, 5, 6, 7, 8, 57, 80, 81})
                for (int sub : {2, 3, 4})
                    for (int fw = 0; fw <= 9; ++fw)
                        for (int lane : {0, 1})
                            for (int mv = 0; mv <= 5; ++mv)
                                for (int lang = 1; lang <= 5; ++lang) {
                                    in = {chip, type, sub, fw, lane, mv, lang, gen == 1};
                                    const auto e = choose_explanation_file(in);
                                    if (e.kind == ExplanationChoice::File) names << e.file << e.companion;
                                    if (const auto s = choose_standard_file(in))
                                        names << s->file << s->companion;
                                }
    // Rows without a companion add empty names, which are removed before de-duplication and
    // sorting.
    names.removeAll(QString());
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace velmor
