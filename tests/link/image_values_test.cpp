/*
 * Checks how extract_image_cvs turns a decoder image into CV value texts, and how judge_identity
 * matches an image against a stored decoder identity. Every byte of the synthetic image is a known
 * function of its 1-based position, so each expected CV text can be computed from the position a
 * map gives that CV. Entries a map does not cover must keep the "old" text the table was filled
 * with. Each type family has its own position map, built from a shared core, and separate tests
 * cover CV99's derived text, types with no map and the identity rules.
 */
#include "link/image_values.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace velmor;

namespace {
// Byte p differs from its neighbours and from byte p + 256.
int pattern(int p) {
    // The p / 256 term shifts each block of 256 by 3. So pattern(1) is 10, pattern(2) is 17,
    // pattern(256) is 6 and pattern(257) is 13.
    return (p * 7 + p / 256 * 3 + 3) % 256;
}

// Position p, counted from 1, is stored at index p - 1. A test that sets img[156] therefore
// changes position 157, and image(512) covers positions 1 to 512 only.
QByteArray image(int n = 1024) {
    QByteArray b;
    for (int p = 1; p <= n; ++p)
        b.append(static_cast<char>(pattern(p)));
    return b;
}

// Every entry starts as "old", so an entry the extraction leaves alone can be told apart from one
// it wrote.
DecoderValueTable old_values() {
    DecoderValueTable v;
    v.fill(QStringLiteral("old"));
    return v;
}

// The positions of maps A, B and C as the listings have them (CV59 with CV27 at 178).
std::map<int, int> core_positions() {
    std::map<int, int> m;
    // k = 1 gives CV97 position 55 and k = 28 gives CV70 position 1, so CV2 and CV5 below repeat
    // those two positions.
    for (int k = 1; k <= 28; ++k)
        m[98 - k] = 57 - 2 * k;
    m[2] = 55;
    m[5] = 1;
    m[1] = 71;
    m[3] = 339;
    const int fixed[][2] = {{11, 346}, {12, 347}, {13, 349}, {14, 350}, {15, 340}, {16, 341},
                            {17, 187}, {18, 188}, {19, 342}, {20, 64},  {21, 63},  {22, 62},
                            {23, 60},  {24, 176}, {25, 146}, {26, 130}, {27, 178}, {28, 177},
                            {29, 189}, {59, 178}, {60, 223}, {61, 224}, {98, 158}};
    for (const auto& f : fixed)
        m[f[0]] = f[1];
    // CV30 to 58 take positions 193 to 221, CV62 to 69 take 186 down to 179, CV100 to 116 take 160
    // to 176, and CV120 to 137 take 321 to 338.
    for (int cv = 30; cv <= 58; ++cv)
        m[cv] = cv + 163;
    for (int cv = 62; cv <= 69; ++cv)
        m[cv] = 248 - cv;
    for (int cv = 100; cv <= 116; ++cv)
        m[cv] = cv + 60;
    for (int cv = 120; cv <= 137; ++cv)
        m[cv] = cv + 201;
    return m;
}

// Every entry: the byte at the map's position, the fixed zeros, or the old text.
void expect_map(const DecoderValueTable& v, const std::map<int, int>& positions, const std::set<int>& zeros,
                const char* what) {
    // Entries 0 to 256 are all checked, so the table must hold at least 257 entries. A CV listed
    // both as a zero and with a position is expected to be "0".
    for (int cv = 0; cv <= 256; ++cv) {
        QString want = QStringLiteral("old");
        if (zeros.count(cv))
            want = QStringLiteral("0");
        else if (auto it = positions.find(cv); it != positions.end())
            want = QString::number(pattern(it->second));
        EXPECT_EQ(v[cv], want) << what << " CV" << cv;
    }
}

// The C locale fixes the decimal point in CV99's text. The default sublevel of 2 leaves CV99
// unwritten in the map tests.
ImageMapInputs inputs(int type, int fw = 0, int sub = 2, int lane = 0, int b80 = 0) {
    ImageMapInputs in;
    in.decoder_type = type;
    in.firmware_number = fw;
    in.firmware_sublevel = sub;
    in.lane_control_on = lane;
    in.image_byte_80 = b80;
    in.locale = QLocale::c();
    return in;
}
} // namespace

// Types 0, 4 and 6 share map A: the core positions plus CV138 and CV139, with CV99 left "old".
TEST(ImageValues, MapATakesEveryCvFromItsPosition) {
    auto m = core_positions();
    m[138] = 343;
    m[139] = 344;
    for (int type : {0, 4, 6}) {
        auto v = old_values();
        extract_image_cvs(image(512), inputs(type), v);
        expect_map(v, m, {}, "map A");
    }
    // CV59 shows CV27's byte; CV2 and CV5 those of CV97 and CV70.
    auto v = old_values();
    extract_image_cvs(image(512), inputs(0), v);
    EXPECT_EQ(v[59], v[27]);
    EXPECT_EQ(v[2], v[97]);
    EXPECT_EQ(v[5], v[70]);
    // CV24 and CV116 both read position 176.
    EXPECT_EQ(v[24], v[116]);
}

// Type 57 adds CV180 and CV181 to map A's positions and writes "0" to each CV from 140 to 179.
// CV181 repeats CV11's position 346.
TEST(ImageValues, MapCZeroesTheTrailerRange) {
    auto m = core_positions();
    m[138] = 343;
    m[139] = 344;
    m[180] = 345;
    m[181] = 346;
    std::set<int> zeros;
    for (int cv = 140; cv <= 179; ++cv)
        zeros.insert(cv);
    auto v = old_values();
    extract_image_cvs(image(512), inputs(57, 0, 3), v); // no CV99, whatever the sublevel
    expect_map(v, m, zeros, "map C");
    EXPECT_EQ(v[11], v[181]);
}

// Type 7 uses map B. CV138 to 159 always read position cv + 631, while the CVs written above 159
// depend on firmware number, sublevel, lane control and image byte 80.
TEST(ImageValues, MapBConditions) {
    struct Case {
        int fw, sub, lane, b80;
        std::set<int> written; // CVs above 159

        bool cv99;
    };
    auto range = [](int a, int b) {
        std::set<int> s;
        for (int cv = a; cv <= b; ++cv)
            s.insert(cv);
        return s;
    };
    // For example, firmware 2 at sublevel 4 writes CV160 to 182, and setting byte 80 extends that
    // to CV184. With firmware 0, only lane control writes above 159, and then just CV161. CV99 is
    // written at sublevels 3 and 4 only.
    const std::vector<Case> cases = {
        {0, 2, 0, 0, {}, false},
        {5, 3, 0, 0, range(160, 175), true},
        {8, 2, 0, 0, range(161, 175), false},
        {1, 3, 0, 0, range(160, 162), true},
        {0, 2, 1, 0, {161}, false},
        {2, 4, 0, 0, range(161, 182), true},
        {2, 4, 0, 1, range(160, 184), true},
    };
    for (const auto& c : cases) {
        auto m = core_positions();
        for (int cv = 138; cv <= 159; ++cv)
            m[cv] = cv + 631;
        std::set<int> written = c.written;
        if (c.fw > 0) written.insert(160);
        for (int cv : written)
            m[cv] = cv + 631;
        auto v = old_values();
        // The 1024-byte default image is used because positions here reach 184 + 631 = 815.
        QByteArray img = image();
        img[156] = char(150); // CV99 = 1
        extract_image_cvs(img, inputs(7, c.fw, c.sub, c.lane, c.b80), v);
        const std::string what = "fw " + std::to_string(c.fw) + " sub " + std::to_string(c.sub) + " lane " +
                                 std::to_string(c.lane) + " b80 " + std::to_string(c.b80);
        EXPECT_EQ(v[99], c.cv99 ? QStringLiteral("1") : QStringLiteral("old")) << what;
        // CV99 has been checked on its own, so it is reset before the full comparison, which
        // expects it untouched.
        v[99] = QStringLiteral("old");
        expect_map(v, m, {}, what.c_str());
    }
}

// Type 80 uses map D, with its own positions and zeros at CV109, 110, 119 and 136 to 139. Each
// later step keeps the earlier additions, so version 3 expects both CV23 and CV24, and hardware
// code 43 is tested on top of version 3.
TEST(ImageValues, MapDForTheModule) {
    std::map<int, int> m = {{1, 471},  {11, 346}, {12, 347}, {13, 349}, {14, 350}, {15, 367}, {17, 342},
                            {18, 343}, {22, 462}, {29, 189}, {30, 353}, {59, 222}, {92, 420}, {96, 368}};
    for (int cv = 31; cv <= 42; ++cv)
        m[cv] = cv + 324;
    for (int cv = 43; cv <= 58; ++cv)
        m[cv] = cv + 326;
    for (int cv = 60; cv <= 91; ++cv)
        m[cv] = cv + 325;
    for (int cv = 97; cv <= 99; ++cv)
        m[cv] = cv + 320;
    for (int cv = 100; cv <= 108; ++cv)
        m[cv] = cv - 99;
    for (int cv = 111; cv <= 118; ++cv)
        m[cv] = cv - 93;
    for (int cv = 120; cv <= 135; ++cv)
        m[cv] = cv - 87;
    for (int cv = 140; cv <= 176; ++cv)
        m[cv] = cv - 91;
    const std::set<int> zeros = {109, 110, 119, 136, 137, 138, 139};

    auto in = inputs(80);
    in.module_version = 1;
    auto v = old_values();
    extract_image_cvs(image(512), in, v);
    expect_map(v, m, zeros, "map D version 1");

    // CV24 only where the module listing shows it: version 3 or 4.
    m[23] = 463;
    in.module_version = 2;
    v = old_values();
    extract_image_cvs(image(512), in, v);
    expect_map(v, m, zeros, "map D version 2");

    m[24] = 464;
    in.module_version = 3;
    v = old_values();
    extract_image_cvs(image(512), in, v);
    expect_map(v, m, zeros, "map D version 3");

    // Hardware code 43: CV28 as the module listing shows it.
    m[28] = 351;
    in.module_hw_code = 43;
    v = old_values();
    extract_image_cvs(image(512), in, v);
    expect_map(v, m, zeros, "map D hardware 43");
}

// Types 81, -1 and 9 leave every entry "old", CV99 included, even at firmware 5 and sublevel 3.
TEST(ImageValues, TypesWithoutAMapWriteNothing) {
    for (int type : {81, -1, 9}) {
        auto v = old_values();
        extract_image_cvs(image(), inputs(type, 5, 3), v);
        expect_map(v, {}, {}, "no map");
    }
}

// CV99 is read from position 157. In the listed cases its text is (152 - x) / 2 in half steps, so
// 150 gives "1", 153 gives "-0.5" and 255 gives "-51.5", while 0 gives "0". Type 0 writes it only
// at sublevel 3, type 8 at sublevel 4, and type 57 not at all.
TEST(ImageValues, Cv99Rule) {
    struct Case {
        int type, sub, x;
        const char* text; // nullptr: not written
    };
    const std::vector<Case> cases = {
        {0, 3, 0, "0"},      {0, 3, 152, "0"},  {0, 3, 151, "0.5"},   {0, 3, 150, "1"},
        {0, 3, 153, "-0.5"}, {0, 3, 2, "75"},   {0, 3, 255, "-51.5"}, {0, 4, 2, nullptr},
        {0, 2, 2, nullptr},  {8, 4, 3, "74.5"}, {8, 2, 3, nullptr},   {57, 3, 2, nullptr},
    };
    for (const auto& c : cases) {
        QByteArray img = image();
        img[156] = static_cast<char>(c.x);
        auto v = old_values();
        extract_image_cvs(img, inputs(c.type, 1, c.sub), v);
        EXPECT_EQ(v[99], c.text ? QString::fromLatin1(c.text) : QStringLiteral("old"))
            << "type " << c.type << " sub " << c.sub << " x " << c.x;
    }
    // The user's decimal separator, as in the listings.
    QByteArray img = image(512);
    img[156] = char(151);
    auto in = inputs(0, 0, 3);
    in.locale = QLocale(QLocale::German);
    auto v = old_values();
    extract_image_cvs(img, in, v);
    EXPECT_EQ(v[99], QStringLiteral("0,5"));
}

// In an all-zero image with 255 at CV1's position 71, bytes read as unsigned: CV1 gives "255", not
// "-1", and CV3 at position 339 gives "0".
TEST(ImageValues, ExtremeBytes) {
    QByteArray img(512, '\0');
    img[70] = char(255); // CV1
    auto v = old_values();
    extract_image_cvs(img, inputs(0), v);
    EXPECT_EQ(v[1], QStringLiteral("255"));
    EXPECT_EQ(v[3], QStringLiteral("0"));
}

// The image reads positions 1, 2 and 192. A sum of 184 names "FS 180" and 172 names "FS 168".
// Position 192 must be 0 for a 168 chip and 1 for a 328 chip, or no name is given and nothing
// fits.
TEST(ImageValues, IdentityRules) {
    const QString t298 = QStringLiteral("FS 168"), t299 = QStringLiteral("FS 180");
    auto img = [](int b1, int b2, int b192) {
        QByteArray b(512, '\0');
        b[0] = static_cast<char>(b1);
        b[1] = static_cast<char>(b2);
        b[191] = static_cast<char>(b192);
        return b;
    };
    auto chip168 = [](const QString& range) {
        DecoderIdentity id;
        id.chip_is_168 = true;
        id.speed_range_text = range;
        return id;
    };
    auto chip328 = [](const QString& range) {
        DecoderIdentity id;
        id.chip_is_328 = true;
        id.chip_code = 1;
        id.speed_range_text = range;
        return id;
    };
    struct Case {
        const char* what;
        QByteArray image;
        int type;
        DecoderIdentity id;
        bool fits;
        std::optional<QString> name;
    };
    // A 168 chip fits when the named text equals its speed range. A 328 chip fits for type 57
    // without a name, and for type 4 only with sum 172 and range "FS 168". Sum 184 names "FS 180"
    // but does not fit even with that range.
    const std::vector<Case> cases = {
        {"168, 184, range 180", img(100, 84, 0), 0, chip168(t299), true, t299},
        {"168, 184, other range", img(100, 84, 0), 0, chip168(t298), false, t299},
        {"168, 172, range 168", img(100, 72, 0), 0, chip168(t298), true, t298},
        {"168, 172, other range", img(100, 72, 0), 0, chip168(t299), false, t298},
        {"168, neither sum", img(1, 2, 0), 0, chip168(t298), false, {}},
        {"168 data, image byte 192 = 1", img(100, 72, 1), 0, chip168(t298), false, {}},
        {"328, type 57", img(0, 0, 1), 57, chip328(QString()), true, {}},
        {"328, 172, range 168", img(100, 72, 1), 4, chip328(t298), true, t298},
        {"328, 172, other range", img(100, 72, 1), 4, chip328(t299), false, t299},
        {"328, other sum", img(100, 84, 1), 4, chip328(t299), false, t299},
        {"328 data, image byte 192 = 0", img(100, 72, 0), 4, chip328(t298), false, {}},
    };
    for (const auto& c : cases) {
        const IdentityFit fit = judge_identity(c.image, c.type, c.id, t298, t299);
        EXPECT_EQ(fit.fits, c.fits) << c.what;
        EXPECT_EQ(fit.model_name, c.name) << c.what;
    }
}
