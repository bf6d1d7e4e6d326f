/*
 * Builds the comparison views that set a saved vehicle list beside the decoder's values, a
 * standard list beside them, or two saved lists side by side. Each path first reads its list or
 * lists. Outside expert mode, it then refuses pairs whose chip, speed range or type reply differ,
 * showing the reason through the prompts service. Accepted comparisons store the compared list in
 * the session's compare state and return difference lines followed by closing identity lines. A
 * failed read returns a default view, and a refusal returns a refused view.
 */
#include "comparisons.h"

#include "cvtable/standard_values.h"
#include "frame/cv_list_format.h"
#include "frame/shared_procedures.h"
#include "lists/model_standard_lists.h"
#include "lists/saved_lists.h"
#include "platform/prompts.h"
#include "platform/whole_number.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace velmor {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Texts of the comparisons.
constexpr int kCalibrationText = 834;
constexpr int kVehicle328Text = 835; // three lines after the chip message of a 328 vehicle

// Without a prompts service the message is dropped.
void tell(const Session& s, const QString& text) {
    if (Prompts* p = s.services.prompts) p->message(text);
}

// Joins message texts by number with CR LF between them. For example, {165, 164} gives text 165,
// CR LF, text 164.
QString joined(const Session& s, std::initializer_list<int> texts) {
    QStringList parts;
    for (int n : texts)
        parts << s.message_text(n);
    return parts.join(kCrLf);
}

// A 328 flag wins over a 168 flag. With neither set the chip is unknown (nullopt).
std::optional<bool> main_chip(const DecoderIdentity& id) {
    if (id.chip_is_328) return true;
    if (id.chip_is_168) return false;
    return std::nullopt;
}

// The number of CV lines a list holds.
int cv_rows(const VehicleList& list) {
    return std::min(list.row_count, static_cast<int>(list.lines.size()) - 1);
}

// The CV rows of a list, split as every list reader splits them.
CvTable row_table(const VehicleList& list) {
    // Rows 1 up to cv_rows are stored under their own row numbers.
    CvTable table;
    for (int row = 1; row <= cv_rows(list); ++row)
        store_cv_line(table, row, list.lines.value(row));
    return table;
}

// The list type of a list: its footer's, else that of the main window's data.
int list_type(const Session& s, const VehicleList& list) {
    return list.footer ? list.footer->decoder_type : s.link.decoder_type;
}

// reply_codes are the type replies a decoder must have given to be compared with the entry.
// list_type picks the entry's difference layout.
struct EntryRow {
    StandardEntry entry;
    std::initializer_list<int> reply_codes;
    const char* model_word; // as the refusal names it
    int list_type;
};

const EntryRow& entry_row(StandardEntry e) {
    // Both VM04 entries use list type 0, and VM06 accepts two reply codes.
    static const EntryRow rows[] = {
        {StandardEntry::VelmorZr, {80}, " VM-ZR", 80}, {StandardEntry::VM07, {27}, "  VM07", 7},
        {StandardEntry::VM08, {28}, "  VM08", 8},      {StandardEntry::VM05, {25}, "  VM05", 5},
        {StandardEntry::VM06, {16, 26}, "  VM06", 6},  {StandardEntry::VM04_neu, {14}, "  VM04", 0},
        {StandardEntry::VM04, {4}, "  VM04", 0},
    };
    for (const EntryRow& r : rows)
        if (r.entry == e) return r;
    // An entry missing from the table gets the first row.
    return rows[0];
}

// Codes not listed give an empty name, so the refusal then ends with " = " and nothing after it.
QString reply_model_name(int code) {
    switch (code) {
    case 4:
    case 14:
        return QStringLiteral("VM04");
    case 25:
        return QStringLiteral("VM05");
    case 16:
    case 26:
        return QStringLiteral("VM06");
    case 27:
        return QStringLiteral("VM07");
    case 28:
        return QStringLiteral("VM08");
    case 80:
        return QStringLiteral("VM-ZR");
    default:
        return {};
    }
}

ComparisonView listed(QStringList lines, const QString& left_heading, const QString& right_heading) {
    return {ComparisonView::Outcome::Listed, left_heading, right_heading, std::move(lines)};
}

ComparisonView failed() {
    return {};
}

// Shows the message, then returns a refused view with no headings or lines.
ComparisonView refused(const Session& s, const QString& message) {
    tell(s, message);
    return {ComparisonView::Outcome::Refused, {}, {}, {}};
}

// The calibration lines of a list compared with the main window's values: the model line names
// the list's model on both sides.
QStringList calibration_lines(const Session& s, IdentitySide list_side, int list_type,
                              const TextWidth& width) {
    // The main window's side arrives with no model. Both sides get the name for list_type.
    IdentitySide main_side = main_window_side(s);
    main_side.model = list_side.model = compared_model_name(list_type);
    return closing_lines(s.message_text(kCalibrationText), main_side, list_side, width);
}

} // namespace

IdentitySide main_window_side(const Session& s) {
    const DecoderIdentity& id = s.identity;
    // An opened list keeps its stamp line as stored; a read has the stamp's parts.
    const QString stamp = template_is_saved_list(s.files) ? id.identity_stamp : stamp_text(id);
    // The model stays nullopt here, and callers set it.
    return {
        id.identity_line1, id.identity_line2, id.identity_line3, id.identity_line4, stamp, main_chip(id),
        std::nullopt, // the model line names the compared list's model
    };
}

IdentitySide saved_list_side(const std::optional<VehicleListFooter>& footer) {
    // A list without a footer gives an all-empty side.
    if (!footer) return {};
    const VehicleListFooter& f = *footer;
    return {f.identity_line1,
            f.identity_line2,
            f.identity_line3,
            f.identity_line4,
            f.identity_stamp,
            f.chip_is_328,
            compared_model_name(f.decoder_type)};
}

// Checks run in order: chip 168, chip 328, speed range, type reply. The first mismatch picks the
// message. A footer with no chip flag counts as neither chip, so a decoder known as either one is
// refused. For example, a 168 decoder with an unset footer flag: file_168 is false against true,
// which gives texts 170, 171, 172, 164.
std::optional<QString> decoder_list_refusal(const Session& s, const VehicleListFooter& f) {
    const DecoderIdentity& id = s.identity;
    const bool file_168 = f.chip_is_328 == false;
    const bool file_328 = f.chip_is_328 == true;
    if (id.chip_is_168 != file_168) {
        if (id.chip_is_168) return joined(s, {170, 171, 172, 164});
        return joined(s, {170, 173, 174, 164, kVehicle328Text, kVehicle328Text + 1, kVehicle328Text + 2});
    }
    if (id.chip_is_328 != file_328) {
        if (id.chip_is_328) return joined(s, {170, 173, 174, 164});
        return joined(s, {170, 171, 172, 164});
    }
    // Lists of the ZR module carry no speed range.
    if (f.decoder_type < 80 && id.speed_range_text != f.speed_range_text) return joined(s, {165, 164});
    // The type reply compared is the link's current one.
    if (s.link.current_type_reply != f.type_reply) return joined(s, {166, 164});
    return std::nullopt;
}

ComparisonView compare_list_with_decoder(Session& s, const QString& path, const TextWidth& width) {
    CompareState& c = s.compare;
    // The state is wiped before reading, so a failed or refused comparison keeps nothing of the
    // previous one. Only the path is set.
    c = CompareState{};
    c.compare_file_path = path;
    const std::optional<VehicleList> list = read_saved_list(s, path);
    if (!list) return failed();
    // Expert mode skips every check, and a list without a footer is never refused.
    if (list->footer && !s.settings.expert_mode)
        if (const auto refusal = decoder_list_refusal(s, *list->footer)) return refused(s, *refusal);

    c.compare_lines = list->lines;
    c.compare_line_count = cv_rows(*list);
    c.compare_cv_table = row_table(*list);
    c.compare_decoder_type = list_type(s, *list);
    // The decoder's table is passed first and the list's table second.
    QStringList lines = difference_lines(layout_of_list_type(c.compare_decoder_type), s.cv_table,
                                         c.compare_cv_table, s.message_text(301), width);
    lines << calibration_lines(s, saved_list_side(list->footer), c.compare_decoder_type, width);
    // There is no left heading. The right heading is the list's caption.
    return listed(lines, {}, list_caption_title(path));
}

QString standard_entry_file(StandardEntry entry, int language) {
    // Languages outside 1–5 fall back to 1.
    if (language < 1 || language > 5) language = 1;
    switch (entry) {
    case StandardEntry::VelmorZr:
        // When there is no module standard file, the name is empty.
        return module_standard_file(language).value_or(QString());
    case StandardEntry::VM07:
        return standard_list_files(StandardModel::VM07, language).standard;
    case StandardEntry::VM08:
        return standard_list_files(StandardModel::VM08, language).standard;
    case StandardEntry::VM05:
        return standard_list_files(StandardModel::VM05, language).standard;
    case StandardEntry::VM06:
        return standard_list_files(StandardModel::VM06, language).standard;
    case StandardEntry::VM04_neu:
        return standard_list_files(StandardModel::VM04_neu, language).standard;
    case StandardEntry::VM04:
        return standard_list_files(StandardModel::VM04, language).standard;
    }
    return {};
}

std::optional<QString> standard_model_refusal(const Session& s, StandardEntry entry) {
    const EntryRow& row = entry_row(entry);
    // The type reply of the last read, whatever the window shows since; none before the first.
    const int code = s.read_all.reply_type_code;
    // Any one of the entry's reply codes lets it pass. For example, VM06 passes with 16 or 26.
    for (int required : row.reply_codes)
        if (code == required) return std::nullopt;
    // The refusal is text 175, a blank line, text 176 with the entry's padded model word, then
    // text 177, " = " and the model name for the last read's code.
    return s.message_text(175) + kCrLf + kCrLf + s.message_text(176) + QLatin1String(row.model_word) + kCrLf +
           s.message_text(177) + QStringLiteral(" = ") + reply_model_name(code);
}

ComparisonView compare_standard_list(Session& s, StandardEntry entry, const TextWidth& width) {
    // A refusal returns before the compare state is reset, so the previous comparison's state
    // stays.
    if (!s.settings.expert_mode)
        if (const auto refusal = standard_model_refusal(s, entry)) {
            tell(s, *refusal);
            return failed();
        }
    CompareState& c = s.compare;
    c = CompareState{};
    const QString name = standard_entry_file(entry, s.settings.language);
    c.compare_file_path = data_file_path(s.services.program_folder, name);
    ListFiles files;
    const CvListFileResult r =
        read_cv_list_file(c.compare_file_path, files, c.compare_cv_table, {.standard_file = true});
    if (!r.opened) {
        tell(s, s.message_text(223));
        return failed();
    }
    // A damaged file can leave a partly filled table. It is cleared so nothing half-read stays in
    // the compare state.
    if (r.fault_line) {
        c.compare_cv_table.clear();
        tell(s, damaged_file_text(s.texts.var_texts, c.compare_file_path, r.fault_line));
        return failed();
    }
    // Lines are copied from index 1 up, and index 0 of line_buffer is left out.
    for (int k = 1; k <= r.load.lines_stored; ++k)
        c.compare_lines << files.line_buffer[k];
    c.compare_line_count = r.load.rows;
    // The list type comes from the entry's row, not from the file.
    c.compare_decoder_type = entry_row(entry).list_type;

    QStringList lines = difference_lines(layout_of_list_type(c.compare_decoder_type), s.cv_table,
                                         c.compare_cv_table, s.message_text(301), width);
    // A standard list has no identity of its own.
    lines << calibration_lines(s, IdentitySide{}, c.compare_decoder_type, width);
    return listed(lines, {}, list_caption_title(c.compare_file_path));
}

// A missing footer counts as a default footer. Outside expert mode, the first mismatch of chip,
// speed range or type reply sets a refusal and returns. Differing CV row counts are a refusal in
// normal mode but only a yes/no question in expert mode.
TwoListCheck two_list_check(const Session& s, const VehicleList& first, const VehicleList& second) {
    const VehicleListFooter none;
    const VehicleListFooter& a = first.footer ? *first.footer : none;
    const VehicleListFooter& b = second.footer ? *second.footer : none;
    TwoListCheck check;
    if (!s.settings.expert_mode) {
        // Gives nullopt when the footer names no chip, otherwise whether its chip matches is_328.
        // For example, a 328 first list and a 168 second list give false against true, so the
        // texts are 161, 163, 162, 164.
        auto flag = [](const VehicleListFooter& f, bool is_328) {
            return f.chip_is_328 ? std::optional<bool>(*f.chip_is_328 == is_328) : std::nullopt;
        };
        // 162 names the ATmega168 list, 163 the ATmega328 list; the first list's comes first.
        if (flag(a, false) != flag(b, false)) {
            check.refusal =
                flag(a, false) == true ? joined(s, {161, 162, 163, 164}) : joined(s, {161, 163, 162, 164});
            return check;
        }
        if (flag(a, true) != flag(b, true)) {
            check.refusal =
                flag(a, true) == true ? joined(s, {161, 163, 162, 164}) : joined(s, {161, 162, 163, 164});
            return check;
        }
        if (a.speed_range_text != b.speed_range_text) {
            check.refusal = joined(s, {165, 164});
            return check;
        }
        if (a.type_reply != b.type_reply) {
            check.refusal = joined(s, {166, 164});
            return check;
        }
    }
    if (cv_rows(first) != cv_rows(second)) {
        if (s.settings.expert_mode)
            check.question = joined(s, {167, 169});
        else
            check.refusal = joined(s, {167, 168});
    }
    return check;
}

ComparisonView open_two_files(Session& s, const QString& first_path, const QString& second_path,
                              const TextWidth& width) {
    const std::optional<VehicleList> first = read_saved_list(s, first_path);
    if (!first) return failed();
    const std::optional<VehicleList> second = read_saved_list(s, second_path);
    if (!second) return failed();
    const TwoListCheck check = two_list_check(s, *first, *second);
    if (check.refusal) return refused(s, *check.refusal);
    if (check.question) {
        Prompts* p = s.services.prompts;
        // With no prompts service, or any answer but yes, the view is refused without a message.
        if (!p || p->message(*check.question, Buttons::YesNo) != Answer::Yes)
            return {ComparisonView::Outcome::Refused, {}, {}, {}};
    }

    // Lists of both families: the layout with the longer rows, so no CV of either is left out.
    const DifferenceLayout la = layout_of_list_type(list_type(s, *first));
    const DifferenceLayout lb = layout_of_list_type(list_type(s, *second));
    // Two differing vehicle layouts use B. Otherwise the first list's layout decides, including
    // for any pair with a module list.
    const bool vehicle_pair = la != DifferenceLayout::Module && lb != DifferenceLayout::Module;
    const DifferenceLayout layout = vehicle_pair && la != lb ? DifferenceLayout::B : la;
    QStringList lines =
        difference_lines(layout, row_table(*first), row_table(*second), s.message_text(301), width);

    IdentitySide left = saved_list_side(first->footer);
    IdentitySide right = saved_list_side(second->footer);
    // Identity line 1 is a number.
    for (IdentitySide* side : {&left, &right})
        if (const auto n = number_value(side->line1))
            if (const auto w = whole_number<std::int16_t>(*n)) side->line1 = QString::number(*w);
    // The closing heading line shows text 441 over both columns.
    lines << closing_lines(two_column_line(s.message_text(441), s.message_text(441), width), left, right,
                           width);
    // Both headings are the lists' captions, with the first list on the left.
    return listed(lines, list_caption_title(first_path), list_caption_title(second_path));
}

} // namespace velmor
