/*
 * Drives the CV editor on the main window through its widgets and slots, with scripted answers. It
 * checks what the panel shows, what waits in column 15 of the CV table, how main-list lines are
 * marked and which messages appear. The second part tests the write-back choice dialog CV_Abfrage
 * on a type 7 decoder whose values equal the list's except for CV11 and CV12, with CV162 pending.
 */
#include "editing/cv_abfrage.h"
#include "editor_fixture.h"

#include <QListWidget>

#include <QTest>

namespace velmor::test {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Selecting a CV copies value, factory value, limit and name from the CV table, and joins the
// explanation columns into the extra text.
TEST_F(EditorTest, SelectionFillsThePanel) {
    set_cv(1, "3", "1 - 126", "3");
    s.explanation_table.set(1, 1, "Title");
    s.explanation_table.set(1, 2, "More");
    select(1);
    EXPECT_EQ(s.current_cv, 1);
    EXPECT_EQ(form->CV_Wert->text(), "3");
    EXPECT_EQ(form->CV_Fabrik->text(), "3");
    EXPECT_EQ(form->Grenzwert->text(), "1 - 126");
    EXPECT_EQ(form->Bezeichnung->toPlainText(), "name 1");
    EXPECT_EQ(form->Zusatz_Text->toPlainText(), "Title\n\nMore\n");
    EXPECT_EQ(form->Einzelne_speichern->text(), "c900 1 c901");
    EXPECT_FALSE(s.flags.filling_fields);
    // Filling the panel is not typing.
    EXPECT_FALSE(pending_look());
    EXPECT_TRUE(form->Enter_Taste->isHidden());
}

// With sublevel 1, selecting CV2 refuses it: the value field is disabled and the panel keeps CV3's
// name. Forcing the write button on and calling Test_CV_wert each only repeat the refusal, three
// messages in all, with nothing pending and no read.
TEST_F(EditorTest, RefusedCv2CannotBeWritten) {
    select(3);
    s.decoder.firmware_sublevel = 1;
    prompts.expect_answer(Answer::Ok);
    select(2);
    EXPECT_EQ(shown().last(), "m216\r\nm217\r\nm218\r\n");
    EXPECT_EQ(s.current_cv, 2);
    EXPECT_FALSE(form->CV_Wert->isEnabled());
    EXPECT_EQ(form->Bezeichnung->toPlainText(), "name 3");
    // The panel still shows CV3's value: neither the write button nor a confirmation takes it to CV2.
    form->Einzelne_speichern->setEnabled(true);
    prompts.expect_answer(Answer::Ok);
    form->Einzelne_speichern->click();
    prompts.expect_answer(Answer::Ok);
    editor->Test_CV_wert();
    EXPECT_EQ(shown().size(), 3);
    EXPECT_EQ(shown().last(), "m216\r\nm217\r\nm218\r\n");
    EXPECT_EQ(s.cv_table.cell(2, 15), "");
    EXPECT_EQ(reads, 0);
    // With sublevel 2 it is an ordinary CV.
    s.decoder.firmware_sublevel = 2;
    select(2);
    EXPECT_TRUE(form->CV_Wert->isEnabled());
    EXPECT_EQ(form->Bezeichnung->toPlainText(), "name 2");
}

// Value 6 ticks boxes 1 and 2, and Check1 adds 1, making 7. Until the value is confirmed, the text
// is italic, the Enter button shows, Timer2 runs and both write buttons are off; ticking the
// remaining boxes reaches 255.
TEST_F(EditorTest, BitEditorTicksFromTheValueAndSumsClicks) {
    s.link.decoder_type = 0;
    set_cv(29, "6", "0 - 255");
    select(29);
    const auto boxes = form->bit_boxes();
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_TRUE(boxes[bit]->isEnabled());
        EXPECT_EQ(boxes[bit]->isChecked(), bit == 1 || bit == 2) << bit;
    }
    EXPECT_EQ(form->CV_Wert->text(), "6");
    EXPECT_FALSE(pending_look());
    form->Check1->click();
    EXPECT_EQ(form->CV_Wert->text(), "7");
    EXPECT_TRUE(pending_look());
    EXPECT_FALSE(form->Enter_Taste->isHidden());
    EXPECT_TRUE(form->Timer2->isActive());
    EXPECT_FALSE(form->Einzelne_speichern->isEnabled());
    EXPECT_FALSE(form->Alle_speichern->isEnabled());
    for (QCheckBox* b : boxes)
        if (!b->isChecked()) b->click();
    EXPECT_EQ(form->CV_Wert->text(), "255");
    // A CV without bit editor clears the boxes and keeps its own value.
    set_cv(30, "9", "0 - 255");
    select(30);
    for (QCheckBox* b : boxes)
        EXPECT_FALSE(b->isEnabled() || b->isChecked());
    EXPECT_EQ(form->CV_Wert->text(), "9");
}

// Type 81 ticks Check2 for 6 and sums clicks as type 80 does.
TEST_F(EditorTest, Type81BoxesSumAsTheModules) {
    s.link.decoder_type = 81;
    set_cv(29, "6", "0 - 255");
    select(29);
    EXPECT_TRUE(form->Check2->isChecked());
    form->Check1->click();
    EXPECT_EQ(form->CV_Wert->text(), "7");
}

// The letter is dropped while typing, so "2x56" reads "255". Enter clips it to the top of "1 -
// 126" with message 191, leaves nothing pending and keeps the italic look. The CV5 line shows 5
// because set_cv changes only the table.
TEST_F(EditorTest, TypedValueIsCutRefusedOrAcceptedAndMarked) {
    set_cv(5, "3", "1 - 126");
    select(5);
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, "2x56");
    EXPECT_EQ(form->CV_Wert->text(), "255");
    prompts.expect_answer(Answer::Ok);
    QTest::keyClick(form->CV_Wert, Qt::Key_Return);
    EXPECT_EQ(shown().last(), "m191");
    EXPECT_EQ(form->CV_Wert->text(), "126");
    EXPECT_EQ(s.cv_table.cell(5, 15), "");
    EXPECT_TRUE(pending_look());

    type_and_enter("7");
    EXPECT_EQ(s.cv_table.cell(5, 15), "7");
    EXPECT_EQ(line_of(5), "CV5  = 5" + QString(9, u' ') + " [7]");
    EXPECT_FALSE(pending_look());
    EXPECT_TRUE(form->Enter_Taste->isHidden());
    EXPECT_TRUE(form->Einzelne_speichern->isEnabled());
    EXPECT_TRUE(form->Programm_Kennung->isHidden());
    EXPECT_EQ(form->List1->currentIndex().row(), 30 + 4 + 10);
    // Back to the current value: the mark goes.
    type_and_enter("3");
    EXPECT_EQ(line_of(5), "CV5  = 5" + QString(9, u' '));
}

// CV80 takes the pending value, but its list line gets no mark.
TEST_F(EditorTest, SpeedStepCvsAreStoredWithoutMark) {
    select(80);
    type_and_enter("44");
    EXPECT_EQ(s.cv_table.cell(80, 15), "44");
    EXPECT_EQ(line_of(80), "CV80 = 80");
}

// The refusal comes from typing alone, with no Enter, and puts the old value back.
TEST_F(EditorTest, Cv52OddValueIsRefused) {
    set_cv(52, "142", "96 - 150");
    select(52);
    prompts.expect_answer(Answer::Ok);
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, "301");
    EXPECT_EQ(shown(), QStringList{"m220\r\nm221"});
    EXPECT_EQ(form->CV_Wert->text(), "142");
}

// Each Timer2 tick toggles the Enter button between yellow and its normal colour; confirming stops
// the timer, disables Start and stores the value as pending.
TEST_F(EditorTest, ConfirmButtonStopsBlinkingAndDisablesStart) {
    select(10);
    form->CV_Wert->clear();
    QTest::keyClicks(form->CV_Wert, "20");
    editor->Timer2_Timer();
    EXPECT_EQ(form->Enter_Taste->palette().color(QPalette::Button), QColor(Qt::yellow));
    editor->Timer2_Timer();
    EXPECT_NE(form->Enter_Taste->palette().color(QPalette::Button), QColor(Qt::yellow));
    form->Enter_Taste->click();
    EXPECT_FALSE(form->Timer2->isActive());
    EXPECT_FALSE(form->Start->isEnabled());
    EXPECT_EQ(s.cv_table.cell(10, 15), "20");
}

// CV22 asks for a text first. After the first answer nothing is pending, the typed 9 stays, the
// list moves to row 29 (the heading above CV1) and Start stays on; after the second answer, 9
// waits.
TEST_F(EditorTest, Cv22AccessCode) {
    set_cv(22, "0", "0 - 31");
    select(22);
    prompts.expect_text(QStringLiteral("1111"));
    type_and_enter("9");
    EXPECT_EQ(s.cv_table.cell(22, 15), "");
    EXPECT_EQ(form->CV_Wert->text(), "9");
    EXPECT_EQ(form->List1->currentIndex().row(), 29);
    EXPECT_TRUE(form->Start->isEnabled());
    prompts.expect_text(QStringLiteral("2207"));
    type_and_enter("9");
    EXPECT_EQ(s.cv_table.cell(22, 15), "9");
    // A type 7 decoder below firmware 2 tests 0 whatever was typed.
    s.link.decoder_type = 7;
    s.decoder.firmware_number = 1;
    type_and_enter("17");
    EXPECT_EQ(s.cv_table.cell(22, 15), "0");
}

// For type 57, a value for CV174 needs CV175 to be 0; with CV175 at 3, the typed 5 is refused and
// 0 waits instead.
TEST_F(EditorTest, PartnerCv175MustBeZero) {
    set_cv(175, "3", "0 - 255");
    set_cv(174, "0", "0 - 255");
    s.link.decoder_type = 57;
    select(174);
    prompts.expect_answer(Answer::Ok);
    type_and_enter("5");
    EXPECT_EQ(shown().last(), "m430\r\n\r\nm431");
    EXPECT_EQ(s.cv_table.cell(174, 15), "0");
}

// A nonzero image byte 354 marks servo 1 as addressed, so write-all gives message 434 before its
// usual reply.
TEST_F(EditorTest, WriteAllOnAServoAddressSaysItIsNotOffered) {
    s.image.decoder_type = 4;
    s.image.bytes = QByteArray(512, '\0');
    s.image.bytes[353] = char(44); // byte 354: servo 1 has an address
    select(12);
    for (int box = 0; box < 2; ++box) // the notice, then what a write of nothing pending says
        prompts.expect_answer(Answer::Ok);
    editor->Alle_speichern_Click();
    EXPECT_EQ(shown(), QStringList({"m434", "m199\r\nm629"}));
}

// CV39 at 2 puts CV40 under the turnout rule: the typed 2 is refused with message 193, 1 waits and
// the line stays unmarked.
TEST_F(EditorTest, TurnoutModeRefusesCv40) {
    set_cv(39, "2", "0 - 255");
    set_cv(40, "1", "0 - 255");
    select(40);
    prompts.expect_answer(Answer::Ok);
    type_and_enter("2");
    EXPECT_EQ(shown().last(), "m193");
    EXPECT_EQ(s.cv_table.cell(40, 15), "1");
    EXPECT_EQ(form->CV_Wert->text(), "1");
    EXPECT_EQ(line_of(40), "CV40 = 40");
}

// With CV39 pending, a value for CV41 first asks about writing CV39; with no link, the answer Yes
// ends in messages 445 and 446, and CV39 keeps both its values.
TEST_F(EditorTest, PendingCv39NotWrittenKeepsEverything) {
    set_cv(39, "2", "0 - 255");
    s.cv_table.set(39, 15, "3");
    set_cv(41, "1", "0 - 255");
    select(41);
    prompts.expect_answer(Answer::Yes); // write CV39 now: there is no programmer link
    type_and_enter("5");
    EXPECT_EQ(shown().last(), "m445\r\nm446");
    EXPECT_EQ(s.cv_table.cell(39, 2), "2");
    EXPECT_EQ(s.cv_table.cell(39, 15), "3");
    // The value typed for CV41 waits, and shows as waiting.
    EXPECT_EQ(s.cv_table.cell(41, 15), "5");
    EXPECT_EQ(form->CV_Wert->text(), "5");
    EXPECT_TRUE(line_of(41).endsWith("[5]")) << line_of(41).toStdString();
    EXPECT_EQ(s.current_cv, 41);
}

// The addresses 300 and 700 match the image byte pairs, 1 × 256 + 44 and 2 × 256 + 188. The
// address field is clipped to 2000 and sets the value field to 255, and a non-number gives message
// 603 and restores servo 2's address. Confirming 257 gives port 0, low 1 and high 1, as 257 = 1 ×
// 256 + 1.
TEST_F(EditorTest, ServoAddressView) {
    s.decoder.maintenance_byte = 1;
    s.image.decoder_type = 4;
    s.image.bytes = QByteArray(512, '\0');
    s.image.bytes[352] = 1;         // byte 353
    s.image.bytes[353] = char(44);  // byte 354: servo 1 = 300
    s.image.bytes[354] = 2;         // byte 355
    s.image.bytes[355] = char(188); // byte 356: servo 2 = 700
    s.decoder.servo1_address = 300;
    s.decoder.servo2_address = 700;
    select(11);
    EXPECT_TRUE(form->CV_Nummer->isHidden());
    EXPECT_TRUE(form->CV_Wert->isHidden());
    EXPECT_EQ(form->Label2->text(), "Servo");
    EXPECT_GE(form->Label2->width(), form->Label2->sizeHint().width()); // not cut off
    EXPECT_FALSE(form->Servo_Addr->isHidden());
    EXPECT_EQ(form->Servo_Addr->text(), "300");
    EXPECT_EQ(form->Einzelne_speichern->text(), "c90011, CV12 c901");
    select(13);
    EXPECT_EQ(form->Servo_Addr->text(), "700");

    form->Servo_Addr->setText("2500");
    EXPECT_EQ(form->Servo_Addr->text(), "2000");
    EXPECT_EQ(form->CV_Wert->text(), "255");
    prompts.expect_answer(Answer::Ok);
    form->Servo_Addr->setText("4a");
    EXPECT_EQ(shown().last(), "m603");
    EXPECT_EQ(form->Servo_Addr->text(), "700"); // servo 2's stored address
    form->Servo_Addr->setText("257");
    form->CV_Wert->setText("1");
    form->Enter_Taste->click();
    EXPECT_EQ(editor->accessory_port, 0);
    EXPECT_EQ(editor->accessory_addr_low, 1);
    EXPECT_EQ(editor->accessory_addr_high, 1);
    EXPECT_TRUE(form->Enter_Taste->isHidden());
    EXPECT_FALSE(form->Start->isEnabled());

    // Back through the list: the normal layout returns; the hidden address field is no value.
    form->List1->setCurrentIndex(s.main_list.index(30 + 19));
    editor->List1_DblClick();
    EXPECT_EQ(s.current_cv, 20);
    EXPECT_FALSE(form->CV_Nummer->isHidden());
    EXPECT_EQ(form->Label2->text(), "CV");
    EXPECT_TRUE(form->Servo_Addr->isHidden());
    form->Servo_Addr->setText("900");
    EXPECT_EQ(form->CV_Wert->text(), "20");
}

// For type 80, CV13 hides the value field and its label; CV15 shows them again.
TEST_F(EditorTest, Module11To14HideTheValueField) {
    s.link.decoder_type = 80;
    select(13);
    EXPECT_TRUE(form->CV_Wert->isHidden());
    EXPECT_TRUE(form->Label3[0]->isHidden());
    select(15);
    EXPECT_FALSE(form->CV_Wert->isHidden());
}

// From row 30 on, row 29 + n selects CV n, speed-step rows map through their step, and the heading
// row keeps the CV selected before. A chosen_cv selects that CV, moves the list to its line and is
// reset to 0, while CV240, beyond the chooser, is only named in a message. While the list is
// rebuilding, a click still selects but leaves the value field disabled.
TEST_F(EditorTest, DoubleClickAndSearch) {
    auto click_line = [&](int row) {
        form->List1->setCurrentIndex(s.main_list.index(row));
        editor->List1_DblClick();
        return s.current_cv;
    };
    EXPECT_EQ(click_line(30), 1);
    EXPECT_EQ(click_line(30 + 111), 112);
    EXPECT_EQ(click_line(0), 97);
    EXPECT_EQ(click_line(27), 70);
    EXPECT_EQ(click_line(29), 70); // a heading selects nothing
    s.results.chosen_cv = 12;
    editor->List1_DblClick();
    EXPECT_EQ(s.current_cv, 12);
    EXPECT_EQ(form->List1->currentIndex().row(), 30 + 11);
    EXPECT_EQ(s.results.chosen_cv, 0);
    s.results.chosen_cv = 1;
    editor->List1_DblClick();
    EXPECT_EQ(s.current_cv, 1);
    // A CV beyond the chooser and without a line is named, and nothing is shown for it.
    prompts.expect_answer(Answer::Ok);
    s.results.chosen_cv = 240;
    editor->List1_DblClick();
    EXPECT_EQ(s.current_cv, 1);
    EXPECT_EQ(prompts.messages().value(0), "CV240 " + s.message_text(981));
    EXPECT_EQ(s.results.chosen_cv, 0);
    s.flags.list_rebuilding = true;
    form->CV_Wert->setEnabled(false);
    EXPECT_EQ(click_line(30 + 4), 1);
    EXPECT_FALSE(form->CV_Wert->isEnabled());
}

// Without a line for the chosen CV, the chooser still moves to it but the list keeps no current
// row, so CV12's line is not left selected.
TEST_F(EditorTest, ChosenCvWithoutALineOfItsOwnIsShownExactlyNotTheLineSelectedBefore) {
    QStringList lines = s.main_list.stringList();
    lines.removeAt(30 + 49); // CV50's line
    lines.removeAt(30 + 1);  // CV2's line: "CV20 = " must not stand in for it
    s.main_list.setStringList(lines);
    for (int cv : {2, 50}) {
        s.results.chosen_cv = 12;
        editor->List1_DblClick();
        ASSERT_EQ(s.current_cv, 12);
        s.results.chosen_cv = cv;
        editor->List1_DblClick();
        EXPECT_EQ(s.current_cv, cv);
        EXPECT_EQ(form->CV_Nummer->currentIndex(), cv - 1);
        EXPECT_FALSE(form->List1->currentIndex().isValid()) << "no line stands for CV" << cv;
        EXPECT_EQ(s.results.chosen_cv, 0);
    }
}

TEST_F(EditorTest, NumberTypedIntoTheChooserWithoutEnterSelectsNothing) {
    // The value confirmed belongs to the CV shown, not to a number left in the chooser's edit text.
    select(29);
    form->CV_Nummer->setEnabled(true);
    form->CV_Nummer->lineEdit()->selectAll();
    QTest::keyClicks(form->CV_Nummer->lineEdit(), "12");
    ASSERT_EQ(form->CV_Nummer->currentText(), "12");
    type_and_enter("5");
    EXPECT_EQ(s.cv_table.cell(29, 15), "5");
    EXPECT_EQ(s.cv_table.cell(12, 15), "");
    EXPECT_TRUE(line_of(29).endsWith("[5]"));
}

// Enter in the chooser's edit selects CV12 without adding an item, and text that is no CV number
// leaves CV12 current.
TEST_F(EditorTest, TypedCvNumberAndEnterSelectsIt) {
    form->CV_Nummer->setEnabled(true);
    form->CV_Nummer->lineEdit()->clear();
    QTest::keyClicks(form->CV_Nummer->lineEdit(), "12");
    QTest::keyClick(form->CV_Nummer->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(s.current_cv, 12);
    EXPECT_EQ(form->CV_Nummer->count(), 200);
    QTest::keyClicks(form->CV_Nummer->lineEdit(), "x");
    QTest::keyClick(form->CV_Nummer->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(s.current_cv, 12);
}

} // namespace
} // namespace velmor::test

namespace velmor::test {
namespace {

// The choice dialog on its own: a type 7 decoder whose values equal the list's but for a few.
class ChoiceTest : public EditorTest {
  protected:
    // Decoder values copy the list values, so only CV11 (now 1) and CV12 (now 44) differ. CV162
    // waits with 9, and slot 5 holds a stale value that saving must clear.
    ChoiceTest() {
        s.link.decoder_type = 7;
        s.writing.transfer_answer = 6;
        s.files.line_count = 184;
        for (int n = 1; n <= 184; ++n)
            s.link.decoder_values[n] = s.cv_table.cell(n, 2);
        s.cv_table.set(11, 2, "1");
        s.cv_table.set(12, 2, "44");
        s.cv_table.set(162, 15, "9");
        s.writing.writeback_values[5] = "stale";
    }
    QStringList lines(const CV_Abfrage& d) const {
        QStringList t;
        for (int i = 0; i < d.CV_Update->count(); ++i)
            t << d.CV_Update->item(i)->text();
        return t;
    }
    // Command2 clears the marks, as row 0 shows unchecked afterwards, then a click on the row's
    // centre checks just that row.
    void mark_only(CV_Abfrage& d, int row) {
        d.Command2->click();
        QTest::mouseClick(d.CV_Update->viewport(), Qt::LeftButton, {},
                          d.CV_Update->visualItemRect(d.CV_Update->item(row)).center());
    }
};

// Under transfer answer 6 only CV11 and CV12 are offered, both checked, with row 0 current;
// CV162's pending value is not listed.
TEST_F(ChoiceTest, LinesMarksAndCaptions) {
    CV_Abfrage d(s);
    d.show();
    EXPECT_EQ(d.windowTitle(), "c89");
    EXPECT_EQ(d.Text1->toPlainText(), "c94c95c96c97c98");
    EXPECT_EQ(lines(d), QStringList({"CV11 Alt = 11 Neu = 1", "CV12 Alt = 12 Neu = 44"}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(d.CV_Update->item(i)->checkState(), Qt::Checked);
    EXPECT_EQ(d.CV_Update->currentRow(), 0);
    mark_only(d, 1);
    EXPECT_EQ(d.CV_Update->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(d.CV_Update->item(0)->checkState(), Qt::Unchecked);
}

// Marking only the CV11 line fills slot 12 with 44 and leaves slot 11 empty, the crosswise slots
// of the servo pair. Saving also clears slot 5's stale value and sets skip_list_warning.
TEST_F(ChoiceTest, SaveFillsTheSlotsCrosswiseForServoPairs) {
    CV_Abfrage d(s);
    d.show();
    mark_only(d, 0); // the CV11 line
    d.Command3->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.writing.writeback_values[12], "44");
    EXPECT_EQ(s.writing.writeback_values[11], "");
    EXPECT_EQ(s.writing.writeback_values[5], "");
    EXPECT_TRUE(s.flags.skip_list_warning);
    EXPECT_FALSE(s.flags.dialog_cancelled);
}

// With CV162 current, saving asks a question titled CV162. Cancel keeps the dialog open with
// CV30's slot already filled and CV162's empty; Ok fills CV162 with 9 and closes the dialog.
TEST_F(ChoiceTest, Cv162AsksWhenItIsTheCurrentCvAndCancelKeepsTheDialog) {
    s.writing.transfer_answer = 7; // the battery variant: CV15 on, CV160 to CV171
    s.cv_table.set(30, 2, "77");
    s.current_cv = 162;
    CV_Abfrage d(s);
    d.show();
    EXPECT_EQ(lines(d), QStringList({"CV30 Alt = 30 Neu = 77", "CV162 Alt = 62 Neu = 9"}));
    prompts.expect_answer(Answer::Cancel);
    d.Command3->click();
    EXPECT_EQ(prompts.shown().back().message.title, "CV162");
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(s.flags.skip_list_warning);
    EXPECT_EQ(s.writing.writeback_values[30], "77"); // filled before the question
    EXPECT_EQ(s.writing.writeback_values[162], "");
    prompts.expect_answer(Answer::Ok);
    d.Command3->click();
    EXPECT_EQ(s.writing.writeback_values[162], "9");
    EXPECT_FALSE(d.isVisible());
}

} // namespace
} // namespace velmor::test
