#pragma once
#include <QString>
#include <optional>

namespace velmor {

struct Session;

// Function commands of the ZR module by number: command n is named by caption text 134 + n
// (0 "no command" to 68); commands 69 and 70, which only modules with image byte 477 above 0
// know, by caption texts 989 and 990. nullopt for any other number.
std::optional<QString> function_command_name(const Session& s, int command);

// The name of a stored command code: bits 0 to 6 are the command, bit 7 (128) sends it
// continuously (message text 983 follows the name). A code without a named command shows itself.
QString stored_command_name(const Session& s, int code);

} // namespace velmor
