// Every CV a read lists holds the byte of its own position. The simulated device of each layout
// holds a value of its own at every position a CV is read from, so a CV read from a neighbour's
// position, or from a position the layout does not use, shows a value it should not.
#include "read_fixture.h"

#include <QPushButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <set>

namespace velmor::test {
namespace {

// How a CV takes its value from the image.
enum class Form {
    Byte,   // the byte at its position
    Cv99,   // (152 - byte) / 2, and 0 for a byte 0
    Scaled, // the 16-bit entry at its position (high byte first), scaled so that the top entry
            // (913/914) shows as byte 795
    Zero,   // listed without a byte: "0"
};

// CVs first..last at position, position + step, ...
struct CvRun {
    int first;
    int last;
    int position;
    int step = 1;
    Form form = Form::Byte;
};
using CvRuns = std::vector<CvRun>;

CvRuns operator+(CvRuns a, const CvRuns& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The decoders' map up to CV137; speed step k is CV 98 - k at 57 - 2k.
const CvRuns kDecoderCvs = {
    {1, 1, 71},        {2, 2, 55},     {3, 3, 339},   {5, 5, 1},       {11, 12, 346},
    {13, 14, 349},     {15, 16, 340},  {17, 18, 187}, {19, 19, 342},   {20, 22, 64, -1},
    {23, 23, 60},      {24, 24, 176},  {25, 25, 146}, {26, 26, 130},   {27, 27, 178},
    {28, 28, 177},     {29, 29, 189},  {30, 58, 193}, {59, 59, 178},   {60, 61, 223},
    {62, 69, 186, -1}, {70, 97, 1, 2}, {98, 98, 158}, {100, 116, 160}, {120, 137, 321},
};
const CvRuns kCv99 = {{99, 99, 157, 1, Form::Cv99}};
// Types 0 to 6 and 57 keep CV138 and CV139 behind CV19.
const CvRuns kCv138To139 = {{138, 139, 343}};

// Types 7 and 8 keep CV138 onwards at CV + 631.
CvRuns upper(int first, int last) {
    return {{first, last, first + 631}};
}

// Firmware 4: CV2 and CV5 apart from the speed steps, which come from the 16-bit table.
const CvRuns kFw4Cvs = {{2, 2, 794}, {5, 5, 795}, {70, 97, 913, 2, Form::Scaled}};

const CvRuns kModuleCvs = {
    {1, 1, 471},   {11, 12, 346},  {13, 14, 349},  {15, 15, 367},  {17, 18, 342},
    {22, 22, 462}, {29, 29, 189},  {30, 30, 353},  {31, 42, 355},  {43, 58, 369},
    {59, 59, 222}, {60, 91, 385},  {92, 92, 420},  {96, 96, 368},  {97, 99, 417},
    {100, 108, 1}, {111, 118, 18}, {120, 135, 33}, {140, 176, 49},
};
const CvRuns kModuleCv23 = {{23, 23, 463}};
const CvRuns kModuleCv24 = {{24, 24, 464}};
const CvRuns kModuleCv28 = {{28, 28, 351}};

// Bits a planted byte must have; -1 keeps the device's own.
struct Bits {
    int position;
    int mask;
    int value = -1;
};

// Positions first..last that keep the device's bytes: identity, and the bytes that choose the
// listing and its length.
using Kept = std::vector<std::pair<int, int>>;

const Kept kDecoderKept = {{59, 59}, {72, 74}, {77, 78}, {80, 80}, {192, 192}, {481, 512}, {545, 560}};
// Servo addresses and the lane control switch.
const Kept kType78Kept = {{353, 356}, {815, 815}};
// The lane control switch (CV161) of firmware 4 and the battery decoders.
const Kept kCv161Kept = {{792, 792}};
// CV162 (the battery's voltage window) and the two battery readings.
const Kept kBatteryKept = {{793, 793}, {865, 866}, {929, 930}};
const Kept kModuleKept = {{192, 192}, {459, 459}, {477, 512}};

Kept operator+(Kept a, const Kept& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// CV22 bit 5 (battery mode) and CV56 bit 1 (CV185 to CV200) choose the listing; an even byte 157
// makes CV99 a whole number in every locale.
const std::vector<Bits> kDecoderBits = {{62, 32}, {219, 2}, {157, 1, 0}};

// The high bytes of the 16-bit speed table stay below 128 (a signed 16-bit entry).
std::vector<Bits> fw4_bits() {
    std::vector<Bits> bits = kDecoderBits;
    for (int p = 913; p <= 967; p += 2)
        bits.push_back({p, 128, 0});
    return bits;
}

struct Layout {
    const char* name;
    const char* kind;
    CvRuns runs; // a later run of a CV replaces an earlier one
    Kept kept;
    std::vector<Bits> bits;
    int module_version = 0;
    int sublevel = 0;
    bool names_missing_file = false; // the read says that no explanation file fits it
};

void PrintTo(const Layout& l, std::ostream* os) {
    *os << l.name;
}

Layout types0to6(const char* name, const char* kind) {
    return {name, kind, kDecoderCvs + kCv99 + kCv138To139, kDecoderKept, kDecoderBits};
}
// Types 7 and 8 list CV99 on sublevels 3 and 4, which every layout of theirs has.
CvRuns type78_cvs(int last_cv) {
    return kDecoderCvs + kCv99 + upper(138, last_cv);
}
Layout type78(const char* name, const char* kind, int last_cv) {
    return {name, kind, type78_cvs(last_cv), kDecoderKept + kType78Kept, kDecoderBits};
}
Layout battery(const char* name, const char* kind) {
    return {name, kind, kDecoderCvs + kCv99 + upper(138, 176),
            kDecoderKept + kType78Kept + kCv161Kept + kBatteryKept, kDecoderBits};
}
Layout fw4(const char* name, const char* kind) {
    return {name, kind, kDecoderCvs + kCv99 + kFw4Cvs + upper(138, 171),
            kDecoderKept + kType78Kept + kCv161Kept, fw4_bits()};
}
Layout module(const char* name, const char* kind, int version, const CvRuns& more) {
    return {name, kind, kModuleCvs + more, kModuleKept, {}, version};
}

// Every layout a read lists: decoder types 0 to 6 and 57, types 7 and 8 by firmware, sublevel,
// lane control and image byte 80, the battery decoders, and the ZR module in each version.
const Layout kLayouts[] = {
    types0to6("t04", "04"),
    types0to6("t14", "14"),
    types0to6("t15", "15"),
    types0to6("t16", "16"),
    types0to6("t24", "24"),
    types0to6("t25", "25"),
    types0to6("t26", "26"),
    {"tA7", "A7", kDecoderCvs + kCv99 + kCv138To139 + CvRuns{{140, 179, 0, 0, Form::Zero}, {180, 181, 345}},
     kDecoderKept, kDecoderBits},
    type78("t27", "27", 184),
    type78("t27_fw0", "27-fw0", 159),
    type78("t27_lane", "27-lane", 184),
    type78("t27_byte80", "27-byte80", 200),
    type78("t28_fw1", "28-fw1", 184),
    type78("t28", "28", 184),
    type78("t28_lane", "28-lane", 184),
    battery("t27_battery", "27-battery"),
    battery("t28_battery", "28-battery"),
    battery("t28_battery_fw8", "28-battery-fw8"),
    fw4("t27_fw4", "27-fw4"),
    fw4("t28_fw4", "28-fw4"),
    {"t27_fw6", "27-fw6", type78_cvs(161) + CvRuns{{162, 179, 0, 0, Form::Zero}} + upper(180, 184),
     kDecoderKept + kType78Kept, kDecoderBits},
    type78("t28_fw6_lane", "28-fw6-lane", 161),
    {"t28_fw6_sublevel3", "28-fw6", type78_cvs(161), kDecoderKept + kType78Kept, kDecoderBits, 0, 3, true},
    module("t80_version1", "80", 1, {}),
    module("t80_version2", "80", 2, kModuleCv23),
    module("t80_version3", "80", 3, kModuleCv23 + kModuleCv24),
    module("t80_version4", "80", 4, kModuleCv23 + kModuleCv24),
    module("t80_hw43", "80-hw43", 3, kModuleCv23 + kModuleCv24 + kModuleCv28),
};

int position_of(const CvRun& r, int cv) {
    return r.position + r.step * (cv - r.first);
}

// The positions a layout reads its CVs from.
std::set<int> cv_positions(const Layout& l) {
    std::set<int> out;
    for (const CvRun& r : l.runs)
        for (int cv = r.first; cv <= r.last; ++cv) {
            const int p = position_of(r, cv);
            if (r.form == Form::Zero) continue;
            out.insert(p);
            if (r.form == Form::Scaled) out.insert({p + 1, 913, 914, 795});
        }
    return out;
}

bool is_kept(const Layout& l, int p) {
    for (const auto& [first, last] : l.kept)
        if (p >= first && p <= last) return true;
    return false;
}

// Plants the layout's values into the device's image. Every position a CV is read from gets a
// value of its own (its position mod 256, moved on past values taken and to the bits it must
// have); the kept positions keep theirs, and every other position holds one value that no CV's
// position holds. The sum of bytes 1 and 2 (the decoder's generation) stays as it was.
void plant(sim::Device& d, const Layout& l) {
    const sim::Device original = d;
    const std::set<int> positions = cv_positions(l);
    std::array<bool, 256> taken{};
    // 0 and 255 are what most kept bytes hold.
    taken[0] = taken[255] = true;
    for (int p : positions)
        if (is_kept(l, p)) taken[original.byte(p)] = true;
    auto fits = [&](int p, int v) {
        for (const Bits& b : l.bits)
            if (b.position == p && (v & b.mask) != ((b.value < 0 ? original.byte(p) : b.value) & b.mask))
                return false;
        return true;
    };
    for (int p : positions) {
        if (is_kept(l, p)) continue;
        int v = p % 256;
        for (int tries = 0; taken[v] || !fits(p, v); ++tries) {
            ASSERT_LT(tries, 256) << "no value left for image byte " << p;
            v = (v + 1) % 256;
        }
        taken[v] = true;
        d.set_byte(p, v);
    }
    const int filler = int(std::find(taken.begin(), taken.end(), false) - taken.begin());
    ASSERT_LT(filler, 256);
    for (int p = 1; p <= d.image_size(); ++p)
        if (!positions.count(p) && !is_kept(l, p)) d.set_byte(p, filler);
    if (!d.is_module()) d.set_byte(2, original.byte(1) + original.byte(2) - d.byte(1));
}

int entry(const sim::Device& d, int p) {
    return d.byte(p) * 256 + d.byte(p + 1);
}

QString value_of(const sim::Device& d, const CvRun& r, int cv) {
    const int p = position_of(r, cv);
    switch (r.form) {
    case Form::Byte:
        return QString::number(d.byte(p));
    case Form::Cv99:
        return QString::number(d.byte(p) == 0 ? 0 : (152 - d.byte(p)) / 2);
    case Form::Scaled:
        return QString::number(int(std::nearbyint(entry(d, p) / (double(entry(d, 913)) / d.byte(795)))));
    case Form::Zero:
        return QStringLiteral("0");
    }
    return {};
}

class ListedPositions : public ReadWindowFixture, public ::testing::WithParamInterface<Layout> {};

TEST_P(ListedPositions, EveryCvHoldsTheByteOfItsOwnPosition) {
    const Layout& l = GetParam();
    sim::DeviceOptions options;
    if (l.module_version) options.module_version = l.module_version;
    if (l.sublevel) options.sublevel = l.sublevel;
    sim::Device& d = connect_device(QLatin1String(l.kind), options);
    plant(d, l);
    if (HasFatalFailure()) return;
    if (l.names_missing_file) prompts.expect_answer(Answer::Ok);
    form->Start->click();
    ASSERT_TRUE(prompts.all_answered() && s.image.valid()) << prompts.messages().join(" | ").toStdString();

    std::map<int, std::pair<QString, int>> expected; // CV -> value, position
    for (const CvRun& r : l.runs)
        for (int cv = r.first; cv <= r.last; ++cv)
            expected[cv] = {value_of(d, r, cv), position_of(r, cv)};
    for (const auto& [cv, want] : expected)
        EXPECT_EQ(s.cv_table.cell(cv, 2), want.first) << "CV" << cv << " from image byte " << want.second;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ListedPositions, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor::test
