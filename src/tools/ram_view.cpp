/*
 * Builds the RAM dialog's rows from the link's last RAM reply, cut to kRamBlockLength bytes and
 * labelled from kRamFirstLabel.
 */
#include "ram_view.h"

#include "frame/session.h"
#include "link/frames.h"
#include "tools/memory_image.h"

namespace velmor {

RAM::RAM(Session& session, QWidget* parent)
    : DumpDialog(session, "RAM", 870, 871, QStringLiteral("RAM"), parent) {
    Form_Load();
}

void RAM::Form_Load() {
    show_rows(dump_rows(session_.link.ram_reply.left(kRamBlockLength), kRamFirstLabel));
}

} // namespace velmor
