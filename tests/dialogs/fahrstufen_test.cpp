/*
 * Tests for the speed-step editor (Fahrstufen), the stored-table chooser (Fahr_Tabellen) and the
 * command that decides which of them to open. The SpeedEditor tests open a dialog on the fixture's
 * session `s` and call its handlers directly. They then check three places the dialog writes to:
 * the main list lines, the CV table (column 2 holds the value read, column 15 holds the value
 * waiting to be written) and the session flags. The SpeedCommand tests replace the read procedure
 * and the three dialog factories with recorders, so the command's choice and its follow-up read
 * can be counted without real windows.
 */
#include "dialogs/fahr_tabellen.h"
#include "dialogs/fahrstufen.h"
#include "dialogs/speed_lists.h"
#include "speed_dialogs_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace velmor::test {
namespace {

class SpeedEditor : public SpeedSession {
  protected:
    // Each call builds a new dialog with no parent on the shared session, so every opening starts
    // from the session's state rather than from an earlier dialog.
    std::unique_ptr<Fahrstufen> open(Fahrstufen::Kind kind = Fahrstufen::Kind::Standard) {
        return std::make_unique<Fahrstufen>(s, kind, nullptr);
    }
};

TEST_F(SpeedEditor, StepLinesAreFoundByTheirContentInEveryLayout) {
    struct Layout {
        const char* name;
        QStringList lines;
        int step1;
        int step28;
    };
    // A second, reversed 28-line table placed after the real steps; the expected indices (0 and
    // 27) show that only the first matching block is taken as the step lines.
    QStringList reversed;
    for (int k = 28; k >= 1; --k)
        reversed << QStringLiteral("m301 %1 = 0").arg(k);
    // step1 and step28 are where steps 1 and 28 must land: one heading line shifts them to 1 and
    // 28, and 99 CV lines ahead shift them to 99 and 126.
    const Layout layouts[] = {
        {"steps first", steps_first_list(), 0, 27},
        {"heading first", QStringList{QStringLiteral("m574:")} + steps_first_list(), 1, 28},
        {"firmware 4 label", step_lines(QStringLiteral("m412")) + cv_lines(1, 99), 0, 27},
        {"reset table after the steps", step_lines() + reversed + cv_lines(1, 99), 0, 27},
        {"cv lines first", cv_lines(1, 99) + step_lines(), 99, 126},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        s.main_list.setStringList(l.lines);
        // Staging CV97 = 100 and CV70 = 9 must show on steps 1 and 28, since step k lives in CV 98
        // - k (step 4 is CV94, step 28 is CV70).
        stage_list_values(s, ListKind::Speed, {{97, 100, 0}, {70, 9, 0}}, false);
        EXPECT_TRUE(lines()[l.step1].contains(QStringLiteral("  1 = 45      [100]")))
            << qPrintable(lines().join(u'|'));
        EXPECT_TRUE(lines()[l.step28].endsWith(QStringLiteral(" 28 = 153      [9]")))
            << qPrintable(lines()[l.step28]);
        EXPECT_TRUE(lines().contains(QStringLiteral("CV97 = 45          [100]")));
        EXPECT_TRUE(lines().contains(QStringLiteral("CV70 = 153         [9]")));
    }
}

// The squares are drawn two above the value read: step 1 read as 45 gives a top of 47, while the
// field still shows 45.
TEST_F(SpeedEditor, DrawsSquaresAtReadPlusTwoOnTheScaleOfTheGeneration) {
    s.identity.speed_range_text = QStringLiteral("m299");
    auto f = open();
    EXPECT_EQ(s.speed.speed_max, 180);
    EXPECT_FLOAT_EQ(f->tops[0], 47);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("45"));
    EXPECT_TRUE(s.flags.speed_editor_open);
    s.identity.speed_range_text = QStringLiteral("m298");
    EXPECT_EQ(open()->scale_max(), 168);
}

// Dragging step 4 (index 3) to 60.7 shows 61 in the field. Accept then stores 61 as waiting in
// CV94 column 15, while column 2 keeps the read 57.
TEST_F(SpeedEditor, AcceptTakesTheDraggedValueTheFieldShows) {
    auto f = open();
    f->p_MouseDown(3);
    f->Form_DragOver(3, 60.7);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("61"));
    // Both 2.9 and 169.5 lie outside the range the drag takes, so tops[3] stays at 60.7.
    f->Form_DragOver(3, 2.9); // outside: the square stays
    f->Form_DragOver(3, 169.5);
    EXPECT_FLOAT_EQ(f->tops[3], 60.7f);
    f->Uebernehmen_Click();
    // Waiting to be written; the table keeps the decoder's value.
    EXPECT_EQ(s.cv_table.cell(94, 15), QStringLiteral("61"));
    EXPECT_EQ(s.cv_table.cell(94, 2), QStringLiteral("57"));
    EXPECT_EQ(lines()[3], QStringLiteral("m301  4 = 57      [61]"));
    EXPECT_TRUE(lines().contains(QStringLiteral("CV94 = 57          [61]")));
    EXPECT_EQ(s.decoder.speed_steps_read[4], 61);
    EXPECT_TRUE(s.flags.speed_table_changed);
    EXPECT_FALSE(s.flags.speed_editor_open);
    EXPECT_FALSE(s.flags.dialog_cancelled);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Untouched steps keep their values.
    EXPECT_EQ(s.cv_table.cell(97, 2), QStringLiteral("45"));
    EXPECT_EQ(s.cv_table.cell(97, 15), QString());
}

TEST_F(SpeedEditor, AcceptWithoutChangesTakesNothing) {
    auto f = open();
    f->Uebernehmen_Click();
    EXPECT_EQ(lines(), steps_first_list());
    EXPECT_FALSE(s.flags.speed_table_changed);
}

// The curve prompts are answered 10 and 168; Reset must undo the curve fully, so Accept finds
// nothing to take.
TEST_F(SpeedEditor, ResetAfterACurveLeavesTheTableAsRead) {
    auto f = open();
    prompts.expect_text(QStringLiteral("10"));
    prompts.expect_text(QStringLiteral("168"));
    f->mnu_expo_Click();
    EXPECT_TRUE(f->expo_applied);
    f->Zuruecksetzen_Click();
    f->Uebernehmen_Click();
    EXPECT_EQ(lines(), steps_first_list());
    EXPECT_EQ(s.cv_table.cell(97, 2), QStringLiteral("45"));
}

// The first dialog marks step 6 (CV92) and is destroyed without Accept. The second opening's
// Accept must start from the read values, leaving CV92 with nothing waiting.
TEST_F(SpeedEditor, MarksOfAnEarlierOpeningAreNotTaken) {
    open()->Form_DragOver(5, 100); // then closed without Accept
    s.flags.dialog_cancelled = false;
    open()->Uebernehmen_Click();
    EXPECT_EQ(s.cv_table.cell(92, 2), QString::number(read(6)));
    EXPECT_EQ(s.cv_table.cell(92, 15), QString());
}

// Runs once through Abbrechen and once through the window's close; both must set dialog_cancelled,
// clear the editor-open flag and reset table_type from 4 to 0.
TEST_F(SpeedEditor, CloseBoxAndCancelLeaveTheTableAndAskForARead) {
    for (bool close_box : {false, true}) {
        SCOPED_TRACE(close_box);
        s.flags.dialog_cancelled = false;
        s.speed.table_type = 4;
        auto f = open();
        f->Form_DragOver(0, 100);
        if (close_box) {
            f->show();
            f->close();
        } else
            f->Abbrechen_Click();
        EXPECT_TRUE(s.flags.dialog_cancelled);
        EXPECT_FALSE(s.flags.speed_editor_open);
        EXPECT_EQ(s.speed.table_type, 0);
        EXPECT_EQ(lines(), steps_first_list());
        EXPECT_EQ(s.cv_table.cell(97, 2), QStringLiteral("45"));
    }
}

// 200 is clamped to the scale top 168 as it is typed. "2" and "x" each raise one box, answered Ok.
// 57 typed for step 10 ends up waiting in CV88.
TEST_F(SpeedEditor, TypedValues) {
    auto f = open();
    f->Text1->setText(QStringLiteral("200"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("168"));
    f->Text1->setText(QStringLiteral("2"));
    prompts.expect_answer(Answer::Ok);
    f->Text1_KeyPress(13);
    prompts.expect_answer(Answer::Ok);
    f->Text1->setText(QStringLiteral("x"));
    f->Text1_KeyPress(13);
    EXPECT_EQ(prompts.messages(),
              (QStringList{QStringLiteral("m265"), QStringLiteral("m%1").arg(kNotANumberText)}));
    f->Combo1->setCurrentIndex(9);
    f->Text1->setText(QStringLiteral("57"));
    f->Text1_KeyPress(13);
    EXPECT_FLOAT_EQ(f->tops[9], 57);
    f->Uebernehmen_Click();
    EXPECT_EQ(s.cv_table.cell(88, 15), QStringLiteral("57"));
    EXPECT_TRUE(prompts.all_answered());
}

// The answers "2" and "abc" are each refused with a box and asked again. The final 50.5 is stored
// as 50 in step 28 (CV70).
TEST_F(SpeedEditor, LinearCurveThroughTwoEnteredStepsAsksAgainAfterAFailedCheck) {
    auto f = open();
    prompts.expect_text(QStringLiteral("2")); // below 3
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("10"));
    prompts.expect_text(QStringLiteral("abc")); // no number
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("50.5"));
    f->mnu_E_FS1_28_Click();
    EXPECT_EQ(s.speed.table_type, 4);
    EXPECT_TRUE(s.flags.speed_preset_applied);
    EXPECT_EQ(s.speed.current[2], 12);
    EXPECT_EQ(s.speed.current[28], 50);
    f->Uebernehmen_Click();
    EXPECT_EQ(s.cv_table.cell(70, 15), QStringLiteral("50"));
    EXPECT_EQ(s.cv_table.cell(96, 15), QStringLiteral("12"));
}

// A cancelled input box (nullopt) ends the curve before any square moves, so table_type stays 0.
TEST_F(SpeedEditor, AnEmptyAnswerEndsTheCurveWithNothingChanged) {
    auto f = open();
    const SquareTops before = f->tops;
    prompts.expect_text(QStringLiteral("10"));
    prompts.expect_text(std::nullopt);
    f->mnu_E_FS1_28_Click();
    EXPECT_EQ(f->tops, before);
    EXPECT_EQ(s.speed.table_type, 0);
    EXPECT_EQ(f->Text2->toPlainText(), QStringLiteral("m392"));
}

// The first box is answered No. A raise of -10 brings the kRaiseNegativeText message and the
// question again, and 20 is then used.
TEST_F(SpeedEditor, RaisedTopRefusesANegativeRaise) {
    auto f = open();
    prompts.expect_answer(Answer::No);
    prompts.expect_text(QStringLiteral("-10"));
    prompts.expect_answer(Answer::Ok);
    prompts.expect_text(QStringLiteral("20"));
    f->mnu_ueberhoeht_Click();
    EXPECT_EQ(prompts.messages().at(1), QStringLiteral("m%1").arg(kRaiseNegativeText));
    EXPECT_EQ(s.speed.current[26], 120);
    EXPECT_EQ(s.speed.current[28], 168);
}

// The Firmware4 kind reads and writes speed_steps_f5 and f5_current; view_mode 3 is set only to
// show that this kind ignores it.
TEST_F(SpeedEditor, FirmwareFourEditorWorksOnItsOwnTable) {
    for (int k = 1; k <= 28; ++k)
        s.decoder.speed_steps_f5[k] = 2 * k;
    s.speed.view_mode = 3; // left by the chooser: no effect here
    auto f = open(Fahrstufen::Kind::Firmware4);
    EXPECT_EQ(s.speed.speed_max, 120);
    EXPECT_FALSE(f->Uebernehmen->isHidden());
    f->Text1->setText(QStringLiteral("150"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("120"));
    f->Form_DragOver(0, 121);
    f->Form_DragOver(1, 121.5);
    // Step 2 holds 4, so its square sits at 4 + 2 = 6; the drags to 121 and 121.5 exceed the top
    // of 120 and change nothing.
    EXPECT_FLOAT_EQ(f->tops[1], 6);
    f->mnu_standart_Click();
    EXPECT_EQ(s.speed.f5_current[28], 80);
    EXPECT_EQ(s.speed.speed_max, 80);
    f->Uebernehmen_Click();
    EXPECT_EQ(s.decoder.speed_steps_f5[2], 13);
    EXPECT_EQ(s.cv_table.cell(96, 15), QStringLiteral("13"));
    // Accept writes the F5 table and CV96's waiting value but leaves speed_steps_read as read.
    EXPECT_EQ(s.decoder.speed_steps_read[2], read(2));
}

TEST_F(SpeedEditor, CompareViewShowsAStoredTableReadOnly) {
    // Stored table k takes 56 bytes from offset 56*(k-1), with step s at 56*(k-1) + 56 - 2s. Table
    // 2, step 1 is therefore at 110 and holds 171, which the view caps at 168.
    QByteArray ram(225, '\0');
    for (int k = 1; k <= 4; ++k)
        for (int step = 1; step <= 28; ++step)
            ram[56 * (k - 1) + 57 - 2 * step - 1] = static_cast<char>(k == 2 ? 170 + step : 10 * k + step);
    s.link.ram_reply = ram;
    s.cv_table.set(164, 2, QStringLiteral("133")); // 133 AND 127 = 5
    s.speed.view_mode = 2;
    auto f = open();
    EXPECT_TRUE(f->Uebernehmen->isHidden());
    EXPECT_TRUE(f->Zuruecksetzen->isHidden());
    EXPECT_FALSE(f->mnu_tabelle->menuAction()->isVisible());
    EXPECT_FLOAT_EQ(f->tops[0], 168);                   // 171 capped
    EXPECT_EQ(f->Text1->text(), QStringLiteral("168")); // the field holds at most the scale's top
    f->Combo1->setCurrentIndex(4);
    EXPECT_EQ(f->Text1->text(), QString::number(read(5) + 5));
    // In the compare view a drag marks nothing as changed.
    f->Form_DragOver(4, 100);
    EXPECT_FALSE(s.speed.changed[5]);
}

// Fixture for the menu command. Each registered form records its name, copies `cancel` into
// dialog_cancelled and returns a dialog that rejects on the first event-loop turn, so the dialog's
// exec returns without user input.
class SpeedCommand : public SpeedSession {
  protected:
    SpeedCommand() {
        s.procedures.read_all_cvs = [this] { ++reads; };
        for (const char* form : {"Fahrstufen", "FahrstufenF5", "Fahr_Tabellen"})
            s.dialogs.add(QString::fromLatin1(form), [this, form](Session&) -> std::unique_ptr<QDialog> {
                shown << QString::fromLatin1(form);
                s.flags.dialog_cancelled = cancel;
                auto d = std::make_unique<QDialog>();
                QTimer::singleShot(0, d.get(), &QDialog::reject);
                return d;
            });
    }
    int reads = 0;
    bool cancel = false;
    QStringList shown;
};

TEST_F(SpeedCommand, OpensTheWindowThatFitsTheFirmware) {
    struct Case {
        int firmware;
        int byte80;
        const char* cv22;
        SpeedEditorChoice choice;
    };
    using C = SpeedEditorChoice;
    // An example of what decides the choice: with firmware 2 and byte80 set, CV22 = 32 gives the
    // chooser, while 31, a zero byte80 or an empty CV22 give the editor. Firmware 4 gives the F5
    // editor and firmware 8 gives none.
    const Case cases[] = {{2, 1, "32", C::Chooser},  {2, 1, "31", C::Editor},   {2, 0, "32", C::Editor},
                          {3, 1, "255", C::Chooser}, {4, 1, "32", C::EditorF5}, {5, 0, "0", C::Chooser},
                          {6, 1, "32", C::Editor},   {7, 0, "0", C::Editor},    {8, 0, "0", C::None},
                          {2, 1, "", C::Editor}};
    for (const Case& c : cases) {
        s.decoder.firmware_number = c.firmware;
        s.decoder.image_byte_80 = c.byte80;
        s.cv_table.set(22, 2, QString::fromLatin1(c.cv22));
        EXPECT_EQ(speed_editor_for(s), c.choice) << c.firmware << " " << c.byte80 << " " << c.cv22;
    }
}

// Without a read decoder the command only shows m32, opens no form and leaves the cancelled flag
// set.
TEST_F(SpeedCommand, WithoutADecoderItOnlySays32) {
    s.flags.decoder_read = false;
    s.flags.dialog_cancelled = true;
    prompts.expect_answer(Answer::Ok);
    mnu_fahrstufen_Click(s);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m32")});
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(s.flags.dialog_cancelled);
}

// A cancelled opening triggers exactly one read-all, resets view_mode to 0 and clears the flag. An
// uncancelled opening reads nothing, and firmware 8 opens no form.
TEST_F(SpeedCommand, CancelReadsTheDecoderAgainAndADirectOpeningEdits) {
    s.decoder.firmware_number = 6;
    s.speed.view_mode = 3;
    cancel = true;
    mnu_fahrstufen_Click(s);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Fahrstufen")});
    EXPECT_EQ(s.speed.view_mode, 0);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(s.flags.dialog_cancelled);
    cancel = false;
    mnu_fahrstufen_Click(s);
    EXPECT_EQ(reads, 1);
    s.decoder.firmware_number = 8;
    mnu_fahrstufen_Click(s);
    EXPECT_EQ(shown.size(), 2);
}

// CV163 and CV164 only fill in the option texts. The stored-table options stay disabled until a
// 225-byte RAM reply exists.
TEST_F(SpeedCommand, ChooserOffersStoredTablesOnlyWhenTheyWereRead) {
    s.cv_table.set(163, 2, QStringLiteral("140"));
    s.cv_table.set(164, 2, QStringLiteral("5"));
    {
        Fahr_Tabellen chooser(s);
        EXPECT_EQ(chooser.Option1[1]->text(), QStringLiteral("c906") + QStringLiteral("12"));
        EXPECT_EQ(chooser.Option1[2]->text(), QStringLiteral("c907") + QStringLiteral("5"));
        EXPECT_FALSE(chooser.Option1[1]->isEnabled());
        EXPECT_TRUE(chooser.Option1[0]->isChecked());
    }
    s.link.ram_reply = QByteArray(225, '\x20');
    Fahr_Tabellen chooser(s);
    EXPECT_TRUE(chooser.Option1[3]->isEnabled());
    chooser.Option1[3]->setChecked(true);
    // Choosing stored table 3 sets view_mode 3 and opens the Fahrstufen form to show it.
    chooser.Command1_Click();
    EXPECT_EQ(s.speed.view_mode, 3);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Fahrstufen")});
}

} // namespace
} // namespace velmor::test
