#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// The maintenance log that decoders of types 7 and 8 keep in their memory image: a header record
// at image bytes 553 to 560 and up to 17 dated entries of 8 bytes from byte 561 on.
namespace velmor {

struct DecoderImage;

constexpr int kMaintenanceHeader = 553;
constexpr int kFirstMaintenanceEntry = 561;
constexpr int kMaintenanceEntries = 17;
constexpr int kMaintenanceLogEnd = kFirstMaintenanceEntry + 8 * kMaintenanceEntries - 1; // 696

// Whether image holds a maintenance log: an image of type 7 or 8 that reaches its end.
bool has_maintenance_log(const DecoderImage& image);

struct MaintenanceLog {
    QStringList lines;       // the header (when there is one), then "dd.mm.20yy >> code" per entry
    bool no_entries = false; // the first entry slot is empty
};
MaintenanceLog read_maintenance_log(const DecoderImage& image);

// The language texts of the entries the entry dialog offers, in its order.
const std::vector<int>& maintenance_entry_texts();
// The codes of the header record, which need the maintenance password and a 6-character text.
bool is_protected_maintenance_code(const QString& code);

} // namespace velmor
