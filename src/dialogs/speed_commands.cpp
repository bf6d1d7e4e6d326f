/*
 * Registers the speed-step, preset and brake dialogs by name in the session's dialog registry and
 * connects the main window's menu actions to their handlers. The two Fahrstufen editors share one
 * factory lambda that differs only in Kind, and each editor gets link controls built on the main
 * window when it is created. Menu actions the window does not have are skipped without notice.
 */
#include "speed_commands.h"

#include "bremsen.h"
#include "fahr_tabellen.h"
#include "fahrstufen.h"
#include "pre_fahrstufen.h"
#include "speed_lists.h"

#include "frame/hauptform.h"
#include "frame/session.h"

#include <QAction>
#include <QPointer>
#include <functional>

namespace velmor {

void install_speed_steps(Hauptform& form) {
    Session& s = form.session();
    // The window is held through a QPointer, so the lambdas see null rather than a dangling
    // pointer if the window is gone when they run.
    QPointer<Hauptform> window(&form);
    const auto editor = [window](Fahrstufen::Kind kind) {
        return [window, kind](Session& session) -> std::unique_ptr<QDialog> {
            return std::make_unique<Fahrstufen>(session, kind,
                                                std::make_unique<WidgetLinkControls>(window.data()));
        };
    };
    s.dialogs.add(QStringLiteral("Fahrstufen"), editor(Fahrstufen::Kind::Standard));
    s.dialogs.add(QStringLiteral("FahrstufenF5"), editor(Fahrstufen::Kind::Firmware4));
    s.dialogs.add(QStringLiteral("Fahr_Tabellen"), [](Session& session) -> std::unique_ptr<QDialog> {
        return std::make_unique<Fahr_Tabellen>(session);
    });
    s.dialogs.add(QStringLiteral("Pre_Fahrstufen"), [](Session& session) -> std::unique_ptr<QDialog> {
        return std::make_unique<Pre_Fahrstufen>(session);
    });
    s.dialogs.add(QStringLiteral("Bremsen"), [](Session& session) -> std::unique_ptr<QDialog> {
        return std::make_unique<Bremsen>(session);
    });
    // The handlers capture s by reference. Passing form as the connection context cuts each
    // connection when the form is destroyed.
    const auto on = [&form](const char* name, std::function<void()> handler) {
        if (QAction* a = form.action(QString::fromLatin1(name)))
            QObject::connect(a, &QAction::triggered, &form, std::move(handler));
    };
    on("mnu_fahrstufen", [&s] { mnu_fahrstufen_Click(s); });
    // Drives in the order of kDrivePresets and of the preset codes 1..5.
    const char* const drives[] = {"MQ26_1", "MQ26_2", "MQ46_1", "MQ46_2", "Tarvo"};
    // Drive index d selects kDrivePresets[d] for loading and saving lists, while the preset dialog
    // takes d + 1 as its motor kind, 1..5. For example "MQ46_1" is d = 2 and kind 3.
    for (int d = 0; d < 5; ++d) {
        const QByteArray drive(drives[d]);
        on(("mnu_FS_" + drive).constData(), [&s, d] { speed_preset_entry(s, d + 1); });
        on(("mnu_Eg_" + drive).constData(), [&s, window, d] {
            WidgetLinkControls controls(window.data());
            load_preset_lists(s, d, &controls);
        });
        on(("mnu_Sg_" + drive).constData(), [&s, d] { save_preset_lists(s, d); });
    }
    on("mnu_Eg_EigenFz", [&s, window] {
        WidgetLinkControls controls(window.data());
        mnu_Eg_EigenFz_Click(s, &controls);
    });
    on("mnu_Sg_EigenFz", [&s] { mnu_Sg_EigenFz_Click(s); });
}

} // namespace velmor
