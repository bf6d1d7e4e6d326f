/*
 * Starts the application. It creates the platform services (settings, port map, COM port, prompts)
 * and gathers them in one Session. It then builds the main window and the programmer link from
 * that session and lets each feature module install its commands into the window. The window
 * initialises only after every install has run, and then the event loop starts. The link is made
 * after the window, because it takes the window's timer, and its pointer is put into the session
 * only then.
 */
#include "compare/vergleichen.h"
#include "cvtable/cvtable_commands.h"
#include "dialogs/automatics_commands.h"
#include "dialogs/speed_commands.h"
#include "dialogs/vehicle_dialogs.h"
#include "editing/cv_editor.h"
#include "evaluation/evaluation_commands.h"
#include "frame/form_geometry.h"
#include "frame/hauptform.h"
#include "frame/session.h"
#include "help/help_commands.h"
#include "link/link_controls.h"
#include "link/programmer_link.h"
#include "lists/model_standard_lists.h"
#include "lists/saved_lists.h"
#include "module_lights/module_lights_install.h"
#include "platform/com_port.h"
#include "platform/program_folder.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/text_file.h"
#include "readall/read_all.h"
#include "tools/tools_install.h"
#include "turnout/turnout_install.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    velmor::fail_writes_beyond_size_limit();
    QApplication::setApplicationName(velmor::kAppTitle);
    velmor::apply_design_font(app);

    velmor::SettingsStore settings;
    velmor::PortMap port_map(&settings, velmor::kAppTitle);
    velmor::ComPort com(&port_map);
    velmor::QtPrompts prompts;
    prompts.default_title = velmor::kAppTitle;

    velmor::Session session;
    session.services.prompts = &prompts;
    session.services.settings = &settings;
    session.services.port_map = &port_map;
    session.services.com = &com;
    // Both folders are resolved from the command-line arguments.
    session.services.program_folder = velmor::resolve_program_folder(QApplication::arguments());
    session.services.user_folder = velmor::resolve_user_folder(QApplication::arguments());

    velmor::Hauptform window(session);
    velmor::WidgetLinkControls link_controls(&window);
    // The link needs the window built first, for Timer1.
    velmor::ProgrammerLink link(session, window.Timer1, &link_controls);
    session.services.programmer_link = &link;
    velmor::install_cvtable_commands(window);
    velmor::install_standard_lists(window);
    velmor::install_editing(window, session);
    velmor::install_read_all(window);
    velmor::install_lists(window);
    velmor::install_vehicle_dialogs(window);
    velmor::install_speed_steps(window);
    velmor::install_help(window);
    velmor::install_tools(window, session);
    velmor::install_automatics(window);
    velmor::install_module_lights(window);
    velmor::install_evaluation(window);
    velmor::install_turnout(window);
    velmor::install_compare(window);
    // When Form_Initialize returns false, the program ends with status 0 without showing the
    // window.
    if (!window.Form_Initialize()) return 0;
    // Prompts are parented to the window only after a successful initialisation.
    prompts.set_parent(&window);
    window.show();
    // size_window runs after show().
    window.size_window();
    return QApplication::exec();
}
