#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace velmor::sim {

// Variant switches of a device; unset fields keep the kind's own value.
struct DeviceOptions {
    std::optional<int> firmware;       // image byte 73 (ZR module: byte 479)
    std::optional<int> sublevel;       // image byte 72
    std::optional<int> chip_code;      // image byte 192 (0: 168 chip, 1: 328 chip)
    std::optional<bool> battery;       // types 7/8 below firmware 4: bit 5 of image byte 62
    std::optional<bool> byte80;        // image byte 80 (CV183/CV184 present on sublevel 4)
    std::optional<bool> lane_control;  // lane control on (CV161 written and listed)
    std::optional<int> hardware_code;  // ZR module: image byte 478
    std::optional<int> module_version; // ZR module: image byte 480
    // Battery decoders: the battery reading (image bytes 929/930) and the second one (865/866),
    // 0 to 32767; unaligned: byte 929 reads 255 until CV162 is written, which takes the reading.
    std::optional<int> battery_reading;
    std::optional<int> second_reading;
    std::optional<bool> unaligned;
};

// One (image position, value) entry of a device table; positions count from 1.
using ImageEntry = std::pair<int, int>;

struct WrittenCv {
    int cv = 0;
    int value = 0;
};

struct LiveValue {
    int selector = 0;
    int value = 0;
};

// A decoder or ZR module behind the programming unit: what it answers and what it holds.
class Device {
  public:
    // Kinds by type reply ("04", "14", "15", "16", "24" ... "28", "80", "81", "A7"),
    // and named variants such as "27-battery"; see kinds(). The image holds the factory values of the
    // model's standard-value file, each CV at its position, and the kind's own bytes.
    static std::optional<Device> make(const QString& kind, const DeviceOptions& options = {});
    static QStringList kinds();
    // One line per kind for --help.
    static QStringList kind_descriptions();

    // A device whose image byte p (and RAM byte p) holds recognisable_value(p), so a test
    // can tell which position a value came from. Nothing else is set.
    static Device recognisable(const QByteArray& type_reply);
    static int recognisable_value(int p); // p mod 251

    QString kind;
    QByteArray type_reply;    // the answer to "%"
    int decoder_type = 0;     // the program's code for the type reply (80 ZR module, 57 for "A7")
    QByteArray image;         // data bytes; image[p - 1] is image byte p (512 or 1024)
    QByteArray ram;           // working memory, answered to "RR"
    int ram_reply_size = 512; // bytes answered to "RR" (225 for battery decoders); 0: no answer
    std::vector<WrittenCv> written_cvs;
    std::optional<int> reading_after_cv162; // an unaligned battery decoder's reading, once CV162 is written
    std::vector<LiveValue> live_values;
    std::vector<QByteArray> maintenance_frames;

    int image_size() const { return int(image.size()); }
    int byte(int p) const; // 1-based; 0 outside the image
    void set_byte(int p, int value);
    // The image reply: data bytes and the sum byte.
    QByteArray image_reply() const;
    static int sum_byte(const QByteArray& data);

    // Where the unit stores CV cv in the image; 0 when it has no position.
    int cv_position(int cv) const;
    // The unit writing a CV: logged, and put at its image position.
    void write_cv(int cv, int value);
    // A CV's current value as the unit holds it (image byte, or a CV without position).
    std::optional<int> cv_value(int cv) const;
    // A maintenance entry: logged and put into the image's log.
    void write_maintenance(const QByteArray& frame);

    bool is_module() const { return decoder_type >= 80; }
    int firmware() const;
    int sublevel() const { return byte(72); }

  private:
    std::vector<std::pair<int, int>> cvs_without_position_; // (cv, value)
};

} // namespace velmor::sim
