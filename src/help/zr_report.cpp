/*
 * Turns the CV table into a text report. zr_report_kind reads the low four bits and bit 16 of CV98
 * and the low five bits of CV100 to choose a class, vehicle-number or light report. zr_report then
 * fills the caption, the turnout block shared by every kind and the kind's own section.
 * ReportBuilder is a read-only view on the session: it reads CV values from column 2 of the CV
 * table and fetches caption and message texts. zr_report_heading_prompt gives each kind its
 * message number, and 0 for none.
 */
#include "zr_report.h"

#include "editing/text_pieces.h"
#include "frame/function_commands.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"

#include <array>

namespace velmor {

namespace {

class ReportBuilder {
  public:
    explicit ReportBuilder(const Session& s) : s_(s) {}

    const QString& text(int cv) const { return s_.cv_table.cell(cv, 2); }
    int value(int cv) const { return pieces::whole(text(cv)); }
    bool positive(int cv) const { return pieces::val(text(cv)) > 0; }
    // True only when every bit of mask is set: value 6 passes mask 6 but fails mask 5.
    bool has_bits(int cv, int mask) const { return (value(cv) & mask) == mask; }
    QString cap(int n) const { return s_.caption_text(n); }
    QString msg(int n) const { return s_.message_text(n); }
    QString cv_line(int cv) const { return QStringLiteral("CV%1 = ").arg(cv) + text(cv); }

    void turnout_block(QStringList& out) const {
        // Values of CV40 and CV41 that name positions 1 to 4, by turnout kind (CV39, as text).
        static const std::array<std::array<const char*, 4>, 3> values{{
            {"1", "0", nullptr, nullptr},
            {"2", "4", "8", nullptr},
            {"16", "32", "64", "128"},
        }};
        const QString& kind = text(39);
        // CV39 is compared as text, so "02" or an empty cell gives no turnout block.
        if (kind != u"2" && kind != u"3" && kind != u"4") return;
        const int positions = kind.toInt();
        // Row positions - 2 holds the values naming positions 1 upward. With two positions, CV40
        // "0" names position 2, which is caption 13.
        const auto& named = values[positions - 2];
        auto position_line = [&](int cv) {
            for (int p = 0; p < positions; ++p)
                if (text(cv) == QLatin1String(named[p])) out << cap(12 + p);
        };
        // The heading caption is 16 + positions, so three positions give caption 19.
        out << cap(16 + positions) << cap(11);
        position_line(40);
        out << cap(16);
        position_line(41);
        if (positions == 4) out << cap(991);
        out << cap(17);
        // Each position caption is paired with a CV from 31 upward: position 1 with CV31, position
        // 4 with CV34.
        for (int p = 1; p <= positions; ++p)
            out << cap(11 + p) + QStringLiteral(" = ") + text(30 + p);
    }

    void class_report(QStringList& out) const {
        for (int slot = 1; slot <= 8; ++slot) {
            out << msg(487) + u' ' + QString::number(slot) + QStringLiteral(": & ") + msg(488) + u' ' +
                       text(100 + slot);
            const int code = value(100 + slot);
            // The slot's code selects the CV 120 + code that holds its function bits; code 3 reads
            // CV123. A negative code or one past the table gives no function lines.
            const int functions = code >= 0 && 120 + code < CvTable::kRows ? value(120 + code) : 0;
            const QString bits = format_bits(std::max(functions, 0));
            for (int bit = 0; bit <= 7; ++bit) {
                // The lowest bit is the last character, so bit b is read from the end. Bit 6 names
                // CV 43 + code with its meaning, so code 2 refers to CV45. Every other set bit
                // adds message 489 + bit.
                if (bits.at(bits.size() - 1 - bit) != u'1') continue;
                if (bit == 6)
                    out << msg(495) + QString::number(43 + code) + QStringLiteral(" = ") +
                               explanation_tail(43 + code);
                else
                    out << msg(489 + bit);
            }
            out << QStringLiteral("----");
        }
    }

    // The meaning of the CV's value: its explanation line value + 3 after the first "=".
    QString explanation_tail(int cv) const {
        const int line = value(cv) + 3;
        if (cv < 0 || cv >= ExplanationTable::kRows || line < 3 || line >= ExplanationTable::kLines)
            return {};
        const QString& text = s_.explanation_table.line(cv, line);
        const qsizetype eq = text.indexOf(u'=');
        return eq < 0 ? text : text.mid(eq + 1);
    }

    void vehicle_number_report(QStringList& out) const {
        if (positive(92)) out << cv_line(92) + QStringLiteral(" (") + cap(981) + u')';
        for (int cv = 111; cv <= 118; ++cv)
            if (positive(cv)) out << cv_line(cv) + QStringLiteral(" (") + cap(9) + u')';
        for (int cv = 140; cv <= 171; ++cv) {
            if (positive(cv)) {
                out << cv_line(cv);
                if (has_bits(cv, 64)) out << cap(23);
                // Each of the low four bits names a position, from caption 12 upward; value 5
                // lists captions 12 and 14.
                if (const int f = value(cv) & 15) {
                    QStringList names;
                    for (int p = 0; p < 4; ++p)
                        if (f & (1 << p)) names << cap(12 + p);
                    out << cap(19) + QStringLiteral("\r\n") + names.join(QStringLiteral(", "));
                }
            }
            // Each CV from 140 to 171 is paired with the CV 80 below it, 60 to 91. A positive
            // value there names a stored command.
            const int command_cv = cv - 80;
            if (positive(command_cv)) {
                out << cv_line(command_cv) + u' ' + cap(23);
                out << QStringLiteral("    ") + stored_command_name(s_, value(command_cv));
            }
        }
    }

    void light_report(QStringList& out) const {
        for (int j = 1; j <= 5; ++j) {
            // Light j reads bit j - 1 of CV100, CV99 and CV96, and its command from CV 171 + j.
            // Light 1 uses bit 1 and CV172, light 5 uses bit 16 and CV176.
            const int bit = 1 << (j - 1);
            if (!has_bits(100, bit)) continue;
            out << cap(22 + 2 * j) + cap(23 + 2 * j);
            if (has_bits(99, bit)) out << cap(21);
            if (has_bits(96, bit)) out << cap(22);
            if (positive(171 + j)) out << cap(23) << stored_command_name(s_, value(171 + j));
            out << QStringLiteral("----");
        }
        // Bit 32 of CV100 lies beyond the five lights and adds caption 34 on its own. Bits 32 and
        // 64 of CV98 add captions 35 and 36.
        if (has_bits(100, 32)) out << cap(34);
        out << QStringLiteral("----");
        if (has_bits(98, 32)) out << cap(35);
        if (has_bits(98, 64)) out << cap(36);
    }

  private:
    const Session& s_;
};

} // namespace

ZrReportKind zr_report_kind(const CvTable& cv_table) {
    const int general = pieces::whole(cv_table.cell(98, 2));
    // Class and vehicle number are tested first. Low bits 2 or 4 in CV98 therefore never give the
    // light report, even with light bits set.
    if ((general & 15) == 2) return ZrReportKind::Class;
    if ((general & 15) == 4) return ZrReportKind::VehicleNumber;
    if ((general & 16) || (pieces::whole(cv_table.cell(100, 2)) & 31)) return ZrReportKind::Light;
    return ZrReportKind::None;
}

int zr_report_heading_prompt(ZrReportKind kind) {
    switch (kind) {
    case ZrReportKind::Class:
        return 483;
    case ZrReportKind::VehicleNumber:
        return 484;
    case ZrReportKind::Light:
        return 482;
    case ZrReportKind::None:
        break;
    }
    return 0;
}

ZrReport zr_report(const Session& s) {
    ZrReport r;
    r.kind = zr_report_kind(s.cv_table);
    // The caption starts with a space and holds caption 7 even for None, when no lines are built.
    r.caption = u' ' + s.caption_text(7);
    if (r.kind == ZrReportKind::None) return r;
    const ReportBuilder b(s);
    // The kind caption is 10 for light, 8 for class and 9 for vehicle number.
    const int kind_caption = r.kind == ZrReportKind::Light ? 10 : r.kind == ZrReportKind::Class ? 8 : 9;
    r.caption += QStringLiteral(": ") + s.caption_text(kind_caption);
    // The caption line and a blank line open the report, then the turnout block, which stays empty
    // unless CV39 is 2 to 4, and a separator.
    r.lines << r.caption << QString();
    b.turnout_block(r.lines);
    r.lines << QStringLiteral("----");
    switch (r.kind) {
    case ZrReportKind::Class:
        b.class_report(r.lines);
        break;
    case ZrReportKind::VehicleNumber:
        b.vehicle_number_report(r.lines);
        break;
    case ZrReportKind::Light:
        b.light_report(r.lines);
        break;
    case ZrReportKind::None:
        break;
    }
    return r;
}

} // namespace velmor
