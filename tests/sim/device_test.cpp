/*
 * Checks the simulated device used in place of real hardware. Each type reply kind must build a
 * device whose image has the expected size, identity block and trailing sum. Speed step bytes must
 * pair with complements that add up to a fixed generation sum. The tests also check that variant
 * names and DeviceOptions set given bytes, and that battery readings align only on a CV162 write.
 * CV writes must land at the positions the listings read, and maintenance frames must fill log
 * slots in turn. Image positions are 1-based throughout.
 */
#include "sim/device.h"

#include <gtest/gtest.h>

using velmor::sim::Device;
using velmor::sim::DeviceOptions;

namespace {

// Records a test failure for a kind Device::make refuses and returns a default Device so the test
// can go on.
Device make(const char* kind, const DeviceOptions& options = {}) {
    auto d = Device::make(QString::fromLatin1(kind), options);
    EXPECT_TRUE(d) << kind;
    return d ? *d : Device{};
}

// Accepts packed BCD days 01 to 31: 1 to 9, 0x10 to 0x19, 0x20 to 0x29, 0x30 and 0x31.
bool valid_bcd_day(int c) {
    return (c >= 1 && c <= 9) || (c >= 0x10 && c <= 0x19) || (c >= 0x20 && c <= 0x29) || c == 0x30 ||
           c == 0x31;
}

} // namespace

// One expected identity per kind: type reply text, decoder type, image size in bytes, firmware and
// the chip code at byte 192.
struct KindCase {
    const char* kind;
    const char* reply;
    int decoder_type;
    int size;
    int firmware;
    int chip;
};

TEST(Device, EveryTypeReplyHasADeviceWithItsIdentity) {
    const KindCase cases[] = {
        {"04", "04", 0, 512, 2, 0},  {"14", "14", 0, 512, 3, 0},  {"15", "15", 1, 512, 3, 1},
        {"16", "16", 2, 512, 3, 1},  {"24", "24", 4, 512, 3, 0},  {"25", "25", 5, 512, 3, 1},
        {"26", "26", 6, 512, 3, 1},  {"27", "27", 7, 1024, 7, 1}, {"28", "28", 8, 1024, 3, 1},
        {"A7", "A7", 57, 512, 3, 1}, {"80", "80", 80, 512, 3, 1}, {"81", "81", 81, 512, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Device d = make(c.kind);
        EXPECT_EQ(d.type_reply, QByteArray(c.reply));
        EXPECT_EQ(d.decoder_type, c.decoder_type);
        EXPECT_EQ(d.image_size(), c.size);
        EXPECT_EQ(d.firmware(), c.firmware);
        // Modules keep their firmware at byte 479, decoders at byte 73.
        EXPECT_EQ(d.byte(d.is_module() ? 479 : 73), c.firmware);
        if (!d.is_module()) {
            EXPECT_EQ(d.sublevel(), 3);
        }
        EXPECT_EQ(d.byte(192), c.chip);

        // The reply is the data and their sum modulo 256.
        const QByteArray reply = d.image_reply();
        // The image reply is the whole image plus one sum byte.
        ASSERT_EQ(reply.size(), c.size + 1);
        int sum = 0;
        for (int p = 1; p <= c.size; ++p)
            sum += d.byte(p);
        // The last reply byte is the plain sum of bytes 1 to size, modulo 256.
        EXPECT_EQ(quint8(reply.back()), sum % 256);

        // Identity fields from byte 481: firmware text, maker, model, stamp.
        const QByteArray id = d.image.mid(480, 32);
        EXPECT_TRUE(id.startsWith(QByteArray("FW") + QByteArray::number(c.firmware).rightJustified(2, '0')))
            << id.constData();
        EXPECT_EQ(id.mid(8, 8), QByteArray("VELMOR  "));
        EXPECT_EQ(id.mid(16, 8).contains("ZR"), d.is_module());
        EXPECT_TRUE(QByteArray("CJSMF").contains(id[24]));
        EXPECT_TRUE(quint8(id[25]) >= 32 && quint8(id[25]) <= 41) << "year code the listings read alike";
        EXPECT_TRUE(valid_bcd_day(quint8(id[27])));
        EXPECT_TRUE(quint8(id[29]) >= 1 && quint8(id[29]) <= 9);
    }
}

TEST(Device, SpeedStepsCarryTheirComplementsToTheGenerationSum) {
    for (const char* kind : {"04", "14", "24", "27", "28"}) {
        SCOPED_TRACE(kind);
        const Device d = make(kind);
        // The generation sum is taken from the pair at bytes 1 and 2, which is step 28.
        const int generation = d.byte(1) + d.byte(2);
        EXPECT_TRUE(generation == 172 || generation == 184);
        // Step k sits at byte 57-2k with its complement at 58-2k: step 1 at 55 and 56, step 28 at
        // 1 and 2.
        for (int k = 1; k <= 28; ++k)
            EXPECT_EQ(d.byte(57 - 2 * k) + d.byte(58 - 2 * k), generation) << k;
        // CV2 and CV5 are speed steps 1 and 28.
        EXPECT_EQ(d.cv_value(2), d.cv_value(97));
        EXPECT_EQ(d.cv_value(5), d.cv_value(70));
    }
    // Kind 14 is built with the sum 184 and kind 04 with 172.
    EXPECT_EQ(make("14").byte(1) + make("14").byte(2), 184);
    EXPECT_EQ(make("04").byte(1) + make("04").byte(2), 172);
}

TEST(Device, Type78VariantsSelectTheirListings) {
    // Byte 62 bit 5 (CV22's battery mode) marks a battery decoder below firmware 4; firmware 5 and 8
    // are battery decoders anyway and have it set too, so CV162 to CV175 may be written.
    struct Case {
        const char* kind;
        int firmware;
        bool battery_bit;
        bool battery;
    } cases[] = {
        {"27", 7, false, false},       {"27-fw0", 0, false, false},   {"28-fw1", 1, false, false},
        {"28", 3, false, false},       {"27-fw4", 4, false, false},   {"28-fw6", 6, false, false},
        {"27-battery", 2, true, true}, {"28-battery", 5, true, true}, {"28-battery-fw8", 8, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const Device d = make(c.kind);
        EXPECT_EQ(d.byte(73), c.firmware);
        EXPECT_EQ((d.byte(62) & 32) != 0, c.battery_bit);
        // The reading is stored big-endian in bytes 929 and 930.
        const int reading = d.byte(929) * 256 + d.byte(930);
        if (c.battery) {
            // The reading lies inside CV162's window and CV172 agrees with CV162, so the
            // battery listing runs without prompts or writes.
            const double volts = 8 * 1.1 / (1023.0 / reading);
            EXPECT_EQ(d.cv_value(162), 3);
            EXPECT_GE(volts, 3.3);
            EXPECT_LE(volts, 4.5);
            EXPECT_EQ(d.cv_value(172), d.cv_value(162));
            EXPECT_GT(d.byte(865) * 256 + d.byte(866), 0);
            EXPECT_LT(d.byte(865), 128);
            // Battery decoders answer a RAM read with 225 bytes, all others here with 512.
            EXPECT_EQ(d.ram_reply_size, 225);
        } else {
            EXPECT_EQ(d.ram_reply_size, 512);
        }
        // None of these kinds has lane control switched on.
        EXPECT_EQ(d.byte(815), 0);
    }
}

TEST(Device, BatteryReadingsAndTheirAlignment) {
    DeviceOptions o;
    o.battery_reading = 700;
    o.second_reading = 0;
    Device d = make("28-battery", o);
    // DeviceOptions override both stored readings directly.
    EXPECT_EQ(d.byte(929) * 256 + d.byte(930), 700);
    EXPECT_EQ(d.byte(865) * 256 + d.byte(866), 0);
    // A decoder that has not measured for its setting: byte 929 reads 255 until CV162 is written.
    o.unaligned = true;
    d = make("27-battery", o);
    EXPECT_EQ(d.byte(929), 255);
    // Writing CV163 does not align the reading; only a write to CV162 does.
    d.write_cv(163, 1);
    EXPECT_EQ(d.byte(929), 255);
    d.write_cv(162, 2);
    EXPECT_EQ(d.cv_value(162), 2);
    // Once aligned, the configured reading of 700 appears at bytes 929 and 930.
    EXPECT_EQ(d.byte(929) * 256 + d.byte(930), 700);
    // Measured once: later writes keep the reading.
    d.set_byte(930, 1);
    // A further CV162 write keeps the changed byte 930, so the reading is not laid down again.
    d.write_cv(162, 3);
    EXPECT_EQ(d.byte(930), 1);
}

TEST(Device, Firmware4SpeedTableScalesToTheStoredSteps) {
    const Device d = make("27-fw4");
    const int top = d.byte(913) * 256 + d.byte(914);
    ASSERT_GT(d.byte(795), 0);
    // Scale is the top 16-bit entry, bytes 913 and 914, divided by the stored top step at byte 795
    // (CV5's position for 27-fw4).
    const double scale = double(top) / d.byte(795);
    for (int k = 1; k <= 28; ++k) {
        // Entry k sits at bytes 969-2k and 970-2k: k=1 at 967 and 968, k=28 at 913 and 914, the
        // top itself.
        const int entry = d.byte(969 - 2 * k) * 256 + d.byte(970 - 2 * k);
        EXPECT_EQ(int(std::lround(entry / scale)), d.byte(57 - 2 * k)) << k;
    }
    EXPECT_EQ(d.cv_value(2), d.byte(55));
    // Step 28's entry is the top, which divides back to byte 795, so CV5 equals both byte 795 and
    // byte 1.
    EXPECT_EQ(d.cv_value(5), d.byte(1));
}

TEST(Device, VariantsAndOptionsSetTheirBytes) {
    EXPECT_EQ(make("27-lane").byte(815), 1);
    EXPECT_EQ(make("27-lane").byte(792), 1);
    const Device b80 = make("27-byte80");
    EXPECT_EQ(b80.byte(80), 1);
    EXPECT_EQ(b80.sublevel(), 4);
    EXPECT_TRUE(b80.byte(219) & 2) << "CV56 bit 1 opens CV185 to CV200";
    EXPECT_EQ(make("80-hw43").byte(478), 43);
    const Device servos = make("28-fw6-lane");
    EXPECT_EQ(servos.byte(815), 1) << "lane control on";
    // 32812 is 128 * 256 + 44.
    EXPECT_EQ(servos.byte(353) * 256 + servos.byte(354), 32812) << "high byte of 128";
    EXPECT_EQ(servos.byte(355) * 256 + servos.byte(356), 256);
    EXPECT_EQ(make("27-fw6").byte(815), 1);
    EXPECT_EQ(make("27-fw6").byte(353), 0) << "no servo addresses";
    EXPECT_EQ(make("80").byte(480), 3) << "module version";

    DeviceOptions o;
    o.firmware = 6;
    o.sublevel = 4;
    o.chip_code = 0;
    const Device fw6 = make("28", o);
    EXPECT_EQ(fw6.byte(73), 6);
    EXPECT_EQ(fw6.byte(72), 4);
    EXPECT_EQ(fw6.byte(192), 0);
    // A type 28 at firmware 6 built through options leaves bytes 793 to 810 zero.
    for (int p = 793; p <= 810; ++p)
        EXPECT_EQ(fw6.byte(p), 0) << p;
    DeviceOptions m;
    m.firmware = 5;
    m.hardware_code = 43;
    const Device zr = make("80", m);
    EXPECT_EQ(zr.byte(479), 5);
    EXPECT_EQ(zr.byte(478), 43);
    DeviceOptions bat;
    bat.battery = true;
    EXPECT_TRUE(make("28-fw1", bat).byte(62) & 32);

    // An unknown kind yields no device, and A7 is listed among the kinds.
    EXPECT_FALSE(Device::make("29"));
    EXPECT_TRUE(Device::kinds().contains("A7"));
}

TEST(Device, WrittenCvLandsWhereTheListingsReadIt) {
    struct Case {
        const char* kind;
        int cv;
        int position; // 0: kept apart, no image byte
    } cases[] = {
        {"04", 1, 71},      {"04", 29, 189},      {"04", 59, 178},  {"04", 62, 186},    {"04", 69, 179},
        {"04", 100, 160},   {"04", 120, 321},     {"04", 138, 343}, {"04", 139, 344},   {"04", 7, 0},
        {"04", 140, 0},     {"A7", 180, 345},     {"A7", 181, 346}, {"27", 138, 769},   {"27", 160, 791},
        {"27", 184, 815},   {"27", 200, 831},     {"27", 117, 0},   {"27-fw4", 2, 794}, {"27-fw4", 5, 795},
        {"28-fw6", 170, 0}, {"28-fw6", 180, 811}, {"80", 1, 471},   {"80", 15, 367},    {"80", 28, 351},
        {"80", 59, 222},    {"80", 96, 368},      {"80", 100, 1},   {"80", 176, 85},    {"80", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " CV" << c.cv);
        Device d = make(c.kind);
        const QByteArray before = d.image;
        d.write_cv(c.cv, 77);
        // Position 0 means the CV is held apart from the image, so its value still reads back.
        EXPECT_EQ(d.cv_position(c.cv), c.position);
        EXPECT_EQ(d.cv_value(c.cv), 77);
        if (c.position > 0) {
            EXPECT_EQ(d.byte(c.position), 77);
        } else {
            EXPECT_EQ(d.image, before) << "a CV without a byte leaves the image alone";
        }
        // Each write is logged once in written_cvs, whether or not it touched the image.
        ASSERT_EQ(d.written_cvs.size(), 1u);
        EXPECT_EQ(d.written_cvs[0].cv, c.cv);
    }
    // Shared bytes read alike.
    Device d = make("14");
    // CV59 and CV27 share one byte, as do CV116 and CV24, so writing one changes the other's
    // reading.
    d.write_cv(59, 12);
    EXPECT_EQ(d.cv_value(27), 12);
    d.write_cv(116, 9);
    EXPECT_EQ(d.cv_value(24), 9);
}

TEST(Device, SpecialCvsKeepTheirImageForms) {
    Device d = make("27");
    // CV99: the listings show (152 - byte 157) / 2.
    d.write_cv(99, 25);
    // Byte 157 holds 152 - 2 * value, so 25 stores 102 and 0 stores 152.
    EXPECT_EQ(d.byte(157), 102);
    EXPECT_EQ(d.cv_value(99), 25);
    d.write_cv(99, 0);
    EXPECT_EQ((152 - d.byte(157)) / 2, 0);

    // A speed step keeps its complement.
    const int generation = d.byte(1) + d.byte(2);
    // Step 18 is at byte 57-36, which is 21, with its complement at 22.
    d.write_cv(80, 99); // step 18
    EXPECT_EQ(d.byte(21), 99);
    EXPECT_EQ(d.byte(22), generation - 99);

    // Firmware 4 also runs on the 16-bit table: the listing's scaled step shows the value.
    Device f4 = make("27-fw4");
    // Step 18's 16-bit entry is at bytes 969-36 and 970-36, that is 933 and 934.
    f4.write_cv(80, 99);
    const double scale = double(f4.byte(913) * 256 + f4.byte(914)) / f4.byte(795);
    EXPECT_EQ(int(std::lround((f4.byte(933) * 256 + f4.byte(934)) / scale)), 99);

    // The module keeps CV99 as a plain byte.
    Device zr = make("80");
    zr.write_cv(99, 17);
    // The module stores CV99 as the written value, with no transform.
    EXPECT_EQ(zr.byte(419), 17);
}

// CV70 is speed step 28 at byte 1: its complement at byte 2 takes the generation sum as it was
// before the write, so the decoder stays the generation it was.
TEST(Device, WritingSpeedStep28KeepsTheGenerationSum) {
    for (const char* kind : {"04", "14", "27", "28", "27-fw4"}) {
        SCOPED_TRACE(kind);
        Device d = make(kind);
        ASSERT_EQ(d.cv_position(70), 1);
        const int generation = d.byte(1) + d.byte(2);
        ASSERT_NE(d.byte(1), 99);
        d.write_cv(70, 99);
        EXPECT_EQ(d.byte(1), 99);
        // The complement is the old sum minus 99, so the pair still adds up to the same
        // generation.
        EXPECT_EQ(d.byte(2), generation - 99);
        EXPECT_EQ(d.byte(1) + d.byte(2), generation);
    }
}

TEST(Device, MaintenanceEntriesGoIntoTheLog) {
    Device d = make("28");
    // Both log slots start free at 255.
    ASSERT_EQ(d.byte(553), 255);
    ASSERT_EQ(d.byte(561), 255);
    // Header layout: address 2, 40 (byte 553), six characters and the code.
    QByteArray header = QByteArray("\x02\x28", 2) + "ABCDEF01";
    // Every maintenance frame ends with its sum_byte.
    header.append(char(Device::sum_byte(header)));
    d.write_maintenance(header);
    // The address bytes are not stored; the eight header characters fill bytes 553 to 560.
    EXPECT_EQ(d.image.mid(552, 8), QByteArray("ABCDEF01"));
    // Date layout: ddmmyy and the code, into the first free slots in turn.
    for (const char* entry : {"03072415", "04072416"}) {
        QByteArray frame(entry);
        frame.append(char(Device::sum_byte(frame)));
        d.write_maintenance(frame);
    }
    // Dated entries take the free slots from byte 561 on in steps of eight, leaving the slot at
    // 577 still 255.
    EXPECT_EQ(d.image.mid(560, 8), QByteArray("03072415"));
    EXPECT_EQ(d.image.mid(568, 8), QByteArray("04072416"));
    EXPECT_EQ(d.byte(577), 255);
    // All three frames, header included, are recorded in order.
    EXPECT_EQ(d.maintenance_frames.size(), 3u);
}

TEST(Device, RecognisableImageTellsPositionsApart) {
    const Device d = Device::recognisable("27");
    EXPECT_EQ(d.decoder_type, 7);
    ASSERT_EQ(d.image_size(), 1024);
    for (int p : {1, 71, 250, 251, 252, 769, 1024})
        EXPECT_EQ(d.byte(p), Device::recognisable_value(p)) << p;
    EXPECT_NE(Device::recognisable_value(71), Device::recognisable_value(72));
    // Kind 04's recognisable image has the 512-byte size of its type.
    EXPECT_EQ(Device::recognisable("04").image_size(), 512);
}
