/*
 * Prints the vehicle CV list. It asks the user for a heading, then prints the heading, a spacer
 * and one line per filled row of the CV table.
 */
#include "vehicle_cv_print.h"

#include "line_printer.h"

#include "frame/session.h"
#include "platform/prompts.h"

namespace velmor {

QStringList vehicle_cv_print_lines(const CvTable& cv_table, int decoder_type, int firmware_number) {
    // The last row depends on the decoder: types below 7 stop at 139 and types 80 and up at 175.
    // Types in between stop at 159 with firmware below 5 and at 172 otherwise.
    const int last = decoder_type < 7 ? 139 : decoder_type >= 80 ? 175 : firmware_number < 5 ? 159 : 172;
    QStringList lines;
    for (int k = 1; k <= last && !cv_table.cell(k, 1).isEmpty(); ++k)
        lines << QStringLiteral("CV %1\t\tWert= ").arg(k) + cv_table.cell(k, 2) + u'\t' + cv_table.cell(k, 4);
    return lines;
}

void mnu_FzCVdrucken_Click(Session& s) {
    Prompts* prompts = s.services.prompts;
    if (!prompts) return;
    const int type = s.link.decoder_type;
    const QString heading =
        prompts->input_box(s.message_text(type < 80 ? 274 : 275), kAppTitle, QString()).value_or(QString());
    // A cancelled or empty heading prints nothing.
    if (heading.isEmpty()) return;
    const QStringList lines = QStringList{heading, QStringLiteral("\r\n\r\n")} +
                              vehicle_cv_print_lines(s.cv_table, type, s.decoder.firmware_number);
    print_lines_or_report(s, lines);
}

} // namespace velmor
