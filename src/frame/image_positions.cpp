#include "image_positions.h"

#include <array>

namespace velmor {

namespace {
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
    for (int cv = 30; cv <= 58; ++cv)
        p[cv] = cv + 163;
    for (int cv = 62; cv <= 69; ++cv)
        p[cv] = 248 - cv;
    for (int cv = 70; cv <= 97; ++cv)
        p[cv] = 2 * cv - 139;
    for (int cv = 100; cv <= 116; ++cv)
        p[cv] = cv + 60;
    for (int cv = 120; cv <= 137; ++cv)
        p[cv] = cv + 201;
    return p;
}
const std::array<int, 257>& core() {
    static const auto table = build_core();
    return table;
}
} // namespace

int core_cv_position(int cv) {
    return cv >= 0 && cv <= 256 ? core()[cv] : 0;
}

const std::vector<CvPosition>& core_cv_positions() {
    static const std::vector<CvPosition> list = [] {
        std::vector<CvPosition> v;
        for (int cv = 0; cv <= 256; ++cv)
            if (core()[cv]) v.push_back({cv, core()[cv]});
        return v;
    }();
    return list;
}

} // namespace velmor
