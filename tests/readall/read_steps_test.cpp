/*
 * Checks the read steps and the completion helpers. An image reply is accepted only when it has
 * the right length for its decoder type and a matching trailing sum byte. The tests also cover how
 * two-character type replies become numbers, which image bytes fill the identity of a decoder or a
 * module, and which listing and menus a type, firmware and byte 62 select. They finish with the
 * address and the detail text built from CV and explanation tables.
 */
#include "readall/read_completion.h"
#include "readall/read_steps.h"

#include "link/frames.h"

#include <gtest/gtest.h>

using namespace velmor;

namespace {
// Builds n bytes of fill followed by a sum byte: the low eight bits of byte_sum plus sum_offset.
// For example, 512 bytes of 255 sum to 130560, which is 510 times 256, so the sum byte is 0. An
// offset of 1 makes the sum one too high.
QByteArray reply_of(int n, int fill, int sum_offset = 0) {
    QByteArray data(n, static_cast<char>(fill));
    return data + static_cast<char>((byte_sum(data, n) + sum_offset) & 0xFF);
}
} // namespace

// Per these cases, types 0 and 57 take 512 data bytes and type 7 takes 1024. Type 8 with 512 bytes
// is refused, type 9 is unknown, and one byte too few or too many fails.
TEST(ReadSteps, ImageSumAndLength) {
    const struct {
        const char* name;
        QByteArray reply;
        int type;
        bool accepted;
    } cases[] = {
        {"good", reply_of(512, 7), 0, true},
        {"all 255, sum 0", reply_of(512, 255), 57, true},
        {"type 7 image", reply_of(1024, 9), 7, true},
        {"sum one too high", reply_of(512, 7, 1), 0, false},
        {"type 7 sum one too high", reply_of(1024, 9, 1), 7, false},
        {"short", reply_of(511, 7), 0, false},
        {"extra byte", reply_of(512, 7) + '\x00', 80, false},
        {"512 bytes for type 8", reply_of(512, 7), 8, false},
        {"unknown type", reply_of(512, 7), 9, false},
    };
    for (const auto& c : cases) {
        const auto image = accepted_image(c.reply, c.type);
        EXPECT_EQ(image.has_value(), c.accepted) << c.name;
        // Rejected replies have no image to inspect, so only accepted ones go on to the field
        // checks.
        if (!image) continue;
        EXPECT_EQ(image->decoder_type, c.type) << c.name;
        // An accepted image keeps every byte but the trailing sum byte.
        EXPECT_EQ(image->bytes, c.reply.left(c.reply.size() - 1)) << c.name;
    }
}

// Leading zeros are dropped ("04" gives 4), while "A7" yields no number at all.
TEST(ReadSteps, ReplyNumberKeepsTheCodeForA7) {
    EXPECT_EQ(reply_number("14"), 14);
    EXPECT_EQ(reply_number("04"), 4);
    EXPECT_EQ(reply_number("81"), 81);
    EXPECT_FALSE(reply_number("A7"));
}

// Image byte p (1-based, so index p-1) holds p-60 cut to a char. Positions above 315 wrap: 477
// stores 417 & 0xFF, which is 161, or 477-60-256.
TEST(ReadSteps, IdentityOfDecodersAndModules) {
    DecoderImage img;
    img.bytes = QByteArray(512, '\0');
    for (int p : {72, 73, 74, 77, 78, 80, 477, 478, 479})
        img.bytes[p - 1] = static_cast<char>(p - 60);

    img.decoder_type = 5;
    DecoderState d;
    d.module_hw_code = 43;
    take_identity(d, img);
    EXPECT_EQ(d.firmware_sublevel, 12);
    EXPECT_EQ(d.firmware_number, 13);
    EXPECT_EQ(d.maintenance_byte, 14);
    EXPECT_EQ(d.image_byte_77, 17);
    EXPECT_EQ(d.image_byte_78, 18);
    EXPECT_EQ(d.image_byte_80, 20);
    // A decoder read fills sublevel, firmware and maintenance from bytes 72, 73 and 74.
    EXPECT_EQ(d.module_hw_code, 43); // a decoder read leaves the module's values

    // Type 81 is read as a module: firmware, hardware code and byte 477 come from the top of the
    // image.
    img.decoder_type = 81;
    take_identity(d, img);
    // The module's sublevel is expected to be 3 even though image byte 72 holds 12 here.
    EXPECT_EQ(d.firmware_sublevel, 3);
    EXPECT_EQ(d.firmware_number, 479 - 60 - 256);
    EXPECT_EQ(d.maintenance_byte, 0);
    EXPECT_EQ(d.module_hw_code, 478 - 60 - 256);
    EXPECT_EQ(d.module_byte_477, 477 - 60 - 256);
    // Nothing of the decoder read stays behind (byte 80 would split the module's standard rows).
    EXPECT_EQ(d.image_byte_77, 0);
    EXPECT_EQ(d.image_byte_78, 0);
    EXPECT_EQ(d.image_byte_80, 0);
}

// Byte 62 matters only through bit 5 (value 32) in these cases. Type 8 at firmware 3 with 31 lacks
// it and gets Type78, while firmware 2 with 32 gets Battery. Firmware 5 and 8 give Battery without
// the bit. Type 7 at firmware 9 selects no listing.
TEST(ReadSteps, ListingDispatch) {
    const struct {
        int type, firmware, byte62;
        ListingKind kind;
        bool built;
    } cases[] = {
        {0, 9, 32, ListingKind::Type0to6, true}, {6, 0, 0, ListingKind::Type0to6, true},
        {57, 3, 0, ListingKind::Type57, true},   {7, 2, 0, ListingKind::Type78, true},
        {8, 3, 31, ListingKind::Type78, true},   {8, 2, 32, ListingKind::Battery, true},
        {7, 0, 255, ListingKind::Battery, true}, {7, 4, 0, ListingKind::Fw4, true},
        {8, 5, 0, ListingKind::Battery, true},   {7, 6, 32, ListingKind::Fw6, true},
        {8, 7, 32, ListingKind::Type78, true},   {8, 8, 0, ListingKind::Battery, true},
        {7, 9, 0, ListingKind::None, false},     {80, 0, 0, ListingKind::Module, true},
        {81, 0, 0, ListingKind::Type81, true},
    };
    for (const auto& c : cases) {
        const ListingKind kind = choose_listing(c.type, c.firmware, c.byte62);
        EXPECT_EQ(kind, c.kind) << "type " << c.type << " fw " << c.firmware << " byte 62 " << c.byte62;
        // Every kind here but None has a listing function.
        EXPECT_EQ(static_cast<bool>(listing_function(kind)), c.built)
            << listing_kind_name(kind).toStdString();
    }
}

TEST(ReadSteps, DispatchMenus) {
    // Appends "+" for a menu marked visible and "-" for one hidden or left unset.
    auto names = [](const ListingUi& ui) {
        QStringList n;
        for (const auto& m : ui.menus)
            n << m.name + (m.visible.value_or(false) ? "+" : "-");
        return n;
    };
    // Type 3 only hides the help menu. Type 8 also shows maintenance, type 80 touches six menus,
    // and type 81 hides maintenance.
    EXPECT_EQ(names(menus_before_listing(3)), (QStringList{"mnu_hilfe_ZR-"}));
    EXPECT_EQ(names(menus_before_listing(8)), (QStringList{"mnu_hilfe_ZR-", "mnu_wartung+"}));
    EXPECT_EQ(names(menus_before_listing(80)),
              (QStringList{"mnu_hilfe_ZR-", "mnu_wartung+", "mnu_eeprom_show+", "mnu_wartung_save-",
                           "mnu_wartung_read-", "mnu_Firmware-"}));
    EXPECT_EQ(names(menus_before_listing(81)), (QStringList{"mnu_hilfe_ZR-", "mnu_wartung-"}));
    // After a listing, only type 7 at firmware 7 here shows the RAM menu.
    EXPECT_EQ(names(menus_after_listing(7, 7)), (QStringList{"mnu_RAM+"}));
    EXPECT_TRUE(menus_after_listing(7, 3).menus.empty());
    EXPECT_TRUE(menus_after_listing(57, 7).menus.empty());
}

// Long addresses come from CV17 and CV18 as CV17 * 256 + CV18: 12 and 34 give 3106. The expected
// second address differs with CV21: 2 gives CV16's value, 6 gives 15, and 0 or 1 hide it.
TEST(ReadCompletion, DecoderAddress) {
    const struct {
        int cv21, cv29, cv1, cv3, cv15, cv16, cv17, cv18;
        const char* first;
        const char* second; // "" = hidden
    } cases[] = {
        {0, 0, 3, 9, 0, 0, 0, 0, "3", ""},
        {2, 32, 3, 9, 0, 7, 12, 34, "3106", "7"}, // nothing subtracted from CV17
        {6, 0, 3, 15, 1, 1, 1, 1, "3", "15"},
        {0, 2, 3, 9, 0, 0, 12, 34, "3106", ""}, // any CV29 other than 0 means long
        {1, 0, 3, 9, 0, 0, 0, 0, "3", ""},      // bit 0 alone is not the second address
    };
    for (const auto& c : cases) {
        CvTable t;
        const std::pair<int, int> values[] = {{21, c.cv21}, {29, c.cv29}, {1, c.cv1},   {3, c.cv3},
                                              {15, c.cv15}, {16, c.cv16}, {17, c.cv17}, {18, c.cv18}};
        // Each CV value is stored in column 2 of the table as text.
        for (const auto& [cv, v] : values)
            t.set(cv, 2, QString::number(v));
        const DecoderAddress a = decoder_address(t);
        EXPECT_EQ(a.first, c.first);
        EXPECT_EQ(a.second.value_or(QString()), c.second);
        // An empty expected string means the second address must be absent.
        EXPECT_EQ(a.second.has_value(), *c.second != 0);
    }
}

// Rows 1 to 3 of key 5 are joined with CR LF CR LF in row order, and row 5 is not reached past the
// gap at row 4. A lone row gets no separator, and an absent key gives an empty text.
TEST(ReadCompletion, ExplanationTextOfTheDetailPanel) {
    ExplanationTable t;
    t.set(5, 1, "one");
    t.set(5, 2, "two");
    t.set(5, 3, "three");
    t.set(5, 5, "after a gap");
    EXPECT_EQ(read_explanation_text(t, 5), "one\r\n\r\ntwo\r\n\r\nthree\r\n\r\n");
    t.set(6, 1, "alone");
    t.set(6, 3, "not reached");
    EXPECT_EQ(read_explanation_text(t, 6), "alone");
    EXPECT_EQ(read_explanation_text(t, 7), "");
}
