// Every caption of the shipped language files fits its control at the program's font, and no
// caption runs into another control: the main window in each state its buttons can show, and
// every dialog built from the caption tables.
#include "data_files.h"
#include "language_files.h"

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
#include "editing/cv_details.h"
#include "evaluation/akku_test.h"
#include "evaluation/combined_grids.h"
#include "evaluation/function_picker.h"
#include "evaluation/generell.h"
#include "evaluation/receiver_grid.h"
#include "frame/aktive_com.h"
#include "frame/form_geometry.h"
#include "frame/frm_splash.h"
#include "frame/hauptform.h"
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
#include "readall/listing_ui.h"
#include "tools/eeprom_view.h"
#include "tools/ram_view.h"
#include "tools/upgrade.h"
#include "tools/wartung_read.h"
#include "tools/wartung_write.h"
#include "turnout/korrektur.h"
#include "turnout/servo_setup.h"
#include "turnout/toggle.h"
#include "turnout/weiche.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmor;
using namespace velmor::datatest;

namespace {

// Room a push button's frame and padding take from its width.
int button_padding() {
    // The amount `twips(120)` returns is added to the text width of push buttons and group-box
    // titles before it is compared with the control's width.
    return twips(120);
}

// Measures each line separately in w's font after removing '&', the mnemonic marker in Qt
// captions, and any TAB, and returns the widest. A two-line caption of 40 and 90 px therefore
// needs 90 px.
int text_width(const QWidget& w, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        // A trailing TAB (menu text 76 on the write-all button) shows nothing.
        widest =
            std::max(widest, w.fontMetrics().horizontalAdvance(QString(line).remove(u'&').remove(u'\t')));
    return widest;
}

// Why a control's caption does not fit, or nothing.
QString misfit(const QWidget& w) {
    // Builds one report line from the object name, the caption, and the pixels needed and
    // available.
    const auto problem = [&](const QString& text, int need, int have) {
        return QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(w.objectName(), text).arg(need).arg(have);
    };
    if (const auto* l = qobject_cast<const QLabel*>(&w)) {
        const QString t = l->text();
        // An empty label has nothing to fit.
        if (t.isEmpty()) return {};
        // `contentsRect` leaves out the frame and margins, so this is the width the text can
        // actually use.
        const int room = l->contentsRect().width();
        if (!l->wordWrap()) {
            const int need = text_width(w, t);
            return need > room ? problem(t, need, room) : QString();
        }
        // A wrapped label breaks only between words: a longer word is cut.
        for (const QString& word : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            if (const int need = text_width(w, word); need > room) return problem(word, need, room);
        // Once every word fits, the wrapped text's height at the label's current width, from
        // `heightForWidth`, must not exceed the label's height.
        const int height = l->heightForWidth(l->width());
        return height > l->height() ? QStringLiteral("%1 \"%2\" needs %3 px of height, has %4")
                                          .arg(w.objectName(), t)
                                          .arg(height)
                                          .arg(l->height())
                                    : QString();
    }
    if (const auto* b = qobject_cast<const QPushButton*>(&w)) {
        const int need = text_width(w, b->text()) + button_padding();
        return need > b->width() ? problem(b->text(), need, b->width()) : QString();
    }
    // Check boxes and radio buttons draw an indicator, so their own `sizeHint` width, indicator
    // included, is compared with the width instead of text plus padding.
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) {
        const auto* b = static_cast<const QAbstractButton*>(&w);
        const int need = b->sizeHint().width();
        return need > b->width() ? problem(b->text(), need, b->width()) : QString();
    }
    // A group-box title is measured like a button caption, with the same padding.
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        const int need = text_width(w, g->title()) + button_padding();
        return need > g->width() ? problem(g->title(), need, g->width()) : QString();
    }
    // Other controls show no caption of their own and always pass.
    return {};
}

// Only these kinds are checked: labels, every `QAbstractButton` kind, and group boxes.
bool shows_text(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QGroupBox*>(w);
}

// The space a caption takes: a label shows its text from the left edge, so only the text's
// extent counts; other controls take their whole rectangle.
QRect drawn_area(const QWidget* w) {
    // Only a non-wrapping, non-empty, left-aligned label is narrowed, to its text width plus both
    // margins plus one pixel, never wider than its geometry. A 200-px label with 80 px of text and
    // margin 0 therefore counts as 81 px wide, and a control starting 120 px to its right is no
    // overlap.
    if (const auto* l = qobject_cast<const QLabel*>(w);
        l && !l->wordWrap() && !l->text().isEmpty() && l->alignment().testFlag(Qt::AlignLeft)) {
        QRect r = l->geometry();
        r.setWidth(std::min(r.width(), text_width(*l, l->text()) + 2 * l->margin() + 1));
        return r;
    }
    return w->geometry();
}

// Problems of every shown caption below top, and of captions that run into a sibling.
QStringList caption_problems(const QWidget& top) {
    QStringList problems;
    // `findChildren` walks every descendant, not only the direct children.
    const QList<QWidget*> all = top.findChildren<QWidget*>();
    for (QWidget* w : all) {
        // `isHidden` tests the widget's own hidden flag, so a control that was not itself hidden
        // is checked even inside a hidden parent.
        if (w->isHidden() || !shows_text(w)) continue;
        if (const QString p = misfit(*w); !p.isEmpty()) problems << p;
        // Each caption control is compared with every shown, named sibling of the same parent, so
        // the loop is quadratic. A pair of overlapping captions is reported once from each side.
        for (QWidget* other : all) {
            if (other == w || other->isHidden() || other->parentWidget() != w->parentWidget()) continue;
            if (other->objectName().isEmpty()) continue; // parts of composite controls
            // The caption's drawn area is tested against the whole geometry of the other control.
            if (drawn_area(w).intersects(other->geometry()))
                problems << QStringLiteral("%1 \"%2\" runs into %3")
                                .arg(w->objectName(), w->property("text").toString(), other->objectName());
        }
    }
    return problems;
}

class CaptionFit : public ::testing::TestWithParam<datagen::Language> {
  protected:
    void SetUp() override {
        // The application font is set before any window is built, so every `fontMetrics` call
        // measures with the design font. The language tables come from the shipped data folder by
        // stem, and a load error stops the test.
        QApplication::setFont(design_font());
        const LanguageData data = load_language(data_dir(), GetParam().stem);
        ASSERT_TRUE(data.error.isEmpty()) << qPrintable(data.error);
        session_.texts = data.tables;
        session_.services.program_folder = data_dir();
    }
    void expect_fits(QWidget& w, const QString& state) {
        // Showing the widget and processing events lets layouts settle before sizes are compared.
        // Each report names the language stem and the state checked.
        w.show();
        QApplication::processEvents();
        const QStringList problems = caption_problems(w);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(GetParam().stem) << ", " << qPrintable(state) << ":\n  "
                                        << qPrintable(problems.join(QStringLiteral("\n  ")));
    }
    Session session_;
};

TEST_P(CaptionFit, MainWindowInEveryButtonState) {
    Hauptform form(session_);
    form.apply_captions();
    expect_fits(form, QStringLiteral("main window"));
    // After a read: the second address and the summary line of the CVs beside the captions.
    form.Label4[1]->setVisible(true);
    form.DCC2->setVisible(true);
    ListingUi ui;
    ui.cv_zeile =
        QStringLiteral("CV2=255 CV5=255 CV24=255 CV25=255 CV27=255 CV28=255 CV69=255 CV100=255 CV113=255");
    apply_listing_ui(form, ui);
    expect_fits(form, QStringLiteral("main window after a read"));
    // A ZR module's servo address in the place of the CV chooser.
    const std::array<QWidget*, 3> chooser{form.CV_Nummer, form.CV_Wert, form.Label3[0]};
    // Swaps the CV chooser for the servo address and relabels Label2, with `fit_labels` refitting
    // the labels. It is switched back afterwards so later checks see the normal window.
    const auto servo_view = [&](bool servo) {
        for (QWidget* w : chooser)
            w->setVisible(!servo);
        form.Label2->setText(servo ? QStringLiteral("Servo") : QStringLiteral("CV"));
        form.fit_labels();
        form.Servo_Addr->setVisible(servo);
        form.Label8->setVisible(servo);
    };
    servo_view(true);
    expect_fits(form, QStringLiteral("main window with a servo address"));
    servo_view(false);

    const auto caption = [&](int n) { return session_.caption_text(n); };
    // Every caption the write-all and start buttons can show is set in turn and checked on that
    // button alone. The list includes caption 888 followed by a CV number and menu text 76.
    const std::pair<QPushButton*, QStringList> states[] = {
        {form.Alle_speichern,
         {caption(873), caption(885), caption(887), caption(888) + QStringLiteral(" 173"), caption(262),
          session_.texts.menu_texts.message(76)}},
        {form.Start, {caption(884)}},
    };
    for (const auto& [button, texts] : states)
        for (const QString& t : texts) {
            button->setText(t);
            EXPECT_EQ(misfit(*button), QString()) << qPrintable(GetParam().stem);
        }
    // The single-write button names the CV it writes.
    for (const auto& [type, speed_editor, cv] :
         {std::tuple{0, false, 173}, std::tuple{0, false, 11}, std::tuple{0, false, 13},
          std::tuple{0, true, 173}, std::tuple{80, false, 173}}) {
        session_.link.decoder_type = type;
        session_.flags.speed_editor_open = speed_editor;
        session_.decoder.maintenance_byte = cv < 20 ? 1 : 0; // CV11 to CV14 then go in pairs
        form.Einzelne_speichern->setText(single_write_caption(session_, cv));
        EXPECT_EQ(misfit(*form.Einzelne_speichern), QString()) << qPrintable(GetParam().stem);
    }
}

TEST_P(CaptionFit, Dialogs) {
    Hauptform form(session_);
    form.apply_captions();
    // Decoder code 24 is set before Firmware_Auswahl is built.
    session_.preset.decoder_code = QStringLiteral("24");
    Firmware_Auswahl chooser(session_, nullptr);
    expect_fits(chooser, QStringLiteral("Firmware_Auswahl"));
    // Both kinds of the speed-step editor are checked, each reported by its `objectName`.
    for (auto kind : {Fahrstufen::Kind::Standard, Fahrstufen::Kind::Firmware4}) {
        Fahrstufen editor(session_, kind, nullptr);
        expect_fits(editor, editor.objectName());
    }
    // Fahr_Tabellen is built with a 225-byte RAM reply and CVs 163 to 166 at 255. Bremsen then
    // gets CVs 48 and 52 to 54 at 100.
    session_.link.ram_reply = QByteArray(225, '\x30');
    for (int k = 163; k <= 166; ++k)
        session_.cv_table.set(k, 2, QStringLiteral("255"));
    Fahr_Tabellen tables(session_);
    expect_fits(tables, QStringLiteral("Fahr_Tabellen"));
    for (int cv : {48, 52, 53, 54})
        session_.cv_table.set(cv, 2, QStringLiteral("100"));
    Bremsen brakes(session_);
    expect_fits(brakes, QStringLiteral("Bremsen"));
    session_.speed.motor_kind = 0;
    Pre_Fahrstufen preset(session_);
    // The preset window's title is extended by caption 485 before it is checked.
    preset.setWindowTitle(preset.windowTitle() + u' ' + session_.caption_text(485));
    expect_fits(preset, QStringLiteral("Pre_Fahrstufen"));
    Firmware_Hilfe help(session_);
    expect_fits(help, QStringLiteral("Firmware_Hilfe"));
    CV_Abfrage choice(session_, &form);
    expect_fits(choice, QStringLiteral("CV_Abfrage"));
    Aktive_COM search(form);
    expect_fits(search, QStringLiteral("Aktive_COM"));
    frmSplash splash(session_);
    expect_fits(splash, QStringLiteral("frmSplash"));
    QTemporaryDir home; // the dialog makes sure the lists' folder exists
    // VELMOR_HOME points at the temporary folder only while the dialog is constructed and is
    // removed before anything else runs.
    qputenv("VELMOR_HOME", home.path().toUtf8());
    Change_CV_Listen::SavedListNames names;
    Change_CV_Listen batch(session_, names);
    qunsetenv("VELMOR_HOME");
    expect_fits(batch, QStringLiteral("Change_CV_Listen"));
    EEPROM image_view(session_);
    expect_fits(image_view, QStringLiteral("EEPROM"));
    RAM ram_view(session_);
    expect_fits(ram_view, QStringLiteral("RAM"));
    WartungRead log_reader(session_);
    expect_fits(log_reader, QStringLiteral("WartungRead"));
    WartungWrite log_writer(session_);
    // After the password: the text box with its length hint; while writing: the reading note.
    log_writer.Label1->setText(session_.message_text(329));
    log_writer.Label3->show();
    log_writer.Label2->show();
    expect_fits(log_writer, QStringLiteral("WartungWrite"));
    Upgrade programming(session_);
    expect_fits(programming, QStringLiteral("Upgrade"));
    Vergleichen compare(session_);
    // The headings of a comparison of two lists.
    compare.Label1[0]->setText(QStringLiteral("Bus_Linie_7.vmr"));
    compare.Label1[1]->setText(QStringLiteral("Bus_Linie_7_Werkstatt_2021.vmr"));
    // The headings carry two file names of different lengths, the second one long, so the wider
    // heading is the one measured.
    expect_fits(compare, QStringLiteral("Vergleichen"));
}

TEST_P(CaptionFit, VehicleDialogs) {
    // CVs 29 and 21 get values before the vehicle dialogs are built. CVs 32 to 37, 136 and 137 are
    // set to 100 only before Blaulicht.
    session_.cv_table.set(29, 2, QStringLiteral("0"));
    session_.cv_table.set(21, 2, QStringLiteral("4"));
    DCC_Adresse address(session_);
    expect_fits(address, QStringLiteral("DCC_Adresse"));
    TSOP source(session_);
    expect_fits(source, QStringLiteral("TSOP"));
    Lorry trailer(session_);
    expect_fits(trailer, QStringLiteral("Lorry"));
    Lichtfunktion lights(session_);
    expect_fits(lights, QStringLiteral("Lichtfunktion"));
    for (const int cv : {32, 33, 34, 35, 36, 37, 136, 137})
        session_.cv_table.set(cv, 2, QStringLiteral("100"));
    Blaulicht blue(session_);
    expect_fits(blue, QStringLiteral("Blaulicht"));
}

TEST_P(CaptionFit, ModuleLightDialogs) {
    // Module version 3, with byte 477 set and CV100 at 131, is the state Servo is built in.
    session_.decoder.module_version = 3;
    session_.decoder.module_byte_477 = 1;
    session_.cv_table.set(100, 2, QStringLiteral("131"));
    Servo lights(session_);
    expect_fits(lights, QStringLiteral("Servo"));
    // Every line of the information window at once.
    session_.link.decoder_type = 80;
    for (const auto& [cv, value] : {std::pair{100, 255}, {39, 4}, {98, 96}, {96, 31}})
        session_.cv_table.set(cv, 2, QString::number(value));
    const auto info = Information::load(session_);
    // `Information::load` can return null, and the assertion stops the test before a null would be
    // dereferenced.
    ASSERT_NE(info, nullptr);
    expect_fits(*info, QStringLiteral("Information"));
    LaneControl lanes(session_);
    expect_fits(lanes, QStringLiteral("LaneControl"));
    Multifunktion outputs(session_);
    // A tab's page is laid out once it has been shown; then all of them can be checked at once.
    outputs.show();
    // Each of the five tabs is made current and events are processed so its page gets laid out;
    // the single check after the loop then covers every page.
    for (int tab = 0; tab < 5; ++tab) {
        outputs.SSTab1->setCurrentIndex(tab);
        QApplication::processEvents();
    }
    expect_fits(outputs, QStringLiteral("Multifunktion"));
}

TEST_P(CaptionFit, SearchAndHelpDialogs) {
    Suchen_Index index(session_);
    expect_fits(index, QStringLiteral("Suchen_Index"));
    Suchen_Text search(session_, {});
    expect_fits(search, QStringLiteral("Suchen_Text"));
    // Three help windows are built from their kind descriptors. A null result stops the test,
    // naming the kind's form.
    for (const HelpWindowKind* kind : {&kVelmorZrHilfe, &kServoHilfe, &kGenerellHilfe}) {
        const auto help = load_help_window(session_, *kind);
        ASSERT_TRUE(help) << kind->form;
        expect_fits(*help, QLatin1String(kind->form));
    }
    Ueber_uns about(session_);
    expect_fits(about, QStringLiteral("Ueber_uns"));
    frmAbout plain_about(session_);
    expect_fits(plain_about, QStringLiteral("frmAbout"));
    Anzeigen report(session_);
    expect_fits(report, QStringLiteral("Anzeigen"));
    Unzip_Dialog unzip(session_);
    expect_fits(unzip, QStringLiteral("Unzip_Dialog"));
    CVHILFE cv_help(session_);
    expect_fits(cv_help, QStringLiteral("CVHILFE"));
}

TEST_P(CaptionFit, AutomaticDialogs) {
    // These values go into column 2 of the CV table before the automatic dialogs are built.
    for (const auto& [cv, value] : {std::pair{100, "14"},
                                    {103, "20"},
                                    {104, "5"},
                                    {105, "10"},
                                    {106, "2"},
                                    {109, "5"},
                                    {110, "10"},
                                    {111, "123"},
                                    {112, "131"},
                                    {23, "3"},
                                    {21, "24"}})
        session_.cv_table.set(cv, 2, QLatin1String(value));
    Busautomatik bus(session_);
    expect_fits(bus, QStringLiteral("Busautomatik"));
    FW_automatik fire(session_);
    expect_fits(fire, QStringLiteral("FW_automatik"));
    // For both the bus and the fire kind, the variant chooser and the settings dialog are checked.
    for (const AutomaticKind kind : {AutomaticKind::Bus, AutomaticKind::Fire}) {
        VariantChooser chooser(session_, kind);
        expect_fits(chooser, chooser.objectName());
        AutomaticSettingsDialog settings(session_, kind);
        // Every page in turn: the others are out of sight.
        for (int page = 0; page < 5; ++page) {
            settings.tbsOptions->setCurrentIndex(page);
            expect_fits(settings, settings.objectName() + QStringLiteral(" page %1").arg(page + 1));
        }
    }
    V_TSOP source(session_);
    expect_fits(source, QStringLiteral("V_TSOP"));
}

TEST_P(CaptionFit, ModuleEvaluationDialogs) {
    // Module versions 1 and 3 are both checked, with byte 477 set only for version 3.
    for (const int version : {1, 3}) {
        session_.decoder.module_version = version;
        session_.decoder.module_byte_477 = version == 3 ? 1 : 0;
        Generell general(session_);
        expect_fits(general, QStringLiteral("Generell"));
        // CV100 is set to 16 between the two Generell windows, and the second window is reported
        // as the battery-test variant.
        session_.cv_table.set(100, 2, QStringLiteral("16"));
        Generell with_battery_test(session_);
        expect_fits(with_battery_test, QStringLiteral("Generell with the battery test"));
        for (const EvaluationKind kind : {EvaluationKind::Class, EvaluationKind::Vehicle}) {
            Receiver grid(session_, kind);
            expect_fits(grid, grid.objectName());
        }
        Akku_Test battery(session_);
        expect_fits(battery, QStringLiteral("Akku_Test"));
        // The four picker kinds are all built with the same arguments, 32 and 70.
        for (const PickerKind kind : {PickerKind::F_Gattung, PickerKind::F_Fahrzeugnummer,
                                      PickerKind::T_Gattung, PickerKind::T_Funktion}) {
            FunctionPicker picker(session_, kind, 32, 70);
            expect_fits(picker, picker.objectName());
        }
        for (const CombinedKind kind : {CombinedKind::GF, CombinedKind::GPF}) {
            CombinedReceiver combined(session_, kind);
            expect_fits(combined, combined.objectName());
        }
    }
}

TEST_P(CaptionFit, TurnoutDialogs) {
    Weiche kind(session_);
    expect_fits(kind, QStringLiteral("Weiche"));
    // For turnout values 2, 3 and 4 in CV39, with CVs 40 and 41 at 128, a Korrektur window is
    // built for each of those two CVs and reported by object name and turnout.
    for (const char* turnout : {"2", "3", "4"}) {
        session_.cv_table.set(39, 2, QLatin1String(turnout));
        session_.cv_table.set(40, 2, QStringLiteral("128"));
        session_.cv_table.set(41, 2, QStringLiteral("128"));
        for (const int cv : {40, 41}) {
            Korrektur correction(session_, cv);
            expect_fits(correction, correction.objectName() + u' ' + QLatin1String(turnout));
        }
    }
    // Servo_Setup is checked for 2, 3 and 4 positions, each reported by its `objectName`.
    for (const int positions : {2, 3, 4}) {
        Servo_Setup servo(session_, positions);
        expect_fits(servo, servo.objectName());
    }
    RZeit_Setup return_time(session_);
    expect_fits(return_time, QStringLiteral("RZeit_Setup"));
    Toggle toggle(session_);
    expect_fits(toggle, QStringLiteral("Toggle"));
}

// One instance runs per shipped language, named after its file stem, so a failing test name
// already says which language's captions do not fit.
INSTANTIATE_TEST_SUITE_P(AllLanguages, CaptionFit, ::testing::ValuesIn(datagen::languages()),
                         [](const auto& info) { return info.param.stem.toStdString(); });

} // namespace
