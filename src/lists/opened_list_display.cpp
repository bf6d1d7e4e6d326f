#include "opened_list_display.h"

#include "cvtable/main_list_listings.h"
#include "cvtable/rebuilt_listings.h"
#include "frame/image_positions.h"
#include "frame/main_list_lines.h"
#include "frame/shared_procedures.h"
#include "frame/waiting_marks.h"
#include "readall/image_listings.h"
#include "readall/listing_tail.h"
#include "readall/module_listing.h"

#include <QHash>
#include <algorithm>

namespace velmor {

namespace {

// The CV table read at memory-image positions: position p gives the value of the CV kept there.
class CvTableBytes {
  public:
    CvTableBytes(const CvTable& table, const std::vector<CvPosition>& positions) : table_(table) {
        for (const CvPosition& p : positions)
            cv_at_.insert(p.position, p.cv);
    }
    int byte(int p) const {
        const auto it = cv_at_.constFind(p);
        if (it == cv_at_.cend()) return 0;
        return std::clamp(static_cast<int>(number_value(table_.cell(*it, 2)).value_or(0)), 0, 255);
    }

  private:
    const CvTable& table_;
    QHash<int, int> cv_at_;
};

// The firmware-6 listing's source for an opened list: shown, not recorded; the identity stays
// the file's.
class CvTableSource final : public ListingSource {
  public:
    CvTableSource(const CvTable& table, int sublevel)
        : bytes_(table, fw6_positions(sublevel)), sublevel_(sublevel) {}
    bool complete() const override { return true; }
    int byte(int p) const override { return bytes_.byte(p); }
    void read_identity(const TextTables&, DecoderIdentity&) const override {}
    ListingUse use() const override { return ListingUse::Show; }
    int sublevel(const DecoderState&) const override { return sublevel_; }

  private:
    static std::vector<CvPosition> fw6_positions(int sublevel) {
        std::vector<CvPosition> positions = core_cv_positions();
        for (int n = 138; n <= 161; ++n)
            positions.push_back({n, n + 631});
        if (sublevel == 4)
            for (int n = 180; n <= 184; ++n)
                positions.push_back({n, n + 631});
        return positions;
    }
    CvTableBytes bytes_;
    int sublevel_;
};

// The sublevel of a firmware-6 list: 4 lists CV180 to CV184, which a list of fewer rows lacks.
int fw6_list_sublevel(const ListFiles& files) {
    return files.line_count >= 184 ? 4 : 3;
}

// A module list names neither the module's version nor its hardware: its display shows the CVs
// of every module lister (the second map at version 3 with hardware code 43 lists them all).
void show_module_rows(Session& s) {
    static const DecoderImage none;
    ImageListingWriter w(s, none, ListingUse::Show);
    list_module_rows(w, ModuleMap::Map2, 3, 43);
    w.finish();
}

void append(Session& s, const QStringList& lines) {
    s.main_list.setStringList(s.main_list.stringList() + lines);
}

} // namespace

std::optional<QString> opened_list_explanation_file(int chip_code, int type, int language, int firmware,
                                                    int line_count) {
    if (chip_code == 0) return QStringLiteral("CV_exp.txt");
    switch (type) {
    case 0:
    case 4:
        return QStringLiteral("CV_exp_Mai10_4.txt");
    case 1:
        return QStringLiteral("CV_exp_v1_5.txt");
    case 2:
        return QStringLiteral("CV_exp_v1_6.txt");
    case 5:
    case 6:
        return QStringLiteral("CV_exp_Mai10_%1.txt").arg(type);
    case 7:
    case 8:
    case 57:
    case 80:
        break;
    default:
        return std::nullopt;
    }
    if (language < 1 || language > 5) return std::nullopt;
    static const char* const kUpper[] = {"", "_NL", "_EN", "_ES", "_FR"};
    static const char* const kLower[] = {"", "_nl", "_en", "_es", "_fr"};
    const QLatin1String upper(kUpper[language - 1]);
    if (type == 57) return QStringLiteral("CV_exp_an07%1.txt").arg(upper);
    if (type == 80) return QStringLiteral("CV_exp_receiver%1.txt").arg(QLatin1String(kLower[language - 1]));
    const QString base = QStringLiteral("CV_exp_vm0%1").arg(type);
    if (firmware == 5) return base + QStringLiteral("_F5") + upper + QStringLiteral(".txt");
    if (firmware == 3 || line_count == 182)
        return base + QStringLiteral("_F3") + upper + QStringLiteral(".txt");
    return base + QStringLiteral(".txt");
}

QStringList opened_lines_type0to6(const Session& s) {
    QStringList lines = fill_list1_lines(s);
    // The list's own CV99 value: an opened list never shows the connected decoder's.
    constexpr int kAfterCv98 = 94;
    if (s.decoder.firmware_sublevel == 3 && lines.size() >= kAfterCv98)
        lines.insert(kAfterCv98, cv_line(99, s.cv_table.cell(99, 2)));
    return lines;
}

QStringList opened_lines_type57(const Session& s) {
    const int bound = std::min(s.files.line_count, 172);
    const int count = bound < 29 ? 0 : bound < 89 ? bound - 28 : bound - 25;
    return rebuilt_cv_lines(s, 181).mid(29, count);
}

QStringList opened_lines_type78(const Session& s) {
    QStringList lines = rebuilt_cv_lines(s, 159);
    if (s.decoder.firmware_number > 0) lines << cv_line(160, s.cv_table.cell(160, 2));
    if (s.decoder.lane_control_on == 1) lines << cv_line(161, s.cv_table.cell(161, 2));
    return lines;
}

bool opened_list_takes_builder(int firmware, int line_count) {
    return firmware == 3 || firmware == 5 || line_count == 182;
}

std::optional<QString> opened_list_model_line(int type, int language) {
    switch (type) {
    case 0:
    case 4:
        return QStringLiteral("VM04");
    case 1:
    case 5:
        return QStringLiteral("VM05");
    case 2:
    case 6:
        return QStringLiteral("VM06");
    case 7:
    case 8:
        return QStringLiteral("VM0%1").arg(type);
    case 57: {
        static const char* const kTrailer[] = {"Anhänger", "Aanhangwagen", "Trailer", "Remolque",
                                               "Bande annonce"};
        if (language < 1 || language > 5) return std::nullopt;
        return QStringLiteral("VM07 ") + QString::fromUtf8(kTrailer[language - 1]);
    }
    default:
        return std::nullopt;
    }
}

QStringList opened_list_closing_lines(const Session& s) {
    const DecoderIdentity& id = s.identity;
    QStringList lines{QString(),         QStringLiteral("Kalibrierung"),
                      id.identity_line1, QString(),
                      id.identity_line2, id.identity_line3,
                      id.identity_line4, id.identity_stamp};
    if (id.chip_is_168) lines << QStringLiteral("ATmega168");
    if (id.chip_is_328) lines << QStringLiteral("ATmega328");
    if (const auto model = opened_list_model_line(s.link.decoder_type, s.settings.language)) lines << *model;
    return lines;
}

OpenedListing list_opened_list(Session& s) {
    OpenedListing out;
    s.main_list.setStringList({});
    const int type = s.link.decoder_type;
    const int fw = s.decoder.firmware_number;
    const int rows = s.files.line_count;
    if (type >= 0 && type <= 6) {
        append(s, opened_lines_type0to6(s));
    } else if (type == 7 || type == 8) {
        if (!opened_list_takes_builder(fw, rows)) {
            append(s, opened_lines_type78(s));
        } else if (fw == 3) {
            append(s, relist_cvs_lines(s, s.decoder.image_byte_80 != 0));
        } else if (fw == 5 || fw == 8) {
            s.main_list.setStringList(relist_battery_lines(s));
        } else if (fw == 6) {
            const DecoderIdentity file_identity = s.identity;
            out.ui = list_fw6_cvs(s, CvTableSource(s.cv_table, fw6_list_sublevel(s.files)));
            s.identity = file_identity;
        } else {
            // 182 rows and no builder of their own (firmware 0, 7, ...): the rebuilt rows, so
            // the list's CVs are shown.
            append(s, relist_cvs_lines(s, false));
        }
    } else if (type == 57) {
        append(s, opened_lines_type57(s));
    } else if (type == 80) {
        out.module = true;
        show_module_rows(s);
    }
    // Firmware-5 lists end with the file's own lines.
    if (fw != 5 || type == 80) append(s, opened_list_closing_lines(s));
    // A list may hold values to write (a row's 15th field): they wait only where they are shown.
    mark_loaded_waiting_values(s);
    // The speed-step editors draw the list's steps, as the standard list's display has them.
    if (!is_zr_module(type))
        for (int cv = 70; cv <= 97; ++cv) {
            const int step = speed_step_value(s.cv_table.cell(cv, 2));
            s.decoder.speed_steps_read[98 - cv] = step;
            if (fw == 4) s.decoder.speed_steps_f5[98 - cv] = step;
        }
    return out;
}

} // namespace velmor
