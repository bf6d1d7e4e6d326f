#pragma once
#include "listing_tail.h"
#include "listing_ui.h"

#include "frame/session.h"

#include <QLocale>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The listing of battery decoders (types 7 and 8 with firmware 5 or 8, or below 4 with bit 5 of
// image byte 62 set): battery voltage against the window of CV162, the voltage levels CV167 to
// CV171, CV172 kept equal to CV162, and the four speed tables the decoder keeps in its RAM.
namespace velmor {

// What the battery listing asks of the programming unit.
struct BatteryLink {
    // The RAM block into session.link.ram_reply; false when it could not be read.
    std::function<bool()> read_ram;
    // Writes value into cv; true only when the unit acknowledged it (failures are reported by the link).
    std::function<bool(int cv, int value)> write;
    // A whole new read of the decoder; true when it took and listed a new image.
    std::function<bool()> read_again;
};
// The session's programming link and read-all.
BatteryLink session_battery_link(Session& s);

// The voltage a battery reading stands for: 1.1 V over 1023 steps, times 8.
double battery_volts(int reading);
// The locale's text of a voltage cut two places after its decimal separator ("5,16", "4.40", "8.8",
// "4"); "0" for 0.
QString volts_text(double volts, const QLocale& locale = QLocale());
// Such a text read back by the same locale, in tenths of a volt (halves to even); 0 when no number.
int volts_tenths(const QString& text, const QLocale& locale = QLocale());

// The voltage window of a CV162 value (its exact text "1" to "6"), in tenths, with the message
// that starts the warning above it.
struct BatteryWindow {
    int low = 0;
    int high = 0;
    int high_text = 0;
};
std::optional<BatteryWindow> battery_window(const QString& cv162);

// The message text naming the voltage class of a voltage in tenths; 0 for a voltage without one.
int voltage_class_text(int tenths);

// The five voltage levels CV167 to CV171 moved to a measured battery voltage.
struct LevelInputs {
    QString cv162; // CV162's value text
    int reading = 0;
    int tenths = 0;
    int cv173 = 0;
    int cv174 = 0;
    int cv175 = 0;
};
struct Levels {
    int anchor_cv = 0;           // the level the measured voltage stands for (167..171)
    std::array<int, 5> values{}; // CV167 to CV171
    bool in_byte_range() const;  // every value 0 to 255
};
// nullopt when the level table has no entry for the CV162 value and voltage.
std::optional<Levels> compute_levels(const LevelInputs& in);

// Lists a battery decoder. A source without a whole image lists nothing and says so in failure;
// when the listing wrote to the decoder and read it again, that read's listing stands and
// read_again is set: nothing of this run is kept.
ListingUi list_battery_cvs(Session& s, const ListingSource& source, const BatteryLink& link);

} // namespace velmor
