#pragma once
#include "frame/waiting_marks.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace velmor {

struct Session;

// The top of the editor's value scale: 180 for the 0..180 generation, otherwise 168.
int speed_scale_top(const Session& s);

// Stored speed table k (1..4) of a battery decoder, step s (1..28), from the RAM reply;
// nullopt when the reply does not reach that far.
std::optional<int> stored_table_step(const Session& s, int table, int step);
// Whether the RAM reply holds all four stored tables.
bool stored_tables_read(const Session& s);

} // namespace velmor
