#pragma once
#include <array>
#include <optional>

// Which CVs get the eight bit boxes, and which of them write the boxes' sum into the value field.
namespace velmor {

struct DecoderState;

// Whether the selection enables the bit boxes for cv and ticks them from the value (true), or
// disables and clears them (false); nullopt for a decoder type that leaves them as they are.
std::optional<bool> has_bit_editor(int decoder_type, const DecoderState& decoder, int cv);

// Whether a tick writes the sum of the ticked boxes into the value field.
bool sums_bit_boxes(int decoder_type, const DecoderState& decoder, int cv);

// The boxes for a value, index 0 = Check1 .. index 7 = Check128, from the first eight characters
// of its bit string (a value of 256 or more ticks its highest eight bits).
std::array<bool, 8> bit_box_values(double value);

} // namespace velmor
