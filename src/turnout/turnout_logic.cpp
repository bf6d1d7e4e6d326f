/*
 * Pure helpers of the turnout dialogs: kind and toggle presets decoded from the bit text of a CV
 * value, a lookup of position codes, the CV batches for the toggle and servo saves, and the return
 * time as text.
 */
#include "turnout_logic.h"

#include "frame/shared_procedures.h"
#include "platform/whole_number.h"

#include <QLocale>

namespace velmor {

int turnout_kind_preset(const QString& cv39) {
    const auto value = whole_value<int>(cv39, Rounding::Nearest);
    if (!value || *value <= 0 || *value > 255) return 0;
    const QString bits = format_bits(*value);
    int kind = 0;
    // Checked in this order, so a later match overwrites an earlier one.
    if (bits[5] == u'1') kind = 4;
    if (bits.mid(6, 2) == u"11") kind = 3;
    if (bits.mid(6, 2) == u"10") kind = 2;
    return kind;
}

std::optional<int> position_option(int kind, double value) {
    for (std::size_t i = 0; i < kPositionOptions.size(); ++i)
        if (kPositionOptions[i].kind == kind && kPositionOptions[i].code == value) return int(i);
    return std::nullopt;
}

int toggle_preset(const QString& cv100) {
    const auto value = whole_value<int>(cv100, Rounding::Nearest);
    if (!value || *value < 0 || *value > 255) return 0;
    const QString bits = format_bits(*value);
    int option = bits[1] == u'1' ? 2 : 0;
    if (bits[2] == u'1') option = 1;
    return option;
}

std::vector<CvWrite> toggle_writes(int option) {
    const int mode = option == 1 ? 32 : option == 2 ? 64 : 0;
    // Any mode other than 0 also puts 32 in CV98: option 2 gives CV98 = 32 and CV100 = 64.
    std::vector<CvWrite> writes{{39, 2}, {40, 0},    {41, 0}, {42, 1}, {98, mode ? 32 : 0},
                                {99, 0}, {100, mode}};
    for (CvWrite& w : writes)
        w.pause_seconds = 0.1;
    return writes;
}

std::vector<CvWrite> servo_setup_writes(const std::vector<int>& positions) {
    std::vector<CvWrite> writes;
    for (std::size_t k = 0; k < positions.size(); ++k)
        writes.push_back({31 + int(k), positions[k], 0.1});
    writes.push_back({42, 1, 0});
    return writes;
}

QString return_time_text(int cv97) {
    // Fifteen significant digits hide the binary rounding: 10 * 0.07 prints as 0.7.
    return QLocale::system().toString(cv97 * 0.07, 'g', 15);
}

} // namespace velmor
