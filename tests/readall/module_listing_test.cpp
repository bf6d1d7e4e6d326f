/*
 * Checks how module images of types 80 and 81 are listed. list_module_rows writes CV lines and
 * column-2 cells into the Session through an ImageListingWriter. list_module_identity fills the
 * identification block, the s.identity fields and the ListingUi caption and summary.
 * module_map_for picks the map from type and version. list_module_cvs and list_type81_cvs run the
 * whole listing and switch the menus. Writers read one DecoderImage and write to one Session. The
 * tests read the session after finish() or after the writer leaves scope. Rows are listed before
 * the identity wherever the summary must read their cells.
 */
#include "readall/module_listing.h"

#include "frame/main_list_lines.h"
#include "readall/decoder_identity_block.h"
#include "readall/listing_fixture.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

using namespace velmor;
using namespace velmor::test;

namespace {

// The module's positions by image byte, written out apart from the code's table.
std::map<int, int> common_positions() {
    // Maps each CV to the image byte it is read from, for the CVs that every module map lists. The
    // map is written out by hand so the test does not share the lister's table.
    std::map<int, int> m;
    // Pairs consecutive bytes with consecutive CVs. range(18, 25, 111) maps CV111 to byte 18 up to
    // CV118 to byte 25, since CV = first_cv + byte - first_byte.
    auto range = [&](int first_byte, int last_byte, int first_cv) {
        for (int p = first_byte; p <= last_byte; ++p)
            m[first_cv + p - first_byte] = p;
    };
    range(1, 9, 100);
    range(18, 25, 111);
    range(33, 48, 120);
    range(49, 85, 140);
    // Lone CVs whose bytes break the runs are entered one by one.
    m[29] = 189;
    m[59] = 222;
    range(342, 343, 17);
    range(346, 347, 11);
    range(349, 350, 13);
    m[30] = 353;
    range(355, 366, 31);
    m[15] = 367;
    m[96] = 368;
    range(369, 384, 43);
    range(385, 416, 60);
    range(417, 419, 97);
    m[92] = 420;
    m[22] = 462;
    m[1] = 471;
    return m;
}

// One lister run: the map, version and hardware code passed to list_module_rows, and which
// conditional CVs it must add to the common ones.
struct RowCase {
    ModuleMap map;
    int version;
    int hw_code;
    std::vector<int> extra; // of CV23, CV24, CV28
};

class ModuleRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ModuleRows, ListsTheListersCvsInCvOrderAndBlanksTheRest) {
    const RowCase c = GetParam();
    Session s;
    // Every column-2 cell starts as "old", so the check below proves that the listing blanks the
    // cells of unlisted CVs instead of leaving them.
    for (int cv = 0; cv < CvTable::kRows; ++cv)
        s.cv_table.set(cv, 2, QStringLiteral("old"));
    // Each byte of the image holds its position mod 251, so a listed value tells its byte. Byte
    // 346, for example, holds 95.
    DecoderImage img = numbered_image(513, 80);
    // Byte 1 (CV100) and byte 471 (CV1) get different values so that a swap between the two would
    // show.
    set_byte(img, 1, 0);
    set_byte(img, 471, 255);
    ImageListingWriter w(s, img);
    list_module_rows(w, c.map, c.version, c.hw_code);
    w.finish();

    std::map<int, int> expected = common_positions();
    // Bytes 463, 464 and 351 feed CVs 23, 24 and 28. at() throws on any other CV in extra, which
    // fails the case loudly.
    const std::map<int, int> conditional = {{23, 463}, {24, 464}, {28, 351}};
    for (int cv : c.extra)
        expected[cv] = conditional.at(cv);

    QStringList want;
    // std::map iterates in key order, so want lists the CVs in ascending order, the order the
    // lister must produce.
    for (auto [cv, p] : expected)
        want << cv_line(cv, img.byte(p));
    EXPECT_EQ(s.main_list.stringList(), want);
    // Listed CVs hold their byte in decimal; every other row of column 2 must be the empty string.
    for (int cv = 0; cv < CvTable::kRows; ++cv) {
        const auto it = expected.find(cv);
        EXPECT_EQ(s.cv_table.cell(cv, 2),
                  it == expected.end() ? QString() : QString::number(img.byte(it->second)))
            << "CV" << cv;
    }
}

// Map1 adds no conditional CV. Every Map2 and Type81 case shown adds CV23. CV24 comes with Map2
// versions 3 and 4 and with Type81 version 3. CV28 appears only for Map2 with hardware code 43 and
// version 2 or 4, not for Type81 with code 43.
INSTANTIATE_TEST_SUITE_P(
    Listers, ModuleRows,
    ::testing::Values(RowCase{ModuleMap::Map1, 1, 43, {}}, RowCase{ModuleMap::Map2, 2, 42, {23}},
                      RowCase{ModuleMap::Map2, 2, 43, {23, 28}}, RowCase{ModuleMap::Map2, 3, 42, {23, 24}},
                      RowCase{ModuleMap::Map2, 4, 43, {23, 24, 28}}, RowCase{ModuleMap::Map2, 0, 0, {23}},
                      RowCase{ModuleMap::Type81, 3, 43, {23, 24}}, RowCase{ModuleMap::Type81, 4, 0, {23}},
                      RowCase{ModuleMap::Type81, 1, 0, {23}}));

// Pins the exact texts. One-digit CVs get an extra space so their "=" lines up with two-digit CVs;
// three-digit CVs get none.
TEST(ModuleRows, LineTextsAtTheEdges) {
    Session s;
    DecoderImage img = numbered_image(513, 80);
    set_byte(img, 1, 0);
    set_byte(img, 471, 255);
    ImageListingWriter w(s, img);
    list_module_rows(w, ModuleMap::Map1, 1, 0);
    w.finish();
    const QStringList l = s.main_list.stringList();
    // 147 is the size of common_positions, since Map1 adds no conditional CV.
    ASSERT_EQ(l.size(), 147);
    EXPECT_EQ(l.first(), "CV1  = 255");
    EXPECT_EQ(l[1], "CV11 = 95"); // byte 346
    // CV100 reads byte 1, which is set to 0 above.
    EXPECT_TRUE(l.contains("CV100 = 0"));
    // CV176 is the highest CV listed. Through range(49, 85, 140) it reads byte 85, which holds 85.
    EXPECT_EQ(l.last(), QStringLiteral("CV176 = 85"));
}

TEST(ModuleRows, ListerChoice) {
    // Type 80 with version 1 gives Map1. Every other version tried, 0 and 255 included, gives
    // Map2.
    EXPECT_EQ(module_map_for(80, 1), ModuleMap::Map1);
    for (int v : {0, 2, 3, 4, 255})
        EXPECT_EQ(module_map_for(80, v), ModuleMap::Map2);
    EXPECT_EQ(module_map_for(81, 1), ModuleMap::Type81);
}

// A module image with a recognisable identity: line 1 at 459, the three fields, a stamp.
DecoderImage identity_image(const QByteArray& stamp) {
    DecoderImage img = numbered_image(513, 80);
    set_byte(img, 459, 7);
    // The explicit length keeps the trailing NUL inside the eight-byte field.
    set_text(img, 481, QByteArray("ZR-FW 3\0", 8));
    set_text(img, 489, "Line 3xx");
    set_text(img, 497, "ID 4711 ");
    set_text(img, 505, stamp);
    return img;
}

// The literal is split after each hex escape so that the next character is not read as part of it:
// "\x211" would form one escape.
const QByteArray kStamp("C\x21"
                        "1\x15"
                        "2\x03"
                        "34",
                        8); // 2021, day 15, month 3

struct IdCase {
    ModuleMap map;
    int version;
    int hw_code;
    int firmware;
    QString suffix; // after " | <stamp line>"; empty: none
};

class ModuleIdentity : public ::testing::TestWithParam<IdCase> {};

TEST_P(ModuleIdentity, CaptionSuffixByLister) {
    const IdCase c = GetParam();
    Session s;
    set_listing_texts(s);
    set_message(s, 602, "T602");
    const DecoderImage img = identity_image(kStamp);
    ListingUi ui;
    ImageListingWriter w(s, img);
    list_module_identity(w, ui, c.map, c.version, c.hw_code, c.firmware);
    // stamp_line is dereferenced, so the test requires it to yield a value for kStamp.
    const QString stamp = *stamp_line(s.identity.identity_stamp, s.texts);
    const QString head = QStringLiteral("| ") + s.identity.identity_line2 + " | ID 4711 ";
    EXPECT_EQ(*ui.programm_kennung, c.suffix.isEmpty() ? head : head + " | " + stamp + c.suffix);
}

// For Map1 the suffix follows the firmware argument: 3, 5, 6 and 7 give messages 599, 600, 601 and
// 602, and 4 gives none. For Map2 it follows version and hardware code: version 3 gives ZR-V3+
// with code 43 and ZR-V3 with 42, while versions 0 and 5 give none. Type81 version 3 with code 43
// gets only ZR-V3, and version 4 gets no suffix.
INSTANTIATE_TEST_SUITE_P(
    Listers, ModuleIdentity,
    ::testing::Values(
        IdCase{ModuleMap::Map1, 1, 0, 3, " | T599"}, IdCase{ModuleMap::Map1, 1, 0, 5, " | T600"},
        IdCase{ModuleMap::Map1, 1, 0, 6, " | Spurführung aktiv"}, IdCase{ModuleMap::Map1, 1, 0, 7, " | T602"},
        IdCase{ModuleMap::Map1, 1, 0, 4, ""}, IdCase{ModuleMap::Map2, 2, 43, 3, " | ZR-V2"},
        IdCase{ModuleMap::Map2, 3, 43, 0, " | ZR-V3+"}, IdCase{ModuleMap::Map2, 3, 42, 0, " | ZR-V3"},
        IdCase{ModuleMap::Map2, 4, 0, 0, " | ZR-V4"}, IdCase{ModuleMap::Map2, 0, 0, 3, ""},
        IdCase{ModuleMap::Map2, 5, 0, 0, ""}, IdCase{ModuleMap::Type81, 2, 0, 0, " | ZR-V2"},
        IdCase{ModuleMap::Type81, 3, 43, 0, " | ZR-V3"}, IdCase{ModuleMap::Type81, 4, 0, 0, ""}));

TEST(ModuleIdentity, LinesFieldsAndChip) {
    Session s;
    set_listing_texts(s);
    DecoderImage img = identity_image(kStamp);
    set_byte(img, 192, 0);
    set_byte(img, 1, 100);
    set_byte(img, 2, 84);
    ListingUi ui;
    {
        ImageListingWriter w(s, img);
        list_module_identity(w, ui, ModuleMap::Map1, 1, 0, 4);
        w.finish();
    }
    const DecoderIdentity& id = s.identity;
    const QString line2 = QString::fromLatin1(QByteArray("ZR-FW 3\0", 8));
    EXPECT_EQ(s.main_list.stringList(), (QStringList{" ", "T447", "7", " ", "T448", line2, "Line 3xx",
                                                     "ID 4711 ", *stamp_line(id.identity_stamp, s.texts)}));
    EXPECT_EQ(id.identity_line2.size(), 8) << "the NUL byte is kept";
    EXPECT_EQ(id.firmware_text, line2);
    EXPECT_EQ(id.decoder_id_text, "ID 4711 ");
    EXPECT_TRUE(id.chip_is_168);
    EXPECT_FALSE(id.chip_is_328);
    EXPECT_EQ(id.chip_code, 0);
    EXPECT_EQ(id.speed_range_text, "FS 0-180");
    EXPECT_EQ(id.stamp_year, 2021);
    // cv_zeile must hold an empty string here; an unset value would fail this comparison.
    EXPECT_EQ(ui.cv_zeile, QString());

    // The second run changes byte 192 from 0 to 1, byte 2 from 84 to 85, and the lister to Type81
    // version 3. It then expects chip code 1, no 168 chip, the other speed-range text and a fixed
    // summary text.
    set_byte(img, 192, 1);
    set_byte(img, 2, 85);
    ImageListingWriter w(s, img);
    list_module_identity(w, ui, ModuleMap::Type81, 3, 0, 0);
    EXPECT_FALSE(s.identity.chip_is_168);
    EXPECT_EQ(s.identity.chip_code, 1);
    EXPECT_EQ(s.identity.speed_range_text, "FS 0-168");
    EXPECT_EQ(ui.cv_zeile, "CV_Zeile");
}

// Both stamps differ from kStamp only in the first byte, 'c' or NUL instead of 'C'. The last line
// is the raw stamp plus "-ZR", and the caption ends at the ID field.
TEST(ModuleIdentity, StampWithoutTypeLetterGetsZrAndNoSuffix) {
    for (const QByteArray& stamp : {QByteArray("c\x21"
                                               "1\x15"
                                               "2\x03"
                                               "34",
                                               8),
                                    QByteArray("\0\x21"
                                               "1\x15"
                                               "2\x03"
                                               "34",
                                               8)}) {
        Session s;
        set_listing_texts(s);
        ListingUi ui;
        {
            const DecoderImage img = identity_image(stamp);
            ImageListingWriter w(s, img);
            list_module_identity(w, ui, ModuleMap::Map2, 3, 43, 3);
            w.finish();
        }
        EXPECT_EQ(s.main_list.stringList().last(), QString::fromLatin1(stamp) + "-ZR");
        EXPECT_TRUE(ui.programm_kennung->endsWith(" | ID 4711 "));
        EXPECT_EQ(s.identity.stamp_year, 2021) << "the parts are decoded all the same";
    }
}

// The rows run before the identity because the summary is built from the cells the rows just
// wrote.
TEST(ModuleIdentity, Map2SummaryFromTheListedCells) {
    Session s;
    set_listing_texts(s);
    s.cv_table.set(24, 2, QStringLiteral("stale"));
    const DecoderImage img = identity_image(kStamp);
    ListingUi ui;
    ImageListingWriter w(s, img);
    list_module_rows(w, ModuleMap::Map2, 2, 0);
    // Worked values: CV39 reads byte 363 and 363 - 251 = 112; CV97 to CV99 read bytes 417 to 419,
    // giving 166 to 168; CV100 reads byte 1.
    list_module_identity(w, ui, ModuleMap::Map2, 2, 0, 0);
    // Version 2 lists no CV24: its cell was blanked, not left from an earlier decoder.
    EXPECT_EQ(*ui.cv_zeile,
              QStringLiteral("CV23=212  CV24=  CV39=112  CV97=166  CV98=167  CV99=168  CV100=1"));
}

} // namespace

namespace {

// Yields the last visibility value set for the named menu, true or false, or nullopt when no entry
// sets one. m.visible is tested for holding a value, not for being true.
std::optional<bool> visible_of(const ListingUi& ui, const QString& name) {
    std::optional<bool> v;
    for (const auto& m : ui.menus)
        if (m.name == name && m.visible) v = m.visible;
    return v;
}

struct EntryCase {
    int type;
    int version;
    int rows; // CV lines before the identification block
    bool receiver;
    bool special; // mnu_space19 and mnu_sonder_fct shown
};

class ModuleEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ModuleEntry, ListsByVersionAndSwitchesTheMenus) {
    const EntryCase c = GetParam();
    Session s;
    set_listing_texts(s);
    // module_version starts at 9, so the check below proves the entry stores the version that byte
    // 480 gives.
    s.decoder.module_version = 9;
    s.decoder.module_hw_code = 0;
    DecoderImage img = identity_image(kStamp);
    img.decoder_type = c.type;
    set_byte(img, 480, c.version);
    // Both listings get a chooser of 139 items, which the check below expects to be grown to 190.
    const ListingUi ui = c.type == 81 ? list_type81_cvs(s, img, 139) : list_module_cvs(s, img, 139);
    EXPECT_EQ(s.decoder.module_version, c.version);
    // Nine identification-block lines follow the CV rows.
    EXPECT_EQ(s.main_list.stringList().size(), c.rows + 9);
    EXPECT_EQ(ui.chooser_items, 190);
    EXPECT_EQ(visible_of(ui, "mnu_hilfe_ZR"), true);
    EXPECT_EQ(visible_of(ui, "mnu_Receiver"), c.receiver);
    EXPECT_EQ(visible_of(ui, "mnu_fzg"), false);
    EXPECT_EQ(visible_of(ui, "mnu_velmor_zr_list"), true);
    for (const char* m :
         {"mnu_VM04", "mnu_VM04_neu", "mnu_VM05", "mnu_VM06", "mnu_VM07", "mnu_VM08", "mnu_VListe"})
        EXPECT_EQ(visible_of(ui, m), false) << m;
    EXPECT_EQ(visible_of(ui, "mnu_space19"), c.special ? std::optional<bool>(true) : std::nullopt);
    EXPECT_EQ(visible_of(ui, "mnu_sonder_fct"), c.special ? std::optional<bool>(true) : std::nullopt);
    // Takes the enabled value of the last entry for the list menu that sets one; an entry that
    // never sets it leaves the test failing.
    bool enabled = false;
    for (const auto& m : ui.menus)
        if (m.name == "mnu_velmor_zr_list" && m.enabled) enabled = *m.enabled;
    EXPECT_TRUE(enabled);
}

// Rows are 147 plus the conditional CVs of each version. Type 80 version 2 has 148, since hardware
// code 0 brings no CV28. The receiver menu appears only for type 80, and the two special menus
// only for version 2.
INSTANTIATE_TEST_SUITE_P(
    Versions, ModuleEntry,
    ::testing::Values(EntryCase{80, 1, 147, true, false}, EntryCase{80, 2, 148, true, true},
                      EntryCase{80, 3, 149, true, false}, EntryCase{80, 4, 149, true, false},
                      EntryCase{80, 0, 148, true, false}, EntryCase{81, 1, 148, false, false},
                      EntryCase{81, 2, 148, false, true}, EntryCase{81, 3, 149, false, false}));

// chooser_items stays unset once the chooser already has 190 or more items. 189 items are grown to
// 190.
TEST(ModuleEntry, ChooserWithAtLeast190ItemsIsLeftAlone) {
    Session s;
    set_listing_texts(s);
    const DecoderImage img = identity_image(kStamp);
    EXPECT_FALSE(list_module_cvs(s, img, 190).chooser_items);
    EXPECT_FALSE(list_module_cvs(s, img, 256).chooser_items);
    EXPECT_EQ(list_module_cvs(s, img, 189).chooser_items, 190);
}

} // namespace
