#include "device.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace velmor::sim {

namespace {

// Where each family keeps its CVs. Positions follow the memory-image listings; where two
// readers of one CV disagree, the listing wins:
//  - CV59 of the decoders is byte 178 (CV27's byte), as every decoder listing reads it; 222 is unused.
//  - CV138/CV139 of types 7 and 8 are bytes 769/770 (the CV + 631 run), not 343/344.
//  - Firmware 4 keeps CV2 and CV5 at 794/795 (also read as CV163/CV164), not at the speed-step bytes.
//  - Firmware 6 lists CV162 to CV179 without a value, so they get no byte.
//  - The ZR module's CV1 is byte 471, CV28 byte 351, CV59 byte 222 (the module's own map).
enum class Family { decoder, type57, type78, module };

int core_position(int cv) {
    switch (cv) {
    case 1:
        return 71;
    case 2:
        return 55;
    case 3:
        return 339;
    case 5:
        return 1;
    case 11:
        return 346;
    case 12:
        return 347;
    case 13:
        return 349;
    case 14:
        return 350;
    case 15:
        return 340;
    case 16:
        return 341;
    case 17:
        return 187;
    case 18:
        return 188;
    case 19:
        return 342;
    case 20:
        return 64;
    case 21:
        return 63;
    case 22:
        return 62;
    case 23:
        return 60;
    case 24:
        return 176;
    case 25:
        return 146;
    case 26:
        return 130;
    case 27:
        return 178;
    case 28:
        return 177;
    case 29:
        return 189;
    case 59:
        return 178;
    case 60:
        return 223;
    case 61:
        return 224;
    case 98:
        return 158;
    case 99:
        return 157;
    default:
        break;
    }
    if (cv >= 30 && cv <= 58) return cv + 163;
    if (cv >= 62 && cv <= 69) return 248 - cv;
    if (cv >= 70 && cv <= 97) return 2 * cv - 139;
    if (cv >= 100 && cv <= 116) return cv + 60;
    if (cv >= 120 && cv <= 137) return cv + 201;
    return 0;
}

int module_position(int cv) {
    switch (cv) {
    case 1:
        return 471;
    case 11:
        return 346;
    case 12:
        return 347;
    case 13:
        return 349;
    case 14:
        return 350;
    case 15:
        return 367;
    case 17:
        return 342;
    case 18:
        return 343;
    case 22:
        return 462;
    case 23:
        return 463;
    case 24:
        return 464;
    case 28:
        return 351;
    case 29:
        return 189;
    case 30:
        return 353;
    case 59:
        return 222;
    case 92:
        return 420;
    case 96:
        return 368;
    default:
        break;
    }
    if (cv >= 31 && cv <= 42) return cv + 324;
    if (cv >= 43 && cv <= 58) return cv + 326;
    if (cv >= 60 && cv <= 91) return cv + 325;
    if (cv >= 97 && cv <= 99) return cv + 320;
    if (cv >= 100 && cv <= 108) return cv - 99;
    if (cv >= 111 && cv <= 118) return cv - 93;
    if (cv >= 120 && cv <= 135) return cv - 87;
    if (cv >= 140 && cv <= 176) return cv - 91;
    return 0;
}

int position_for(Family family, int firmware, int cv) {
    switch (family) {
    case Family::module:
        return module_position(cv);
    case Family::decoder:
        if (cv == 138) return 343;
        if (cv == 139) return 344;
        return core_position(cv);
    case Family::type57:
        if (cv == 138) return 343;
        if (cv == 139) return 344;
        if (cv == 180) return 345;
        if (cv == 181) return 346;
        return core_position(cv);
    case Family::type78:
        if (firmware == 4 && cv == 2) return 794;
        if (firmware == 4 && cv == 5) return 795;
        if (firmware == 6 && cv >= 162 && cv <= 179) return 0;
        if (cv >= 138 && cv <= 200) return cv + 631;
        return core_position(cv);
    }
    return 0;
}

Family family_of(int decoder_type) {
    if (decoder_type >= 80) return Family::module;
    if (decoder_type == 57) return Family::type57;
    if (decoder_type == 7 || decoder_type == 8) return Family::type78;
    return Family::decoder;
}

int decoder_type_for(const QByteArray& reply) {
    static const std::pair<const char*, int> table[] = {{"04", 0}, {"14", 0},  {"15", 1},  {"16", 2},
                                                        {"24", 4}, {"25", 5},  {"26", 6},  {"27", 7},
                                                        {"28", 8}, {"80", 80}, {"81", 81}, {"A7", 57}};
    for (const auto& [text, type] : table)
        if (reply == text) return type;
    return -1;
}

// The factory values of a model: (cv, value) from the "Werkswert" column of its standard-value file,
// built into the simulator from the program's data folder.
using CvTable = std::vector<std::pair<int, int>>;

CvTable factory_values(const char* standard_file) {
    CvTable table;
    QFile file(QStringLiteral(":/velmor-sim/factory/") + QLatin1String(standard_file));
    if (!file.open(QIODevice::ReadOnly)) return table;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(';');
        if (fields.size() < 3) continue;
        bool cv_ok = false, value_ok = false;
        const int cv = fields[0].toInt(&cv_ok);
        const int value = fields[2].toInt(&value_ok);
        if (cv_ok && value_ok) table.emplace_back(cv, value); // the heading line has no number
    }
    return table;
}

struct KindDef {
    const char* name;
    const char* reply;
    const char* standard;    // the model's standard-value file (its factory values)
    const char* model;       // identity field 4 (8 characters)
    const char* description; // for --help
    char letter;             // identity stamp type letter
    int firmware;
    int sublevel;
    int chip;
    int generation; // bytes 1 and 2 (speed step 28 and its complement) add up to this
    bool battery = false;
    bool byte80 = false;
    bool lane = false;
    int hardware_code = 0;
    bool servos = false; // servo 1 at 128 * 256 + 44 (high byte 128), servo 2 at 256
};

// One row per type reply and per variant worth picking by name.
const KindDef kKinds[] = {
    {"04", "04", "CV_Standart172.txt", "VM04    ", "VM04 first generation (type 0, 168 chip)", 'C', 2, 3, 0,
     172},
    {"14", "14", "CV_Standart180.txt", "VM04    ", "VM04 second generation (type 0, 168 chip)", 'C', 3, 3, 0,
     184},
    {"15", "15", "CV_Standart172_v1_5.txt", "VM05    ", "VM05 (type 1)", 'J', 3, 3, 1, 172},
    {"16", "16", "CV_Standart172_v1_6.txt", "VM06    ", "VM06 (type 2)", 'S', 3, 3, 1, 172},
    {"24", "24", "CV_Standart180.txt", "VM04-N  ", "VM04 new generation (type 4, 168 chip)", 'C', 3, 3, 0,
     184},
    {"25", "25", "CV_Standart_November12_5.txt", "VM05-N  ", "VM05 new generation (type 5)", 'J', 3, 3, 1,
     172},
    {"26", "26", "CV_Standart_November12_6.txt", "VM06-N  ", "VM06 new generation (type 6)", 'S', 3, 3, 1,
     172},
    {"27", "27", "CV_Standart_vm07_F5.txt", "VM07    ", "VM07 (type 7), firmware 7", 'F', 7, 3, 1, 172},
    {"28", "28", "CV_Standart_vm08_F3.txt", "VM08    ", "VM08 (type 8), firmware 3", 'F', 3, 3, 1, 172},
    {"A7", "A7", "CV_Standart_an07.txt", "VM07-A  ", "type 57 decoder", 'C', 3, 3, 1, 172},
    {"80", "80", "CV_Standart_Receiver_240216.txt", "ZR-MOD  ", "ZR module, version 3", 'M', 3, 3, 1, 0},
    {"81", "81", "CV_Standart_Receiver_240216.txt", "ZR-MOD81", "ZR module variant (type 81)", 'M', 3, 3, 1,
     0},
    {"27-fw0", "27", "CV_Standart_vm07.txt", "VM07    ", "VM07, firmware 0", 'F', 0, 3, 1, 172},
    {"27-fw4", "27", "CV_Standart_vm07_F3.txt", "VM07    ", "VM07, firmware 4 (16-bit speed table)", 'F', 4,
     3, 1, 172},
    {"27-lane", "27", "CV_Standart_vm07_F5.txt", "VM07    ", "VM07, firmware 7, lane control on", 'F', 7, 3,
     1, 172, false, false, true},
    {"27-byte80", "27", "CV_Standart_vm07_F4.txt", "VM07    ",
     "VM07, firmware 7, sublevel 4, image byte 80 set", 'F', 7, 4, 1, 172, false, true},
    {"27-battery", "27", "CV_Standart_vm07.txt", "VM07-B  ",
     "VM07 battery decoder, firmware 2 (byte 62 bit 5)", 'F', 2, 3, 1, 172, true},
    {"28-fw1", "28", "CV_Standart_vm08.txt", "VM08    ", "VM08, firmware 1", 'F', 1, 3, 1, 172},
    {"28-fw4", "28", "CV_Standart_vm08_F3.txt", "VM08    ", "VM08, firmware 4 (16-bit speed table)", 'F', 4,
     3, 1, 172},
    {"28-fw6", "28", "CV_Standart_vm08_F4.txt", "VM08    ", "VM08, firmware 6, sublevel 4", 'F', 6, 4, 1,
     172},
    {"27-fw6", "27", "CV_Standart_vm07_F4.txt", "VM07    ", "VM07, firmware 6, sublevel 4, lane control on",
     'F', 6, 4, 1, 172, false, false, true},
    {"28-fw6-lane", "28", "CV_Standart_vm07_F4.txt", "VM08    ",
     "VM08, firmware 6, sublevel 3, lane control on, servo addresses", 'F', 6, 3, 1, 172, false, false, true,
     0, true},
    {"28-battery", "28", "CV_Standart_vm08_F5.txt", "VM08-B  ", "VM08 battery decoder, firmware 5", 'F', 5, 3,
     1, 172, true},
    {"28-battery-fw8", "28", "CV_Standart_vm08_F5.txt", "VM08-B  ", "VM08 battery decoder, firmware 8", 'F',
     8, 3, 1, 172, true},
    {"28-lane", "28", "CV_Standart_vm07_F4.txt", "VM08    ", "VM08, firmware 3, lane control on", 'F', 3, 3,
     1, 172, false, false, true},
    {"80-hw43", "80", "CV_Standart_Receiver_240216.txt", "ZR-MOD  ", "ZR module, version 3, hardware code 43",
     'M', 3, 3, 1, 0, false, false, false, 43},
};

const KindDef* find_kind(const QString& name) {
    for (const auto& k : kKinds)
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

// Speed step k (1 to 28) of the stored tables: 5 rising to 160.
int speed_step(int k) {
    return 5 + int(std::lround((k - 1) * 155.0 / 27.0));
}

void put_text(QByteArray& image, int p, const QByteArray& text, int width) {
    for (int i = 0; i < width; ++i)
        image[p - 1 + i] = i < text.size() ? text[i] : ' ';
}

} // namespace

int Device::byte(int p) const {
    return p >= 1 && p <= image.size() ? quint8(image[p - 1]) : 0;
}

void Device::set_byte(int p, int value) {
    if (p >= 1 && p <= image.size()) image[p - 1] = char(value & 0xFF);
}

int Device::sum_byte(const QByteArray& data) {
    int sum = 0;
    for (char c : data)
        sum = (sum + quint8(c)) & 0xFF;
    return sum;
}

QByteArray Device::image_reply() const {
    return image + char(sum_byte(image));
}

int Device::firmware() const {
    return is_module() ? byte(479) : byte(73);
}

int Device::cv_position(int cv) const {
    if (cv < 1 || cv > 256) return 0;
    const int p = position_for(family_of(decoder_type), is_module() ? 0 : byte(73), cv);
    return p <= image_size() ? p : 0;
}

void Device::write_cv(int cv, int value) {
    written_cvs.push_back({cv, value});
    const int p = cv_position(cv);
    if (p == 0) {
        auto it = std::find_if(cvs_without_position_.begin(), cvs_without_position_.end(),
                               [cv](const auto& e) { return e.first == cv; });
        if (it != cvs_without_position_.end())
            it->second = value;
        else
            cvs_without_position_.emplace_back(cv, value);
        return;
    }
    const Family family = family_of(decoder_type);
    if (family != Family::module && cv == 99) {
        // The image keeps CV99 as 152 - 2 x value; the listings show (152 - byte) / 2.
        set_byte(p, 152 - 2 * value);
        return;
    }
    // CV70 is byte 1 itself: the generation sum is taken before the write changes it.
    const int generation = byte(1) + byte(2);
    set_byte(p, value);
    if (cv == 162 && reading_after_cv162) {
        // The decoder measures the battery anew for the setting it was given.
        set_byte(929, *reading_after_cv162 >> 8);
        set_byte(930, *reading_after_cv162 & 0xFF);
        reading_after_cv162.reset();
    }
    if (family != Family::module && cv >= 70 && cv <= 97) {
        // Each speed step byte has its complement above it; the pair adds up to the generation sum.
        set_byte(p + 1, generation - value);
        if (family == Family::type78 && byte(73) == 4) {
            // Firmware 4 runs on the 16-bit table, scaled by its top entry against CV5 (byte 795).
            const int k = 98 - cv;
            const int top = byte(913) * 256 + byte(914);
            const int scale = byte(795) > 0 && top > 0 ? top / byte(795) : 4;
            const int entry = std::clamp(value * std::max(scale, 1), 0, 0x7FFF);
            set_byte(969 - 2 * k, entry >> 8);
            set_byte(970 - 2 * k, entry & 0xFF);
        }
    }
}

std::optional<int> Device::cv_value(int cv) const {
    const int p = cv_position(cv);
    if (p == 0) {
        for (const auto& [n, v] : cvs_without_position_)
            if (n == cv) return v;
        return std::nullopt;
    }
    if (!is_module() && cv == 99) {
        const int x = byte(p);
        if (x == 0) return 0;
        if ((152 - x) % 2 != 0) return std::nullopt;
        return (152 - x) / 2;
    }
    return byte(p);
}

void Device::write_maintenance(const QByteArray& frame) {
    maintenance_frames.push_back(frame);
    if (frame.size() == 11) {
        // Header layout: bytes 1 and 2 address the record, then 6 characters and the code.
        const int address = quint8(frame[0]) * 256 + quint8(frame[1]);
        for (int i = 0; i < 8; ++i)
            set_byte(address + 1 + i, quint8(frame[2 + i]));
        return;
    }
    if (frame.size() != 9) return;
    // Date layout: the decoder puts the entry into the first free slot of the log.
    for (int k = 0; k <= 16; ++k) {
        const int p = 561 + 8 * k;
        if (p + 7 > image_size()) return;
        if (byte(p) != 255) continue;
        for (int i = 0; i < 8; ++i)
            set_byte(p + i, quint8(frame[i]));
        return;
    }
}

QStringList Device::kinds() {
    QStringList out;
    for (const auto& k : kKinds)
        out << QLatin1String(k.name);
    return out;
}

QStringList Device::kind_descriptions() {
    QStringList out;
    for (const auto& k : kKinds)
        out << QStringLiteral("%1  %2 (type reply \"%3\")")
                   .arg(QLatin1String(k.name), -15)
                   .arg(QLatin1String(k.description), QLatin1String(k.reply));
    return out;
}

std::optional<Device> Device::make(const QString& kind, const DeviceOptions& options) {
    const KindDef* def = find_kind(kind);
    if (!def) return std::nullopt;

    Device d;
    d.kind = QLatin1String(def->name);
    d.type_reply = def->reply;
    d.decoder_type = decoder_type_for(d.type_reply);
    const Family family = family_of(d.decoder_type);
    const int firmware = options.firmware.value_or(def->firmware);
    const int sublevel = options.sublevel.value_or(def->sublevel);
    const int chip = options.chip_code.value_or(def->chip);
    const bool byte80 = options.byte80.value_or(def->byte80);
    const bool lane = options.lane_control.value_or(def->lane);
    const bool battery =
        family == Family::type78 &&
        (firmware == 5 || firmware == 8 || (firmware < 4 && options.battery.value_or(def->battery)));

    // Erased memory reads 255; every byte a listing reads is set below.
    d.image = QByteArray(family == Family::type78 ? 1024 : 512, char(0xFF));
    // Every CV at its position holds its factory value; CVs the model's file does not list hold 0.
    for (int cv = 1; cv <= 256; ++cv)
        if (const int p = position_for(family, firmware, cv); p > 0 && p <= d.image_size()) d.set_byte(p, 0);
    for (const auto& [cv, value] : factory_values(def->standard)) {
        const int p = position_for(family, firmware, cv);
        if (p == 0 || p > d.image_size()) continue;
        // CV99 is kept as 152 - 2 x value, its factory 0 as 0.
        if (family != Family::module && cv == 99)
            d.set_byte(p, value == 0 ? 0 : 152 - 2 * value);
        else
            d.set_byte(p, value);
    }

    if (family == Family::module) {
        d.set_byte(459, d.decoder_type == 81 ? 2 : 1);
        d.set_byte(477, 0);
        d.set_byte(478, options.hardware_code.value_or(def->hardware_code));
        d.set_byte(479, firmware);
        d.set_byte(480, options.module_version.value_or(3));
    } else {
        // Speed steps with their complements; types 0 to 6 keep a reset copy 256 bytes further on.
        for (int k = 1; k <= 28; ++k) {
            const int p = 57 - 2 * k;
            const int step = d.byte(p);
            d.set_byte(p + 1, def->generation - step);
            if (family == Family::decoder) {
                d.set_byte(p + 256, step);
                d.set_byte(p + 257, def->generation - step);
            }
        }
        d.set_byte(59, 17);
        d.set_byte(72, sublevel);
        d.set_byte(73, firmware);
        d.set_byte(74, 0);
        d.set_byte(77, 0);
        d.set_byte(78, 0);
        d.set_byte(80, byte80 ? 1 : 0);
        // CV56 bit 1 opens CV185 to CV200 when image byte 80 is set.
        if (family == Family::type78 && byte80) d.set_byte(219, d.byte(219) | 2);
    }
    d.set_byte(192, chip);

    if (family == Family::type78) {
        // Lane control: byte 815 for firmware 0-3, 6 and 7, byte 792 (CV161) for firmware 4 and battery.
        d.set_byte(814, lane ? 1 : 0);
        d.set_byte(815, lane ? 1 : 0);
        d.set_byte(792, lane ? 1 : 0);
        for (int p = 353; p <= 356; ++p)
            d.set_byte(p, 0); // no servo addresses
        if (def->servos) {
            d.set_byte(353, 128);
            d.set_byte(354, 44);
            d.set_byte(355, 1);
        }
        if (firmware == 4) {
            // CV2 and CV5 live apart; the 16-bit table holds the speed steps times 4.
            d.set_byte(794, d.byte(55));
            d.set_byte(795, d.byte(1));
            for (int k = 1; k <= 28; ++k) {
                const int entry = d.byte(57 - 2 * k) * 4;
                d.set_byte(969 - 2 * k, entry >> 8);
                d.set_byte(970 - 2 * k, entry & 0xFF);
            }
        }
        if (battery) {
            // CV22 bit 5: the battery mode, under which CV162 to CV175 may be written.
            d.set_byte(62, d.byte(62) | 32);
            // Battery readings: 465 is 4.0 V, inside CV162's window.
            const int reading = std::clamp(options.battery_reading.value_or(465), 0, 0x7FFF);
            const int second = std::clamp(options.second_reading.value_or(465), 0, 0x7FFF);
            d.set_byte(929, reading >> 8);
            d.set_byte(930, reading & 0xFF);
            d.set_byte(865, second >> 8);
            d.set_byte(866, second & 0xFF);
            if (options.unaligned.value_or(false)) {
                d.set_byte(929, 255);
                d.set_byte(930, 255);
                d.reading_after_cv162 = reading;
            }
        }
        if (firmware == 6) {
            // CV162 to CV179 have no byte here; map readers that still look there find 0.
            for (int p = 793; p <= 810; ++p)
                d.set_byte(p, 0);
        }
        if (firmware != 4 && !battery) {
            d.set_byte(929, 0);
            d.set_byte(930, 0);
        }
        // Working memory: four stored speed tables, step 28 first, two bytes apart.
        d.ram = QByteArray(512, char(0));
        for (int t = 1; t <= 4; ++t)
            for (int s = 1; s <= 28; ++s)
                d.ram[56 * (t - 1) + 57 - 2 * s - 1] = char(speed_step(s) + 2 * (t - 1));
        d.ram_reply_size = battery ? 225 : 512;
    } else {
        d.ram_reply_size = 0;
    }

    // Identity fields from byte 481: firmware text, maker, model, stamp.
    const QByteArray firmware_text = QStringLiteral("FW%1.%2")
                                         .arg(firmware, 2, 10, QLatin1Char('0'))
                                         .arg(family == Family::module ? 3 : sublevel)
                                         .toLatin1();
    put_text(d.image, 481, firmware_text, 8);
    put_text(d.image, 489, "VELMOR", 8);
    put_text(d.image, 497, def->model, 8);
    // Stamp: letter, year code 0x24 (2024), serial digit, BCD day 0x15, serial digit, month 3, serial tail.
    const QByteArray stamp =
        QByteArray(1, def->letter) + char(0x24) + '0' + char(0x15) + '4' + char(0x03) + d.type_reply.left(2);
    put_text(d.image, 505, stamp, 8);
    return d;
}

Device Device::recognisable(const QByteArray& type_reply) {
    Device d;
    d.kind = QStringLiteral("recognisable");
    d.type_reply = type_reply;
    d.decoder_type = decoder_type_for(type_reply);
    const int size = (d.decoder_type == 7 || d.decoder_type == 8) ? 1024 : 512;
    d.image.resize(size);
    for (int p = 1; p <= size; ++p)
        d.image[p - 1] = char(recognisable_value(p));
    d.ram = QByteArray(512, char(0));
    for (int p = 1; p <= 512; ++p)
        d.ram[p - 1] = char(recognisable_value(p));
    d.ram_reply_size = size == 1024 ? 512 : 0;
    return d;
}

int Device::recognisable_value(int p) {
    return p % 251;
}

} // namespace velmor::sim
