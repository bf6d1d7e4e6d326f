/*
 * Opens the programming unit's port on demand; a port already open counts as success, and a
 * missing port service fails without a message.
 */
#include "port_open.h"

#include "session.h"

#include "platform/com_port.h"
#include "platform/prompts.h"

namespace velmor {

bool open_programmer_port(Session& session) {
    ComPort* com = session.services.com;
    if (!com) return false;
    if (com->is_open() || com->open()) return true;
    if (session.services.prompts)
        session.services.prompts->message(com->error_text(), Buttons::Ok, Icon::None, kAppTitle);
    return false;
}

} // namespace velmor
