#pragma once
#include "link/cv_writes.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

// What the turnout dialogs compute from CV values, apart from their forms.
namespace velmor {

// The turnout kind option that a CV39 text preselects: 2, 3 or 4, or 0 for none. The bits decide in
// order (bit 2 four-way, then bits 1 and 0 "11" three-way, "10" two-way; a later one wins), so 6
// preselects two-way and 5 nothing. Text that is no whole number from 0 to 255 preselects none.
int turnout_kind_preset(const QString& cv39);

// The position codes of the correction dialogs' nine options, top to bottom, and the turnout kind
// (CV39) whose positions they are.
struct PositionOption {
    int code;
    int kind;
};
inline constexpr std::array<PositionOption, 9> kPositionOptions{
    {{0, 2}, {1, 2}, {2, 3}, {4, 3}, {8, 3}, {16, 4}, {32, 4}, {64, 4}, {128, 4}}};

// The option of a kind that a stored position value selects; nullopt when the value is no code of
// that kind.
std::optional<int> position_option(int kind, double value);

// The toggle mode option that CV100 preselects: 1 change over at every pass (bit 5), 2 at random
// (bit 6), 0 none; with both bits the every-pass option wins. Text that is no whole number from 0 to
// 255 preselects none.
int toggle_preset(const QString& cv100);

// The writes of the toggle mode: a two-way turnout in start and reset position 1, then the mode
// (option 1 every pass, 2 at random, 0 none) in CV98 to CV100; 0.1 s after each.
std::vector<CvWrite> toggle_writes(int option);

// The writes of the servo set-up: the positions into CV31 onwards, 0.1 s after each, then CV42 = 1
// (the positions are set up).
std::vector<CvWrite> servo_setup_writes(const std::vector<int>& positions);

// The seconds of a return time (CV97 steps of 0.07 s) in the locale's number format.
QString return_time_text(int cv97);

} // namespace velmor
