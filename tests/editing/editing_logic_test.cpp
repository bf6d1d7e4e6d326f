/*
 * Checks the editing rules as free functions, without a window: bit boxes and their summing,
 * main-list lines and marks, panel captions and notes, the servo view, the write rules, the
 * mismatch text, and the write-back offer with its variant table. Each test builds a bare
 * DecoderState or Session and compares return values. Where texts matter, fill_editing_texts makes
 * message n read "m<n>" and caption n "c<n>", so each expected string names the texts it joins.
 */
#include "editing/bit_editor.h"
#include "editing/cv_details.h"
#include "editing/main_list_lines.h"
#include "editing/write_rules.h"
#include "editing/writeback_choice.h"
#include "editing_test_support.h"
#include "frame/shared_procedures.h"
#include "platform/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// Only the firmware number and lane control are set; every other field keeps its default, so the
// cases below differ in just these two.
DecoderState state(int firmware, int lane) {
    DecoderState d;
    d.firmware_number = firmware;
    d.lane_control_on = lane;
    return d;
}

// Boxes and summing are separate answers. Type 57 sums CV22 without boxes, and type 7 at firmware
// 3 gives CV163 boxes that do not sum. With lane control on, CV163 gets neither, while firmware 5
// gives both. boxes is held as std::optional<bool> to compare with has_bit_editor's result; every
// case here gives a definite value.
TEST(BitEditor, WhichCvsGetTheBoxesAndWhichSum) {
    struct {
        int type, firmware, lane, cv;
        std::optional<bool> boxes;
        bool sums;
    } cases[] = {
        {0, 0, 0, 29, true, true},   {0, 0, 0, 22, false, false},  {57, 0, 0, 62, true, true},
        {4, 0, 0, 62, false, false}, {57, 0, 0, 22, false, true},  {7, 3, 0, 48, true, true},
        {7, 5, 0, 48, false, false}, {7, 3, 1, 160, true, true},   {7, 3, 1, 163, false, false},
        {7, 5, 0, 163, true, true},  {7, 3, 0, 163, true, false},  {7, 3, 0, 183, true, true},
        {8, 6, 0, 173, true, false}, {8, 6, 0, 183, false, true},  {80, 0, 0, 100, true, true},
        {80, 0, 0, 175, true, true}, {80, 0, 0, 72, true, false},  {80, 0, 0, 24, true, false},
        {81, 0, 0, 29, true, true},  {81, 0, 0, 30, false, false},
    };
    for (const auto& c : cases) {
        // The trace names type, firmware, lane and CV, since one table runs all twenty cases.
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " fw " << c.firmware << " lane " << c.lane << " CV" << c.cv);
        const DecoderState d = state(c.firmware, c.lane);
        EXPECT_EQ(has_bit_editor(c.type, d, c.cv), c.boxes);
        EXPECT_EQ(sums_bit_boxes(c.type, d, c.cv), c.sums);
    }
}

// Box n must match character 7 − n of format_bits, so the string's first character is box 7. The
// values 0, 6, 255 and 300 cover no bits, a few bits, all bits and a value wider than eight bits.
TEST(BitEditor, BoxesFollowTheBitString) {
    for (double v : {0.0, 6.0, 255.0, 300.0}) {
        SCOPED_TRACE(v);
        const QString bits = format_bits(v);
        const auto boxes = bit_box_values(v);
        for (int bit = 0; bit < 8; ++bit)
            EXPECT_EQ(boxes[bit], bits[7 - bit] == u'1') << bit;
    }
    // 300 is 100101100: its highest eight bits, 10010110.
    const auto high = bit_box_values(300);
    EXPECT_TRUE(high[7] && high[4] && high[2] && high[1]);
    EXPECT_FALSE(high[0] || high[3] || high[5] || high[6]);
}

// The lookup matches the whole CV number: CV1 is found at index 3, not in "CV10", "CV100" or
// "CV12". Neither speed-step lines nor the range line count for a CV. With a third argument of 4,
// the CV1 line at index 3 is no longer found.
TEST(MainListLines, FindsExactlyThatCvAndStopsAtTheEnd) {
    const QStringList lines = {"Fahrstufe  1 = 45", "CV10 = 1",  "CV100 = 2",       "CV1  = 3",
                               "CV12 = 4",          "CV120 = 5", "CV70 - CV80 m300"};
    EXPECT_EQ(cv_line_index(lines, 1), 3);
    EXPECT_EQ(cv_line_index(lines, 10), 1);
    EXPECT_EQ(cv_line_index(lines, 12), 4);
    EXPECT_EQ(cv_line_index(lines, 70), -1);
    EXPECT_EQ(cv_line_index(lines, 5), -1);
    EXPECT_EQ(cv_line_index(lines, 1, 4), -1);
}

TEST(MainListLines, DoubleClickReadsTheCvOrTheSpeedStep) {
    QStringList lines = {"Fahrstufe  1 = 45", "Fahrstufe 28 = 9", "CV1  = 3",
                         "CV112 = 7",         "CV70 - CV80 = x",  "Servo 1"};
    const QString label = QStringLiteral("Fahrstufe");
    // Speed-step lines map to CV 98 − step: step 1 gives CV97 and step 28 gives CV70.
    EXPECT_EQ(cv_of_line(lines, 0, label), 97);
    EXPECT_EQ(cv_of_line(lines, 1, label), 70);
    EXPECT_EQ(cv_of_line(lines, 2, label), 1);
    EXPECT_EQ(cv_of_line(lines, 3, label), 112);
    EXPECT_EQ(cv_of_line(lines, 4, label), std::nullopt);
    EXPECT_EQ(cv_of_line(lines, 5, label), std::nullopt);
    EXPECT_EQ(cv_of_line(lines, 9, label), std::nullopt);
    // A line counts as a speed step only when it starts with the label passed in.
    EXPECT_EQ(cv_of_line(lines, 0, QStringLiteral("Speed step")), std::nullopt);
    // A speed-step line from index 40 on is not one.
    while (lines.size() < 41)
        lines << QStringLiteral("x");
    lines[40] = QStringLiteral("Fahrstufe  3 = 1");
    EXPECT_EQ(cv_of_line(lines, 40, label), std::nullopt);
}

// The mark is padded so its closing bracket stands at index 20. The 8 characters of "CV5  = 3", 9
// blanks and " [7]" put "]" at 20, and the wider " [12]" needs one blank less.
TEST(MainListLines, PendingMark) {
    const QString blanks9(9, u' ');
    const QString cv5_marked = "CV5  = 3" + blanks9 + " [7]";
    EXPECT_EQ(marked_line("CV5  = 3", "7", "3", "7"), cv5_marked);
    EXPECT_EQ(cv5_marked.indexOf(u']'), 20);
    EXPECT_EQ(marked_line("CV1  = 3", "12", "3", "12"), "CV1  = 3" + QString(8, u' ') + " [12]");
    // A new mark replaces the old; the current value takes it away.
    EXPECT_EQ(marked_line(cv5_marked, "9", "3", "9"), "CV5  = 3" + blanks9 + " [9]");
    // When the new value equals the current one, the bracket goes but the padding stays.
    EXPECT_EQ(marked_line(cv5_marked, "3", "3", "3"), "CV5  = 3" + blanks9);
}

// For type 4 the write button's caption names the CV between captions 900 and 901. The maintenance
// byte makes CV12's caption name CV11 as well, type 81 switches to captions 902 and 903, and an
// open speed editor gives a form of its own.
TEST(CvDetails, CaptionsNotesExplanationAndNames) {
    Session s;
    test::fill_editing_texts(s);
    s.link.decoder_type = 4;
    EXPECT_EQ(single_write_caption(s, 1), "c900 1 c901");
    s.decoder.maintenance_byte = 1;
    EXPECT_EQ(single_write_caption(s, 12), "c90011, CV12 c901");
    s.link.decoder_type = 81;
    EXPECT_EQ(single_write_caption(s, 12), "c902 12 c903");
    s.flags.speed_editor_open = true;
    EXPECT_EQ(single_write_caption(s, 67), "CV 67c930");

    // A red note needs column 14 to read exactly "rot": a different case or a trailing blank gives
    // no note, and CV22 and CV23 get different texts.
    s.cv_table.set(22, 14, "rot");
    s.cv_table.set(23, 14, "rot");
    s.cv_table.set(24, 14, "Rot");
    s.cv_table.set(25, 14, "rot ");
    EXPECT_EQ(red_note(s, 22), "c931c932");
    EXPECT_EQ(red_note(s, 23), "c933c934c935c936");
    EXPECT_EQ(red_note(s, 24), "");
    EXPECT_EQ(red_note(s, 25), "");

    // The explanation joins columns 1 to 4 with CR LF and a blank line after the first; with only
    // column 1 set, the text ends in three CR LF pairs. CV7 shows the firmware text with its
    // trailing blanks cut.
    for (int i = 1; i <= 4; ++i)
        s.explanation_table.set(30, i, QStringLiteral("L%1").arg(i));
    EXPECT_EQ(explanation_text(s, 30), "L1\r\n\r\nL2\r\nL3\r\nL4\r\n");
    s.explanation_table.set(31, 1, "T");
    EXPECT_EQ(explanation_text(s, 31), "T\r\n\r\n\r\n");
    s.identity.firmware_text = "FW07.3  ";
    EXPECT_EQ(explanation_text(s, 7), "Firmware FW07.3");

    // For type 0, CV7 shows the decoder id as stored, blanks included. CV12 appends the address
    // built from CVs 11 and 12: 3 × 256 + 232 = 1000. Type 57 has no special name for CV7.
    s.link.decoder_type = 0;
    s.identity.decoder_id_text = "VM04    ";
    s.cv_table.set(11, 2, "3");
    s.cv_table.set(12, 2, "232");
    s.cv_table.set(12, 4, "Adresse low");
    EXPECT_EQ(special_name(s, 7), QStringLiteral("Decoder = VM04    "));
    EXPECT_EQ(special_name(s, 12), QStringLiteral("Adresse low\r\n\r\nm4491000"));
    EXPECT_EQ(special_name(s, 13), QStringLiteral("\r\n\r\nm4500"));
    s.link.decoder_type = 57;
    EXPECT_EQ(special_name(s, 7), std::nullopt);
}

// With first argument 1, CV11 and CV14 open the servo 1 and servo 2 views, and CV20 stays normal
// unless the third argument is set. With first argument 0, CV13 shows only the label.
TEST(CvDetails, ServoView) {
    EXPECT_EQ(servo_view(1, 11, false), ServoView::Servo1);
    EXPECT_EQ(servo_view(1, 14, false), ServoView::Servo2);
    EXPECT_EQ(servo_view(1, 20, false), ServoView::Normal);
    EXPECT_EQ(servo_view(1, 20, true), ServoView::NormalServo2);
    EXPECT_EQ(servo_view(0, 13, true), ServoView::LabelOnly);
    EXPECT_EQ(servo_view(0, 20, true), ServoView::Normal);
}

// The turnout text must match exactly, so "03" gives no range although "3" does. For type 7, CV161
// may be written singly but CV162 may not; image byte 80 allows CV184 but not CV190.
TEST(WriteRules, TurnoutRangesAndWritableCvs) {
    EXPECT_EQ(turnout_range("3")->low, 2);
    EXPECT_EQ(turnout_range("4")->high, 128);
    EXPECT_FALSE(turnout_range("03"));
    Session s;
    s.link.decoder_type = 7;
    EXPECT_TRUE(single_write_allowed(s, 161));
    EXPECT_FALSE(single_write_allowed(s, 162));
    s.decoder.image_byte_80 = 1;
    EXPECT_TRUE(single_write_allowed(s, 184));
    EXPECT_FALSE(single_write_allowed(s, 190));
    s.link.decoder_type = 80;
    EXPECT_TRUE(single_write_allowed(s, 250));
}

// For each CV listed, type 81 must answer every bit-box check as type 80 does, and it shares type
// 80's write and naming rules.
TEST(ModuleChecks, TheModuleVariantIsAModuleForEveryCheck) {
    DecoderState d;
    for (int cv : {7, 24, 29, 65, 72, 96, 120, 175, 176, 200}) {
        EXPECT_EQ(has_bit_editor(81, d, cv), has_bit_editor(80, d, cv)) << cv;
        EXPECT_EQ(sums_bit_boxes(81, d, cv), sums_bit_boxes(80, d, cv)) << cv;
    }
    Session s;
    s.link.decoder_type = 81;
    EXPECT_TRUE(single_write_allowed(s, 250));
    EXPECT_TRUE(special_name(s, 7).has_value());
}

// The middle message follows the reply and the model name. Matching codes with message 299 as the
// name give m209, while message 298 with reply "27" gives m212. Clearing the preset code leaves
// the name after m202 empty.
TEST(WriteRules, MismatchMessage) {
    Session s;
    test::fill_editing_texts(s);
    s.preset.decoder_code = "26";
    s.link.type_reply = "26";
    s.link.reply_model_name = s.message_text(299);
    EXPECT_EQ(mismatch_message(s), "m201\r\nm202 VM06\r\n\r\nm209\r\n\r\nm215");
    s.link.reply_model_name = s.message_text(298);
    s.preset.decoder_code.clear();
    s.link.type_reply = "27";
    EXPECT_EQ(mismatch_message(s), "m201\r\nm202 \r\n\r\nm212\r\n\r\nm215");
}

// The write-back offer from a session: decoder values against the list's values.
class WritebackOfferTest : public testing::Test {
  protected:
    // All 184 CVs have list value and decoder value "5", so a line is offered only where a test
    // changes a cell.
    WritebackOfferTest() {
        s.files.line_count = 184;
        s.decoder.firmware_sublevel = 3;
        s.settings.language = 1;
        for (int n = 1; n <= 184; ++n) {
            s.cv_table.set(n, 2, "5");
            s.link.decoder_values[n] = "5";
        }
    }
    QStringList texts(const WritebackOffer& o) const {
        QStringList t;
        for (const auto& l : o.lines)
            t << l.text;
        return t;
    }
    Session s;
};

// A list value that differs from the decoder's is offered with flag 2, and a differing pending
// value in column 15 with flag 15. "05" is offered because the texts differ, and "12.7" is shown
// as 12 while writeback_value keeps the text. CV34 without a decoder value, CV75 outside the
// variant and CV35 with that explanation text are left out.
TEST_F(WritebackOfferTest, OffersDifferingValuesAndPendingValues) {
    s.link.decoder_type = 4;
    s.writing.transfer_answer = 7;
    s.link.decoder_values[29] = "6";
    s.cv_table.set(29, 2, "2");
    s.cv_table.set(30, 15, "9"); // pending, differs from the decoder
    s.cv_table.set(31, 15, "5"); // pending, equal to the decoder
    s.cv_table.set(32, 2, "05"); // text differs
    s.cv_table.set(33, 2, "12.7");
    s.cv_table.set(34, 2, "9");
    s.link.decoder_values[34] = ""; // the decoder's value is unknown: nothing to compare with
    s.cv_table.set(75, 2, "1");     // speed steps not in this variant
    s.cv_table.set(35, 2, "1");
    s.explanation_table.set(35, 1, "CV35 Nicht verwendet");
    const WritebackOffer o = writeback_offer(s);
    EXPECT_EQ(texts(o), QStringList({"CV29 Alt = 6 Neu = 2", "CV30 Alt = 5 Neu = 9", "CV32 Alt = 5 Neu = 5",
                                     "CV33 Alt = 5 Neu = 12"}));
    EXPECT_EQ(o.flags[29], 2);
    EXPECT_EQ(o.flags[30], 15);
    EXPECT_EQ(writeback_value(o, 33), "12.7");
    EXPECT_EQ(writeback_value(o, 30), "9");
}

// Under transfer answer 7, language 2 changes the words of column-2 lines only, padded so "="
// lines up; pending lines keep Alt and Neu. Language 9 drops the column-2 line altogether, and
// transfer answer 6 keeps Alt and Neu whatever the language.
TEST_F(WritebackOfferTest, LanguageWordsOnlyInTheFirstVariant) {
    s.link.decoder_type = 4;
    s.writing.transfer_answer = 7;
    s.settings.language = 2;
    s.cv_table.set(29, 2, "2");
    s.cv_table.set(30, 15, "9");
    EXPECT_EQ(texts(writeback_offer(s)), QStringList({"CV29 Oud   = 5 Nieuw = 2", "CV30 Alt = 5 Neu = 9"}));
    s.settings.language = 9;
    EXPECT_EQ(texts(writeback_offer(s)), QStringList({"CV30 Alt = 5 Neu = 9"}));
    s.writing.transfer_answer = 6;
    s.settings.language = 2;
    EXPECT_EQ(texts(writeback_offer(s)), QStringList({"CV29 Alt = 5 Neu = 2", "CV30 Alt = 5 Neu = 9"}));
}

// The unchanged session cells at the end show that the preparation rules work only on the offer's
// copies.
TEST_F(WritebackOfferTest, PreparationRulesWorkOnCopies) {
    s.link.decoder_type = 7;
    s.writing.transfer_answer = 7;
    s.cv_table.set(40, 2, "");
    s.link.decoder_values[40] = "0";
    s.cv_table.set(41, 2, "");
    s.link.decoder_values[41] = "3";
    s.cv_table.set(42, 2, "");
    s.cv_table.set(42, 15, "7");
    s.link.decoder_values[42] = "3";
    WritebackOffer o = writeback_offer(s);
    // CV41: the rule's "0" stands for an empty cell, which is nobody's value.
    EXPECT_EQ(texts(o), QStringList({"CV42 Alt = 3 Neu = 7"}));
    EXPECT_EQ(writeback_value(o, 42), "7");
    EXPECT_EQ(s.cv_table.cell(40, 2), "");
    EXPECT_EQ(s.cv_table.cell(41, 15), "");

    // With the preset applied, the speed preset rule keeps CV2 out of the offer and cuts CV75's
    // "7.5" to "7" in the value to write. Without a rule, a value such as CV33's "12.7" kept its
    // text.
    s.link.decoder_type = 4;
    s.writing.transfer_answer = 6;
    s.flags.speed_preset_applied = true;
    s.cv_table.set(2, 2, "9");
    s.cv_table.set(75, 2, "7.5");
    o = writeback_offer(s);
    EXPECT_EQ(texts(o).filter("CV2 ").size(), 0);
    EXPECT_EQ(writeback_value(o, 75), "7");
    EXPECT_EQ(s.cv_table.cell(75, 2), "7.5");
}

// Servo pairs write through their partner's slot: CV11's value to write is CV12's "44", CV14 maps
// to slot 13, and CV15 keeps its own slot.
TEST_F(WritebackOfferTest, ServoPairsFillTheirPartnersSlot) {
    s.link.decoder_type = 4;
    s.writing.transfer_answer = 7;
    s.cv_table.set(11, 2, "1");
    s.cv_table.set(12, 2, "44");
    const WritebackOffer o = writeback_offer(s);
    EXPECT_EQ(writeback_slot(11), 12);
    EXPECT_EQ(writeback_value(o, 11), "44");
    EXPECT_EQ(writeback_slot(14), 13);
    EXPECT_EQ(writeback_slot(15), 15);
}

// writeback_variant takes type, transfer answer, firmware sublevel and image byte 80, and gives a
// CV set and a preparation rule. Each case names one CV inside the set and one outside. For
// example, type 7 under answer 7 holds CV182 but not CV183 without byte 80, and holds CV184 with
// it.
TEST(WritebackVariant, Table) {
    struct {
        int type, answer, sublevel, byte80;
        int in, out;
        PreparationRule rule;
    } cases[] = {
        {4, 7, 2, 0, 99, 70, PreparationRule::None},
        {4, 7, 1, 0, 3, 2, PreparationRule::None},
        {4, 6, 2, 0, 80, 140, PreparationRule::SpeedPreset},
        {4, 6, 1, 0, 98, 99, PreparationRule::None},
        {7, 7, 2, 0, 182, 183, PreparationRule::EmptyValue},
        {7, 7, 2, 1, 184, 172, PreparationRule::EmptyValue},
        {57, 7, 1, 0, 181, 159, PreparationRule::None},
        {8, 7, 1, 0, 159, 180, PreparationRule::None},
        {8, 6, 2, 0, 159, 160, PreparationRule::SpeedPreset},
        {80, 6, 2, 1, 183, 2, PreparationRule::EmptyValue},
        {8, 6, 1, 0, 97, 5, PreparationRule::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.answer << "/" << c.sublevel << "/" << c.byte80);
        const WritebackVariant v = writeback_variant(c.type, c.answer, c.sublevel, c.byte80);
        EXPECT_TRUE(v.contains(c.in));
        EXPECT_FALSE(v.contains(c.out));
        EXPECT_EQ(v.rule, c.rule);
    }
}

} // namespace
} // namespace velmor
