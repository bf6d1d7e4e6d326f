/*
 * Tests free helpers: bit-string formatting, prefix lookup in string lists and in the session's
 * main list, waiting while events are served, the Korrektur dialogs and the guess of a language
 * code from country names.
 */
#include "frame/language_guess.h"
#include "frame/session.h"
#include "frame/shared_procedures.h"

#include "platform/waits.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace velmor;

namespace {

// A value is rounded half up, so 4.5 gives 5 and 0.5 gives 1, and it is written in binary with at
// least eight digits, so 256 takes nine. Negative, NaN and infinite values give eight zeros.
TEST(FormatBits, Values) {
    const std::pair<double, const char*> cases[] = {
        {0, "00000000"},
        {5, "00000101"},
        {255, "11111111"},
        {256, "100000000"},
        {4.5, "00000101"},
        {0.5, "00000001"},
        {1, "00000001"},
        {128, "10000000"},
        {-3, "00000000"},
        {std::numeric_limits<double>::quiet_NaN(), "00000000"},
        {std::numeric_limits<double>::infinity(), "00000000"},
    };
    for (const auto& [v, bits] : cases)
        EXPECT_EQ(format_bits(v), bits) << v;
    // 1e300 is about 2 to the power 996.6, so its binary form has 997 digits.
    EXPECT_EQ(format_bits(1e300).size(), 997); // huge values still end
}

// The lookup is case-sensitive and returns the index of the first item that starts with the key,
// or 999 when none does. "CV1" hits "CV1 = 3" at 0 before "CV11", an empty key hits item 0, and a
// key longer than every item finds nothing.
TEST(FindListEntry, FirstItemThatBeginsWithTheKey) {
    const QStringList list = {"CV1 = 3", "CV11 = 0", "CV110 = 5", "cv12 = 1"};
    const struct {
        QStringList items;
        const char* key;
        int result;
    } cases[] = {
        {{}, "CV1", 999}, {list, "CV11", 1},   {list, "CV110", 2},
        {list, "", 0},    {list, "CV12", 999}, {list, "CV1 = 3 and more", 999},
        {list, "CV1", 0},
    };
    for (const auto& c : cases) {
        int found = -7;
        EXPECT_EQ(find_list_entry(c.items, c.key, found), c.result) << c.key;
        // found starts at -7 so a miss that wrote to it would show.
        EXPECT_EQ(found, c.result == 999 ? -7 : c.result) << c.key; // only a hit sets it
    }
}

// The session overload searches main_list and copies a hit into found_index; a miss leaves the
// previous index in place.
TEST(FindListEntry, OnTheMainListSetsFoundIndex) {
    Session s;
    s.main_list.setStringList({"CV1 = 3", "CV111 = 9"});
    s.found_index = 5;
    EXPECT_EQ(find_list_entry(s, "CV111"), 1);
    EXPECT_EQ(s.found_index, 1);
    EXPECT_EQ(find_list_entry(s, "CV2"), 999);
    EXPECT_EQ(s.found_index, 1);
}

// The 10 ms timer must fire during the wait, so the wait serves events, and at least 95 ms must
// pass before it returns.
TEST(WaitSeconds, ServesEventsAndReturnsAfterTheTime) {
    bool served = false;
    QTimer::singleShot(10, [&] { served = true; });
    QElapsedTimer clock;
    clock.start();
    wait_seconds(0.1 / timer_scale());
    EXPECT_TRUE(served);
    EXPECT_GE(clock.elapsed(), 95);
    bool early = false;
    QObject guard; // the queued call dies with this test instead of firing in the next one
    QTimer::singleShot(0, &guard, [&] { early = true; });
    // A wait of zero returns at once, so the zero-delay timer queued just before it has not run.
    wait_seconds(0);
    EXPECT_FALSE(early); // returns at once, without serving events
}

// Each show call builds a new dialog through the factory registered under its form name, so three
// calls load three times. The factory clears correction_changed, and a queued timer sets it and
// accepts, so a true value after the call shows that the dialog ran until it was accepted.
TEST(Korrektur, EachCallShowsAFreshDialog) {
    Session s;
    int loads = 0;
    for (const char* form : {"Korrektur40", "Korrektur41"}) {
        s.dialogs.add(form, [&loads, form](Session& session) {
            ++loads;
            session.results.correction_changed = false; // its load
            auto d = std::make_unique<QDialog>();
            d->setObjectName(form);
            QTimer::singleShot(0, d.get(), [&session, raw = d.get()] {
                session.results.correction_changed = true;
                raw->accept();
            });
            return d;
        });
    }
    show_korrektur40(s);
    EXPECT_TRUE(s.results.correction_changed);
    show_korrektur40(s);
    show_korrektur41(s);
    EXPECT_EQ(loads, 3);
}

// Names are matched without regard to case. Codes 1, 2, 4 and 5 come from the listed names; any
// other name, the empty one included, gives 3, as do "ESP" and "FRA".
TEST(LanguageGuess, CountryNames) {
    const std::pair<const char*, int> cases[] = {
        {"deu", 1}, {"DEU", 1},   {"swiss", 1}, {"nld", 2},   {"NLB", 2},        {"usa", 3},
        {"eng", 3}, {"spain", 4}, {"chile", 4}, {"CHILE", 4}, {"argentinen", 4}, {"france", 5},
        {"ESP", 3}, {"FRA", 3},   {"", 3},      {"xyz", 3},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(guess_language(name), code) << name;
}

// Each code 1 to 5 has a row of five names; the checks pin single entries of these rows.
TEST(LanguageGuess, WordingRows) {
    EXPECT_EQ(language_row(1).first(), "Deutsch");
    EXPECT_EQ(language_row(2).mid(3), (QStringList{"Spain", "France"}));
    EXPECT_EQ(language_row(3)[2], "English");
    EXPECT_EQ(language_row(4).mid(3), (QStringList{"Spaanse taal", "Franse taal"}));
    EXPECT_EQ(language_row(5)[4], QString::fromUtf8("Français"));
    for (int code = 1; code <= 5; ++code)
        EXPECT_EQ(language_row(code).size(), 5);
}

// Two-letter territory codes are looked up without regard to case and turned into three-letter
// names; an unknown code gives an empty name, and "AUT" then falls to the default code 3.
TEST(LanguageGuess, TerritoryToWindowsName) {
    EXPECT_EQ(country_abbreviation_for("DE"), "DEU");
    EXPECT_EQ(country_abbreviation_for("nl"), "NLD");
    EXPECT_EQ(guess_language(country_abbreviation_for("US")), 3);
    EXPECT_EQ(guess_language(country_abbreviation_for("AT")), 3); // "AUT" is in no list
    EXPECT_EQ(country_abbreviation_for("ZZ"), "");
}

} // namespace
