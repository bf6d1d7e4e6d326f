#pragma once
#include <QString>
#include <QStringList>

namespace velmor {

class CvTable;
struct Session;

// What the ZR module is set up for, by its general function (CV98): class evaluation (2) or
// vehicle-number evaluation (4) first; otherwise the light function (16, or light events in
// CV100). The report and its printing both go by this one rule.
enum class ZrReportKind { None, Class, VehicleNumber, Light };
ZrReportKind zr_report_kind(const CvTable& cv_table);

struct ZrReport {
    ZrReportKind kind = ZrReportKind::None;
    QString caption;   // " " + caption text 7, then ": " and the kind's caption text
    QStringList lines; // empty for no kind
};
// The report of the module's settings in cv_table; it never reads beyond the tables.
ZrReport zr_report(const Session& s);

// The prompt for the printed report's heading (message text 483, 484 or 482); 0 for no kind.
int zr_report_heading_prompt(ZrReportKind kind);

} // namespace velmor
