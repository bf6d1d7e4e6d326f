#pragma once
#include "frame/session.h"
#include "readall/decoder_identity_block.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// Saved vehicle lists ("*.vmr"): a header "text*firmware", one CV line per CV row, the footer
// from "Ende CV" with the decoder's identity, and the tail up to "Ende FS" (with the calculated
// block of battery decoders). One reader and one writer for every part of the program.
namespace velmor {

inline const QString kEndCvLine = QStringLiteral("Ende CV");
inline const QString kEndFsLine = QStringLiteral("Ende FS");
inline const QString kFirmwareVersionKey = QStringLiteral("Firmware_Version");
// From this many lines on a file must have a footer; a shorter one may have one, or be CV rows only.
constexpr int kFooterFileLines = 151;

// The identity a footer carries.
struct VehicleListFooter {
    QString identity_line1;
    QString identity_line2;
    QString identity_line3;
    QString identity_line4;
    QString identity_stamp;
    int decoder_type = 0;
    // The chip line: "ATmega168" or "ATmega328"; anything else names no chip.
    std::optional<bool> chip_is_328;
    int chip_code = 0;
    QString speed_range_text; // decoder lists only
    QString type_reply;
};

struct VehicleList {
    QStringList lines;                  // line k of the file at index k - 1
    std::optional<int> header_firmware; // the number after the header's first "*"; none without "*"
    int row_count = 0;                  // CV row r is line r + 1
    int end_cv_line = 0;                // line number of the first "Ende CV" (files with a footer)
    std::optional<VehicleListFooter> footer;
};

enum class VehicleListFault {
    None,
    TooManyLines,    // more lines than the line buffer holds (550)
    NoEndCv,         // a file with a footer but no line "Ende CV" where it can stand
    TooManyRows,     // more CV rows than the CV table holds (256)
    TooManyFields,   // a CV line of more than 16 fields
    BadHeaderNumber, // the header's text after "*" is no number
    BadFooterNumber, // the decoder type or chip code line is no number
    Cut,             // the file ends early: no CV row 1, no "Ende FS" after the footer, or a last
                     // line without its line end
    Binary,          // a control character in the header or a CV row
    BadRow,          // a CV row that is not "CV number;value;factory value;rest"
    WrongCv,         // a CV row whose CV number is not that of its row
    BadValue,        // a value or factory value that is no number the CV holds
};

struct VehicleListRead {
    VehicleList list;
    VehicleListFault fault = VehicleListFault::None;
    int line = 0; // the file line (from 1) of a fault
    bool ok() const { return fault == VehicleListFault::None; }
};

// The footer whose "Ende CV" line is line end_cv_line (from 1) of lines; on a footer number that
// is none, nullopt and bad_line names its line.
std::optional<VehicleListFooter> read_vehicle_list_footer(const QStringList& lines, int end_cv_line,
                                                          int* bad_line = nullptr);

// Reads the lines of a saved list. A malformed file is refused as a whole (fault and line): every
// CV row k names CV k (a row the writer added past its template has neither CV number nor factory
// value nor rest), its value is empty or one the CV holds (a byte; CV99 also its half steps from
// -51.5 to 75.5, "," or "." before the half) and its factory value empty or a byte. last_line_ended is false
// for a file whose last line has no line end, a file cut short.
VehicleListRead parse_vehicle_list(const QStringList& lines, bool last_line_ended = true);

// Whether some line after the first holds the ZR module's mark "DE05-VU".
bool holds_module_mark(const QStringList& lines);

// The firmware number that the first "Firmware_Version" line from entry first_entry up to entry
// 256 of a line buffer names (one digit, at position 19); nullopt when there is none or no digit.
std::optional<int> firmware_version_digit(const std::vector<QString>& line_buffer, int first_entry);

// The number of CV rows a save writes for a decoder's data (always from row 1).
int saved_row_count(int decoder_type, int firmware_number, int image_byte_80, int chip_code, int line_count);

// Battery decoders keep the main-list text of CV167..CV172 behind a "*" in their rows.
constexpr bool saves_battery_texts(int decoder_type, int firmware_number) {
    return decoder_type < 80 && (firmware_number == 5 || firmware_number == 8);
}

// The calculated block of a battery listing in the main list: from its heading (the line before
// the first table heading ending in " CV163:", or a line holding "Berechnete") to the end.
QStringList calculated_block(const QStringList& main_list);

// What a save writes besides the CV table and the template (line_buffer / line_count).
struct VehicleListSave {
    int decoder_type = 0;
    int firmware_number = 0;
    int image_byte_80 = 0;
    const DecoderIdentity* identity = nullptr;
    QString type_reply;
    std::array<QString, 6> battery_texts; // CV167..CV172
    QStringList calculated_block;
};

struct VehicleListText {
    QStringList lines;
    QString header;               // goes back into line_buffer entry 1
    std::optional<QString> stamp; // the stamp line of a built footer
    bool footer_copied = false;   // the template was a saved list: its own footer was kept
};

// The file's lines. A template that is itself a saved list of line_count rows (an opened list)
// is saved with all its rows and its own footer; otherwise the row table decides.
VehicleListText vehicle_list_text(const CvTable& table, const ListFiles& files, const VehicleListSave& save);

// Whether the template is an opened saved list: its line after the last row is "Ende CV".
bool template_is_saved_list(const ListFiles& files);

// What a save of the session writes: the battery texts come from the opened list's rows or, after
// a read, from the battery listing's lines; the calculated block from the main list.
VehicleListSave vehicle_list_save(const Session& s);

// Puts an opened list into the session: the line buffer (emptied first), line_count, the CV table
// (emptied, then the rows split), the firmware number of its header (0 without "*") and, for a
// file with a footer, the identity, decoder type, chip and type reply.
void commit_vehicle_list(Session& s, const VehicleList& list);

} // namespace velmor
