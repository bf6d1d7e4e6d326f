#pragma once
#include "frame/session.h"

#include <QStringList>
#include <optional>
#include <span>

namespace velmor {

// Reading the identification that every memory-image listing ends with.
// Image positions: chip code 192, generation 1 + 2, line 1 at 59, the four 8-character
// fields from 481 (the last one the stamp, 505..512).

// count image bytes from position first as text in the files' code page (Windows-1252).
QString image_text(const DecoderImage& image, int first, int count);

// Chip flags, generation text, identity lines 1 to 4 and the stamp, from the image.
void read_identity_fields(const DecoderImage& image, const TextTables& texts, DecoderIdentity& id);

// The stamp decoded into its list line ("C 15. März 2021 #12 34"), or nullopt when its
// first character is none of C, J, S, M, F. The year shown is the one stamp_year's rule gives.
std::optional<QString> stamp_line(const QString& stamp, const TextTables& texts);

// The stamp parts (letter, year, serial digits, day, month, serial); stamp_year is left as it
// was for a year code outside its ranges.
void decode_stamp_parts(const QString& stamp, const TextTables& texts, DecoderIdentity& id);

// Empties the stamp parts and the stamp text, so a listing never leaves an earlier decoder's.
void reset_stamp_parts(DecoderIdentity& id);

// The year of a stamp's year code, 0 when the code lies in none of the ranges.
int stamp_year_of(int code);

// The stamp line a saved list keeps ("C 15.März.2021 #12  34"), from the stamp parts; " .. #  "
// without any.
QString stamp_text(const DecoderIdentity& id);

// The key of the decoder an image was read from.
DecoderKey image_decoder_key(const DecoderImage& image);

// The key of the decoder a saved list was saved from, by its type, the firmware its header names
// and its stamp line, whose month name is looked up in the message tables of every language
// (month_texts); a list without a stamp line names no decoder.
DecoderKey saved_list_decoder_key(int type, std::optional<int> firmware,
                                  const std::optional<QString>& stamp_line,
                                  std::span<const TextTable> month_texts);

// The nine lines of the block: " ", heading 447, line 1, " ", heading 448, lines 2..4, stamp line.
QStringList identity_list_lines(const DecoderIdentity& id, const std::optional<QString>& decoded_stamp,
                                const TextTables& texts);

} // namespace velmor
