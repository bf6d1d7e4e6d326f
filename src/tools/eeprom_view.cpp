#include "eeprom_view.h"

#include "frame/session.h"
#include "platform/prompts.h"
#include "tools/memory_image.h"

namespace velmor {

EEPROM::EEPROM(Session& session, QWidget* parent)
    : DumpDialog(session, "EEPROM", 845, 869, QStringLiteral("EEPROM"), parent) {
    Form_Load();
}

void EEPROM::Form_Load() {
    // Only the image a read kept, never what a later exchange left in the reply buffer.
    show_rows(session_.image.valid() ? dump_rows(session_.image.bytes) : QStringList());
}

bool EEPROM::may_save() {
    if (!session_.identity.decoder_id_text.contains(QStringLiteral("ZR"))) return true;
    if (Prompts* p = session_.services.prompts) p->message(session_.message_text(137));
    return false;
}

} // namespace velmor
