#pragma once

namespace velmor {

struct Session;

// Opens the programming unit's port when it is closed. When it cannot be opened, the system's
// reason is shown and false returned: the caller abandons its exchange, the program goes on.
bool open_programmer_port(Session& session);

} // namespace velmor
