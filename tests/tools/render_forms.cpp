// Renders forms offscreen to PNG files, to look at them: render_forms OUTDIR
// The main window is started in each of the five languages from the language files of the data folder
// ($VELMOR_DATA_DIR, else the repository's data/), with small CV files where the folder has none.
#include "compare/vergleichen.h"
#include "cvtable/firmware_auswahl.h"
#include "cvtable/firmware_hilfe.h"
#include "dialogs/automatic_choosers.h"
#include "dialogs/blaulicht.h"
#include "dialogs/bremsen.h"
#include "dialogs/dcc_adresse.h"
#include "dialogs/fahr_tabellen.h"
#include "dialogs/fahrstufen.h"
#include "dialogs/lichtfunktion.h"
#include "dialogs/lorry.h"
#include "dialogs/pre_fahrstufen.h"
#include "dialogs/tsop.h"
#include "editing/cv_abfrage.h"
#include "editing/cv_editor.h"
#include "evaluation/akku_test.h"
#include "evaluation/combined_grids.h"
#include "evaluation/function_picker.h"
#include "evaluation/generell.h"
#include "evaluation/help_gattung.h"
#include "evaluation/receiver_grid.h"
#include "frame/aktive_com.h"
#include "frame/form_geometry.h"
#include "frame/frm_splash.h"
#include "frame/hauptform.h"
#include "frame/language_dialog.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "help/anzeigen.h"
#include "help/cvhilfe.h"
#include "help/frm_about.h"
#include "help/help_text_window.h"
#include "help/program_update.h"
#include "help/suchen_index.h"
#include "help/suchen_text.h"
#include "help/ueber_uns.h"
#include "lists/change_cv_listen.h"
#include "module_lights/information.h"
#include "module_lights/lane_control.h"
#include "module_lights/multifunktion.h"
#include "module_lights/servo.h"
#include "support/sample_automatic.h"
#include "tools/eeprom_view.h"
#include "tools/ram_view.h"
#include "tools/upgrade.h"
#include "tools/wartung_read.h"
#include "tools/wartung_write.h"
#include "turnout/korrektur.h"
#include "turnout/servo_setup.h"
#include "turnout/toggle.h"
#include "turnout/weiche.h"

#include "platform/settings_store.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <tuple>

namespace {

// A set VELMOR_DATA_DIR wins. Without it the folder is found relative to the test binary, so the
// tool must be run from the build tree.
QString data_folder() {
    const QString d = qEnvironmentVariable("VELMOR_DATA_DIR");
    if (!d.isEmpty()) return d;
    // The build's copy of data/ beside the tests folder.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../data");
}

// A program folder: the data folder's files, and CV files made up where there are none.
void fill_program_folder(const QString& folder) {
    // Every file of the data folder is copied into the fresh folder first. Only the CV files still
    // missing afterwards are made up below.
    const QDir data(data_folder());
    for (const QString& name : data.entryList(QDir::Files))
        QFile::copy(data.filePath(name), folder + u'/' + name);
    // The empty suffix and "_EN" give two name variants of each CV file. Each variant is checked
    // and made up separately.
    for (const char* suffix : {"", "_EN"}) {
        const QString exp = folder + QStringLiteral("/CV_exp%1.txt").arg(QLatin1String(suffix));
        if (!QFileInfo::exists(exp)) {
            QStringList lines;
            // Each CV from 1 to 139 takes three lines: a key in the form "001;2", a title "CV1"
            // and a shared explanation text.
            for (int cv = 1; cv <= 139; ++cv)
                lines << QStringLiteral("%1;2").arg(cv, 3, 10, QLatin1Char('0'))
                      << QStringLiteral("CV%1").arg(cv) << QStringLiteral("Erklärung / explanation");
            velmor::write_text_lines(exp, lines);
        }
        const QString std_file = folder + QStringLiteral("/CV_Standart180%1.txt").arg(QLatin1String(suffix));
        if (!QFileInfo::exists(std_file)) {
            // This file gets one header line, then for each CV from 1 to 256 one line with the CV
            // number, two 3s and the text "CV n".
            QStringList lines{QStringLiteral("Header")};
            for (int cv = 1; cv <= 256; ++cv)
                lines << QStringLiteral("%1;3;3;CV %1").arg(cv);
            velmor::write_text_lines(std_file, lines);
        }
    }
}

// The widget is shown, and the pending events are processed before grab(), so layout and resize
// events have run when it is rendered. The file format follows the .png suffix.
void save(QWidget& w, const QString& path) {
    w.show();
    QApplication::processEvents();
    w.grab().save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Without a display the widgets are rendered offscreen. A platform already set in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    velmor::apply_design_font(app);
    // The first argument is the output folder, "." by default, and it is created with any missing
    // parents.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);

    // The temporary folder holds the program folder and one settings file per language. It is
    // removed when main returns.
    QTemporaryDir tmp;
    const QString folder = tmp.path() + QStringLiteral("/program");
    QDir().mkpath(folder);
    fill_program_folder(folder);

    // The number is the language code written to the settings, and the tag names the output files.
    const std::pair<int, const char*> languages[] = {{1, "de"}, {2, "nl"}, {3, "en"}, {4, "es"}, {5, "fr"}};
    for (const auto& [code, tag] : languages) {
        // Each language gets its own settings file. It stores the language, COM port 1, expert
        // mode off and the program folder as ATMELpath under the "Parameter" section.
        velmor::SettingsStore store(tmp.path() + QStringLiteral("/config_%1").arg(QLatin1String(tag)));
        for (const auto& [k, v] :
             {std::pair{"Language", QString::number(code)}, std::pair{"Com_Port", QString("1")},
              std::pair{"Expert", QString("0")}, std::pair{"ATMELpath", folder}})
            store.save_setting(velmor::kAppTitle, QStringLiteral("Parameter"), QLatin1String(k), v);
        // A fresh session per language keeps the state set by one language's forms out of the
        // next. The end-program procedure is a no-op, so a failing start-up cannot end the tool.
        velmor::Session session;
        session.services.settings = &store;
        session.services.program_folder = folder;
        session.procedures.end_program = [] {};
        velmor::Hauptform form(session);
        // A failed start-up is only reported. The main window is still shown, sized and saved.
        if (!form.Form_Initialize()) qWarning("start-up ended");
        form.show();
        form.size_window();
        form.adjustSize();
        save(form, out + QStringLiteral("/Hauptform_%1.png").arg(QLatin1String(tag)));

        // The bit editor of CV29 with a ticked box waiting for confirmation.
        {
            // The editor is installed on the main window. Forty CVs get their own number as value,
            // except CV29, which gets 6, and each also gets a line in the main list.
            velmor::CvEditor* editor = velmor::install_editing(form, session);
            session.flags.edit_events_enabled = true;
            session.link.decoder_type = 0;
            session.decoder.firmware_sublevel = 3;
            QStringList lines;
            for (int cv = 1; cv <= 40; ++cv) {
                session.cv_table.set(cv, 2, QString::number(cv == 29 ? 6 : cv));
                lines << velmor::cv_line(cv, session.cv_table.cell(cv, 2));
            }
            // Column 13 of CV29 is set to the range text "0 - 255".
            session.cv_table.set(29, 13, QStringLiteral("0 - 255"));
            session.main_list.setStringList(lines);
            form.CV_Nummer->setEnabled(true);
            form.CV_Wert->setReadOnly(false);
            // The list starts at CV1, so index 28 selects CV29.
            editor->select_cv_index(28);
            // The box is ticked first, then the editor's timer handler runs once. The screenshot
            // is taken in that state.
            form.Check1->click();
            editor->Timer2_Timer();
            // As after a read: the second address and the summary line of the CVs.
            form.Label4[1]->setVisible(true);
            form.DCC2->setVisible(true);
            form.CV_Zeile->setText(
                QStringLiteral("CV2=3 CV5=168 CV24=0 CV25=0 CV27=0 CV28=0 CV69=0 CV100=0 CV113=0"));
            form.CV_Zeile->resize(form.CV_Zeile->sizeHint().width(), form.CV_Zeile->height());
            form.CV_Zeile->setVisible(true);
            save(form, out + QStringLiteral("/Hauptform_bits_%1.png").arg(QLatin1String(tag)));

            // The decoder values equal the table values except for CVs 1, 3, 29 and 33, which are
            // set to 0. Afterwards the second entry of the update list is unticked.
            session.files.line_count = 40;
            session.writing.transfer_answer = 7;
            for (int cv = 1; cv <= 40; ++cv)
                session.link.decoder_values[cv] = session.cv_table.cell(cv, 2);
            for (int cv : {1, 3, 29, 33})
                session.link.decoder_values[cv] = QStringLiteral("0");
            velmor::CV_Abfrage choice(session, &form);
            choice.CV_Update->item(1)->setCheckState(Qt::Unchecked);
            save(choice, out + QStringLiteral("/CV_Abfrage_%1.png").arg(QLatin1String(tag)));
        }

        velmor::Aktive_COM search(form);
        search.List1->addItems(
            {QStringLiteral("COM 1 ") + session.caption_text(341), QStringLiteral("COM 3 Kordax")});
        save(search, out + QStringLiteral("/Aktive_COM_%1.png").arg(QLatin1String(tag)));

        velmor::frmSplash splash(session);
        save(splash, out + QStringLiteral("/frmSplash_%1.png").arg(QLatin1String(tag)));

        session.preset.decoder_code = QStringLiteral("24");
        velmor::Firmware_Auswahl chooser(session, nullptr);
        save(chooser, out + QStringLiteral("/Firmware_Auswahl_%1.png").arg(QLatin1String(tag)));
        {
            // VELMOR_HOME points at a temporary folder only while the dialog is built and is unset
            // right after. Later forms therefore do not see it, and the folder is removed when
            // this block ends.
            QTemporaryDir home; // the dialog makes sure the lists' folder exists
            qputenv("VELMOR_HOME", home.path().toUtf8());
            velmor::Change_CV_Listen::SavedListNames names;
            velmor::Change_CV_Listen batch(session, names);
            qunsetenv("VELMOR_HOME");
            // The dialog's own list is replaced by two fixed entries, the first one annotated with
            // "VM08".
            batch.List1->clear();
            batch.List1->addItems({velmor::annotated_list_name(QStringLiteral("Feuerwehr Brück.vmr"), "VM08"),
                                   QStringLiteral("Linienbus 12.vmr")});
            save(batch, out + QStringLiteral("/Change_CV_Listen_%1.png").arg(QLatin1String(tag)));
        }
        velmor::Firmware_Hilfe help(session);
        save(help, out + QStringLiteral("/Firmware_Hilfe_%1.png").arg(QLatin1String(tag)));

        // The vehicle setting dialogs of a read decoder with long addresses and the second one used.
        {
            // These pairs are CV numbers and the values written into column 2 of the CV table.
            // They stay set for all later forms of this language.
            const std::pair<int, int> values[] = {
                {29, 32}, {17, 12}, {18, 34},  {15, 0},  {16, 200}, {21, 6},  {24, 131}, {60, 1},  {61, 3},
                {34, 23}, {35, 76}, {36, 255}, {37, 70}, {32, 0},   {33, 78}, {136, 20}, {137, 75}};
            for (const auto& [cv, value] : values)
                session.cv_table.set(cv, 2, QString::number(value));
            // The lambda builds file names in the form OUTDIR/<form>_<tag>.png.
            const auto name = [&](const char* form) {
                return out + QStringLiteral("/%1_%2.png").arg(QLatin1String(form), QLatin1String(tag));
            };
            velmor::DCC_Adresse address(session);
            save(address, name("DCC_Adresse"));
            velmor::TSOP source(session);
            save(source, name("TSOP"));
            velmor::Lorry trailer(session);
            save(trailer, name("Lorry"));
            velmor::Lichtfunktion lights(session);
            save(lights, name("Lichtfunktion"));
            velmor::Blaulicht blue(session);
            save(blue, name("Blaulicht"));

            // The sample automatic values go into the CV table before both automatic dialogs and
            // the choosers are built.
            velmor::test::set_sample_bus_automatic(session.cv_table);
            velmor::Busautomatik bus(session);
            save(bus, name("Busautomatik"));
            velmor::FW_automatik fire(session);
            save(fire, name("FW_automatik"));
            for (const velmor::AutomaticKind kind :
                 {velmor::AutomaticKind::Bus, velmor::AutomaticKind::Fire}) {
                velmor::VariantChooser chooser(session, kind);
                // The chooser's object name becomes its file name, so the bus and fire variants
                // are saved under different names.
                save(chooser, name(chooser.objectName().toLatin1().constData()));
                velmor::AutomaticSettingsDialog settings(session, kind);
                // Each of the five option pages is selected in turn and saved with a suffix from 1
                // to 5.
                for (int page = 0; page < 5; ++page) {
                    settings.tbsOptions->setCurrentIndex(page);
                    const QByteArray form =
                        settings.objectName().toLatin1() + "_" + QByteArray::number(page + 1);
                    save(settings, name(form.constData()));
                }
            }
            velmor::V_TSOP chooser(session);
            save(chooser, name("V_TSOP"));
        }

        // Rows 1 to 12 of the explanation table get a key such as "001;2" and a title. This
        // matches the key format of the made-up CV_exp lines.
        for (int cv = 1; cv <= 12; ++cv) {
            session.explanation_table.set(cv, 0, QStringLiteral("%1;2").arg(cv, 3, 10, QLatin1Char('0')));
            session.explanation_table.set(cv, 1, QStringLiteral("CV%1: Beispiel").arg(cv));
        }
        velmor::Suchen_Index index(session);
        save(index, out + QStringLiteral("/Suchen_Index_%1.png").arg(QLatin1String(tag)));
        velmor::Suchen_Text text_search(session, {});
        text_search.List1->addItems({QStringLiteral("CV 1  "), QStringLiteral("CV 1   Erste Adresse (kurz)"),
                                     QStringLiteral("  Erlaubt sind 1 bis 126.")});
        save(text_search, out + QStringLiteral("/Suchen_Text_%1.png").arg(QLatin1String(tag)));
        // CV29 is chosen before the CV help window is built.
        session.results.chosen_cv = 29;
        velmor::CVHILFE cv_help(session);
        save(cv_help, out + QStringLiteral("/CVHILFE_%1.png").arg(QLatin1String(tag)));

        for (const velmor::HelpWindowKind* kind :
             {&velmor::kVelmorZrHilfe, &velmor::kServoHilfe, &velmor::kGenerellHilfe}) {
            // A help window is saved only when it loads. One that does not load is skipped without
            // a message.
            const auto help_window = velmor::load_help_window(session, *kind);
            if (help_window)
                save(*help_window,
                     out + QStringLiteral("/%1_%2.png").arg(QLatin1String(kind->form), QLatin1String(tag)));
        }
        velmor::Ueber_uns about(session);
        save(about, out + QStringLiteral("/Ueber_uns_%1.png").arg(QLatin1String(tag)));
        velmor::frmAbout plain_about(session);
        save(plain_about, out + QStringLiteral("/frmAbout_%1.png").arg(QLatin1String(tag)));
        velmor::Unzip_Dialog unzip(session);
        unzip.Zip_File->setText(QStringLiteral("/home/anna/Downloads/VelmorCV.zip"));
        unzip.Zip_Ordner->setText(QStringLiteral("/home/anna/Velmor_CV/"));
        save(unzip, out + QStringLiteral("/Unzip_Dialog_%1.png").arg(QLatin1String(tag)));
        // A light report of a four-way turnout.
        for (const auto& [cv, value] : {std::pair{39, 4},
                                        {40, 16},
                                        {41, 32},
                                        {31, 60},
                                        {32, 90},
                                        {33, 120},
                                        {34, 150},
                                        {98, 16},
                                        {100, 5},
                                        {99, 1},
                                        {172, 3},
                                        {174, 131}})
            session.cv_table.set(cv, 2, QString::number(value));
        velmor::Anzeigen report(session);
        save(report, out + QStringLiteral("/Anzeigen_%1.png").arg(QLatin1String(tag)));
        // The turnout dialogs of that four-way turnout; the reset position needs correcting.
        session.cv_table.set(41, 2, QStringLiteral("2"));
        velmor::Weiche turnout_kind(session);
        save(turnout_kind, out + QStringLiteral("/Weiche_%1.png").arg(QLatin1String(tag)));
        // Each correction dialog is built for one CV and saved under its own object name.
        for (const int cv : {40, 41}) {
            velmor::Korrektur correction(session, cv);
            save(correction,
                 out + QStringLiteral("/%1_%2.png").arg(correction.objectName(), QLatin1String(tag)));
        }
        // CV97 is set to 15 first. Then the servo setup is built for two, three and four
        // positions, each saved under its object name.
        session.cv_table.set(97, 2, QStringLiteral("15"));
        for (const int positions : {2, 3, 4}) {
            velmor::Servo_Setup servo(session, positions);
            save(servo, out + QStringLiteral("/%1_%2.png").arg(servo.objectName(), QLatin1String(tag)));
        }
        velmor::RZeit_Setup return_time(session);
        save(return_time, out + QStringLiteral("/RZeit_Setup_%1.png").arg(QLatin1String(tag)));
        // CV100 is set to 64 before the toggle dialog is built.
        session.cv_table.set(100, 2, QStringLiteral("64"));
        velmor::Toggle toggle(session);
        save(toggle, out + QStringLiteral("/Toggle_%1.png").arg(QLatin1String(tag)));

        // The module's light events: both indicators, a continuous command, an extra list entry pair.
        // The evaluation of a version-3 module with a three-way turnout starting at position 2.
        {
            const auto name = [&](const char* form) {
                return out + QStringLiteral("/%1_%2.png").arg(QLatin1String(form), QLatin1String(tag));
            };
            // These pairs are CV numbers and the values written into column 2 of the CV table,
            // before the first of the module's forms is built.
            for (const auto& [cv, value] : {std::pair{100, 131}, {96, 0}, {99, 2}, {173, 133}, {98, 48}})
                session.cv_table.set(cv, 2, QString::number(value));
            session.decoder.module_version = 3;
            session.decoder.module_byte_477 = 1;
            velmor::Servo lights(session);
            save(lights, name("Servo"));
            // The decoder type is switched to 80 before the information form loads. That form is
            // saved only when its loader returns one.
            session.link.decoder_type = 80;
            session.cv_table.set(96, 2, QStringLiteral("2"));
            session.cv_table.set(100, 2, QStringLiteral("98"));
            if (const auto info = velmor::Information::load(session)) save(*info, name("Information"));
            // The decoder type 7 and the lane settings apply to the lane-control and multifunction
            // forms that follow.
            session.link.decoder_type = 7;
            session.decoder.lane_control_on = 1;
            session.decoder.lane_choice = 2;
            velmor::LaneControl lanes(session);
            save(lanes, name("LaneControl"));
            velmor::Multifunktion outputs(session);
            save(outputs, name("Multifunktion"));
            // Tab index 2 is the third tab, which gives the "_3" suffix.
            outputs.SSTab1->setCurrentIndex(2);
            save(outputs, name("Multifunktion_3"));
            session.decoder.module_version = 3;
            // These pairs are CV numbers and the values written into column 2 of the CV table
            // before the evaluation forms are built.
            for (const auto& [cv, value] : {std::pair{98, 146},
                                            {100, 16},
                                            {39, 3},
                                            {40, 4},
                                            {101, 2},
                                            {102, 14},
                                            {120, 1},
                                            {121, 16},
                                            {122, 68},
                                            {45, 7},
                                            {111, 3},
                                            {143, 65},
                                            {63, 133},
                                            {99, 17},
                                            {176, 130}})
                session.cv_table.set(cv, 2, QString::number(value));
            velmor::Generell general(session);
            save(general, name("Generell"));
            velmor::Receiver by_class(session, velmor::EvaluationKind::Class);
            // Position 1 is clicked before the screenshot is taken.
            by_class.Platz_Click(1);
            save(by_class, name("G_Receiver"));
            velmor::Receiver by_vehicle(session, velmor::EvaluationKind::Vehicle);
            save(by_vehicle, name("F_Receiver"));
            velmor::Akku_Test battery(session);
            save(battery, name("Akku_Test"));
            velmor::FunctionPicker picker(session, velmor::PickerKind::F_Gattung, 3, 7);
            save(picker, name("F_Gattung"));
            velmor::FunctionPicker vehicle_picker(session, velmor::PickerKind::F_Fahrzeugnummer, 32, 12);
            save(vehicle_picker, name("F_Fahrzeugnummer"));
            for (const auto kind : {velmor::CombinedKind::GF, velmor::CombinedKind::GPF}) {
                velmor::CombinedReceiver combined(session, kind);
                // Two grid cells are double-clicked before each combined form is saved under its
                // object name.
                combined.Grid1_DblClick(2, 3);
                combined.Grid1_DblClick(32, 16);
                save(combined, name(combined.objectName().toLatin1().constData()));
            }
            velmor::Help_Gattung01 class_help(session);
            save(class_help, name("Help_Gattung01"));
        }

        // The speed-step editor after an exponential curve, with step 4 chosen.
        session.identity.speed_range_text = session.message_text(299);
        // The read steps rise by 5 from 45 to 180 at step 28, and the second set rises by 4 from
        // 10 to 118.
        for (int k = 1; k <= 28; ++k) {
            session.decoder.speed_steps_read[k] = 45 + 5 * (k - 1);
            session.decoder.speed_steps_f5[k] = 10 + 4 * (k - 1);
        }
        {
            velmor::Fahrstufen editor(session, velmor::Fahrstufen::Kind::Standard, nullptr);
            // The exponential table replaces the editor's tops with a curve from 10 to 180. Index
            // 3 of the combo box is step 4.
            velmor::exponential_table(editor.tops, 10, 180);
            editor.expo_applied = true;
            editor.Combo1->setCurrentIndex(3);
            save(editor, out + QStringLiteral("/Fahrstufen_%1.png").arg(QLatin1String(tag)));
            velmor::Fahrstufen f5(session, velmor::Fahrstufen::Kind::Firmware4, nullptr);
            save(f5, out + QStringLiteral("/FahrstufenF5_%1.png").arg(QLatin1String(tag)));
        }
        // The RAM reply holds 225 bytes of 0x40, and CV163 is 140, for the speed tables.
        session.link.ram_reply = QByteArray(225, '\x40');
        session.cv_table.set(163, 2, QStringLiteral("140"));
        velmor::Fahr_Tabellen tables(session);
        save(tables, out + QStringLiteral("/Fahr_Tabellen_%1.png").arg(QLatin1String(tag)));
        for (const auto& [cv, value] : {std::pair{48, 48}, {52, 142}, {53, 100}, {54, 200}})
            session.cv_table.set(cv, 2, QString::number(value));
        velmor::Bremsen brakes(session);
        save(brakes, out + QStringLiteral("/Bremsen_%1.png").arg(QLatin1String(tag)));
        session.speed.motor_kind = 0;
        velmor::Pre_Fahrstufen preset(session);
        preset.Fahrstufe1->setText(QStringLiteral("8"));
        preset.Fahrstufe28->setText(QStringLiteral("140"));
        save(preset, out + QStringLiteral("/Pre_Fahrstufen_%1.png").arg(QLatin1String(tag)));
        // The tools: an image of a type 7 decoder with a maintenance log, a RAM block.
        session.image.decoder_type = 7;
        // The image is 1024 bytes of 0xFF. Its first 552 bytes are overwritten with p * 7 cut to a
        // byte, and the next 24 bytes with a text.
        session.image.bytes = QByteArray(1024, char(0xFF));
        for (int p = 0; p < 552; ++p)
            session.image.bytes[p] = char(p * 7);
        // The text is exactly 24 characters long, so replace() keeps the image at 1024 bytes.
        session.image.bytes.replace(552, 24, "BUS00701031124152412250 ");
        // The RAM view shows the first 512 bytes of the same image.
        session.link.ram_reply = session.image.bytes.left(512);
        velmor::EEPROM image_view(session);
        save(image_view, out + QStringLiteral("/EEPROM_%1.png").arg(QLatin1String(tag)));
        velmor::RAM ram_view(session);
        save(ram_view, out + QStringLiteral("/RAM_%1.png").arg(QLatin1String(tag)));
        velmor::WartungRead log_reader(session);
        log_reader.Command2_Click();
        save(log_reader, out + QStringLiteral("/WartungRead_%1.png").arg(QLatin1String(tag)));
        velmor::WartungWrite log_writer(session);
        // Row 1 is selected and its text copied into the label, and the input field is enabled
        // with a value before the screenshot.
        log_writer.List1->setCurrentRow(1);
        log_writer.Label1->setText(log_writer.List1->currentItem()->text());
        log_writer.Text1->setEnabled(true);
        log_writer.Text1->setText(QStringLiteral("BUS007"));
        log_writer.Label3->show();
        save(log_writer, out + QStringLiteral("/WartungWrite_%1.png").arg(QLatin1String(tag)));
        velmor::Upgrade programming(session);
        // The bar is set part-way, at 120 of 265.
        programming.ProgressBar1->setRange(0, 265);
        programming.ProgressBar1->setValue(120);
        save(programming, out + QStringLiteral("/Upgrade_%1.png").arg(QLatin1String(tag)));

        // The comparison window with a few differences and the closing lines, and its menus.
        {
            velmor::Vergleichen compare(session);
            velmor::CvTable left, right;
            // Each tuple is a CV with its left and right values. CV150 is empty on the left only.
            for (const auto& [cv, a, b] : {std::tuple{97, "40", "45"},
                                           {84, "120", "118"},
                                           {1, "3", "12"},
                                           {29, "6", "2"},
                                           {150, "", "17"}}) {
                left.set(cv, 2, QLatin1String(a));
                right.set(cv, 2, QLatin1String(b));
            }
            velmor::IdentitySide id{QStringLiteral("VM07 Bus 7"),
                                    QStringLiteral("Firmware 3.04"),
                                    QStringLiteral("Kunde"),
                                    QStringLiteral("VM07-0815"),
                                    QStringLiteral("C 15.März.2021 #12  34"),
                                    true,
                                    QStringLiteral("VM07")};
            // The difference lines and the closing lines are joined into one list. Both are laid
            // out with the same measure of the window, and the same identity is used for both
            // sides.
            compare.List1->addItems(
                velmor::difference_lines(velmor::DifferenceLayout::B, left, right, session.message_text(301),
                                         compare.measure()) +
                velmor::closing_lines(session.message_text(834), id, id, compare.measure()));
            compare.Label1[1]->setText(QStringLiteral("Bus_Linie_7.vmr"));
            save(compare, out + QStringLiteral("/Vergleichen_%1.png").arg(QLatin1String(tag)));
            for (QMenu* menu : {compare.mnu_datei, compare.mnu_expert}) {
                // The menus are sized before they are shown, so each one is grabbed at its full
                // size.
                menu->adjustSize();
                save(
                    *menu,
                    out +
                        QStringLiteral("/Vergleichen_%1_%2.png").arg(menu->objectName(), QLatin1String(tag)));
            }
        }
    }

    // The language dialog is built outside the loop with a separate session, once for each of the
    // two country codes.
    velmor::Session session;
    for (const auto& [country, tag] : {std::pair{"deu", "de"}, std::pair{"nld", "nl"}}) {
        velmor::Language dialog(session, QLatin1String(country));
        save(dialog, out + QStringLiteral("/Language_%1.png").arg(QLatin1String(tag)));
    }
    return 0;
}
