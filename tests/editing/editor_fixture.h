/*
 * Gives the editor tests one fixture: a Hauptform with the editor installed over a Session with
 * scripted prompts, settings in a temporary directory, and end and read procedures that only count
 * calls. The constructor fills CVs 1 to 200 with value n % 100 and limit "0 - 255", and puts them
 * in the chooser. It builds the main list as 28 speed-step lines, a blank, a heading and one line
 * per CV, so CV n's line is at row 29 + n. The destructor fails the test if a scripted answer was
 * left unused.
 */
#pragma once
#include "editing/cv_editor.h"
#include "editing_test_support.h"
#include "frame/hauptform.h"
#include "frame/main_list_lines.h"
#include "frame/session.h"
#include "platform/settings_store.h"
#include "support/scripted_prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace velmor::test {

// The main window with the editor on it, a decoder of type 4 (sublevel 3) "read": CVs 1..200 in
// the chooser, values in the CV table and one list line per CV after 30 speed-step lines.
class EditorTest : public ::testing::Test {
  protected:
    EditorTest() : store(dir.path()) {
        fill_editing_texts(s);
        s.services.prompts = &prompts;
        s.services.settings = &store;
        s.procedures.end_program = [this] { ++ended; };
        s.procedures.read_all_cvs = [this] { ++reads; };
        // Both procedures count in reads, so a test sees whether any read started.
        s.procedures.read_answering = s.procedures.read_all_cvs; // the user's own reads
        form = std::make_unique<Hauptform>(s);
        editor = install_editing(*form, s);
        s.flags.edit_events_enabled = true;
        s.link.decoder_type = 4;
        s.decoder.firmware_sublevel = 3;
        s.decoder.firmware_number = 3;
        s.files.line_count = 200;
        QStringList items, lines;
        for (int n = 1; n <= 200; ++n)
            items << QString::number(n);
        form->CV_Nummer->clear();
        form->CV_Nummer->addItems(items);
        // Message 301 is the speed-step label; the four-digit prefix matches the entries
        // fill_editing_texts makes.
        s.texts.var_texts.set_entry(301, QStringLiteral("0301Fahrstufe"));
        for (int k = 1; k <= 28; ++k)
            lines << QStringLiteral("Fahrstufe%1 = %2").arg(k, 3).arg(k);
        lines << QStringLiteral(" ") << QStringLiteral("m574:");
        for (int n = 1; n <= 200; ++n) {
            set_cv(n, QString::number(n % 100), QStringLiteral("0 - 255"));
            lines << cv_line(n, n % 100);
        }
        s.main_list.setStringList(lines);
        form->CV_Wert->setReadOnly(false);
        form->Alle_speichern->setText(s.caption_text(873));
    }
    ~EditorTest() override { EXPECT_TRUE(prompts.all_answered()) << "a scripted answer was not used"; }

    // Writes column 1 the number, 2 the value, 3 the factory value, 4 the name and 13 the limit
    // text; the main-list line is not rewritten.
    void set_cv(int cv, const QString& value, const QString& limit, const QString& factory = "0") {
        s.cv_table.set(cv, 1, QString::number(cv));
        s.cv_table.set(cv, 2, value);
        s.cv_table.set(cv, 3, factory);
        s.cv_table.set(cv, 4, QStringLiteral("name %1").arg(cv));
        s.cv_table.set(cv, 13, limit);
    }
    void select(int cv) { editor->select_cv_index(cv - 1); }
    // Types text into the value field and confirms it with Enter.
    void type_and_enter(const QString& text);
    QString line_of(int cv) const;
    // Typed but unconfirmed text shows in italics.
    bool pending_look() const { return form->CV_Wert->font().italic(); }
    QStringList shown() const { return prompts.messages(); }

    // dir is declared before store, so it exists when the constructor passes dir.path() to store.
    QTemporaryDir dir;
    SettingsStore store;
    ScriptedPrompts prompts;
    Session s;
    std::unique_ptr<Hauptform> form;
    CvEditor* editor = nullptr;
    int ended = 0;
    int reads = 0;
};

} // namespace velmor::test
