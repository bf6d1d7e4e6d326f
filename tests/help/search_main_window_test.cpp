// The two searches opened from the main window's menu, shown and used by keys and mouse: what the
// main window shows afterwards.
#include "help_fixture.h"

#include "editing/cv_editor.h"
#include "frame/hauptform.h"
#include "frame/launchers.h"
#include "frame/main_list_lines.h"
#include "help/help_commands.h"
#include "help/help_files.h"
#include "help/suchen_index.h"
#include "help/suchen_text.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace velmor::test {
namespace {

// The main window with editor and searches, a decoder read: CVs 1 to 40 in the chooser, the
// explanation table and the main list, where CV7 has no line of its own.
class MainWindowSearchTest : public HelpTest {
  protected:
    // Settings go to a store in the fixture's directory and reading all CVs is stubbed out, so the
    // editor and help installed on the form run without a decoder. Starting on CV12 gives each
    // test a highlighted line to move away from.
    MainWindowSearchTest() : store(dir.path()) {
        s.services.settings = &store;
        s.procedures.read_all_cvs = [] {};
        form = std::make_unique<Hauptform>(s);
        install_editing(*form, s);
        install_help(*form);
        s.flags.edit_events_enabled = true;
        s.link.decoder_type = 7;
        s.image.bytes = QByteArray(1024, '\0');
        s.image.bytes[504] = 'V';
        QStringList items, lines;
        for (int cv = 1; cv <= 40; ++cv) {
            items << QString::number(cv);
            s.cv_table.set(cv, 1, QString::number(cv));
            s.cv_table.set(cv, 2, QString::number(cv));
            s.cv_table.set(cv, 13, QStringLiteral("0 - 255"));
            s.explanation_table.set(cv, 0, QStringLiteral("%1;2").arg(cv, 3, 10, QLatin1Char('0')));
            s.explanation_table.set(cv, 1, QStringLiteral("Title %1").arg(cv));
            // CV7 keeps its chooser entry and explanation but gets no main-list line, so a search
            // that reaches it must move the panel and leave nothing highlighted.
            if (cv != 7) lines << cv_line(cv, cv);
        }
        form->CV_Nummer->clear();
        form->CV_Nummer->addItems(items);
        s.main_list.setStringList(lines);
        show_in_main_window(12);
    }

    // Emulates a double-click on the main list with chosen_cv set, then resets chosen_cv to 0, so
    // a value seen later shows what a search wrote there.
    void show_in_main_window(int cv) {
        s.results.chosen_cv = cv;
        s.procedures.List1_DblClick();
        s.results.chosen_cv = 0;
    }
    QString highlighted_line() const {
        const QModelIndexList selected = form->List1->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? QString() : selected.first().data().toString();
    }
    // Runs the menu entry; the window it shows modally is used by `use` once it is active.
    template <typename Window> void run_with(const char* entry, const std::function<void(Window&)>& use) {
        bool used = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
            ASSERT_TRUE(w) << "no window shown";
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            used = true;
            use(*w);
            if (w->isVisible()) w->close();
        });
        run_launcher(s, QString::fromLatin1(entry));
        EXPECT_TRUE(used);
    }
    // Keys go to whichever widget holds focus, as a user's keys would.
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    SettingsStore store;
    std::unique_ptr<Hauptform> form;
};

TEST_F(MainWindowSearchTest, OnlyAChoiceInTheNumberSearchMovesTheMainWindow) {
    using Use = std::function<void(Suchen_Index&)>;
    const auto double_click = [](int row) {
        return [row](Suchen_Index& w) {
            QListWidget* l = w.List1;
            QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
        };
    };
    struct Case {
        const char* what;
        Use use;
        int shown_cv;
        int chosen_after;
    };
    // Escape and Cancel restore CV12 and leave chosen_cv at -1, even after a line was chosen by
    // keys. The close box keeps a keyed choice and leaves 0. Three Down presses land on CV3, so
    // the first press selects the first row. Double-clicked rows are the CV minus 1.
    const Case cases[] = {
        {"Escape at once", [](Suchen_Index&) { key(Qt::Key_Escape); }, 12, -1},
        {"close box at once", [](Suchen_Index& w) { w.close(); }, 12, 0},
        {"Cancel", [](Suchen_Index& w) { w.Command1->click(); }, 12, -1},
        {"a line chosen by keys, then Escape",
         [](Suchen_Index&) {
             key(Qt::Key_Down);
             key(Qt::Key_Escape);
         },
         12, -1},
        {"a line chosen by keys, then the close box",
         [](Suchen_Index& w) {
             for (int i = 0; i < 3; ++i)
                 key(Qt::Key_Down);
             w.close();
         },
         3, 0},
        {"double-click on CV29", double_click(28), 29, 0},
        {"double-click on CV7, which has no line", double_click(6), 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show_in_main_window(12);
        run_with<Suchen_Index>("mnu_index", c.use);
        EXPECT_EQ(s.current_cv, c.shown_cv);
        // The chooser holds CVs 1 to 40 in order, so CV n sits at index n - 1.
        EXPECT_EQ(form->CV_Nummer->currentIndex(), c.shown_cv - 1);
        // For CV7, which has no main-list line, nothing may stay highlighted, not even the earlier
        // CV12.
        EXPECT_EQ(highlighted_line(), c.shown_cv == 7 ? QString() : cv_line(c.shown_cv, c.shown_cv));
        EXPECT_EQ(s.results.chosen_cv, c.chosen_after);
    }
}

TEST_F(MainWindowSearchTest, TextSearchLeadsToACvWithoutALineOfItsOwnAndNothingElse) {
    // The lines under both headings contain "lesen", so the result list holds both CVs and the
    // click on the heading "CV n" decides which one is chosen.
    write_file(kCvHelpFile,
               {"CV 7   Version", "  nur lesen", "CV 29  Konfiguration", "  lesen und schreiben"});
    for (int cv : {7, 29}) {
        SCOPED_TRACE(cv);
        show_in_main_window(12);
        // Confirms the starting CV12 highlight, so the CV7 case proves that the old highlight is
        // removed.
        ASSERT_EQ(highlighted_line(), cv_line(12, 12));
        run_with<Suchen_Text>("mnu_suchen_generell", [cv](Suchen_Text& w) {
            QTest::keyClicks(w.Text1, QStringLiteral("lesen"));
            QTest::keyClick(w.Text1, Qt::Key_Return);
            const QList<QListWidgetItem*> heading =
                w.List1->findItems(QStringLiteral("CV %1").arg(cv), Qt::MatchStartsWith);
            ASSERT_FALSE(heading.isEmpty());
            QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {},
                              w.List1->visualItemRect(heading.first()).center());
        });
        EXPECT_EQ(s.current_cv, cv);
        EXPECT_EQ(form->CV_Nummer->currentIndex(), cv - 1);
        EXPECT_EQ(highlighted_line(), cv == 7 ? QString() : cv_line(cv, cv))
            << "the list shows what the panel shows";
    }
}

} // namespace
} // namespace velmor::test
