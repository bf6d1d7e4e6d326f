/*
 * Tests the session's data types: reading text tables, taking a decoder type from a type reply,
 * bounds of the CV table, 1-based access to a decoder image, and the question whether a decoder
 * should be read before anything else happens.
 */
#include "frame/session.h"
#include "platform/prompts.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

using namespace velmor;

// Each entry begins with a four-character prefix. tab_text gives what follows it up to the first
// TAB, or nullopt when no TAB follows, and message gives all that follows. A TAB inside the prefix
// is not counted, so "00\t3Text\tmore" gives "Text".
TEST(TextTable, ReadersCutPrefixAndTab) {
    TextTable t(1000);
    t.set_entry(1, "0001Datei\tignored");
    t.set_entry(2, "0002\t");
    t.set_entry(3, "00\t3Text\tmore"); // a TAB inside the prefix does not count
    t.set_entry(4, "0004no tab");
    EXPECT_EQ(t.tab_text(1), std::optional<QString>("Datei"));
    EXPECT_EQ(t.tab_text(2), std::optional<QString>(""));
    EXPECT_EQ(t.tab_text(3), std::optional<QString>("Text"));
    EXPECT_EQ(t.tab_text(4), std::nullopt);
    EXPECT_EQ(t.message(4), "no tab");
    EXPECT_EQ(t.entry(0), "");
    // Entry 0 and entries past the table's size of 1000 ignore writes and read as empty.
    t.set_entry(0, "x"); // entry 0 stays empty
    t.set_entry(1001, "x");
    EXPECT_EQ(t.entry(0), "");
    EXPECT_EQ(t.entry(1001), "");
}

// "04" and "14" give 0, "15" and "16" give 1 and 2, "24" to "28" give 4 to 8, "80" and "81" give
// their own numbers, and "A7" gives 57. Lower-case "a7", "17" and an empty reply give no type.
TEST(DecoderType, FromTypeReply) {
    const std::pair<const char*, std::optional<int>> cases[] = {{"04", 0},
                                                                {"14", 0},
                                                                {"15", 1},
                                                                {"16", 2},
                                                                {"24", 4},
                                                                {"25", 5},
                                                                {"26", 6},
                                                                {"27", 7},
                                                                {"28", 8},
                                                                {"80", 80},
                                                                {"81", 81},
                                                                {"A7", 57},
                                                                {"a7", std::nullopt},
                                                                {"17", std::nullopt},
                                                                {"", std::nullopt}};
    for (const auto& [reply, type] : cases)
        EXPECT_EQ(decoder_type_from_reply(reply), type) << reply;
}

// Row 256 with column 16 is inside the table. Rows 257 and -1, and column 17, ignore writes and
// read as empty.
TEST(CvTable, OutOfRangeIsHarmless) {
    CvTable t;
    t.set(256, 16, "x");
    EXPECT_EQ(t.cell(256, 16), "x");
    t.set(257, 2, "y");
    t.set(-1, 2, "y");
    EXPECT_EQ(t.cell(257, 2), "");
    EXPECT_EQ(t.cell(3, 17), "");
}

// byte(1) is the first byte, read as unsigned, so 0xFF gives 255; index 0 and any index past the
// end give -1.
TEST(DecoderImage, BytesCountFromOne) {
    DecoderImage img;
    img.bytes = QByteArray("\x01\xFF", 2);
    img.decoder_type = 7;
    EXPECT_EQ(img.byte(1), 1);
    EXPECT_EQ(img.byte(2), 255);
    EXPECT_EQ(img.byte(0), -1);
    EXPECT_EQ(img.byte(3), -1);
}

// The question is asked only when no decoder was read yet and the type is -1. Yes runs
// read_all_cvs once and returns true, while No returns false without reading. A known type, 0 or
// 80, or an earlier read skips the question.
TEST(ReadDecoderInstead, AsksOnlyBeforeAnyDecoderWasRead) {
    struct Case {
        bool decoder_read;
        int decoder_type;
        std::optional<Answer> answer; // nullopt: no question expected
        bool reads;
    } cases[] = {
        {false, -1, Answer::Yes, true},  {false, -1, Answer::No, false},   {true, -1, std::nullopt, false},
        {false, 0, std::nullopt, false}, {false, 80, std::nullopt, false},
    };
    for (const Case& c : cases) {
        Session s;
        test::ScriptedPrompts prompts;
        s.services.prompts = &prompts;
        // Each text is "m" followed by its number after the four-digit prefix, so the message
        // shows which entries it was built from: 20 and 21, a blank line, then 22 and 23, with the
        // title taken from the number passed in.
        for (int n : {20, 21, 22, 23, 283, 191})
            s.texts.var_texts.set_entry(n, QStringLiteral("%1m%2").arg(n, 4, 10, QChar(u'0')).arg(n));
        s.flags.decoder_read = c.decoder_read;
        s.link.decoder_type = c.decoder_type;
        int reads = 0;
        s.procedures.read_all_cvs = [&] { ++reads; };
        // The user's own read shares the counter, so either read path counts as the single
        // expected read.
        s.procedures.read_answering = s.procedures.read_all_cvs; // the user's own reads
        if (c.answer) prompts.expect_answer(*c.answer);
        EXPECT_EQ(read_decoder_instead(s, 191), c.reads) << c.decoder_type;
        EXPECT_EQ(reads, c.reads ? 1 : 0);
        ASSERT_EQ(prompts.shown().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            const MessageBoxRequest& m = prompts.shown()[0].message;
            EXPECT_EQ(m.text, "m20\r\nm21\r\n\r\nm22\r\nm23\r\n");
            EXPECT_EQ(m.title, "m191");
            EXPECT_EQ(m.buttons, Buttons::YesNo);
        }
    }
}
