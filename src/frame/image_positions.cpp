/*
 * Maps CVs to their positions in a decoder's memory image. A lazily built 257-entry table holds
 * the map shared by the core decoder types, where 0 means the CV has no position. A list of
 * ranges, each with an offset and a selection rule, holds the ZR module's map, and a lister's
 * version and hardware code decide which ranges it gets. Callers get single positions, or lists of
 * pairs in CV order.
 */
#include "image_positions.h"

#include <array>

namespace velmor {

namespace {
// Entries left at 0 are CV0, CV4, CV6 to CV10, CV99, CV117 to CV119 and CV138 on. CV2 gets 57 - 2
// = 55 and CV5 gets 57 - 56 = 1.
std::array<int, 257> build_core() {
    std::array<int, 257> p{};
    p[1] = 71;
    p[2] = speed_step_position(1);
    p[3] = 339;
    p[5] = speed_step_position(28);
    const std::pair<int, int> fixed[] = {{11, 346}, {12, 347}, {13, 349}, {14, 350}, {15, 340}, {16, 341},
                                         {17, 187}, {18, 188}, {19, 342}, {20, 64},  {21, 63},  {22, 62},
                                         {23, 60},  {24, 176}, {25, 146}, {26, 130}, {27, 178}, {28, 177},
                                         {29, 189}, {59, 178}, {60, 223}, {61, 224}, {98, 158}};
    for (auto [cv, pos] : fixed)
        p[cv] = pos;
    // CV30 gives 193 and CV58 gives 221.
    for (int cv = 30; cv <= 58; ++cv)
        p[cv] = cv + 163;
    for (int cv = 62; cv <= 69; ++cv)
        p[cv] = 248 - cv;
    // These are the speed steps. CV70 gives 1 and CV97 gives 55, matching speed_step_position(98 -
    // cv).
    for (int cv = 70; cv <= 97; ++cv)
        p[cv] = 2 * cv - 139;
    for (int cv = 100; cv <= 116; ++cv)
        p[cv] = cv + 60;
    for (int cv = 120; cv <= 137; ++cv)
        p[cv] = cv + 201;
    return p;
}
const std::array<int, 257>& core() {
    // A function-local static, so the table is built on first use and only once.
    static const auto table = build_core();
    return table;
}
} // namespace

int core_cv_position(int cv) {
    // Any CV outside 0..256 reads as 0, the same as a CV with no shared position.
    return cv >= 0 && cv <= 256 ? core()[cv] : 0;
}

const std::vector<CvPosition>& core_cv_positions() {
    static const std::vector<CvPosition> list = [] {
        std::vector<CvPosition> v;
        // CVs whose entry is 0 are left out, so the list holds only mapped CVs, ascending.
        for (int cv = 0; cv <= 256; ++cv)
            if (core()[cv]) v.push_back({cv, core()[cv]});
        return v;
    }();
    return list;
}

} // namespace velmor

namespace velmor {

namespace {
enum class ModuleRow { All, Cv23, Cv24, Cv28 };
struct ModuleRange {
    int first;
    int last;
    int offset; // position = CV + offset
    ModuleRow rule;
};
// Ranges are listed in ascending CV order, so the pairs built from them come out in CV order. For
// example, CV100 at offset -99 is position 1.
constexpr ModuleRange kModuleRanges[] = {
    {1, 1, 470, ModuleRow::All},     {11, 12, 335, ModuleRow::All},   {13, 14, 336, ModuleRow::All},
    {15, 15, 352, ModuleRow::All},   {17, 18, 325, ModuleRow::All},   {22, 22, 440, ModuleRow::All},
    {23, 23, 440, ModuleRow::Cv23},  {24, 24, 440, ModuleRow::Cv24},  {28, 28, 323, ModuleRow::Cv28},
    {29, 29, 160, ModuleRow::All},   {30, 30, 323, ModuleRow::All},   {31, 42, 324, ModuleRow::All},
    {43, 58, 326, ModuleRow::All},   {59, 59, 163, ModuleRow::All},   {60, 91, 325, ModuleRow::All},
    {92, 92, 328, ModuleRow::All},   {96, 96, 272, ModuleRow::All},   {97, 99, 320, ModuleRow::All},
    {100, 108, -99, ModuleRow::All}, {111, 118, -93, ModuleRow::All}, {120, 135, -87, ModuleRow::All},
    {140, 176, -91, ModuleRow::All},
};

// All rows run for every lister. CV23 is left out only for map 1. CV24 runs for map 2 at versions
// 3 and 4 and for type 81 at version 3. CV28 runs only for map 2 with hardware code 43.
bool module_row_runs(ModuleRow rule, ModuleMap map, int version, int hw_code) {
    switch (rule) {
    case ModuleRow::All:
        return true;
    case ModuleRow::Cv23:
        return map != ModuleMap::Map1;
    case ModuleRow::Cv24:
        return (map == ModuleMap::Map2 && (version == 3 || version == 4)) ||
               (map == ModuleMap::Type81 && version == 3);
    case ModuleRow::Cv28:
        return map == ModuleMap::Map2 && hw_code == 43;
    }
    return false;
}
} // namespace

ModuleMap module_map_for(int decoder_type, int module_version) {
    // Type 81 takes its own map whatever the module version is.
    if (decoder_type == 81) return ModuleMap::Type81;
    return module_version == 1 ? ModuleMap::Map1 : ModuleMap::Map2;
}

std::vector<CvPosition> module_cv_positions(ModuleMap map, int module_version, int module_hw_code) {
    std::vector<CvPosition> v;
    for (const ModuleRange& r : kModuleRanges) {
        if (!module_row_runs(r.rule, map, module_version, module_hw_code)) continue;
        for (int cv = r.first; cv <= r.last; ++cv)
            v.push_back({cv, cv + r.offset});
    }
    return v;
}

} // namespace velmor
