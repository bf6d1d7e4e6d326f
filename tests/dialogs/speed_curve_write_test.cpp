// Values left waiting by the speed-step editors and the list loaders reach the simulated decoder
// by write-all, and nothing else does.
#include "../readall/read_fixture.h"

#include "dialogs/fahrstufen.h"
#include "dialogs/speed_curves.h"
#include "dialogs/speed_lists.h"
#include "editing/cv_editor.h"
#include "frame/main_list_lines.h"
#include "lists/saved_lists.h"
#include "platform/text_file.h"

#include <QLineEdit>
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
    QStringList frames() const {
        QStringList out;
        for (const sim::Received& r : unit->received())
            if (r.what.startsWith(QLatin1String("frame")))
                out << QStringLiteral("%1=%2").arg(quint8(r.bytes[0]) + 1).arg(quint8(r.bytes[1]));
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
    QString line_of(int cv) const {
        const QStringList lines = s.main_list.stringList();
        const int i = cv_line_index(lines, cv);
        return i < 0 ? QString() : lines[i];
    }

    CvEditor* editor = nullptr;
    std::array<int, 29> before{};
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

// A re-read that finds another decoder drops what waited for the one before and says how many;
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

    // Another decoder in its place: nothing of the curve reaches it.
    unit->set_device(*sim::Device::make(QStringLiteral("28-fw1")));
    prompts.expect_answer(Answer::Ok);
    s.read_all_cvs();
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
    form->Start->click();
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

    QStringList lines{kListHeader};
    for (int cv = 97; cv >= 70; --cv)
        lines << QStringLiteral("%1;x;%2;").arg(cv).arg(100 - (cv - 70));
    const QString speed_list = dir.filePath(QStringLiteral("own.fcr"));
    ASSERT_TRUE(write_text_lines(speed_list, lines).ok);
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

} // namespace
} // namespace velmor::test
