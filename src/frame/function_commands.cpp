/*
 * Turns function command numbers and stored command codes into the names shown to the user.
 */
#include "function_commands.h"

#include "session.h"

namespace velmor {

std::optional<QString> function_command_name(const Session& s, int command) {
    if (command >= 0 && command <= 68) return s.caption_text(134 + command);
    if (command == 69 || command == 70) return s.caption_text(920 + command);
    return std::nullopt;
}

QString stored_command_name(const Session& s, int code) {
    // Code 130 gives command 2 with bit 128 set.
    const int command = code & 127;
    QString name = function_command_name(s, command).value_or(QString::number(command));
    if (code & 128) name += u' ' + s.message_text(983);
    return name;
}

} // namespace velmor
