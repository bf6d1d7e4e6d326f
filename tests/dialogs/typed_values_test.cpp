// A value the user typed in the main window is written as typed, still waits, or is told as dropped:
// never overwritten by a batch's own choice (whichever line, slot, shared byte or companion write
// carries it), ended by a dialog that wrote back what the decoder held, dropped by a read without a
// word, or written into another decoder than its own after the window stopped showing that one; and a
// list's file never takes another decoder's data unasked.
#include "../frame/frame_fixture.h"
#include "../lists/list_window_fixture.h"

#include "dialogs/blaulicht.h"
#include "dialogs/bremsen.h"
#include "dialogs/lichtfunktion.h"
#include "dialogs/speed_commands.h"
#include "dialogs/vehicle_dialogs.h"
#include "editing/cv_abfrage.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <functional>
#include <map>

namespace velmor::test {
namespace {

class TypedValues : public ListWindowFixture {
  protected:
    TypedValues() {
        install_speed_steps(*form);
        install_vehicle_dialogs(*form);
        install_saved_lists();
    }
    // The decoder read, a list of it saved, another decoder behind the unit and the list opened, with
    // a value typed for CV3 (returned) that waits.
    QString open_own_list_before(const char* own, const char* other) {
        read(own);
        list_path = save_list(QStringLiteral("%1-%2.txt").arg(QLatin1String(own)).arg(++lists_saved));
        connect_device(QLatin1String(other));
        open_list(list_path);
        const QString typed = other_value(3);
        type_value(3, typed);
        unit->clear_received();
        prompts.clear();
        return typed;
    }
    // Write-all with the write-back's choice saved as it opens (the boxes before it set up). Nothing
    // is told as dropped, nothing waits, and the box of what was written names each CV once.
    void write_back_as_offered() {
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) { d.Command3->click(); });
        form->Alle_speichern->click();
        EXPECT_EQ(choose.count, 1);
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m743")), QStringList());
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
        const QString told = prompts.messages().filter(QStringLiteral("m745 ")).value(0);
        QStringList named = told.section(QStringLiteral("\r\n"), 0, 0).mid(5).split(QStringLiteral(", "));
        EXPECT_FALSE(told.isEmpty());
        EXPECT_EQ(named.removeDuplicates(), 0) << told.toStdString();
    }
    QString list_path;
    int lists_saved = 0;
};

// After "Yes" to the type question the write-back puts the value typed into the decoder it took and
// does not offer the list's older value over it; that decoder's read then shows the typed value and
// drops nothing that the batch did not put in.
TEST_F(TypedValues, AfterYesTheWriteBackKeepsTheValueTyped) {
    const struct {
        const char* own;
        const char* other;
        Answer speed_steps; // the list's speed steps too?
    } cases[] = {
        {"27", "28", Answer::No}, {"27", "28", Answer::Yes}, {"15", "25", Answer::No},
        {"14", "24", Answer::No}, {"16", "26", Answer::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " list, " + c.other +
                     (c.speed_steps == Answer::Yes ? ", steps" : ""));
        const QString typed = open_own_list_before(c.own, c.other);
        prompts.expect_answer(Answer::Yes); // another type reply: continue?
        prompts.expect_answer(c.speed_steps);
        prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        QStringList offered;
        ModalAnswerer<CV_Abfrage> choose([&offered](CV_Abfrage& d) {
            for (int i = 0; i < d.CV_Update->count(); ++i)
                offered << d.CV_Update->item(i)->text();
            d.Command3->click(); // every line offered, as marked
        });
        form->Alle_speichern->click();
        EXPECT_EQ(choose.count, 1);
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(offered.filter(QRegularExpression(QStringLiteral("^CV3 "))), QStringList());
        EXPECT_EQ(frames().filter(QRegularExpression(QStringLiteral("^3="))), QStringList{"3=" + typed});
        EXPECT_EQ(unit->device().cv_value(3), typed.toInt());
        EXPECT_TRUE(prompts.messages().value(2).startsWith(QStringLiteral("m745 CV3")))
            << prompts.messages().value(2).toStdString();
        EXPECT_FALSE(prompts.messages().value(2).contains(QStringLiteral("CV3, CV3")));
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m743")), QStringList());
        // The window shows the decoder taken, which holds the value typed.
        EXPECT_EQ(s.writing.shown_decoder.type_reply, QLatin1String(c.other));
        EXPECT_EQ(s.cv_table.cell(3, 2), typed);
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
    }
}

// After "Yes", the decoder taken takes the value typed; where another decoder of its type and type
// reply is swapped in just after that write, the batch's closing read shows that one, which never took
// the value: the value typed is dropped with a word, also where that decoder happens to hold it.
TEST_F(TypedValues, AnotherDecoderSwappedInAfterTheLastWriteDropsTheValueTypedWithAWord) {
    for (const bool holds_it : {false, true}) {
        SCOPED_TRACE(holds_it ? "it holds the value typed" : "it holds another value");
        const QString typed = open_own_list_before("27", "28");
        sim::Device second = *sim::Device::make(QStringLiteral("28"));
        second.set_byte(512, second.byte(512) ^ 1); // another serial
        if (holds_it) second.write_cv(3, typed.toInt());
        unit->swap_after_writes(1, second);
        prompts.expect_answer(Answer::Yes); // another type reply: continue?
        prompts.expect_answer(Answer::No);  // no speed steps from the list
        prompts.expect_answer(Answer::Ok);  // what was written; the decoder is read again
        prompts.expect_answer(Answer::Ok);  // what was dropped
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) {
            d.Command2->click(); // nothing of the list
            d.Command3->click();
        });
        form->Alle_speichern->click();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(frames(), QStringList{"3=" + typed});
        EXPECT_EQ(prompts.messages().mid(3), QStringList{QStringLiteral("m743 1")});
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
    }
}

// After "Yes", the choice writes no list value into a servo pair's CV whose value typed the batch has
// just written, whichever line's slot carries it: the decoder keeps the value typed, the box names it
// once and nothing is dropped.
TEST_F(TypedValues, TheChoiceWritesNoListValueOverAServoAddressTyped) {
    const struct {
        const char* own;
        const char* other;
        Answer speed_steps; // the list's speed steps too? (with them the VM08 is offered CV11 to CV14)
        int typed_cv;       // typed 1 in the list opened, where the list holds 0
        int differing_cv;   // 20 in the decoder behind, 0 in the list
    } cases[] = {{"27", "28", Answer::Yes, 11, 12},
                 {"27", "28", Answer::Yes, 14, 13},
                 {"15", "25", Answer::No, 12, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.own) + " list, " + c.other + ", CV" + std::to_string(c.typed_cv));
        sim::Device& own = connect_device(QLatin1String(c.own));
        for (int cv = 11; cv <= 14; ++cv)
            own.write_cv(cv, 0);
        read_connected();
        list_path = save_list(QStringLiteral("servo-%1.txt").arg(++lists_saved));
        sim::Device& other = connect_device(QLatin1String(c.other));
        for (int cv = 11; cv <= 14; ++cv)
            other.write_cv(cv, cv == c.differing_cv ? 20 : 0);
        open_list(list_path);
        type_value(c.typed_cv, QStringLiteral("1"));
        unit->clear_received();
        prompts.clear();
        if (s.image.byte(354) != 0 || s.image.byte(356) != 0) prompts.expect_answer(Answer::Ok); // servo note
        prompts.expect_answer(Answer::Yes); // another type reply: continue?
        prompts.expect_answer(c.speed_steps);
        prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        write_back_as_offered();
        const QString typed_frame = QStringLiteral("%1=").arg(c.typed_cv);
        EXPECT_EQ(frames().filter(QRegularExpression(u'^' + typed_frame)), QStringList{typed_frame + u'1'});
        EXPECT_EQ(unit->device().cv_value(c.typed_cv), 1);
        EXPECT_EQ(s.cv_table.cell(c.typed_cv, 2), QStringLiteral("1"));
    }
}

// CV2 and CV97 are one byte of the decoder: the choice writes no list value into the one whose
// partner's typed value the batch has just written, with the list's own decoder behind the unit.
TEST_F(TypedValues, TheChoiceWritesNoListValueOverTheByteOfAValueTyped) {
    const struct {
        Answer speed_steps; // the list's speed steps too?
        int typed_cv;
        int partner_cv; // offered from the list (45) over the decoder's 50
    } cases[] = {{Answer::No, 2, 97}, {Answer::Yes, 97, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("CV" + std::to_string(c.typed_cv) + " typed");
        connect_device(QStringLiteral("27")).write_cv(2, 45);
        read_connected();
        list_path = save_list(QStringLiteral("byte-%1.txt").arg(++lists_saved));
        unit->device().write_cv(2, 50);
        open_list(list_path);
        ASSERT_EQ(s.cv_table.cell(c.partner_cv, 2), QStringLiteral("45"));
        type_value(c.typed_cv, QStringLiteral("46"));
        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(c.speed_steps);
        prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        write_back_as_offered();
        EXPECT_EQ(frames().filter(QRegularExpression(QStringLiteral("^(2|97)="))),
                  QStringList{QStringLiteral("%1=46").arg(c.typed_cv)});
        EXPECT_EQ(unit->device().cv_value(2), 46);
        EXPECT_EQ(unit->device().cv_value(97), 46);
        EXPECT_EQ(s.cv_table.cell(2, 2), QStringLiteral("46"));
        EXPECT_EQ(s.cv_table.cell(97, 2), QStringLiteral("46"));
    }
}

// The brake, light-function and blue-light dialogs write their own values: a value typed in the main
// window for one of their CVs still waits after them (the table shows what the decoder took), and
// write-all then writes it as typed.
TEST_F(TypedValues, ADialogsOwnWritesLeaveAValueTypedWaiting) {
    const struct {
        const char* entry;
        int cv;
        std::function<void()> answer_dialog; // sets up the answerer and the boxes the save says
    } cases[] = {
        {"mnu_bremsen", 52,
         [this] {
             prompts.expect_answer(Answer::Ok); // the brake values written
         }},
        {"mnu_licht60", 60,
         [this] {
             for (int i = 0; i < 3; ++i) // each write confirmed
                 prompts.expect_answer(Answer::Ok);
         }},
        {"mnu_blaulicht", 33,
         [this] {
             prompts.expect_answer(Answer::Ok); // the blue lights written
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        read("27");
        const QString held = s.cv_table.cell(c.cv, 2);
        const QString typed = QString::number(held.toInt() + 2);
        type_value(c.cv, typed);
        EXPECT_TRUE(line_of(c.cv).endsWith(QStringLiteral("[%1]").arg(typed))) << line_of(c.cv).toStdString();
        unit->clear_received();
        prompts.clear();
        c.answer_dialog();
        ModalAnswerer<QDialog> save([](QDialog& d) {
            if (auto* b = qobject_cast<Bremsen*>(&d)) {
                const QString cv48 = QString::number(b->Text1->text().toInt() + 1);
                b->Text1->selectAll();
                QTest::keyClicks(b->Text1, cv48); // CV48 changed
                b->OKButton->click();
            } else if (auto* l = qobject_cast<Lichtfunktion*>(&d)) {
                l->Command2->click();
            } else if (auto* bl = qobject_cast<Blaulicht*>(&d)) {
                bl->Speichern->click();
                bl->Abbrechen->click();
            }
        });
        form->action(QLatin1String(c.entry))->trigger();
        EXPECT_EQ(save.count, 1);
        prompts.clear();
        // The dialog wrote back what the decoder held; the value typed still waits, marked.
        EXPECT_TRUE(frames().contains(QStringLiteral("%1=%2").arg(c.cv).arg(held)))
            << frames().join(u' ').toStdString();
        EXPECT_EQ(s.cv_table.cell(c.cv, 2), held);
        EXPECT_EQ(s.cv_table.cell(c.cv, 15), typed);
        EXPECT_TRUE(line_of(c.cv).endsWith(QStringLiteral("[%1]").arg(typed))) << line_of(c.cv).toStdString();

        unit->clear_received();
        prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        form->Alle_speichern->click();
        EXPECT_EQ(frames(), QStringList{QStringLiteral("%1=%2").arg(c.cv).arg(typed)});
        EXPECT_EQ(unit->device().cv_value(c.cv), typed.toInt());
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
    }
}

// A read that shows another decoder tells every value typed for the one before that it drops, also
// where the new decoder happens to hold it: after a dialog's read, and the user's read from the menu.
TEST_F(TypedValues, AReadOfAnotherDecoderTellsEveryValueItDrops) {
    const struct {
        const char* what;
        std::function<void()> reread;
    } cases[] = {
        {"brake dialog cancelled",
         [this] {
             ModalAnswerer<Bremsen> cancel([](Bremsen& d) { d.CancelButton->click(); });
             form->action(QStringLiteral("mnu_bremsen"))->trigger();
             EXPECT_EQ(cancel.count, 1);
         }},
        {"brake dialog closed by its window button",
         [this] {
             ModalAnswerer<Bremsen> close([](Bremsen& d) { d.close(); });
             form->action(QStringLiteral("mnu_bremsen"))->trigger();
             EXPECT_EQ(close.count, 1);
         }},
        {"blue-light dialog left with Escape",
         [this] {
             ModalAnswerer<Blaulicht> leave([](Blaulicht& d) { QTest::keyClick(&d, Qt::Key_Escape); });
             form->action(QStringLiteral("mnu_blaulicht"))->trigger();
             EXPECT_EQ(leave.count, 1);
         }},
        {"read all from the menu", [this] { form->action(QStringLiteral("mnu_read_all"))->trigger(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        connect_device(QStringLiteral("27")).write_cv(3, 10);
        read_connected();
        type_value(3, QStringLiteral("3"));
        sim::Device second = *sim::Device::make(QStringLiteral("27-fw6"));
        second.write_cv(3, 3);
        unit->set_device(second);
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // what was dropped
        c.reread();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m743 1")});
        EXPECT_EQ(s.decoder.firmware_number, 6);
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
    }
}

// A save that writes what waits first keeps the list's file for the list's decoder: where the batch's
// read shows another decoder (taken with "Yes"), the save asks for a file name; cancelled, nothing is
// saved, and a name given takes that decoder's data. With the list's own decoder the list's file takes
// what it holds.
TEST_F(TypedValues, ASaveAfterWritingIntoAnotherDecoderAsksForAFileName) {
    enum Save { Cancelled, NewName, ListsFile };
    const struct {
        const char* behind;
        Save save;
    } cases[] = {{"28", Cancelled}, {"28", NewName}, {"27", ListsFile}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.behind) + " behind, save " + std::to_string(c.save));
        const QString typed = open_own_list_before("27", c.behind);
        const QString path = list_path;
        const auto content = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = content(path);
        const QString other = vehicle_list_folder() + QStringLiteral("/vm08-%1.txt").arg(c.save);
        prompts.expect_answer(Answer::Yes);                          // write them first, then save
        if (c.save != ListsFile) prompts.expect_answer(Answer::Yes); // another type reply: continue?
        prompts.expect_answer(Answer::No);                           // no speed steps from the list
        prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        if (c.save == ListsFile)
            prompts.expect_answer(Answer::Yes); // replace the list's file
        else
            prompts.expect_text(c.save == NewName ? std::optional(other) : std::nullopt);
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) {
            d.Command2->click(); // nothing of the list
            d.Command3->click();
        });
        form->action(QStringLiteral("mnu_save"))->trigger();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(prompts.shown().back().kind,
                  c.save == ListsFile ? ScriptedPrompts::Shown::Message : ScriptedPrompts::Shown::Save);
        EXPECT_EQ(unit->device().cv_value(3), typed.toInt());
        EXPECT_EQ(content(path) == before, c.save != ListsFile);
        EXPECT_EQ(QFile::exists(other), c.save == NewName);
        const QString saved = c.save == ListsFile ? path : c.save == NewName ? other : QString();
        if (!saved.isEmpty()) {
            EXPECT_TRUE(file_line(saved, 3).startsWith(QStringLiteral("3;%1;").arg(typed)))
                << file_line(saved, 3).toStdString();
            EXPECT_EQ(s.files.list_file_path, saved);
        }
    }
}

// A module's CV24 line of the choice writes CV98 too, with bits 4 and 5 cleared: never over the CV98
// typed that the batch has just put in. The module ends with what the user typed; with nothing typed,
// the line still clears those bits of the list's CV98.
TEST_F(TypedValues, TheModulesCv24LineWritesNoCv98OverTheValueTyped) {
    const struct {
        const char* typed98; // empty: nothing typed
        int module98;        // what the module ends with
        QStringList cv98_frames;
    } cases[] = {{"52", 52, {"98=52"}}, {"", 50 & 207, {"98=2"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("CV98 typed: ") + c.typed98);
        sim::Device& module = connect_device(QStringLiteral("80"));
        module.write_cv(24, 1);
        module.write_cv(98, 50);
        read_connected();
        list_path = save_module_list(QStringLiteral("module-%1.txt").arg(++lists_saved), {});
        module.write_cv(24, 0); // changed since the list was saved
        open_list(list_path, true);
        ASSERT_EQ(s.cv_table.cell(24, 2), QStringLiteral("1"));
        if (*c.typed98) type_value(98, QLatin1String(c.typed98));
        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // what was written; the module is read again
        write_back_as_offered();
        EXPECT_EQ(frames().filter(QRegularExpression(QStringLiteral("^98="))), c.cv98_frames)
            << frames().join(u' ').toStdString();
        EXPECT_EQ(unit->device().cv_value(24), 1);
        EXPECT_EQ(unit->device().cv_value(98), c.module98);
        EXPECT_EQ(s.cv_table.cell(98, 2), QString::number(c.module98));
    }
}

// Values typed for a decoder belong to it after the window stopped showing it (Clear display, or the
// reset, which clears the display too): the close's write-all writes them into that decoder, or its
// reset self, and into no other, also where another is swapped in between two writes; the user learns
// what was not written, and the program stays open with it still waiting until that decoder takes it.
TEST_F(TypedValues, AfterTheDisplayWasClearedTheCloseWritesWhatWaitsOnlyIntoItsDecoder) {
    enum Clear { ClearDisplay, Reset };
    enum Close { Exit, CloseButton };
    const struct {
        Clear clear;
        Close close;
        const char* behind;
        bool swapped_after_first_write; // a VM08 answers after the first write
        QStringList told;               // after the question
        std::vector<int> left;          // still waiting afterwards
    } cases[] = {
        {ClearDisplay, Exit, "27", false, {"m745 CV3, CV48\r\nm629"}, {}},
        {Reset, CloseButton, "27", false, {"m745 CV3, CV48\r\nm629"}, {}},
        {ClearDisplay, CloseButton, "28", false, {"m215", "m640 CV3, CV48"}, {3, 48}},
        {Reset, Exit, "28", false, {"m215", "m640 CV3, CV48"}, {3, 48}},
        {ClearDisplay, Exit, "80", false, {"m215", "m640 CV3, CV48"}, {3, 48}},
        {ClearDisplay, CloseButton, "27", true, {"m766", "m640 CV48"}, {48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.clear == Reset ? "reset" : "clear") +
                     (c.close == Exit ? ", exit" : ", close") + ", " + c.behind + " behind" +
                     (c.swapped_after_first_write ? ", then 28" : ""));
        ended = 0;
        read("27");
        const QString cv3 = other_value(3);
        type_value(3, cv3);
        type_value(48, QStringLiteral("5"));
        const std::map<int, QString> typed = {{3, cv3}, {48, QStringLiteral("5")}};
        prompts.clear();
        if (c.clear == Reset) {
            prompts.expect_text(QStringLiteral("3"));
            prompts.expect_answer(Answer::Yes); // reset?
            prompts.expect_answer(Answer::Ok);  // reset done
            prompts.expect_answer(Answer::Ok);  // CV59 written
            form->action(QStringLiteral("mnu_reset"))->trigger();
        } else {
            form->action(QStringLiteral("mnu_clear"))->trigger();
        }
        ASSERT_EQ(s.main_list.rowCount(), 0);
        if (std::string_view(c.behind) != "27") connect_device(QLatin1String(c.behind));
        if (c.swapped_after_first_write) unit->swap_after_writes(1, *sim::Device::make(QStringLiteral("28")));
        unit->clear_received();
        prompts.clear();
        const auto close = [&] {
            if (c.close == Exit)
                form->action(QStringLiteral("mnu_exit"))->trigger();
            else
                form->close();
        };
        const auto frames_of = [&typed](const std::vector<int>& cvs) {
            QStringList f;
            for (const int cv : cvs)
                f << QStringLiteral("%1=%2").arg(cv).arg(typed.at(cv));
            return f;
        };
        prompts.expect_answer(Answer::Yes); // write the changes before closing?
        for (qsizetype i = 0; i < c.told.size(); ++i)
            prompts.expect_answer(Answer::Ok);
        close();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(prompts.messages().mid(1), c.told);
        std::vector<int> went_in;
        for (const auto& [cv, value] : typed)
            if (std::find(c.left.begin(), c.left.end(), cv) == c.left.end()) went_in.push_back(cv);
        EXPECT_EQ(frames(), frames_of(went_in));
        for (const auto& [cv, value] : typed) {
            const bool left = std::find(c.left.begin(), c.left.end(), cv) != c.left.end();
            EXPECT_EQ(s.cv_table.cell(cv, 15), left ? value : QString()) << cv;
        }
        EXPECT_EQ(ended, c.left.empty() ? 1 : 0);
        if (c.left.empty()) continue;

        // The decoder they were typed for takes what is left.
        connect_device(QStringLiteral("27"));
        prompts.clear();
        prompts.expect_answer(Answer::Yes); // write the changes before closing?
        prompts.expect_answer(Answer::Ok);  // what was written
        close();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(frames(), frames_of(c.left));
        EXPECT_EQ(ended, 1);
    }
}

// With a list of that decoder opened before the clear, the close's write-back asks about a decoder of
// another type first, as it does while the list is shown: "No" writes nothing and reads nothing of it,
// so what waits still waits; "Yes" takes that decoder for the batch.
TEST_F(TypedValues, AfterTheDisplayWasClearedTheWriteBackAsksAboutAnotherTypeFirst) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        ended = 0;
        const QString typed = open_own_list_before("27", "27");
        form->action(QStringLiteral("mnu_clear"))->trigger();
        connect_device(QStringLiteral("28"));
        unit->clear_received();
        prompts.clear();
        prompts.expect_answer(Answer::Yes); // write the changes before closing?
        prompts.expect_answer(answer);      // another type reply: continue?
        if (answer == Answer::Yes) {
            prompts.expect_answer(Answer::No); // no speed steps from the list
            prompts.expect_answer(Answer::Ok); // what was written; the decoder is read again
        } else {
            prompts.expect_answer(Answer::Ok); // the decoder does not fit the list
            prompts.expect_answer(Answer::Ok); // the decoder behind is not read
        }
        ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) {
            d.Command2->click(); // nothing of the list
            d.Command3->click();
        });
        form->action(QStringLiteral("mnu_exit"))->trigger();
        EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(prompts.messages().value(1), QStringLiteral("m95\r\nm96"));
        EXPECT_EQ(prompts.messages().filter(QRegularExpression(QStringLiteral("^m74[36]"))), QStringList());
        if (answer == Answer::Yes) {
            EXPECT_EQ(frames(), QStringList{"3=" + typed});
            EXPECT_EQ(unit->device().cv_value(3), typed.toInt());
            EXPECT_EQ(ended, 1);
        } else {
            EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
            EXPECT_EQ(s.image.decoder_type, 7);
            EXPECT_EQ(s.cv_table.cell(3, 15), typed);
            EXPECT_EQ(ended, 0);
            // The user's own read shows the decoder behind and tells what it drops.
            prompts.clear();
            prompts.expect_answer(Answer::Ok);
            form->action(QStringLiteral("mnu_read_all"))->trigger();
            EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m743 1")});
            EXPECT_EQ(s.image.decoder_type, 8);
        }
    }
}

// What another decoder takes after the clear is not the window's value: the direct write of the very
// value typed into another decoder ends nothing typed for the one before, and the read after it tells
// every value it drops.
TEST_F(TypedValues, AfterTheDisplayWasClearedAnotherDecoderTakingTheValueTypedEndsNothing) {
    read("27");
    const QString cv3 = other_value(3);
    type_value(3, cv3);
    type_value(48, QStringLiteral("5"));
    form->action(QStringLiteral("mnu_clear"))->trigger();
    connect_device(QStringLiteral("28"));
    unit->clear_received();
    prompts.clear();
    prompts.expect_text(QStringLiteral("3"));
    prompts.expect_text(cv3);
    prompts.expect_answer(Answer::Ok); // written
    prompts.expect_answer(Answer::Ok); // what the read drops
    QTest::keyClick(form->Start, 'c');
    EXPECT_TRUE(prompts.all_answered()) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(frames(), QStringList{"3=" + cv3});
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m743 2"));
    EXPECT_EQ(s.image.decoder_type, 8);
}

} // namespace
} // namespace velmor::test
