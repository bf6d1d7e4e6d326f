/*
 * Checks the byte frames and reply checks of link/frames.h against fixed byte sequences. It covers
 * CV write and live-value frames, the two maintenance entry layouts, type replies judged per
 * check, the acknowledgement byte, the image sum byte, image length by decoder type, and step
 * positions in a RAM dump. For refused input the functions give an empty optional, false, 0 or -1,
 * and the cases cover both edges of each accepted range.
 */
#include "link/frames.h"

#include <gtest/gtest.h>
#include <vector>

using namespace velmor;

namespace {
// Each int is cast to char, so values 128 to 255 keep their byte.
QByteArray bytes(std::initializer_list<int> v) {
    QByteArray b;
    for (int x : v)
        b.append(static_cast<char>(x));
    return b;
}
} // namespace

TEST(Frames, CvWriteFrame) {
    struct Case {
        int cv, value;
        QByteArray frame;
    };
    // A frame is the CV minus 1, the value, then the low byte of their sum: 28 + 6 = 34, 199 + 100
    // = 299 → 43, and 255 + 255 = 510 → 254.
    const std::vector<Case> cases = {
        {1, 0, bytes({0, 0, 0})},
        {256, 255, bytes({255, 255, 254})},
        {29, 6, bytes({28, 6, 34})},
        {200, 100, bytes({199, 100, 43})},
    };
    for (const auto& c : cases) {
        const auto f = cv_write_frame(c.cv, c.value);
        ASSERT_TRUE(f) << c.cv;
        EXPECT_EQ(*f, c.frame) << "CV" << c.cv << " = " << c.value;
    }
    // CVs outside 1 to 256 and values outside 0 to 255 give no frame.
    for (auto [cv, v] : std::vector<std::pair<int, int>>{{0, 5}, {257, 0}, {5, 256}, {5, -1}})
        EXPECT_FALSE(cv_write_frame(cv, v)) << cv << " " << v;
}

TEST(Frames, LiveValueFrame) {
    // The same sum byte applies here: 3 + 255 = 258 → 2 and 2 + 254 = 256 → 0. First arguments 0
    // and 4 are refused, and so is the value 300.
    EXPECT_EQ(live_value_frame(3, 255), bytes({3, 255, 2}));
    EXPECT_EQ(live_value_frame(1, 0), bytes({1, 0, 1}));
    EXPECT_EQ(live_value_frame(2, 254), bytes({2, 254, 0}));
    EXPECT_FALSE(live_value_frame(0, 10));
    EXPECT_FALSE(live_value_frame(4, 10));
    EXPECT_FALSE(live_value_frame(2, 300));
}

TEST(Frames, MaintenanceLayouts) {
    MaintenanceEntry a{"01 Kundendienst", "ABCDEF", "01", true, {}};
    EXPECT_EQ(maintenance_command(a), "EWX");
    // In both layouts the last byte is the low byte of the sum of all bytes before it: 544 → 32
    // here and 406 → 150 for layout B.
    EXPECT_EQ(maintenance_frame(a), bytes({2, 40, 65, 66, 67, 68, 69, 70, 48, 49, 32}));

    // Layout B takes day, month and two-digit year from the date, whatever the text shows.
    MaintenanceEntry b{"15 Motor", "7/3/24", "15", false, QDate(2024, 7, 3)};
    EXPECT_EQ(maintenance_command(b), "EWB");
    EXPECT_EQ(maintenance_frame(b), bytes({48, 51, 48, 55, 50, 52, 49, 53, 150}));
    b.date = QDate(2005, 12, 31);
    EXPECT_EQ(maintenance_frame(b)->left(6), QByteArray("311205"));

    // An invalid date or a one-character code gives no frame.
    b.date = QDate();
    EXPECT_FALSE(maintenance_frame(b));
    b.date = QDate(2024, 7, 3);
    b.code = "1";
    EXPECT_FALSE(maintenance_frame(b));
}

TEST(Frames, MaintenanceTextCheck) {
    struct Case {
        MaintenanceEntry e;
        bool ok;
    };
    // Entry 01 is refused with the date layout, while entry 15 accepts it.
    const std::vector<Case> cases = {
        {{"01 x", "03.07.2024", "01", false, QDate(2024, 7, 3)}, false}, // entry 0x with the date text
        {{"02 x", "ABCDEF", "02", true, {}}, true},
        {{"01 x", "ABCDE", "01", true, {}}, false},
        {{"15 x", "ABC", "15", true, {}}, false}, // layout A always needs six characters
        {{"15 x", "03.07.2024", "15", false, QDate(2024, 7, 3)}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(maintenance_text_ok(c.e), c.ok) << c.e.entry.toStdString();
}

TEST(Frames, TypeReplies) {
    struct Case {
        QByteArray reply;
        std::optional<int> write, live, read_all;
    };
    // Replies are judged case-sensitively, so "A7" passes and "a7" does not. "A7" gives 57 for
    // every check except the live value, "81" passes only for reading all, and NotJudged never
    // gives a type.
    const std::vector<Case> cases = {
        {"04", 0, 0, 0},     {"14", 0, 0, 0},    {"15", 1, 1, 1},    {"16", 2, 2, 2},    {"24", 4, 4, 4},
        {"28", 8, 8, 8},     {"80", 80, 80, 80}, {"A7", 57, {}, 57}, {"81", {}, {}, 81}, {"a7", {}, {}, {}},
        {"04x", {}, {}, {}}, {"4", {}, {}, {}},  {"29", {}, {}, {}}, {"", {}, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judge_type_reply(c.reply, TypeCheck::WriteCv), c.write) << c.reply.constData();
        EXPECT_EQ(judge_type_reply(c.reply, TypeCheck::LiveValue), c.live) << c.reply.constData();
        EXPECT_EQ(judge_type_reply(c.reply, TypeCheck::ReadAll), c.read_all) << c.reply.constData();
        EXPECT_FALSE(judge_type_reply(c.reply, TypeCheck::NotJudged));
    }
}

TEST(Frames, Acknowledgement) {
    // Only the first byte counts: 6 first is an acknowledgement whatever follows, 21 first is not,
    // and an empty reply is not.
    EXPECT_TRUE(is_ack(bytes({6})));
    EXPECT_TRUE(is_ack(bytes({6, 21})));
    EXPECT_FALSE(is_ack(bytes({21, 6})));
    EXPECT_FALSE(is_ack(QByteArray()));
}

TEST(Frames, ImageSum) {
    // Data bytes summing to 300 carry the sum byte 44.
    QByteArray img(512, '\0');
    img[0] = char(200);
    img[1] = char(100);
    EXPECT_TRUE(image_sum_ok(img + bytes({44}), 512));
    EXPECT_FALSE(image_sum_ok(img + bytes({45}), 512));
    // 512 times 255 sums to 0.
    EXPECT_TRUE(image_sum_ok(QByteArray(512, char(255)) + bytes({0}), 512));
    // The bytes after the sum byte do not count; a short reply fails.
    EXPECT_TRUE(image_sum_ok(img + bytes({44, 99}), 512));
    EXPECT_FALSE(image_sum_ok(img, 512));
    EXPECT_FALSE(image_sum_ok(QByteArray(), 512));
}

TEST(Frames, ImageLengthByType) {
    // Types without a known length give 0.
    for (int t : {0, 1, 2, 4, 5, 6, 57, 80, 81})
        EXPECT_EQ(image_data_length(t), 512) << t;
    for (int t : {7, 8})
        EXPECT_EQ(image_data_length(t), 1024) << t;
    for (int t : {-1, 9, 90})
        EXPECT_EQ(image_data_length(t), 0) << t;
}

TEST(Frames, RamStepPositions) {
    // Positions are 1-based, 56 apart per first argument a and two apart per step s, counting down
    // from step 28: (a − 1) × 56 + (28 − s) × 2 + 1. So a = 4, s = 1 gives 168 + 54 + 1 = 223.
    EXPECT_EQ(ram_step_position(1, 28), 1);
    EXPECT_EQ(ram_step_position(1, 1), 55);
    EXPECT_EQ(ram_step_position(2, 28), 57);
    EXPECT_EQ(ram_step_position(4, 28), 169);
    EXPECT_EQ(ram_step_position(4, 1), 223);
    QByteArray ram(225, '\0');
    ram[0] = char(201);
    ram[222] = char(7);
    // The value is the byte at the position minus 1 (ram[0] for position 1, ram[222] for 223). It
    // is -1 when the dump is too short or the first argument is out of range.
    EXPECT_EQ(ram_step_value(ram, 1, 28), 201);
    EXPECT_EQ(ram_step_value(ram, 4, 1), 7);
    EXPECT_EQ(ram_step_value(ram.left(100), 4, 1), -1);
    EXPECT_EQ(ram_step_value(ram, 5, 1), -1);
}
