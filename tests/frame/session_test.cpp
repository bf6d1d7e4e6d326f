#include "frame/session.h"

#include <gtest/gtest.h>

using namespace velmor;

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
    t.set_entry(0, "x"); // entry 0 stays empty
    t.set_entry(1001, "x");
    EXPECT_EQ(t.entry(0), "");
    EXPECT_EQ(t.entry(1001), "");
}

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

TEST(CvTable, OutOfRangeIsHarmless) {
    CvTable t;
    t.set(256, 16, "x");
    EXPECT_EQ(t.cell(256, 16), "x");
    t.set(257, 2, "y");
    t.set(-1, 2, "y");
    EXPECT_EQ(t.cell(257, 2), "");
    EXPECT_EQ(t.cell(3, 17), "");
}

TEST(DecoderImage, BytesCountFromOne) {
    DecoderImage img;
    img.bytes = QByteArray("\x01\xFF", 2);
    img.decoder_type = 7;
    EXPECT_EQ(img.byte(1), 1);
    EXPECT_EQ(img.byte(2), 255);
    EXPECT_EQ(img.byte(0), -1);
    EXPECT_EQ(img.byte(3), -1);
}
