// Dump rows, the Intel HEX export of a memory image, and the readers of HEX files.
#include "frame/session.h"
#include "sim/device.h"
#include "support/image_fixture.h"
#include "tools/image_file.h"
#include "tools/memory_image.h"
#include "tools/stk500.h"

#include "platform/text_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmor;

namespace {

// Each byte is i * 7 + 3 cut to its low eight bits, so neighbouring bytes differ and a misplaced
// byte shows. For example, index 0 gives 0x03, index 1 gives 0x0A, and index 37 gives 262, which
// is stored as 0x06.
QByteArray counting_bytes(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 7 + 3);
    return b;
}

// This takes the same path the export uses: the dump rows of the image, then the records built
// from them, ended by the record for that row count. The exported line count is therefore the row
// count plus one.
QStringList export_of(const QByteArray& image) {
    const QStringList rows = dump_rows(image);
    return hex_file_lines(rows, last_hex_record(int(rows.size())));
}

} // namespace

// A row is four address digits, two blanks and eight upper-case fields, each with a trailing
// blank: 4 + 2 + 8 * 3 = 30 characters. The second argument moves the first address, so the second
// row of 0x360 is 0x368.
TEST(DumpRows, AddressTwoBlanksAndEightFieldsEachFollowedByABlank) {
    QByteArray bytes = QByteArray::fromHex("00010aff7f8009a0"
                                           "1020304050607080");
    const QStringList rows = dump_rows(bytes);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], "0000  00 01 0A FF 7F 80 09 A0 ");
    EXPECT_EQ(rows[1], "0008  10 20 30 40 50 60 70 80 ");
    EXPECT_EQ(rows[0].size(), 30);
    EXPECT_EQ(dump_rows(bytes, 0x360).last(), "0368  10 20 30 40 50 60 70 80 ");

    // 1024 bytes make 128 rows, and the last starts at 1016 = 0x3F8. 512 bytes from 0x360 make 64
    // rows, and the last starts at 0x360 + 504 = 0x558.
    const QStringList image = dump_rows(QByteArray(1024, '\0'));
    EXPECT_EQ(image.size(), 128);
    EXPECT_EQ(image.last().left(4), "03F8");
    EXPECT_EQ(dump_rows(QByteArray(512, '\0'), 0x360).last().left(4), "0558");
}

TEST(HexExport, MatchesAHandMadeFile) {
    // 512 bytes: 0..255 twice. Checksums by hand, e.g. record 1: 0x10 + 0x00 + 0x10 + 0x00 +
    // (16 + ... + 31 = 376) = 0x198, so 0x100 - 0x98 = 0x68.
    QByteArray image(512, '\0');
    for (int i = 0; i < 512; ++i)
        image[i] = char(i & 0xFF);
    const QStringList lines = export_of(image);
    ASSERT_EQ(lines.size(), 33);
    // The checksum of record 0 works the same way: 0x10 + 0 + 0 + 0 + (0 + ... + 15 = 120) = 0x88,
    // so 0x100 - 0x88 = 0x78.
    EXPECT_EQ(lines[0], ":10000000000102030405060708090A0B0C0D0E0F78");
    EXPECT_EQ(lines[1], ":10001000101112131415161718191A1B1C1D1E1F68");
    EXPECT_EQ(lines[15], ":1000F000F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF88");
    // The address high byte is now 0x01, so the sum is one more than record 0 and the checksum is
    // one less (0x77).
    EXPECT_EQ(lines[16], ":10010000000102030405060708090A0B0C0D0E0F77");
    EXPECT_EQ(lines[31], ":1001F000F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF87");
    EXPECT_EQ(lines[32], ":00000001FF");

    // A record whose bytes sum to a multiple of 256 has the checksum 00.
    QByteArray zero_sum(16, '\0');
    zero_sum[0] = char(0xF0); // 16 + 0 + 0 + 0 + 0xF0 = 256
    QByteArray padded = zero_sum + QByteArray(496, '\0');
    EXPECT_EQ(export_of(padded)[0], ":10000000F000000000000000000000000000000000");

    // 1024 bytes give 64 data records of 16 bytes plus the end record. The last data record starts
    // at 0x3F0.
    const QStringList big = export_of(QByteArray(1024, char(0xFF)));
    ASSERT_EQ(big.size(), 65);
    EXPECT_EQ(big[63].left(9), ":1003F000");
    EXPECT_EQ(big[63].right(2), "0D"); // 0x10 + 0x03 + 0xF0 + 16 * 0xFF = 0x10F3
}

TEST(HexExport, RamRowsKeepTheirAddresses) {
    const QStringList rows = dump_rows(QByteArray(512, '\0'), 0x360);
    const QStringList lines = hex_file_lines(rows, last_hex_record(int(rows.size())));
    ASSERT_EQ(lines.size(), 33);
    // The address comes from the row text, so the first record sits at 0x0360. Its sum is 0x10 +
    // 0x03 + 0x60 = 0x73, and 0x100 - 0x73 = 0x8D.
    EXPECT_EQ(lines[0], ":1003600000000000000000000000000000000000" + QString("8D"));
    // The last data record is 31 records further on: 0x360 + 31 * 16 = 0x550.
    EXPECT_EQ(lines[31].left(7), ":100550");
}

TEST(HexExport, RoundTripsThroughBothReaders) {
    for (const int size : {512, 1024}) {
        SCOPED_TRACE(size);
        const QByteArray image = counting_bytes(size);
        const QStringList lines = export_of(image);
        // The programmer's reader checks every record and places it by address.
        EXPECT_EQ(stk500::eeprom_from_hex(lines), image);
        // The image-file reader takes exactly 512 bytes.
        const std::optional<QByteArray> expected = size == 512 ? std::optional(image) : std::nullopt;
        EXPECT_EQ(image_from_hex_lines(lines), expected);
    }
}

TEST(ImageFileReader, PairsDigitsInFileOrder) {
    const QByteArray image = counting_bytes(512);
    const QStringList sixteen = export_of(image);
    // The same bytes in 64 records of 8.
    QStringList eight;
    for (int k = 0; k < 64; ++k) {
        QString data;
        for (int i = 0; i < 8; ++i)
            data += QStringLiteral("%1").arg(quint8(image[8 * k + i]), 2, 16, QLatin1Char('0')).toUpper();
        // Each record is written with the checksum FF whatever its data. So this case also shows
        // that the image-file reader does not check checksums.
        eight << ":08" + QStringLiteral("%1").arg(8 * k, 4, 16, QLatin1Char('0')).toUpper() + "00" + data +
                     "FF";
    }
    eight << ":00000001FF";
    QStringList swapped = sixteen;
    swapped.swapItemsAt(0, 1);
    QByteArray swapped_image = image;
    swapped_image.replace(0, 16, image.mid(16, 16));
    swapped_image.replace(16, 16, image.mid(0, 16));
    // The test expectations show how this reader works. It joins the data digits of every line,
    // between the nine header characters and the two checksum digits, in file order. Only then
    // does it pair them into bytes.
    QStringList odd = sixteen;
    odd[0].insert(9, u'1'); // one more digit in the first line
    odd[1].remove(9, 1);    // one fewer in the second
    QByteArray shifted = image;
    // The inserted '1' becomes the high nibble of byte 0, and the old high nibble of image[0]
    // becomes its low nibble. Each later byte of the first line is then built from two
    // neighbouring original bytes.
    shifted[0] = char(0x10 | (quint8(image[0]) >> 4));
    for (int i = 1; i < 16; ++i)
        shifted[i] = char(((quint8(image[i - 1]) & 0x0F) << 4) | (quint8(image[i]) >> 4));
    // The second line lost its first digit, so the pairs realign from there on.
    shifted[16] = char(((quint8(image[15]) & 0x0F) << 4) | (quint8(image[16]) & 0x0F));

    const struct {
        const char* what;
        QStringList lines;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"16-byte records", sixteen, image},
        {"8-byte records", eight, image},
        {"records out of address order land in file order", swapped, swapped_image},
        {"an odd line shifts the pairing", odd, shifted},
        {"lines after the end record are not read", sixteen + QStringList{":10000000FFFF"}, image},
        {"short lines add nothing", QStringList{":0000", ":123456789A"} + sixteen, image},
        {"lower-case digits", QStringList(sixteen).replaceInStrings("A", "a"), image},
        {"too few digits", sixteen.mid(1), std::nullopt},
        {"too many digits", QStringList{sixteen[0]} + sixteen, std::nullopt},
        {"a character that is no digit", QStringList(sixteen).replaceInStrings(":1000000003", ":10000000G3"),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(image_from_hex_lines(c.lines), c.bytes) << c.what;
}

// The file for selector 4 holds a 512-byte export. The other file holds only an end record, and a
// 1024-byte image numbered with decoder type 7 is the target.
TEST(ImageFileReader, ReplacesTheFirst512BytesOnlyAndNothingOnFailure) {
    QTemporaryDir folder;
    const QByteArray first = counting_bytes(512);
    ASSERT_TRUE(write_text_lines(folder.filePath("EEPROM_04.hex"), export_of(first)).ok);
    ASSERT_TRUE(write_text_lines(folder.filePath("eeprom.hex"), QStringList{":00000001FF"}).ok);

    DecoderImage image = test::numbered_image(1024, 7);
    const DecoderImage before = image;
    EXPECT_EQ(load_image_hex(folder.path(), 4, image), ImageFileLoad::Loaded);
    // Only the first 512 bytes take the file's data. The upper half and the decoder type keep
    // their earlier values.
    EXPECT_EQ(image.bytes.left(512), first);
    EXPECT_EQ(image.bytes.mid(512), before.bytes.mid(512));
    EXPECT_EQ(image.decoder_type, 7);

    DecoderImage kept = before;
    // Selector 0 finds a file, but it has no data digits, so the result is Malformed. Selector 3
    // and a folder that does not exist find nothing. In neither case are the image bytes touched.
    EXPECT_EQ(load_image_hex(folder.path(), 0, kept), ImageFileLoad::Malformed);
    EXPECT_EQ(load_image_hex(folder.path(), 3, kept), ImageFileLoad::NoSuchFile);
    EXPECT_EQ(load_image_hex(folder.filePath("none"), 4, kept), ImageFileLoad::NoSuchFile);
    EXPECT_EQ(kept.bytes, before.bytes);
}

TEST(ImageFileReader, ShippedFilesAreTheSimulatorsFactoryImages) {
    const QString data = qEnvironmentVariable("VELMOR_DATA_DIR");
    // Selector 0 is checked against the simulator's "14" device and selector 4 against its "04"
    // device. Only the first 512 bytes of each factory image are compared, as that is all the
    // reader fills.
    for (const auto& [selector, kind] : {std::pair{0, "14"}, std::pair{4, "04"}}) {
        SCOPED_TRACE(kind);
        DecoderImage image;
        image.decoder_type = 0;
        ASSERT_EQ(load_image_hex(data, selector, image), ImageFileLoad::Loaded);
        EXPECT_EQ(image.bytes, sim::Device::make(kind)->image.left(512));
    }
}

TEST(HexValue, TwoDigitsOrZero) {
    // One or two hex digits of either case give their value. An empty text, a non-digit, a blank
    // or a third digit gives 0, so 0 is both a value and the failure result.
    const std::pair<const char*, int> cases[] = {{"00", 0}, {"0A", 10}, {"ff", 255}, {"FF", 255}, {"7", 7},
                                                 {"", 0},   {"G1", 0},  {"1 ", 0},   {"123", 0}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(hex_value(text), value) << text;
}
