// Every window speaks the user's language: in Dutch, English, Spanish and French no window,
// menu entry or caption keeps a German design text. No shown text holds a German word the
// language's own tables do not use, and a text that reads the same as in German has only words
// of the language's tables ("Servo 1", "Firmware").
#include "data_files.h"
#include "language_files.h"
#include "support/sample_automatic.h"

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
#include "evaluation/akku_test.h"
#include "evaluation/combined_grids.h"
#include "evaluation/function_picker.h"
#include "evaluation/generell.h"
#include "evaluation/help_gattung.h"
#include "evaluation/receiver_grid.h"
#include "frame/aktive_com.h"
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
#include "tools/eeprom_view.h"
#include "tools/ram_view.h"
#include "tools/upgrade.h"
#include "tools/wartung_read.h"
#include "tools/wartung_write.h"
#include "turnout/korrektur.h"
#include "turnout/servo_setup.h"
#include "turnout/toggle.h"
#include "turnout/weiche.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace velmor;
using namespace velmor::datatest;

namespace {

// The texts of menu entries and of the entries of their submenus (not of the menu bar's
// overflow menu, which only some languages need).
void add_menu_texts(QList<std::pair<QString, QString>>& texts, const QString& where,
                    const QList<QAction*>& actions) {
    // Recursion extends the key by each entry's objectName, so a submenu entry is keyed as
    // window.entry.subentry, and pairs come in menu order.
    for (const QAction* a : actions) {
        texts.append({where + u'.' + a->objectName(), a->text()});
        if (const QMenu* m = a->menu()) add_menu_texts(texts, where + u'.' + a->objectName(), m->actions());
    }
}

// The texts a window shows the user, each with where it stands.
QList<std::pair<QString, QString>> shown_texts(QWidget& window) {
    QList<std::pair<QString, QString>> texts;
    // Each text is keyed by the window's objectName and then the widget's. The language test
    // relies on these keys coming in the same order for every language.
    const QString top = window.objectName();
    texts.append({top + QStringLiteral(" title"), window.windowTitle()});
    // findChildren returns all descendants, not only direct children, so widgets inside group
    // boxes and tabs are covered. A widget matching none of the casts adds nothing.
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QString where = top + u'.' + w->objectName();
        // The main window's design placeholders, replaced before they show.
        if (where == QStringLiteral("Hauptform.CV_Zeile") || where == QStringLiteral("Hauptform.Zusatz_Text"))
            continue;
        // A combo box or tab widget adds one pair per item under the same key, so three tabs give
        // three entries. Menu bar entries are keyed under the window's name, not the bar's.
        if (const auto* l = qobject_cast<QLabel*>(w))
            texts.append({where, l->text()});
        else if (const auto* b = qobject_cast<QAbstractButton*>(w))
            texts.append({where, b->text()});
        else if (const auto* g = qobject_cast<QGroupBox*>(w))
            texts.append({where, g->title()});
        else if (const auto* e = qobject_cast<QPlainTextEdit*>(w))
            texts.append({where, e->toPlainText()});
        else if (const auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts.append({where, c->itemText(i)});
        else if (const auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                texts.append({where, t->tabText(i)});
        else if (const auto* bar = qobject_cast<QMenuBar*>(w))
            add_menu_texts(texts, top, bar->actions());
    }
    return texts;
}

// Every window the program shows, built with the session's texts.
std::vector<std::unique_ptr<QWidget>> every_window(Session& s) {
    // The windows are built in this order, and the session is changed between them. Each window
    // therefore sees the CV values and decoder settings set above it, and the order also fixes the
    // order of the texts.
    std::vector<std::unique_ptr<QWidget>> w;
    // The main window comes first, with its captions and menu texts applied, because CV_Abfrage
    // and Aktive_COM are built with it below.
    auto form = std::make_unique<Hauptform>(s);
    form->apply_captions();
    form->apply_menu_texts();
    // Set before Firmware_Auswahl and both Fahrstufen windows are built, so they all open with the
    // same decoder code.
    s.preset.decoder_code = QStringLiteral("24");
    w.push_back(std::make_unique<Firmware_Auswahl>(s, nullptr));
    for (auto kind : {Fahrstufen::Kind::Standard, Fahrstufen::Kind::Firmware4})
        w.push_back(std::make_unique<Fahrstufen>(s, kind, nullptr));
    s.link.ram_reply = QByteArray(225, '\x30');
    for (int k = 163; k <= 166; ++k)
        s.cv_table.set(k, 2, QStringLiteral("255"));
    w.push_back(std::make_unique<Fahr_Tabellen>(s));
    for (int cv : {48, 52, 53, 54})
        s.cv_table.set(cv, 2, QStringLiteral("100"));
    w.push_back(std::make_unique<Bremsen>(s));
    s.speed.motor_kind = 0;
    w.push_back(std::make_unique<Pre_Fahrstufen>(s));
    w.push_back(std::make_unique<Firmware_Hilfe>(s));
    w.push_back(std::make_unique<CV_Abfrage>(s, form.get()));
    w.push_back(std::make_unique<Aktive_COM>(*form));
    w.push_back(std::make_unique<frmSplash>(s));
    {
        QTemporaryDir home; // the dialog makes sure the lists' folder exists
        // VELMOR_HOME points at the temporary folder only while Change_CV_Listen is built. It is
        // unset again before the folder is removed at the end of the block.
        qputenv("VELMOR_HOME", home.path().toUtf8());
        Change_CV_Listen::SavedListNames names;
        w.push_back(std::make_unique<Change_CV_Listen>(s, names));
        qunsetenv("VELMOR_HOME");
    }
    w.push_back(std::make_unique<EEPROM>(s));
    w.push_back(std::make_unique<RAM>(s));
    w.push_back(std::make_unique<WartungRead>(s));
    w.push_back(std::make_unique<WartungWrite>(s));
    w.push_back(std::make_unique<Upgrade>(s));
    w.push_back(std::make_unique<Vergleichen>(s));

    s.cv_table.set(29, 2, QStringLiteral("0"));
    s.cv_table.set(21, 2, QStringLiteral("4"));
    w.push_back(std::make_unique<DCC_Adresse>(s));
    w.push_back(std::make_unique<TSOP>(s));
    w.push_back(std::make_unique<Lorry>(s));
    w.push_back(std::make_unique<Lichtfunktion>(s));
    for (const int cv : {32, 33, 34, 35, 36, 37, 136, 137})
        s.cv_table.set(cv, 2, QStringLiteral("100"));
    w.push_back(std::make_unique<Blaulicht>(s));

    s.decoder.module_version = 3;
    s.decoder.module_byte_477 = 1;
    s.cv_table.set(100, 2, QStringLiteral("131"));
    w.push_back(std::make_unique<Servo>(s));
    // From here the session carries decoder type 80 and the CV values below, which the three
    // module windows that follow are built with.
    s.link.decoder_type = 80;
    for (const auto& [cv, value] : {std::pair{100, 255}, {39, 4}, {98, 96}, {96, 31}})
        s.cv_table.set(cv, 2, QString::number(value));
    // Information::load may return nothing, and then that window is left out. The help windows
    // below are handled the same way.
    if (auto info = Information::load(s)) w.push_back(std::move(info));
    w.push_back(std::make_unique<LaneControl>(s));
    w.push_back(std::make_unique<Multifunktion>(s));

    w.push_back(std::make_unique<Suchen_Index>(s));
    w.push_back(std::make_unique<Suchen_Text>(s, ShowCvInMainWindow{}));
    for (const HelpWindowKind* kind : {&kVelmorZrHilfe, &kServoHilfe, &kGenerellHilfe})
        if (auto help = load_help_window(s, *kind)) w.push_back(std::move(help));
    w.push_back(std::make_unique<Ueber_uns>(s));
    w.push_back(std::make_unique<frmAbout>(s));
    w.push_back(std::make_unique<Anzeigen>(s));
    w.push_back(std::make_unique<Unzip_Dialog>(s));
    w.push_back(std::make_unique<CVHILFE>(s));

    // The sample automatic values go into the CV table before both automatic dialogs, the choosers
    // and the settings dialogs are built.
    velmor::test::set_sample_bus_automatic(s.cv_table);
    w.push_back(std::make_unique<Busautomatik>(s));
    w.push_back(std::make_unique<FW_automatik>(s));
    for (const AutomaticKind kind : {AutomaticKind::Bus, AutomaticKind::Fire}) {
        w.push_back(std::make_unique<VariantChooser>(s, kind));
        w.push_back(std::make_unique<AutomaticSettingsDialog>(s, kind));
    }
    w.push_back(std::make_unique<V_TSOP>(s));

    s.cv_table.set(100, 2, QStringLiteral("16"));
    w.push_back(std::make_unique<Generell>(s));
    for (const EvaluationKind kind : {EvaluationKind::Class, EvaluationKind::Vehicle})
        w.push_back(std::make_unique<Receiver>(s, kind));
    w.push_back(std::make_unique<Akku_Test>(s));
    for (const PickerKind kind :
         {PickerKind::F_Gattung, PickerKind::F_Fahrzeugnummer, PickerKind::T_Gattung, PickerKind::T_Funktion})
        w.push_back(std::make_unique<FunctionPicker>(s, kind, 32, 70));
    for (const CombinedKind kind : {CombinedKind::GF, CombinedKind::GPF})
        w.push_back(std::make_unique<CombinedReceiver>(s, kind));
    w.push_back(std::make_unique<Help_Gattung01>(s));

    w.push_back(std::make_unique<Weiche>(s));
    s.cv_table.set(39, 2, QStringLiteral("3"));
    s.cv_table.set(40, 2, QStringLiteral("128"));
    s.cv_table.set(41, 2, QStringLiteral("128"));
    for (const int cv : {40, 41})
        w.push_back(std::make_unique<Korrektur>(s, cv));
    for (const int positions : {2, 3, 4})
        w.push_back(std::make_unique<Servo_Setup>(s, positions));
    w.push_back(std::make_unique<RZeit_Setup>(s));
    w.push_back(std::make_unique<Toggle>(s));
    // The main window joins the list last. Until then form owns it, so every window above that was
    // given it refers to a live object.
    w.push_back(std::move(form));
    return w;
}

// The words of a text: letters only, three or more (a number, "CV" or "OK" is no language's).
QStringList words(const QString& text) {
    // The pattern is static so it is compiled once. \p{L} matches letters of any script, so
    // "utilisé" stays one word, while digits, spaces and marks split words.
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    QStringList found;
    for (auto it = word.globalMatch(text); it.hasNext();)
        found << it.next().captured().toLower();
    return found;
}

struct ShownTexts {
    // Loads one language, gathers the vocabulary of its tables, then builds every window with
    // those tables and copies out their texts. The windows are destroyed when the loop ends, after
    // their texts are kept.
    ShownTexts(const QString& stem, int code) {
        const LanguageData data = load_language(data_dir(), stem);
        error = data.error;
        session.texts = data.tables;
        session.services.program_folder = data_dir();
        session.settings.language = code;
        // The vocabulary covers entries 1 to last_entry() of the var, menu and caption tables.
        for (const TextTable* t :
             {&data.tables.var_texts, &data.tables.menu_texts, &data.tables.caption_texts})
            for (int n = 1; n <= t->last_entry(); ++n)
                for (const QString& w : words(t->message(n)))
                    table_words.insert(w);
        for (auto& window : every_window(session))
            texts += shown_texts(*window);
    }
    // A word the language's own tables do not use, or nothing.
    QString foreign_word(const QString& text) const {
        // Returns the first such word in reading order, so the report names one word per text.
        for (const QString& w : words(text))
            if (!table_words.contains(w)) return w;
        return {};
    }
    Session session;
    QString error;
    QSet<QString> table_words;
    QList<std::pair<QString, QString>> texts;
};

class WindowLanguage : public ::testing::TestWithParam<datagen::Language> {};

TEST_P(WindowLanguage, NoWindowKeepsAGermanText) {
    // German is built first as the reference, and its table words decide which words count as
    // German.
    const ShownTexts german(QStringLiteral("Deutsch"), 1);
    const auto& all = datagen::languages();
    // code - all.begin() is the language's index, so the second entry of languages() gets code 2,
    // German being 1.
    const auto code =
        std::find_if(all.begin(), all.end(), [](const auto& l) { return l.stem == GetParam().stem; });
    const ShownTexts own(GetParam().stem, int(code - all.begin()) + 1);
    ASSERT_TRUE(german.error.isEmpty() && own.error.isEmpty()) << qPrintable(german.error + own.error);
    // Both are the same windows built the same way: the texts pair up one by one.
    ASSERT_EQ(own.texts.size(), german.texts.size());
    QStringList german_left;
    for (qsizetype i = 0; i < own.texts.size(); ++i) {
        const auto& [where, text] = own.texts[i];
        // A key mismatch means a window built different widgets in this language. ASSERT stops
        // there because every later pair would be offset.
        ASSERT_EQ(where, german.texts[i].first);
        // A German word (one of the German tables that this language's do not use), or a text
        // that reads as in German with a word this language's tables do not know.
        QString word;
        // Only words in the German tables but absent from this language's count, so a shared term
        // such as "servo" does not. The last such word found is reported.
        for (const QString& w : words(text))
            if (german.table_words.contains(w) && !own.table_words.contains(w)) word = w;
        // Only a text identical to the German one gets this second check. "Servo 1" passes when
        // "servo" is in this language's tables, while an untranslated phrase with an unknown word
        // is caught.
        if (word.isEmpty() && text == german.texts[i].second) word = own.foreign_word(text);
        if (!word.isEmpty())
            german_left << where + QStringLiteral(": ") + text + QStringLiteral(" [") + word + u']';
    }
    // Leftovers are gathered first, so one run lists every window text still in German.
    EXPECT_TRUE(german_left.isEmpty()) << qPrintable(german_left.join(u'\n'));
}

// The first entry of languages() is German, the reference, so it is left out, and each instance is
// named after its stem.
INSTANTIATE_TEST_SUITE_P(OtherLanguages, WindowLanguage,
                         ::testing::ValuesIn(std::vector<datagen::Language>(datagen::languages().begin() + 1,
                                                                            datagen::languages().end())),
                         [](const auto& info) { return info.param.stem.toStdString(); });

} // namespace
