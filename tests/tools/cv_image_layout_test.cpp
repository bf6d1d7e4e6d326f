// The CV table's values placed into the memory image by the image layout of decoder types 0 to 8
// and the ZR module.
#include "frame/session.h"
#include "support/image_fixture.h"
#include "tools/cv_image_layout.h"

#include <gtest/gtest.h>

using namespace velmor;

namespace {

// The layout as a table of (CV, image byte), written out from the layout's description.
const std::vector<std::pair<int, int>>& layout_table() {
    // Built once on the first call; each pair maps a CV to the 1-based image byte it is written
    // to.
    static const std::vector<std::pair<int, int>> table = [] {
        std::vector<std::pair<int, int>> t = {
            {1, 71},    {3, 339},   {11, 346},  {12, 347},  {13, 349}, {14, 350},  {15, 340},  {16, 341},
            {17, 187},  {18, 188},  {19, 342},  {20, 64},   {21, 63},  {23, 60},   {24, 176},  {25, 146},
            {26, 130},  {27, 178},  {28, 177},  {29, 189},  {30, 193}, {59, 222},  {61, 224},  {62, 186},
            {69, 179},  {70, 1},    {83, 27},   {97, 55},   {98, 158}, {100, 160}, {114, 174}, {116, 176},
            {120, 321}, {137, 338}, {138, 343}, {139, 344},
        };
        return t;
    }();
    return table;
}

} // namespace

// Each listed CV is placed with value 100 into a fresh numbered image and every byte is compared.
// Only the CV's own byte becomes 100. For CVs with a complement byte, the next byte becomes 84,
// which is 184 - 100. All other bytes keep p mod 251.
TEST(CvImageLayout, EveryCvAtItsByteForEveryServedType) {
    for (const int type : {0, 3, 6, 7, 8, 80}) {
        for (const auto& [cv, byte] : layout_table()) {
            SCOPED_TRACE(testing::Message() << "type " << type << " CV" << cv);
            // Types 7 and 8 get 1024 bytes and the others 512. The highest table byte, 350, fits
            // in either size.
            DecoderImage image = test::numbered_image(type >= 7 && type <= 8 ? 1024 : 512, type);
            const DecoderImage before = image;
            ASSERT_EQ(place_cv_in_image(image, cv, "100", false), ImagePlacement::Placed);
            for (int p = 1; p <= image.bytes.size(); ++p) {
                const bool complement = has_complement_byte(cv) && p == byte + 1;
                const int expected = p == byte ? 100 : complement ? 84 : before.byte(p);
                ASSERT_EQ(image.byte(p), expected) << "byte " << p;
            }
        }
    }
}

// The complement byte holds 184 minus the value, so 100 gives 84 and 0 gives 184. Halves round to
// the even neighbour: 12.5 is stored as 12 with complement 172, and 13.5 as 14 with complement
// 170.
TEST(CvImageLayout, SpeedStepsCarryTheirComplement) {
    const struct {
        int cv;
        const char* value;
        int value_byte;
        int value_then;
        int complement_then;
    } cases[] = {
        {70, "100", 1, 100, 84},   {97, "184", 55, 184, 0},
        {84, "0", 29, 0, 184},     {90, "12.5", 41, 12, 172}, // halves go to the even neighbour
        {90, "13.5", 41, 14, 170},
    };
    for (const auto& c : cases) {
        DecoderImage image = test::numbered_image(1024, 8);
        ASSERT_EQ(place_cv_in_image(image, c.cv, c.value, false), ImagePlacement::Placed) << c.cv;
        EXPECT_EQ(image.byte(c.value_byte), c.value_then) << c.cv;
        EXPECT_EQ(image.byte(c.value_byte + 1), c.complement_then) << c.cv;
    }
}

// Every case must leave the image byte for byte unchanged. Unlisted CVs, types 57, 81 and -1, and
// a pending CV22 give NotPlaced. Empty, non-numeric or out-of-range values give BadValue, as does
// 255.5 and, for CV70, anything above 184.
TEST(CvImageLayout, UnplacedCvsTypesAndValuesLeaveTheImageAlone) {
    const struct {
        int type;
        int cv;
        const char* value;
        bool pending;
        ImagePlacement result;
    } cases[] = {
        {7, 0, "5", false, ImagePlacement::NotPlaced},    {7, 2, "5", false, ImagePlacement::NotPlaced},
        {7, 4, "5", false, ImagePlacement::NotPlaced},    {7, 10, "5", false, ImagePlacement::NotPlaced},
        {7, 99, "5", false, ImagePlacement::NotPlaced},   {7, 117, "5", false, ImagePlacement::NotPlaced},
        {7, 119, "5", false, ImagePlacement::NotPlaced},  {7, 140, "5", false, ImagePlacement::NotPlaced},
        {57, 1, "5", false, ImagePlacement::NotPlaced},   {81, 1, "5", false, ImagePlacement::NotPlaced},
        {-1, 1, "5", false, ImagePlacement::NotPlaced},   {7, 22, "5", true, ImagePlacement::NotPlaced},
        {7, 1, "", false, ImagePlacement::BadValue},      {7, 1, "abc", false, ImagePlacement::BadValue},
        {7, 1, "256", false, ImagePlacement::BadValue},   {7, 1, "-1", false, ImagePlacement::BadValue},
        {7, 1, "255.5", false, ImagePlacement::BadValue}, {7, 70, "185", false, ImagePlacement::BadValue},
    };
    for (const auto& c : cases) {
        DecoderImage image = test::numbered_image(1024, c.type);
        const QByteArray before = image.bytes;
        EXPECT_EQ(place_cv_in_image(image, c.cv, c.value, c.pending), c.result)
            << "type " << c.type << " CV" << c.cv << " " << c.value;
        EXPECT_EQ(image.bytes, before) << "type " << c.type << " CV" << c.cv;
    }
    // An image too short for the byte.
    DecoderImage short_image = test::numbered_image(100, 0);
    // CV3 belongs at byte 339, past the end of a 100-byte image, so it reports NotPlaced rather
    // than BadValue.
    EXPECT_EQ(place_cv_in_image(short_image, 3, "5", false), ImagePlacement::NotPlaced);
}

// pending_cv_to_image reads column 15 of the CV table and cv_value_to_image reads column 2, so
// byte 174 for CV114 shows 22 and then 11.
TEST(CvImageLayout, SessionOperationsTakeTheirColumn) {
    Session s;
    s.image = test::numbered_image(1024, 7);
    s.link.decoder_type = 7;
    s.cv_table.set(114, 2, "11");
    s.cv_table.set(114, 15, "22");
    s.cv_table.set(22, 2, "33");
    s.cv_table.set(22, 15, "44");
    s.cv_table.set(24, 2, "5");
    s.cv_table.set(116, 2, "9");
    s.cv_table.set(59, 2, "3");
    const int byte_178 = s.image.byte(178);

    EXPECT_EQ(pending_cv_to_image(s, 114), ImagePlacement::Placed);
    EXPECT_EQ(s.image.byte(174), 22);
    EXPECT_EQ(cv_value_to_image(s, 114), ImagePlacement::Placed);
    EXPECT_EQ(s.image.byte(174), 11);
    // CV22 goes in only as a current value.
    EXPECT_EQ(pending_cv_to_image(s, 22), ImagePlacement::NotPlaced);
    // Byte 62 still holds its numbered value 62, so the pending placement wrote nothing.
    EXPECT_EQ(s.image.byte(62), 62);
    EXPECT_EQ(cv_value_to_image(s, 22), ImagePlacement::Placed);
    EXPECT_EQ(s.image.byte(62), 33);
    // CV24 and CV116 share a byte: the last placed holds it.
    cv_value_to_image(s, 24);
    cv_value_to_image(s, 116);
    // CV24 and CV116 both map to byte 176, so placing CV116 second leaves its 9 there.
    EXPECT_EQ(s.image.byte(176), 9);
    // CV59 has its own byte, not CV27's.
    cv_value_to_image(s, 59);
    EXPECT_EQ(s.image.byte(222), 3);
    // Byte 178, CV27's byte, keeps its numbered value.
    EXPECT_EQ(s.image.byte(178), byte_178);
    EXPECT_EQ(s.image.bytes.size(), 1024);
}
