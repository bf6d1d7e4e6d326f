#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <utility>

// What the vehicle setting dialogs compute: address CVs, light boxes, blue-light timing and the
// trailer test frame.
namespace velmor {

// A table or field text as a CV value: a whole number 0 to 255 (blanks around it allowed).
std::optional<int> cv_byte(const QString& text);

// ---- DCC addresses ----

enum class AddressKind { Short, Long };
constexpr int kShortAddressKind = 0; // CV29 of short addresses
constexpr int kLongAddressKind = 32; // CV29 of long addresses
constexpr int kSecondAddressBit = 2; // CV21: the decoder also answers to its second address

// A typed address as a whole number in the range of its kind (1 to 126, 128 to 9999).
std::optional<int> address_value(const QString& text, AddressKind kind);
// High and low CV of a long address; the high part is kept plain (no 192 added).
std::pair<int, int> long_address_cvs(int address);
bool uses_second_address(int cv21);
// CV21 with the second-address bit set or cleared and every other bit kept.
int with_second_address(int cv21, bool used);

// ---- light functions (CV24, CV60, CV61) ----

// The nine CV24 boxes in box order: light 1 to 4, left and right indicator, hazard lights (both
// indicator bits), blue light, front flasher.
inline constexpr std::array<int, 9> kLightBoxValues = {128, 4, 8, 16, 1, 2, 3, 32, 64};
constexpr int kLeftIndicatorBox = 4;
constexpr int kRightIndicatorBox = 5;
constexpr int kHazardBox = 6;
using LightBoxes = std::array<bool, 9>;
// Both indicator bits show as the hazard lights.
LightBoxes light_boxes(int cv24);
// The hazard lights stand for both indicator bits, whatever the indicator boxes say.
int light_value(const LightBoxes& boxes);

// CV60 and CV61: boxes for the values 1, 2 and 3, where 3 is 1 and 2 together.
using PairBoxes = std::array<bool, 3>;
// nullopt for a value outside 0 to 3.
std::optional<PairBoxes> pair_boxes(int value);
int pair_value(const PairBoxes& boxes);

// ---- blue lights ----

struct BlueLight {
    int first_cv;  // on time (0 always off, 255 always on)
    int second_cv; // off time
    int factory_first;
    int factory_second;
    int saved_message; // message text after the light's save
    int header_caption, back_caption, factory_caption, save_caption;
};
// Lights 1 to 4; light 3 has the lowest CVs.
inline constexpr std::array<BlueLight, 4> kBlueLights = {{
    {34, 35, 23, 76, 239, 41, 43, 42, 44},
    {36, 37, 19, 70, 240, 846, 854, 850, 858},
    {32, 33, 21, 78, 241, 847, 855, 851, 859},
    {136, 137, 20, 75, 242, 848, 856, 852, 860},
}};
enum class BlueMode { Flashing, AlwaysOff, AlwaysOn };
BlueMode blue_mode(int first_value);
// Time unit of the blue-light CVs.
constexpr int kBlueTickMs = 8;

// ---- trailer test ----

inline const QString kTrailerPortSettings = QStringLiteral("14400,o,8,2");
struct TrailerLights {
    bool left_indicator = false, right_indicator = false, driving_light = false, brake_light = false,
         light2 = false, blue_light = false;
    bool front_flasher = false, light3 = false, light4 = false;
};
// Speed step (0 to 28) and lights as the three bytes the trailer decoder takes.
QByteArray trailer_frame(int step, const TrailerLights& lights);

} // namespace velmor
