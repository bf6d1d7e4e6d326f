/*
 * Registers the tool dialogs with the session by name and connects the mnu_RAM action, which reads
 * the RAM block through the programmer link before showing the RAM dialog.
 */
#include "tools_install.h"

#include "frame/hauptform.h"
#include "frame/session.h"
#include "link/programmer_link.h"
#include "tools/eeprom_view.h"
#include "tools/ram_view.h"
#include "tools/upgrade.h"
#include "tools/wartung_read.h"
#include "tools/wartung_write.h"

#include <QAction>

namespace velmor {

namespace {
template <typename Form> void add(Session& s, const char* name) {
    // Each call of the factory builds a new Form for the session it is given.
    s.dialogs.add(QLatin1String(name), [](Session& session) { return std::make_unique<Form>(session); });
}
} // namespace

void mnu_RAM_Click(Hauptform& form, Session& s) {
    const UnitCommand command(s);
    // Without a unit command or a programmer link nothing is read or shown.
    if (!command || !s.services.programmer_link) return;
    const RamStatus read = s.services.programmer_link->read_ram_block();
    form.unsetCursor();
    // A failed read has been reported; there is no block to show then.
    if (read != RamStatus::Read) return;
    s.dialogs.show_modal(s, QStringLiteral("RAM"));
}

void install_tools(Hauptform& form, Session& s) {
    add<EEPROM>(s, "EEPROM");
    add<RAM>(s, "RAM");
    add<WartungRead>(s, "WartungRead");
    add<WartungWrite>(s, "WartungWrite");
    add<Upgrade>(s, "Upgrade");
    if (QAction* a = form.action(QStringLiteral("mnu_RAM")))
        QObject::connect(a, &QAction::triggered, &form, [&form, &s] { mnu_RAM_Click(form, s); });
}

} // namespace velmor
