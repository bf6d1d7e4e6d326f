// The light-event dialog's state: what a load makes of the stored values, the editing rules and
// what the save writes.
#include "module_lights/light_events.h"

#include "frame/session.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>

using namespace velmor;

namespace {

// Rows as a bit mask (row k = bit 2^k) so a case reads as the CVs do.
template <typename A> int mask(const A& rows) {
    int m = 0;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (rows[k]) m |= kLightEventRows[k].bit;
    return m;
}

// Puts each text into column 2, the value column, for its CV.
CvTable stored(std::initializer_list<std::pair<int, const char*>> cells) {
    CvTable t;
    for (const auto& [cv, text] : cells)
        t.set(cv, 2, QString::fromUtf8(text));
    return t;
}

// The masks and fields a load must produce. commands holds one value per row, CV172 to CV176.
// reported lists the rows loaded reports.
struct LoadCase {
    const char* name;
    std::initializer_list<std::pair<int, const char*>> cells;
    bool no_function;
    int events, directions, transistors, continuous;
    std::array<int, 5> commands;
    int cv100, cv96, cv99;
    std::vector<int> reported;
};

// Worked examples: CV100 21 = 1 + 4 + 16 ticks events 1, 4 and 16. 226 = 128 + 64 + 32 + 2 ticks
// only event 2 but keeps 226 in the field. CV96 255 ticks directions 31 and stores 31. CV99 37 =
// 32 + 5 gives transistors 5. CV173 133 = 128 + 5 gives row 1 command 5 and row 1 continuous. With
// several continuous rows, only the last keeps it and each later row is reported, so three rows
// give {1, 4}. Values 300 and 257 count as none.
TEST(LightEventLoad, StoredValuesBecomeBoxesAndFields) {
    const LoadCase cases[] = {
        {"CV100 0", {{100, "0"}}, true, 0, 0, 0, 0, {}, 0, 0, 0, {}},
        {"CV100 empty", {}, true, 0, 0, 0, 0, {}, 0, 0, 0, {}},
        {"CV100 not a number", {{100, "x"}}, true, 0, 0, 0, 0, {}, 0, 0, 0, {}},
        {"bit 7 only", {{100, "128"}}, false, 0, 0, 0, 0, {}, 128, 0, 0, {}},
        {"events 1, 4, 16", {{100, "21"}}, false, 21, 0, 0, 0, {}, 21, 0, 0, {}},
        {"bits 5 to 7 stay in the field", {{100, "226"}}, false, 2, 0, 0, 0, {}, 226, 0, 0, {}},
        {"CV96 ticks directions without events",
         {{100, "0"}, {96, "255"}},
         true,
         0,
         31,
         0,
         0,
         {},
         0,
         31,
         0,
         {}},
        {"CV99 high bits only", {{100, "1"}, {99, "224"}}, false, 1, 0, 0, 0, {}, 1, 0, 0, {}},
        {"CV99 and CV96 bits 0 to 4",
         {{100, "3"}, {99, "37"}, {96, "6"}},
         false,
         3,
         6,
         5,
         0,
         {},
         3,
         6,
         5,
         {}},
        {"command with continuous bit", {{173, "133"}}, true, 0, 0, 0, 2, {0, 5, 0, 0, 0}, 0, 0, 0, {}},
        {"a command no list names is kept", {{172, "100"}}, true, 0, 0, 0, 0, {100, 0, 0, 0, 0}, 0, 0, 0, {}},
        {"two continuous: the later keeps it",
         {{172, "130"}, {174, "129"}},
         true,
         0,
         0,
         0,
         4,
         {2, 0, 1, 0, 0},
         0,
         0,
         0,
         {2}},
        {"three continuous: reported per later one",
         {{172, "128"}, {173, "128"}, {176, "128"}},
         true,
         0,
         0,
         0,
         16,
         {},
         0,
         0,
         0,
         {1, 4}},
        {"a value beyond a byte counts as none",
         {{100, "300"}, {99, "257"}},
         true,
         0,
         0,
         0,
         0,
         {},
         0,
         0,
         0,
         {}},
    };
    for (const LoadCase& c : cases) {
        std::vector<int> reported;
        const LightEvents e = LightEvents::loaded(stored(c.cells), &reported);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.no_function, c.no_function);
        EXPECT_EQ(mask(e.event), c.events);
        EXPECT_EQ(mask(e.direction), c.directions);
        EXPECT_EQ(mask(e.transistor), c.transistors);
        EXPECT_EQ(mask(e.continuous), c.continuous);
        EXPECT_EQ(e.command, c.commands);
        EXPECT_EQ(e.cv100, c.cv100);
        EXPECT_EQ(e.cv96, c.cv96);
        EXPECT_EQ(e.cv99, c.cv99);
        EXPECT_EQ(reported, c.reported);
    }
}

struct EditCase {
    const char* name;
    std::initializer_list<std::pair<int, const char*>> cells;
    std::function<void(LightEvents&)> edit;
    bool no_function;
    int events, directions, transistors;
    int cv100, cv96, cv99;
};

// Fields follow the boxes. Ticking event 0 with event 1 stored makes CV100 1 + 2 = 3, dropping 128
// although row 1 holds command 4. Transistors 7 minus row 2 leaves 3, and ticking row 4 adds 16. A
// command adds 128, 1 + 128 = 129. Bit 7 goes only when the last command row is set back to 0.
TEST(LightEventEditing, RulesKeepFieldsWithBoxes) {
    const EditCase cases[] = {
        {"ticking an event drops the stored bit 7 from the field",
         {{100, "130"}, {173, "4"}},
         [](LightEvents& e) { e.event_clicked(0, true); },
         false,
         3,
         0,
         0,
         3,
         0,
         0},
        {"unticking the only event means no function",
         {{100, "2"}, {96, "2"}},
         [](LightEvents& e) { e.event_clicked(1, false); },
         true,
         0,
         0,
         0,
         0,
         0,
         0},
        {"no function clears the events but not the transistors",
         {{100, "5"}, {99, "3"}, {174, "2"}},
         [](LightEvents& e) { e.no_function_clicked(true); },
         true,
         0,
         0,
         3,
         0,
         0,
         3},
        {"unticking no function clears the events too",
         {{100, "0"}},
         [](LightEvents& e) {
             e.event_clicked(2, true);
             e.no_function_clicked(false);
         },
         false,
         0,
         0,
         0,
         0,
         0,
         0},
        {"unticking a transistor subtracts its bit",
         {{100, "1"}, {99, "7"}},
         [](LightEvents& e) { e.transistor_clicked(2, false); },
         false,
         1,
         0,
         3,
         1,
         0,
         3},
        {"ticking a transistor adds its bit",
         {{100, "1"}},
         [](LightEvents& e) { e.transistor_clicked(4, true); },
         false,
         1,
         0,
         16,
         1,
         0,
         16},
        {"a command sets bit 7",
         {{100, "1"}},
         [](LightEvents& e) { e.command_chosen(0, 5); },
         false,
         1,
         0,
         0,
         129,
         0,
         0},
        {"command 0 keeps bit 7 while another row has one",
         {{100, "129"}, {172, "3"}, {174, "2"}},
         [](LightEvents& e) { e.command_chosen(0, 0); },
         false,
         1,
         0,
         0,
         129,
         0,
         0},
        {"the last command 0 clears bit 7",
         {{100, "129"}, {172, "3"}, {174, "2"}},
         [](LightEvents& e) {
             e.command_chosen(0, 0);
             e.command_chosen(2, 0);
         },
         false,
         1,
         0,
         0,
         1,
         0,
         0},
    };
    for (const EditCase& c : cases) {
        LightEvents e = LightEvents::loaded(stored(c.cells));
        c.edit(e);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.no_function, c.no_function);
        EXPECT_EQ(mask(e.event), c.events);
        EXPECT_EQ(mask(e.direction), c.directions);
        EXPECT_EQ(mask(e.transistor), c.transistors);
        EXPECT_EQ(e.cv100, c.cv100);
        EXPECT_EQ(e.cv96, c.cv96);
        EXPECT_EQ(e.cv99, c.cv99);
    }
}

// Row 1 starts continuous. Ticking row 3 returns true and takes it over (mask 8). Unticking
// returns false, and ticking row 0 with nothing else ticked returns false, leaving mask 1.
TEST(LightEventEditing, OnlyOneCommandIsSentContinuously) {
    LightEvents e = LightEvents::loaded(stored({{173, "128"}}));
    EXPECT_TRUE(e.continuous_clicked(3, true));
    EXPECT_EQ(mask(e.continuous), 8);
    EXPECT_FALSE(e.continuous_clicked(3, false)) << "unticking runs nothing";
    EXPECT_FALSE(e.continuous_clicked(0, true)) << "no other box was ticked";
    EXPECT_EQ(mask(e.continuous), 1);
}

// The values of the light-event CVs in the save, after the fields are recomputed from the boxes.
TEST(LightEventSave, WrittenValuesComeFromTheBoxes) {
    struct Case {
        const char* name;
        std::function<void(LightEvents&)> edit;
        // Only the listed CVs are checked. find_if takes the first write of each.
        std::vector<std::pair<int, int>> expected; // cv, value
    } cases[] = {
        {"no function writes zeros but keeps the commands",
         [](LightEvents& e) {
             e.transistor = {true, true, false, false, false};
             e.command[2] = 5;
             e.no_function = true;
         },
         {{96, 0}, {100, 0}, {99, 0}, {174, 5}}},
        {"events and a command",
         [](LightEvents& e) {
             // Rows 0 and 4 give 1 + 16 = 17, and the command on row 2 adds 128, making 145.
             e.event = {true, false, false, false, true};
             e.command[2] = 5;
         },
         {{100, 145}, {174, 5}}},
        {"continuous without a command",
         [](LightEvents& e) { e.continuous[1] = true; },
         {{173, 128}, {100, 0}}},
        {"continuous with a command",
         [](LightEvents& e) {
             // Continuous with command 5 writes 128 + 5 = 133, and CV100 gets 128 because a
             // command exists.
             e.continuous[1] = true;
             e.command[1] = 5;
         },
         {{173, 133}, {100, 128}}},
        {"directions and transistors",
         [](LightEvents& e) {
             e.event = {true, true, false, false, false};
             e.direction = {false, true, false, false, false};
             // Transistor rows 2 and 3 give 4 + 8 = 12.
             e.transistor = {false, false, true, true, false};
         },
         {{100, 3}, {96, 2}, {99, 12}}},
        {"a stored command without a list entry",
         [](LightEvents& e) { e.command[4] = 100; },
         {{176, 100}, {100, 128}}},
    };
    for (const Case& c : cases) {
        LightEvents e;
        c.edit(e);
        e.recompute();
        const std::vector<CvWrite> writes = light_event_writes(e, 0);
        SCOPED_TRACE(c.name);
        for (const auto& [cv, value] : c.expected) {
            const auto it =
                std::find_if(writes.begin(), writes.end(), [cv](const CvWrite& w) { return w.cv == cv; });
            ASSERT_NE(it, writes.end()) << cv;
            EXPECT_EQ(it->value, value) << "CV" << cv;
        }
    }
}

TEST(LightEventSave, Cv98GetsTheLightFunction) {
    // Bits 5 to 7 are kept, bit 4 is set and bits 0 to 3 cleared. For example, 47 = 0b00101111
    // becomes 0b00110000 = 48, and 255 becomes 224 + 16 = 240.
    for (const auto& [stored_value, written] :
         {std::pair{7, 16}, {224, 240}, {255, 240}, {16, 16}, {0, 16}, {47, 48}})
        EXPECT_EQ(cv98_with_light_function(stored_value), written) << stored_value;
}

TEST(LightEventSave, TurnoutFirstThenLightsThenEvaluationsCleared) {
    // An empty state with 7 still writes the turnout values first, then the light CVs, CV98 = 16,
    // and then the clearing.
    const std::vector<CvWrite> writes = light_event_writes(LightEvents{}, 7);
    ASSERT_EQ(writes.size(), 67u);
    QStringList head;
    for (std::size_t i = 0; i < 13; ++i)
        head << QStringLiteral("%1=%2").arg(writes[i].cv).arg(writes[i].value);
    EXPECT_EQ(head.join(u' '),
              QStringLiteral("39=3 40=4 41=4 96=0 100=0 172=0 173=0 174=0 175=0 176=0 99=0 98=16 111=0"));
    // The turnout's three go without pauses; the rest with 0.1 s.
    for (std::size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(writes[i].pause_seconds, i < 3 ? std::optional<double>(0) : std::optional<double>(0.1))
            << i;
    std::set<int> cleared;
    // From index 12 on, every write is a zero, and its CV is collected.
    for (std::size_t i = 12; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i].value, 0);
        cleared.insert(writes[i].cv);
    }
    // The ranges hold 8 + 8 + 8 + 31 = 55 CVs, exactly the writes from index 12 to 66. Each must
    // appear, so each is cleared once and nothing else is.
    for (int cv = 101; cv <= 170; ++cv) {
        const bool evaluation =
            (cv <= 108) || (cv >= 111 && cv <= 118) || (cv >= 120 && cv <= 127) || cv >= 140;
        EXPECT_EQ(cleared.count(cv) == 1, evaluation) << "CV" << cv;
    }
}

} // namespace
