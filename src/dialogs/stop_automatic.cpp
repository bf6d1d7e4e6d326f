/*
 * Holds the rules shared by the bus-stop and fire-brigade automatic dialogs: the limits of their
 * six number fields, the stop-light bit string of CV112 with its indicator boxes, and the list of
 * CV writes that OK sends. A dialog checks each field with check_automatic_field and edits the
 * light string through with_bit and with_indicators. It then gathers an AutomaticEntries and hands
 * the result of automatic_writes to run_automatic_writes, which sends them in order and moves the
 * main list's selection.
 */
#include "stop_automatic.h"

#include "editing/main_list_lines.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"
#include "link/cv_writes.h"
#include "platform/whole_number.h"

#include <QListView>

namespace velmor {

const std::array<AutomaticField, 6>& automatic_fields() {
    static const std::array<AutomaticField, 6> fields = {{
        {109, 1, 63, 248, 251, "1"},
        {110, 1, 28, 248, 249, "1"},
        {103, 0, 63, 252, 251, "0"},
        {104, 1, 63, 248, 251, "1"},
        {105, 1, 28, 248, 249, "1"},
        {106, 1, 63, 248, 251, "1"},
    }};
    return fields;
}

const AutomaticField& automatic_field(int cv) {
    for (const AutomaticField& f : automatic_fields())
        if (f.cv == cv) return f;
    // An unknown CV falls back to the first field, CV109's, so a caller always gets a reference.
    return automatic_fields()[0];
}

FieldCheck check_automatic_field(const AutomaticField& f, const QString& text) {
    const std::optional<double> v = number_value(text);
    // Empty or non-numeric text gets message 247 and the field's empty text as its replacement.
    if (!v) return {0, 247, QString::fromLatin1(f.empty_text)};
    // The bounds apply to the number as typed: 0.5 is below 1, 63.4 above 63.
    if (*v < f.low) return {0, f.below_message, QString::number(f.low)};
    if (*v > f.high) return {0, f.above_message, QString::number(f.high)};
    // A value within the bounds is rounded to a whole number: 4.6 gives 5.
    return {*whole_number<int>(*v, Rounding::Nearest), 0, {}};
}

int bit_string_value(const QString& bits) {
    int value = 0;
    for (const QChar c : bits)
        value = value * 2 + (c == u'1' ? 1 : 0);
    return value;
}

QString with_bit(QString bits, int pos, bool on) {
    // A position outside the string leaves it unchanged.
    if (pos >= 1 && pos <= bits.size()) bits[pos - 1] = on ? u'1' : u'0';
    return bits;
}

IndicatorBoxes indicator_boxes(const QString& bits) {
    const bool right = bits.mid(kRightIndicatorPos - 1, 1) == u"1";
    const bool left = bits.mid(kLeftIndicatorPos - 1, 1) == u"1";
    // Both indicator bits set means hazard, and then neither the left nor the right box is shown.
    if (left && right) return {false, false, true};
    return {left, right, false};
}

QString with_indicators(QString bits, const IndicatorBoxes& b) {
    bits = with_bit(bits, kRightIndicatorPos, b.right || b.hazard);
    return with_bit(bits, kLeftIndicatorPos, b.left || b.hazard);
}

std::vector<AutomaticWrite> automatic_writes(const AutomaticEntries& e, const CvTable& table) {
    std::vector<AutomaticWrite> writes;
    // The automatic's own CVs take its values in column 15 too: what was typed for them ends. CV23
    // is not the automatic's: a value typed for it still waits.
    const auto own = [](int cv, int value) {
        return AutomaticWrite{cv, value, std::nullopt, TypedValue::Ends};
    };
    // An accepted 0 is a value like any other: it goes to the decoder unless it holds it already.
    const auto add = [&](int cv, int value) {
        const std::optional<double> loaded = number_value(table.cell(cv, 2));
        // A loaded 0 with a value of 0 gives no write; a loaded 5 with 0, or a cell that is no
        // number, gives one.
        if (value > 0 || !loaded || *loaded != value) writes.push_back(own(cv, value));
    };
    add(100, e.cv100);
    for (const int cv : {109, 110, 103, 104, 105, 106}) {
        for (std::size_t i = 0; i < automatic_fields().size(); ++i)
            if (automatic_fields()[i].cv == cv) add(cv, e.fields[i]);
    }
    // The light strings are compared as text, so CV112 is written only when a box click changed
    // the string.
    if (e.lights != e.lights_loaded) writes.push_back(own(112, bit_string_value(e.lights)));
    // 123 when the second light is chosen, else 1, so a written CV111 is never 0.
    writes.push_back(own(111, e.light2 ? 123 : 1));
    if (e.cv23) writes.push_back({23, *e.cv23});
    return writes;
}

WriteRun run_automatic_writes(Session& s, const std::vector<AutomaticWrite>& writes, QListView* list) {
    const auto select = [&s, list](int cv) {
        const int index = cv_line_index(s.main_list.stringList(), cv);
        // The selection moves only when a list view is given and the CV has a line in the main
        // list.
        if (list && index >= 0) list->setCurrentIndex(s.main_list.index(index));
    };
    select(100);
    const WriteRun run = write_cv_sequence(s, writes, {.pause_seconds = 0});
    // Only the writes made, run.written of them, move the selection, so the last line selected is
    // CV23's when it was written, else CV100's.
    for (int i = 0; i < run.written; ++i) {
        const int cv = writes[static_cast<std::size_t>(i)].cv;
        if (cv == 100 || cv == 23) select(cv);
    }
    return run;
}

} // namespace velmor
