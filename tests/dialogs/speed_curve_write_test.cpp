// Values left waiting by the speed-step editors and the list loaders reach the simulated decoder
// by write-all, and nothing else does.
#include "../readall/read_fixture.h"

#include "../frame/frame_fixture.h"

#include "dialogs/bremsen.h"
#include "dialogs/fahr_tabellen.h"
#include "dialogs/fahrstufen.h"
#include "dialogs/speed_commands.h"
#include "dialogs/speed_curves.h"
#include "dialogs/speed_lists.h"
#include "editing/cv_abfrage.h"
#include "editing/cv_editor.h"
#include "frame/language_files.h"
#include "frame/launchers.h"
#include "frame/main_list_lines.h"
#include "frame/waiting_marks.h"
#include "lists/model_standard_lists.h"
#include "lists/saved_lists.h"
#include "platform/text_file.h"
#include "readall/read_all.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace velmor::test {
namespace {

class SpeedCurveWrite : public ReadWindowFixture {
  protected:
    SpeedCurveWrite() {
        editor = install_editing(*form, s);
        s.flags.edit_events_enabled = true;
    }
    void read(const char* kind) {
        connect_device(QLatin1String(kind));
        form->Start->click();
        ASSERT_TRUE(prompts.shown().empty()) << prompts.messages().join(" | ").toStdString();
        for (int cv = 70; cv <= 97; ++cv)
            before[98 - cv] = unit->device().cv_value(cv).value_or(-1);
        unit->clear_received();
    }
    Fahrstufen::Kind kind() const {
        return s.decoder.firmware_number == 4 ? Fahrstufen::Kind::Firmware4 : Fahrstufen::Kind::Standard;
    }
    // Steps 1 and 28 entered in the predefined table, then Accept.
    void accept_line_through(int fs1, int fs28) {
        Fahrstufen f(s, kind(), std::make_unique<WidgetLinkControls>(form.get()));
        prompts.expect_text(QString::number(fs1));
        prompts.expect_text(QString::number(fs28));
        f.mnu_E_FS1_28_Click();
        f.Uebernehmen_Click();
    }
    // The straight line from step 1 to step 28 as the editor lays it.
    static std::array<int, 29> line_through(int fs1, int fs28) {
        std::array<int, 29> v{};
        for (int k = 1; k <= 28; ++k)
            v[k] = round_even(fs1 + (k - 1) * (fs28 - fs1) / 27.0);
        return v;
    }
    // The CV writes that take the decoder from what it held to `steps`, from CV70 up.
    QStringList writes_to(const std::array<int, 29>& steps, const std::array<int, 29>& held) const {
        QStringList out;
        for (int cv = 70; cv <= 97; ++cv)
            if (steps[98 - cv] != held[98 - cv]) out << QStringLiteral("%1=%2").arg(cv).arg(steps[98 - cv]);
        return out;
    }
    std::array<int, 29> held_steps() const {
        std::array<int, 29> v{};
        for (int cv = 70; cv <= 97; ++cv)
            v[98 - cv] = unit->device().cv_value(cv).value_or(-1);
        return v;
    }
    // Write-all of the values waiting: no box per write, one closing box naming what went in.
    void write_all(const QStringList& expected) {
        const qsizetype shown = prompts.messages().size();
        prompts.expect_answer(Answer::Ok);
        EXPECT_TRUE(editor->Alle_speichern_Click());
        EXPECT_EQ(prompts.messages().mid(shown), QStringList{closing_text(expected)});
    }
    static QString closing_text(const QStringList& written) {
        QStringList names;
        for (const QString& w : written)
            names << QStringLiteral("CV") + w.section(u'=', 0, 0);
        return (names.isEmpty() ? QStringLiteral("m199")
                                : QStringLiteral("m745 ") + names.join(QStringLiteral(", "))) +
               QStringLiteral("\r\nm629");
    }
    // The marked lines: a CV's or a step's line ending in "[value]".
    QStringList marked_lines() const {
        return s.main_list.stringList().filter(
            QRegularExpression(QStringLiteral("^(CV\\d+ +=|m301 ).* \\[\\d+\\]$")));
    }
    void expect_nothing_waits() const {
        for (const auto& [cv, value] : waiting_values(s.cv_table))
            ADD_FAILURE() << "CV" << cv << " waits: " << value.toStdString() << " / "
                          << s.cv_table.cell(cv, 2).toStdString();
        EXPECT_EQ(marked_lines(), QStringList());
    }
    // Closing asks nothing about unwritten values.
    void expect_closing_asks_nothing() {
        prompts.clear();
        editor->mnu_exit_Click();
        for (const QString& m : prompts.messages())
            EXPECT_FALSE(m.startsWith(QStringLiteral("m30"))) << m.toStdString();
    }
    // The speed-step table or the brake dialog opened and cancelled: its re-read follows.
    void cancel_dialog(bool speed_table) {
        ModalAnswerer<QDialog> cancel([](QDialog& d) {
            if (auto* f = qobject_cast<Fahrstufen*>(&d))
                f->Abbrechen->click();
            else if (auto* b = qobject_cast<Bremsen*>(&d))
                b->CancelButton->click();
            else
                d.reject();
        });
        if (speed_table)
            mnu_fahrstufen_Click(s);
        else
            run_launcher(s, QStringLiteral("mnu_bremsen"));
        EXPECT_EQ(cancel.count, 1);
    }
    // A read (by reread) that finds another decoder drops what waits and says how many; write-all
    // then writes nothing.
    void expect_read_drops_waiting(const std::function<void()>& reread) {
        const qsizetype waiting = waiting_values(s.cv_table).size();
        ASSERT_GT(waiting, 0);
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        reread();
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m743 %1").arg(waiting)});
        expect_nothing_waits();
        unit->clear_received();
        prompts.clear();
        write_all({});
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
        prompts.clear();
    }
    // "Read all CVs" drops what waits and says how many.
    void drop_waiting() {
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        form->Start->click();
        EXPECT_EQ(prompts.messages().filter(QStringLiteral("m746")).size(), 1);
        prompts.clear();
    }
    // A speed list of CV70 = 100 down to CV97 = 73.
    QString speed_list_file() const {
        QStringList lines{kListHeader};
        for (int cv = 97; cv >= 70; --cv)
            lines << QStringLiteral("%1;x;%2;").arg(cv).arg(100 - (cv - 70));
        const QString path = dir.filePath(QStringLiteral("own.fcr"));
        EXPECT_TRUE(write_text_lines(path, lines).ok);
        return path;
    }
    // A dialog's re-read of the decoder shown keeps every value that waits, without a word.
    void expect_reread_keeps_waiting(bool speed_table) {
        const std::vector<std::pair<int, QString>> waiting = waiting_values(s.cv_table);
        ASSERT_FALSE(waiting.empty());
        prompts.clear();
        cancel_dialog(speed_table);
        EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
        EXPECT_EQ(waiting_values(s.cv_table), waiting);
    }
    // A list saved from what the window shows (File > Save as), in the lists folder.
    QString save_list(SavedLists* lists, const QString& name) {
        const QString path = vehicle_list_folder() + u'/' + name;
        prompts.expect_text(path);
        lists->mnu_save_as_Click();
        return path;
    }
    void open_list(SavedLists* lists, const QString& path) {
        prompts.expect_text(path);
        lists->mnu_open_Click();
        ASSERT_EQ(s.files.list_file_path, path) << prompts.messages().join(" | ").toStdString();
    }

    CvEditor* editor = nullptr;
    std::array<int, 29> before{};
};

// The lists folder in a home folder of the test's own.
class SpeedCurveLists : public SpeedCurveWrite {
  protected:
    SpeedCurveLists() {
        qputenv("VELMOR_HOME", home.path().toUtf8());
        s.services.user_folder = dir.path();
        lists = install_lists(*form);
    }
    ~SpeedCurveLists() override { qunsetenv("VELMOR_HOME"); }
    // The lines of a saved list, changed by hand.
    static void edit_list(const QString& path, const std::function<void(QStringList&)>& edit) {
        TextReadResult read = read_text_lines(path);
        ASSERT_TRUE(read.ok) << path.toStdString();
        edit(read.lines);
        ASSERT_TRUE(write_text_lines(path, read.lines).ok);
    }
    // The list at path opened and a curve entered over it: a dialog's re-read of device keeps the
    // curve without a word where the list was saved from it, else drops it with a word and
    // write-all writes nothing. Nothing waits afterwards.
    void expect_reread_after_list(const QString& path, const sim::Device& device, bool saved_from) {
        unit->set_device(device);
        open_list(lists, path);
        prompts.clear();
        accept_line_through(10, 100);
        if (saved_from) {
            expect_reread_keeps_waiting(false);
            EXPECT_TRUE(line_of(97).endsWith(QStringLiteral("[10]"))) << line_of(97).toStdString();
            drop_waiting();
            return;
        }
        expect_read_drops_waiting([this] { cancel_dialog(false); });
    }
    QTemporaryDir home;
    SavedLists* lists = nullptr;
};

TEST_F(SpeedCurveWrite, AcceptedLineReachesTheDecoderAndNothingElse) {
    for (const char* device : {"27", "27-fw4"}) {
        SCOPED_TRACE(device);
        read(device);
        accept_line_through(10, 100);
        const std::array<int, 29> curve = line_through(10, 100);
        // Waiting, and shown as waiting.
        EXPECT_TRUE(line_of(97).endsWith(QStringLiteral("[10]"))) << line_of(97);
        EXPECT_EQ(s.cv_table.cell(97, 2), QString::number(before[1]));
        const QStringList expected = writes_to(curve, before);
        ASSERT_FALSE(expected.isEmpty());
        write_all(expected);
        EXPECT_EQ(frames(), expected);
        for (int k = 1; k <= 28; ++k)
            EXPECT_EQ(held_steps()[k], curve[k]) << k;
        // After the re-read nothing waits: a second write-all sends nothing.
        unit->clear_received();
        write_all({});
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ');
        prompts.clear();
    }
}

TEST_F(SpeedCurveWrite, ExponentialCurveIsWrittenAsAccepted) {
    read("27");
    {
        Fahrstufen f(s, Fahrstufen::Kind::Standard, std::make_unique<WidgetLinkControls>(form.get()));
        prompts.expect_text(QStringLiteral("10"));
        prompts.expect_text(QStringLiteral("150"));
        f.mnu_expo_Click();
        f.Uebernehmen_Click();
    }
    // The curve as the editor took it over.
    const std::array<int, 29> curve = s.decoder.speed_steps_read;
    const QStringList expected = writes_to(curve, before);
    write_all(expected);
    EXPECT_EQ(frames(), expected);
    for (int k = 1; k <= 28; ++k)
        EXPECT_EQ(held_steps()[k], curve[k]) << k;
}

TEST_F(SpeedCurveWrite, SingleWriteAndItsReReadKeepTheOtherAcceptedSteps) {
    read("27");
    accept_line_through(10, 100);
    const std::array<int, 29> curve = line_through(10, 100);
    // Step 10 (CV88) written on its own, with the value accepted for it.
    editor->select_cv_index(87);
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, QString::number(curve[10]));
    QTest::keyClick(form->CV_Wert, Qt::Key_Return);
    prompts.expect_answer(Answer::Ok); // written
    form->Einzelne_speichern->click();
    EXPECT_EQ(frames(), QStringList{QStringLiteral("88=%1").arg(curve[10])});
    std::array<int, 29> held = before;
    held[10] = curve[10];
    // Every other accepted step still waits, steps 1 to 4 (CV94 to CV97) too.
    for (int k = 1; k <= 28; ++k)
        if (k != 10 && curve[k] != before[k]) {
            EXPECT_EQ(s.cv_table.cell(98 - k, 15), QString::number(curve[k])) << k;
        }
    unit->clear_received();
    const QStringList expected = writes_to(curve, held);
    write_all(expected);
    EXPECT_EQ(frames(), expected);
    for (int k = 1; k <= 28; ++k)
        EXPECT_EQ(held_steps()[k], curve[k]) << k;
}

TEST_F(SpeedCurveWrite, ClosingAsksAndYesWritesTheAcceptedCurve) {
    read("27");
    accept_line_through(10, 100);
    const QStringList expected = writes_to(line_through(10, 100), before);
    prompts.expect_answer(Answer::Yes); // m30, m31: write the changes?
    prompts.expect_answer(Answer::Ok);  // what was written
    editor->mnu_exit_Click();
    EXPECT_EQ(prompts.messages(), QStringList({QStringLiteral("m30\r\n\r\nm31"), closing_text(expected)}));
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(ended, 1);
}

TEST_F(SpeedCurveWrite, ALaterListValueEqualToTheDecoderWithdrawsTheWaitingOne) {
    s.services.user_folder = dir.path();
    const auto list = [&](const char* name, const QStringList& lines) {
        const QString path = dir.filePath(QLatin1String(name));
        // A whole list: the CVs the lines do not name carry the decoder's values.
        const bool speed = path.endsWith(QStringLiteral(".fcr"));
        std::vector<int> cvs{48, 52, 53, 54};
        if (speed) {
            cvs.clear();
            for (int cv = 97; cv >= 70; --cv)
                cvs.push_back(cv);
        }
        QStringList whole{kListHeader};
        for (int cv : cvs) {
            const QStringList own = lines.filter(QRegularExpression(QStringLiteral("^%1;").arg(cv)));
            const QString value = s.cv_table.cell(cv, 2);
            whole << (!own.isEmpty() ? own.first()
                      : speed        ? QStringLiteral("%1;x;%2;").arg(cv).arg(value)
                                     : QStringLiteral("%1;%2;x").arg(cv).arg(value));
        }
        EXPECT_TRUE(write_text_lines(path, whole).ok);
        prompts.expect_answer(Answer::Ok); // m189
        return path;
    };
    for (const bool other_change : {false, true}) {
        SCOPED_TRACE(other_change);
        read("27");
        const int cv96 = before[2], cv95 = before[3];
        const int cv48 = unit->device().cv_value(48).value_or(-1);
        load_list(s, ListKind::Speed, list("a.fcr", {QStringLiteral("96;x;%1;").arg(cv96 - 3)}), nullptr);
        load_list(s, ListKind::Brake, list("a.bcr", {QStringLiteral("48;%1;x").arg(cv48 + 1)}), nullptr);
        ASSERT_EQ(s.cv_table.cell(96, 15), QString::number(cv96 - 3));
        QStringList speed_b{QStringLiteral("96;x;%1;").arg(cv96)};
        if (other_change) speed_b << QStringLiteral("95;x;%1;").arg(cv95 + 2);
        load_list(s, ListKind::Speed, list("b.fcr", speed_b), nullptr);
        load_list(s, ListKind::Brake, list("b.bcr", {QStringLiteral("48;%1;x").arg(cv48)}), nullptr);
        for (const int cv : {96, 48}) {
            EXPECT_EQ(s.cv_table.cell(cv, 15), QString()) << cv;
            EXPECT_FALSE(line_of(cv).contains(u'[')) << line_of(cv);
        }
        EXPECT_FALSE(s.main_list.stringList().filter(QStringLiteral("  2 = ")).join(u'|').contains(u'['));
        const QStringList expected =
            other_change ? QStringList{QStringLiteral("95=%1").arg(cv95 + 2)} : QStringList{};
        write_all(expected);
        EXPECT_EQ(frames(), expected);
        prompts.clear();
    }
}

// A read of another decoder (the user's own) drops what waited for the one before and says how many;
// a re-read of the same decoder keeps every waiting value, marked on each line that shows it.
TEST_F(SpeedCurveWrite, WaitingValuesBelongToTheDecoderTheyWereEnteredFor) {
    read("27");
    accept_line_through(10, 100);
    const QStringList waiting = writes_to(line_through(10, 100), before);
    ASSERT_FALSE(waiting.isEmpty());

    // The same decoder again (a dialog's or a single write's re-read).
    prompts.clear();
    s.read_all_cvs();
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
    const QStringList lines = s.main_list.stringList();
    const auto marked = [&](const QString& start) {
        const QStringList found = lines.filter(QRegularExpression(u'^' + QRegularExpression::escape(start)));
        return found.size() == 1 && found.first().endsWith(QStringLiteral("[10]"));
    };
    EXPECT_TRUE(line_of(97).endsWith(QStringLiteral("[10]"))) << line_of(97);
    EXPECT_TRUE(marked(s.message_text(301) + speed_step_label(1))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(marked(s.message_text(301) + reset_step_label(1))) << "the closing copy of the steps";

    // Another decoder in its place, read by the user: nothing of the curve reaches it.
    unit->set_device(*sim::Device::make(QStringLiteral("28-fw1")));
    prompts.expect_answer(Answer::Ok);
    form->action(QStringLiteral("mnu_read_all"))->trigger();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m743 %1").arg(waiting.size())});
    for (const auto& [cv, value] : waiting_values(s.cv_table))
        ADD_FAILURE() << "CV" << cv << " waits: " << value.toStdString() << " / "
                      << s.cv_table.cell(cv, 2).toStdString();
    EXPECT_EQ(s.main_list.stringList().filter(
                  QRegularExpression(QStringLiteral("^(CV\\d+ +=|m301 ).* \\[\\d+\\]$"))),
              QStringList());
    unit->clear_received();
    prompts.clear();
    write_all({});
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
    // Nothing waits: closing asks nothing.
    prompts.clear();
    editor->mnu_exit_Click();
    EXPECT_FALSE(prompts.messages().contains(QStringLiteral("m30\r\n\r\nm31")));
}

// "Read all CVs" drops the curve: closing neither asks about it nor reports a write.
TEST_F(SpeedCurveWrite, ClosingAfterReadAllDroppedTheCurveAsksNothing) {
    read("27");
    accept_line_through(10, 100);
    prompts.expect_answer(Answer::Ok); // how many were dropped
    form->Start->click();
    EXPECT_EQ(prompts.messages().value(prompts.messages().size() - 1),
              QStringLiteral("m746 %1").arg(writes_to(line_through(10, 100), before).size()));
    prompts.clear();
    unit->clear_received();
    editor->mnu_exit_Click();
    for (const QString& m : prompts.messages())
        EXPECT_FALSE(m.startsWith(QStringLiteral("m30")) || m.contains(QStringLiteral("m628")) ||
                     m.contains(QStringLiteral("m745")))
            << m.toStdString();
    EXPECT_TRUE(frames().isEmpty());
}

// A speed list saved after Apply holds the accepted curve, as the editor shows it.
TEST_F(SpeedCurveWrite, ASavedSpeedListHoldsTheAcceptedCurve) {
    read("27");
    accept_line_through(10, 100);
    const std::array<int, 29> curve = line_through(10, 100);
    const QStringList lines = list_file_lines(s, ListKind::Speed);
    ASSERT_EQ(lines.size(), 29);
    for (int k = 1; k <= 28; ++k)
        EXPECT_EQ(lines[k].section(u';', 1, 1), QString::number(curve[k])) << lines[k].toStdString();
}

// After File > Open the editors draw the list's steps, and a speed list loaded over it waits
// like any loaded value, ahead of the list's write-back, which the button still names.
TEST_F(SpeedCurveWrite, AnOpenedListsStepsAreDrawnAndALoadedSpeedListWaits) {
    QTemporaryDir home;
    qputenv("VELMOR_HOME", home.path().toUtf8());
    s.services.user_folder = dir.path();
    SavedLists* lists = install_lists(*form);
    read("27-fw6");
    std::array<int, 29> list_steps{};
    for (int k = 1; k <= 28; ++k) {
        list_steps[k] = 5 + 4 * k;
        for (const int column : {2, 15})
            s.cv_table.set(98 - k, column, QString::number(list_steps[k]));
    }
    const QString path = vehicle_list_folder() + QStringLiteral("/steps.vmr");
    prompts.expect_text(path);
    lists->mnu_save_as_Click();

    prompts.clear();
    read("27"); // another decoder's steps in the editors' state
    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::No); // the list has other rows: open it all the same
    lists->mnu_open_Click();
    ASSERT_EQ(s.files.list_file_path, path) << prompts.messages().join(" | ").toStdString();
    {
        Fahrstufen f(s, kind(), std::make_unique<WidgetLinkControls>(form.get()));
        for (int k = 1; k <= 28; ++k)
            EXPECT_EQ(s.speed.current[k], list_steps[k]) << k;
    }

    const QString speed_list = speed_list_file();
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    EXPECT_TRUE(load_list(s, ListKind::Speed, speed_list, nullptr));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m189")});
    for (int cv = 70; cv <= 97; ++cv)
        EXPECT_EQ(s.cv_table.cell(cv, 15), QString::number(100 - (cv - 70))) << cv;
    EXPECT_TRUE(s.main_list.stringList().filter(QStringLiteral("[100]")).size() >= 1);
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    EXPECT_EQ(write_all_caption(s), QStringLiteral("c885"));
    qunsetenv("VELMOR_HOME");
}

// Whichever read finds another device after a vehicle decoder, nothing read from the first (its
// speed steps, CV2) waits to be written into the second: write-all sends nothing and closing asks
// nothing.
TEST_F(SpeedCurveWrite, NothingReadFromOneDeviceIsWrittenIntoAnother) {
    install_speed_steps(*form);
    enum Path { Menu, Timer3, SpeedTableCancel, BrakeCancel };
    struct Case {
        const char* first;
        const char* then;
        std::vector<Path> paths;
    };
    const std::vector<Path> all{Menu, Timer3, SpeedTableCancel, BrakeCancel};
    const Case cases[] = {
        {"27", "80", all},
        {"14", "80", all},
        {"28", "80", all},
        {"27-fw4", "80", all},
        {"27-fw6", "80", all},
        {"28-battery", "80", {Menu, Timer3, BrakeCancel}},
        {"81", "80", {Menu, Timer3}},
        {"80", "27", {Menu, Timer3}},
    };
    for (const Case& c : cases) {
        for (const Path path : c.paths) {
            SCOPED_TRACE(std::string(c.first) + " then " + c.then + ", path " + std::to_string(path));
            read(c.first);
            const int first = s.link.decoder_type;
            unit->set_device(*sim::Device::make(QLatin1String(c.then)));
            // The user's own read reads what answers; the program's own reads read only the device
            // shown, and say once that another one answers.
            if (path != Menu) prompts.expect_answer(Answer::Ok);
            switch (path) {
            case Menu:
                editor->mnu_read_all_Click();
                break;
            case Timer3:
                read_all->Timer3_Timer();
                break;
            case SpeedTableCancel:
            case BrakeCancel:
                cancel_dialog(path == SpeedTableCancel);
                break;
            }
            if (path == Menu) {
                ASSERT_EQ(s.link.decoder_type, sim::Device::make(QLatin1String(c.then))->decoder_type);
                EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(" | ").toStdString();
            } else {
                EXPECT_EQ(s.link.decoder_type, first);
                EXPECT_EQ(s.image.decoder_type, first);
                EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m767")});
            }
            expect_nothing_waits();
            unit->clear_received();
            prompts.clear();
            // Write-all, a new click: nothing was written; its closing read reads the device shown, or
            // is refused (and says so) where another one answers.
            prompts.expect_answer(Answer::Ok);
            QTest::mouseClick(form->Alle_speichern, Qt::LeftButton);
            EXPECT_EQ(prompts.messages(), QStringList{path == Menu ? QStringLiteral("m199\r\nm629")
                                                                   : QStringLiteral("m199\r\nm767")});
            EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
            expect_closing_asks_nothing();
            prompts.clear();
        }
    }
}

// A curve entered for a vehicle decoder is dropped with a word when a ZR module is read in its
// place, and none of the decoder's values goes into the module.
TEST_F(SpeedCurveWrite, ACurveForADecoderDoesNotReachAModuleReadAfterIt) {
    read("27");
    accept_line_through(10, 100);
    unit->set_device(*sim::Device::make(QStringLiteral("80")));
    expect_read_drops_waiting([this] { editor->mnu_read_all_Click(); });
}

// A list saved from a decoder and opened again knows that decoder: a re-read of it keeps what
// waits without a word, marked; a decoder of the same kind with another identity drops it and
// says so.
TEST_F(SpeedCurveLists, AnOpenedListKnowsTheDecoderItWasSavedFrom) {
    install_speed_steps(*form);
    for (const char* kind : {"27", "28-fw1", "27-fw6", "27-fw4"}) {
        SCOPED_TRACE(kind);
        read(kind);
        const QString path = save_list(lists, QLatin1String(kind) + QStringLiteral(".vmr"));
        open_list(lists, path);
        accept_line_through(10, 100);
        const qsizetype waiting = waiting_values(s.cv_table).size();
        // The decoder the list was saved from, read again by a dialog.
        expect_reread_keeps_waiting(false);
        EXPECT_TRUE(line_of(97).endsWith(QStringLiteral("[10]"))) << line_of(97).toStdString();

        // The same kind with another serial.
        sim::Device other = *sim::Device::make(QLatin1String(kind));
        other.set_byte(512, other.byte(512) ^ 1);
        unit->set_device(other);
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        cancel_dialog(false);
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m743 %1").arg(waiting)});
        expect_nothing_waits();
        prompts.clear();
    }
}

// Two decoders whose stamps differ in the month alone are two: a curve entered for the first
// reaches neither the second nor write-all after reading it.
TEST_F(SpeedCurveWrite, AStampThatDiffersOnlyInTheMonthNamesAnotherDecoder) {
    read("27");
    accept_line_through(10, 100);
    sim::Device other = *sim::Device::make(QStringLiteral("27"));
    other.set_byte(510, other.byte(510) == 4 ? 5 : 4);
    unit->set_device(other);
    expect_read_drops_waiting([this] { s.read_all_cvs(); });
}

// A list names its decoder's month in the language it was saved in: opened in another language it
// still knows that decoder, and a decoder whose stamp differs in the month alone is another.
TEST_F(SpeedCurveLists, AnOpenedListKnowsItsDecodersMonthInAnyLanguage) {
    // The program folder holds the five languages' message files.
    const QString program = dir.filePath(QStringLiteral("program"));
    ASSERT_TRUE(QDir().mkpath(program));
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        ASSERT_TRUE(QFile::link(folder + u'/' + name, program + u'/' + name));
    const QString data = qEnvironmentVariable("VELMOR_DATA_DIR");
    std::vector<TextTable> languages;
    for (int code = German; code <= French; ++code) {
        const QString name = QLatin1String(language_info(code)->stem) + QStringLiteral("_var.txt");
        ASSERT_TRUE(QFile::copy(data + u'/' + name, program + u'/' + name)) << name.toStdString();
        languages.emplace_back(1000);
        load_text_table(languages.back(), read_text_lines(program + u'/' + name).lines);
    }
    s.services.program_folder = program;
    // The program speaks a language: its month names (message texts 414 to 425) are that one's.
    const auto speak = [&](int language) {
        s.settings.language = language;
        for (int n = 414; n <= 425; ++n)
            s.texts.var_texts.set_entry(n, languages[language - 1].entry(n));
    };
    install_speed_steps(*form);
    struct Case {
        int saved_in;
        int opened_in;
        int month_byte; // image byte 510
        int month;
        int other_month_byte;
    };
    const Case cases[] = {
        {German, French, 0x03, 3, 0x04},
        {French, German, 0x05, 5, 0x06},
        {Dutch, Spanish, 0x10, 10, 0x11},
        {English, Dutch, 0x12, 12, 0x01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved_in << " to " << c.opened_in << ", month " << c.month);
        speak(c.saved_in);
        sim::Device saved_from = *sim::Device::make(QStringLiteral("27"));
        saved_from.set_byte(510, c.month_byte);
        sim::Device other = saved_from;
        other.set_byte(510, c.other_month_byte);
        connect_device(QStringLiteral("27"));
        unit->set_device(saved_from);
        form->Start->click();
        ASSERT_TRUE(prompts.shown().empty()) << prompts.messages().join(" | ").toStdString();
        const QString path = save_list(lists, QStringLiteral("month%1.vmr").arg(c.saved_in));
        const QString name = languages[c.saved_in - 1].message(413 + c.month);
        ASSERT_TRUE(s.identity.identity_stamp.contains(u'.' + name + u'.'))
            << s.identity.identity_stamp.toStdString();

        speak(c.opened_in);
        expect_reread_after_list(path, other, false);
        expect_reread_after_list(path, saved_from, true);
    }
}

// A list whose header names no firmware still knows the decoder it was saved from: a re-read of it
// keeps what waits without a word; one with another serial drops it.
TEST_F(SpeedCurveLists, AListWithoutAFirmwareNumberKnowsItsDecoder) {
    install_speed_steps(*form);
    for (const char* kind : {"27", "28-fw1"}) {
        SCOPED_TRACE(kind);
        read(kind);
        const QString path = save_list(lists, QLatin1String(kind) + QStringLiteral(".vmr"));
        edit_list(path, [](QStringList& lines) {
            ASSERT_TRUE(lines[0].contains(u'*')) << lines[0].toStdString();
            lines[0].truncate(lines[0].indexOf(u'*'));
        });
        const sim::Device saved_from = unit->device();
        sim::Device other = saved_from;
        other.set_byte(512, other.byte(512) ^ 1);
        expect_reread_after_list(path, other, false);
        expect_reread_after_list(path, saved_from, true);
    }
}

// A row's 15th field is a value to write: after File > Open it waits only where the window shows
// it, marked, and write-all writes exactly what is marked.
TEST_F(SpeedCurveLists, AValueAListHoldsToWriteIsShownMarkedAndWrittenAsShown) {
    read("27");
    const int held_cv30 = unit->device().cv_value(30).value_or(-1);
    const int to_write = held_cv30 == 77 ? 78 : 77;
    const QString path = save_list(lists, QStringLiteral("own.vmr"));
    open_list(lists, path);
    // A CV the opened list has a row for but shows no line of.
    int unshown = 0;
    for (int cv = s.files.line_count; cv > 0 && !unshown; --cv)
        if (cv_line_index(s.main_list.stringList(), cv) < 0 && (cv < 70 || cv > 97)) unshown = cv;
    ASSERT_GT(unshown, 0);
    edit_list(path, [&](QStringList& lines) {
        for (const int cv : {30, unshown}) {
            QStringList fields = lines[cv].split(u';');
            ASSERT_LE(fields.size(), 14) << lines[cv].toStdString();
            fields.resize(14);
            fields << QString::number(to_write);
            lines[cv] = fields.join(u';');
        }
    });
    prompts.clear();
    read("27"); // the window shows the decoder again
    open_list(lists, path);
    EXPECT_EQ(marked_lines(), QStringList{line_of(30)});
    EXPECT_TRUE(line_of(30).endsWith(QStringLiteral("[%1]").arg(to_write))) << line_of(30).toStdString();
    EXPECT_EQ(waiting_values(s.cv_table),
              (std::vector<std::pair<int, QString>>{{30, QString::number(to_write)}}));

    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::No); // m200: no speed steps from the list
    prompts.expect_answer(Answer::Ok); // what was written
    ModalAnswerer<CV_Abfrage> nothing_more([](CV_Abfrage& d) { d.Command4->click(); });
    editor->Alle_speichern_Click();
    EXPECT_EQ(frames(), QStringList{QStringLiteral("30=%1").arg(to_write)})
        << "CV" << unshown << " not shown";
    EXPECT_EQ(prompts.messages().filter(QStringLiteral("m745")),
              QStringList{QStringLiteral("m745 CV30\r\nm629")});
}

// A speed list loaded over an opened list belongs to the list's decoder as well.
TEST_F(SpeedCurveLists, ASpeedListLoadedOverAnOpenedListSurvivesAReReadOfItsDecoder) {
    install_speed_steps(*form);
    read("27");
    open_list(lists, save_list(lists, QStringLiteral("own.vmr")));
    const QString speed_list = speed_list_file();
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // m189
    ASSERT_TRUE(load_list(s, ListKind::Speed, speed_list, nullptr));
    expect_reread_keeps_waiting(true);
}

// Write-all stopped part way through the values that wait ahead of an opened list's write-back:
// what was written shows as written, the rest still waits and is marked, and the list stays
// shown to be written back after it.
TEST_F(SpeedCurveLists, AStoppedWriteAllKeepsTheListToBeWrittenBack) {
    s.settings.language = 3; // the choice words of the write-back
    read("27");
    const int held_cv30 = unit->device().cv_value(30).value_or(-1);
    const int list_cv30 = held_cv30 == 9 ? 10 : 9;
    s.cv_table.set(30, 2, QString::number(list_cv30)); // the list's own value
    const QString path = save_list(lists, QStringLiteral("own.vmr"));
    open_list(lists, path);
    accept_line_through(10, 100);
    const std::array<int, 29> curve = line_through(10, 100);
    const QStringList waiting = writes_to(curve, before);
    ASSERT_GT(waiting.size(), 5);

    // The unit refuses the fifth frame.
    unit->add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, 4});
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // refused
    prompts.expect_answer(Answer::Ok); // not written: the rest
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(frames(), waiting.mid(0, 5));
    QStringList left;
    for (const QString& w : waiting.mid(4))
        left << QStringLiteral("CV") + w.section(u'=', 0, 0);
    EXPECT_EQ(prompts.messages().value(prompts.messages().size() - 1),
              QStringLiteral("m640 ") + left.join(QStringLiteral(", ")));
    EXPECT_EQ(s.files.list_file_path, path);
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    EXPECT_EQ(form->Alle_speichern->text(), QStringLiteral("c885"));
    // The opened list shows the steps in its step table.
    const QStringList lines = s.main_list.stringList();
    for (const QString& w : waiting) {
        const int cv = w.section(u'=', 0, 0).toInt();
        const QString value = w.section(u'=', 1);
        const std::optional<int> step = step_line_index(s, lines, 98 - cv);
        ASSERT_TRUE(step) << cv;
        const QString& line = lines[*step];
        if (waiting.indexOf(w) < 4) {
            EXPECT_FALSE(value_waits(s.cv_table, cv)) << cv;
            EXPECT_TRUE(line.endsWith(u' ' + value)) << line.toStdString();
        } else {
            EXPECT_EQ(s.cv_table.cell(cv, 15), value) << cv;
            EXPECT_TRUE(line.endsWith(u'[' + value + u']')) << line.toStdString();
        }
    }
    EXPECT_EQ(s.cv_table.cell(30, 2), QString::number(list_cv30));

    // Again: what is left goes in, then the list is offered and its CV30 written back.
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::No); // m200: no speed steps from the list
    prompts.expect_answer(Answer::Ok); // what was written
    QStringList offered;
    ModalAnswerer<CV_Abfrage> choose([&offered](CV_Abfrage& d) {
        for (int i = 0; i < d.CV_Update->count(); ++i)
            offered << d.CV_Update->item(i)->text();
        d.Command2->click();
        for (int i = 0; i < d.CV_Update->count(); ++i)
            if (d.CV_Update->item(i)->text().startsWith(QStringLiteral("CV30 ")))
                d.CV_Update->item(i)->setCheckState(Qt::Checked);
        d.Command3->click();
    });
    EXPECT_TRUE(editor->Alle_speichern_Click()) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(choose.count, 1);
    EXPECT_EQ(frames(), waiting.mid(4) + QStringList{QStringLiteral("30=%1").arg(list_cv30)})
        << offered.join(u'|').toStdString();
    EXPECT_EQ(held_steps(), curve);
    EXPECT_EQ(unit->device().cv_value(30), list_cv30);
}

// A value the unit took no longer waits, whatever the read after it does.
TEST_F(SpeedCurveWrite, AWrittenValueNoLongerWaitsWhenTheReReadFails) {
    struct Case {
        const char* what;
        bool single; // the single write, else write-all stopped by a refusal
        sim::Fault fault;
    };
    const Case cases[] = {
        {"single write, no answer to the image", true, {sim::FaultKind::no_answer, sim::FaultAt::image, 1}},
        {"single write, hang-up on the image", true, {sim::FaultKind::hang_up, sim::FaultAt::image, 1}},
        // Each write identifies the device first: the device check, three writes, then the read.
        {"write-all, garbled identification", false, {sim::FaultKind::garbage, sim::FaultAt::identify, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read("27");
        std::vector<int> written;
        if (c.single) {
            editor->select_cv_index(2); // CV3
            const QString value = QString::number((unit->device().cv_value(3).value_or(0) + 1) % 256);
            form->CV_Wert->clear();
            QTest::keyClicks(form->CV_Wert, value);
            QTest::keyClick(form->CV_Wert, Qt::Key_Return);
            ASSERT_TRUE(value_waits(s.cv_table, 3));
            unit->add_fault(c.fault);
            prompts.expect_answer(Answer::Ok); // written
            prompts.expect_answer(Answer::Ok); // the re-read failed
            form->Einzelne_speichern->click();
            EXPECT_EQ(frames(), QStringList{QStringLiteral("3=") + value});
            EXPECT_EQ(line_of(3), cv_line(3, value));
        } else {
            accept_line_through(10, 100);
            const QStringList waiting = writes_to(line_through(10, 100), before);
            ASSERT_GT(waiting.size(), 3);
            unit->add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, 2});
            unit->add_fault(c.fault);
            prompts.expect_answer(Answer::Ok); // refused
            prompts.expect_answer(Answer::Ok); // not written: the rest
            prompts.expect_answer(Answer::Ok); // the re-read failed
            EXPECT_FALSE(editor->Alle_speichern_Click());
            EXPECT_EQ(frames(), waiting.mid(0, 3));
            for (const QString& w : waiting.mid(0, 2)) {
                const int cv = w.section(u'=', 0, 0).toInt();
                EXPECT_FALSE(value_waits(s.cv_table, cv)) << cv;
                EXPECT_FALSE(line_of(cv).contains(u'[')) << line_of(cv).toStdString();
            }
            // Drop the rest to see that closing asks nothing about what went in.
            for (const QString& w : waiting.mid(2))
                s.cv_table.set(w.section(u'=', 0, 0).toInt(), 15, QString());
        }
        EXPECT_FALSE(has_unwritten_values(s));
        unit->clear_received();
        expect_closing_asks_nothing();
        EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
        prompts.clear();
    }
}

// File > Open, a model's standard list and "Read all CVs" drop what waits, and say how many.
TEST_F(SpeedCurveLists, CommandsThatDropWaitingValuesSaySo) {
    enum Command { Open, ModelList, ReadAllButton };
    for (const Command command : {Open, ModelList, ReadAllButton}) {
        SCOPED_TRACE(command);
        read("27");
        const QString path = command == Open ? save_list(lists, QStringLiteral("own.vmr")) : QString();
        accept_line_through(10, 100);
        const qsizetype waiting = waiting_values(s.cv_table).size();
        ASSERT_GT(waiting, 0);
        prompts.clear();
        switch (command) {
        case Open:
            prompts.expect_text(path);
            prompts.expect_answer(Answer::Ok);
            lists->mnu_open_Click();
            break;
        case ModelList:
            prompts.expect_answer(Answer::Ok);
            mnu_VM08_Click(*form);
            break;
        case ReadAllButton:
            prompts.expect_answer(Answer::Ok);
            form->Start->click();
            break;
        }
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m746 %1").arg(waiting)});
        EXPECT_TRUE(waiting_values(s.cv_table).empty());
        prompts.clear();
    }
}

// A device swapped in behind the unit right after the first write of write-all gets none of the
// rest: what went in shows as written, what is left still waits, and no re-read drops it. A type
// the unit's table does not know for writes (81) stops the batch the same way.
TEST_F(SpeedCurveWrite, ADeviceSwappedInBetweenTwoWritesOfWriteAllGetsNoneOfTheRest) {
    // After the first write, or in the middle of the batch.
    const std::pair<const char*, int> cases[] = {{"80", 1}, {"28", 1},  {"14", 1},
                                                 {"81", 1}, {"80", 12}, {"28", 12}};
    for (const auto& [other, after] : cases) {
        SCOPED_TRACE(std::string(other) + " after " + std::to_string(after));
        read("27");
        const sim::Device vm07 = unit->device();
        accept_line_through(10, 100);
        const QStringList waiting = writes_to(line_through(10, 100), before);
        ASSERT_GT(waiting.size(), after + 1);
        unit->swap_after_writes(after, *sim::Device::make(QLatin1String(other)));
        const QString single_write = form->Einzelne_speichern->text();
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // another device answers
        prompts.expect_answer(Answer::Ok); // not written: the rest
        EXPECT_FALSE(editor->Alle_speichern_Click());
        // The single write still offers the CV the panel shows.
        EXPECT_EQ(form->Einzelne_speichern->text(), single_write);
        EXPECT_EQ(frames(), waiting.mid(0, after));
        EXPECT_TRUE(unit->device().written_cvs.empty());
        QStringList left;
        for (const QString& w : waiting.mid(after))
            left << QStringLiteral("CV") + w.section(u'=', 0, 0);
        // Writes went in: the box says that another device answers now, not that nothing was written.
        const QString told =
            other == std::string("81") ? QStringLiteral("m234\r\nm572") : QStringLiteral("m766");
        EXPECT_EQ(prompts.messages(),
                  QStringList({told, QStringLiteral("m640 ") + left.join(QStringLiteral(", "))}));
        // Nothing was read: the window still shows the VM07.
        EXPECT_EQ(s.image.decoder_type, 7);
        sim::Device back = vm07; // what the VM07 took
        for (const QString& w : waiting.mid(0, after)) {
            const int cv = w.section(u'=', 0, 0).toInt();
            EXPECT_FALSE(value_waits(s.cv_table, cv)) << cv;
            EXPECT_FALSE(line_of(cv).contains(u'[')) << line_of(cv).toStdString();
            back.write_cv(cv, w.section(u'=', 1).toInt());
        }
        for (const QString& w : waiting.mid(after)) {
            const int cv = w.section(u'=', 0, 0).toInt();
            EXPECT_EQ(s.cv_table.cell(cv, 15), w.section(u'=', 1)) << cv;
            EXPECT_TRUE(line_of(cv).endsWith(u'[' + w.section(u'=', 1) + u']')) << line_of(cv).toStdString();
        }

        // The VM07 back behind the unit: the next write-all writes what was left.
        unit->set_device(back);
        unit->clear_received();
        prompts.clear();
        write_all(waiting.mid(after));
        EXPECT_EQ(frames(), waiting.mid(after));
        EXPECT_EQ(held_steps(), line_through(10, 100));
        prompts.clear();
    }
}

// After a model's standard list, write-all and the list's write-back go only into a decoder of the
// model shown: another type answering gets 215 and nothing is written; the model takes the values.
TEST_F(SpeedCurveWrite, AfterAModelsStandardListWriteAllComparesWithTheModel) {
    read("27");
    mnu_VM08_Click(*form);
    ASSERT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);
    editor->select_cv_index(2); // CV3
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, QStringLiteral("17"));
    QTest::keyClick(form->CV_Wert, Qt::Key_Return);
    ASSERT_TRUE(value_waits(s.cv_table, 3));

    // The VM07 read before still answers.
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // another device answers
    EXPECT_FALSE(editor->Alle_speichern_Click());
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m215")});
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();
    EXPECT_TRUE(value_waits(s.cv_table, 3));
    EXPECT_EQ(s.writing.write_all_mode, WriteAllMode::WriteBack);

    // A VM08 answers: what waits goes in, then the list's choice.
    connect_device(QStringLiteral("28"));
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::No); // no speed steps from the list
    prompts.expect_answer(Answer::Ok); // what was written
    ModalAnswerer<CV_Abfrage> choose([](CV_Abfrage& d) {
        for (int i = 0; i < d.CV_Update->count(); ++i)
            if (d.CV_Update->item(i)->text().startsWith(QStringLiteral("CV1 ")))
                d.CV_Update->item(i)->setCheckState(Qt::Checked);
        d.Command3->click();
    });
    EXPECT_TRUE(editor->Alle_speichern_Click()) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(choose.count, 1);
    ASSERT_FALSE(frames().isEmpty());
    EXPECT_EQ(frames().front(), QStringLiteral("3=17"));
    EXPECT_EQ(unit->device().cv_value(3), 17);
    EXPECT_EQ(unit->device().kind, QStringLiteral("28"));
}

// After a model's standard list is shown, values go only into a decoder of that model.
TEST_F(SpeedCurveWrite, AfterAModelsStandardListTheDeviceCheckComparesWithTheModel) {
    read("27");
    mnu_VM08_Click(*form);
    ASSERT_EQ(s.link.decoder_type, 8);
    const auto type_and_write = [&] {
        editor->select_cv_index(2); // CV3
        form->CV_Wert->clear();
        QTest::keyClicks(form->CV_Wert, QStringLiteral("17"));
        QTest::keyClick(form->CV_Wert, Qt::Key_Return);
        form->Einzelne_speichern->click();
    };
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // another device answers
    type_and_write();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m215")});
    EXPECT_TRUE(frames().isEmpty()) << frames().join(u' ').toStdString();

    connect_device(QStringLiteral("28"));
    unit->clear_received();
    prompts.clear();
    prompts.expect_answer(Answer::Ok); // written
    type_and_write();
    EXPECT_EQ(frames(), QStringList{QStringLiteral("3=17")});
}

} // namespace
} // namespace velmor::test
