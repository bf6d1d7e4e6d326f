// The memory-image and RAM views: what they show and the HEX files they save.
#include "tools_fixture.h"

#include "frame/launchers.h"
#include "platform/prompts.h"
#include "platform/text_file.h"
#include "support/image_fixture.h"
#include "tools/eeprom_view.h"
#include "tools/memory_image.h"
#include "tools/ram_view.h"
#include "tools/stk500.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>

using namespace velmor;
using namespace velmor::test;

namespace {

// Reads saved files back as lines and exposes the kept image bytes, so they can be compared with
// what a HEX file decodes to.
class DumpViewTest : public ToolsTest {
  protected:
    QStringList file(const QString& path) { return read_text_lines(path).lines; }
    static QByteArray view_bytes(const Session& s) { return s.image.bytes; }
};

} // namespace

// With no kept image the list stays empty despite a serial reply. Each row shows eight bytes, so
// 1024 bytes give 128 rows ending at 03F8 and 512 give 64 rows ending at 01F8.
TEST_F(DumpViewTest, MemoryImageViewShowsOnlyTheKeptImage) {
    // A later exchange's reply is never taken for the image.
    s.link.serial_reply = QByteArray(1025, 'x');
    {
        EEPROM view(s);
        EXPECT_EQ(view.List1->count(), 0);
    }
    for (const auto& [size, type, rows] :
         {std::tuple{1024, 7, 128}, std::tuple{512, 0, 64}, std::tuple{512, 80, 64}}) {
        s.image = numbered_image(size, type);
        EEPROM view(s);
        ASSERT_EQ(view.List1->count(), rows);
        // Byte p of a numbered image holds p mod 251, so the first row reads 01 to 08.
        EXPECT_EQ(view.List1->item(0)->text(), "0000  01 02 03 04 05 06 07 08 ");
        EXPECT_EQ(view.List1->item(rows - 1)->text().left(4), size == 1024 ? "03F8" : "01F8");
        EXPECT_EQ(view.windowTitle(), "c845");
        EXPECT_EQ(view.Command1->text(), "c869");
    }
}

// Without a kept image the launcher only shows m20 and never calls the registered dialog factory.
// With an image kept, the factory runs.
TEST_F(DumpViewTest, MenuEntrySaysSoWhenNoImageIsKept) {
    bool shown = false;
    s.dialogs.add("EEPROM", [&](Session&) {
        shown = true;
        return std::unique_ptr<QDialog>();
    });
    prompts.expect_answer(Answer::Ok);
    run_launcher(s, "mnu_eeprom_show");
    EXPECT_EQ(prompts.messages(), QStringList{"m20"});
    EXPECT_FALSE(shown);
    s.image = numbered_image(512, 0);
    run_launcher(s, "mnu_eeprom_show");
    EXPECT_TRUE(shown);
}

TEST_F(DumpViewTest, SavesIntoTheUserFoldersEepromFolder) {
    s.image = numbered_image(1024, 8);
    s.files.list_file_path = "/lists/vehicle.txt";
    EEPROM view(s);
    const QString folder = user.path() + "/EEPROM";
    prompts.expect_text(folder + "/image.hex");
    view.Command1->click();
    EXPECT_TRUE(QDir(folder).exists());
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].file.folder, folder);
    EXPECT_EQ(prompts.shown()[0].file.file_name, "*.hex");
    // The dialog offers HEX files, so a name typed without an ending gets ".hex".
    EXPECT_EQ(with_filter_suffix(folder + "/image", prompts.shown()[0].file.filter), folder + "/image.hex");
    const QStringList lines = file(folder + "/image.hex");
    // The saved lines equal hex_file_lines of the view's rows, and stk500::eeprom_from_hex turns
    // them back into exactly the kept image.
    EXPECT_EQ(lines, hex_file_lines(view.rows(), 63));
    EXPECT_EQ(stk500::eeprom_from_hex(lines), view_bytes(s));
    EXPECT_EQ(view.windowTitle(), " [ image.hex ]");
    // The vehicle list's path is not the export's.
    EXPECT_EQ(s.files.list_file_path, "/lists/vehicle.txt");

    // An existing file is replaced only on Yes; No is preselected.
    write_text_lines(folder + "/image.hex", {"old"});
    prompts.expect_text(folder + "/image.hex");
    // Answering No keeps the old single-line file untouched.
    prompts.expect_answer(Answer::No);
    view.Command1->click();
    EXPECT_EQ(prompts.shown().back().message.text, "m1 image.hex m112\r\n\r\nm113");
    EXPECT_EQ(prompts.shown().back().message.default_button, 2);
    EXPECT_EQ(file(folder + "/image.hex"), QStringList{"old"});
    prompts.expect_text(folder + "/image.hex");
    prompts.expect_answer(Answer::Yes);
    view.Command1->click();
    // 1024 bytes make 64 records of 16 bytes plus the end record, giving 65 lines.
    EXPECT_EQ(file(folder + "/image.hex").size(), 65);
}

// Command3 starts in the ATMEL folder. The chosen file's folder, with a trailing slash, becomes
// both s.settings.atmel_path and the stored ATMELpath setting.
TEST_F(DumpViewTest, SavesIntoTheAtmelFolderAndKeepsItsFolder) {
    s.image = numbered_image(512, 0);
    EEPROM view(s);
    QTemporaryDir other;
    prompts.expect_text(other.path() + "/chip.hex");
    view.Command3->click();
    EXPECT_EQ(prompts.shown()[0].file.folder, atmel.path() + "/");
    // 512 bytes make 32 records of 16 bytes plus the end record, giving 33 lines.
    EXPECT_EQ(file(other.path() + "/chip.hex").size(), 33);
    EXPECT_EQ(s.settings.atmel_path, other.path() + "/");
    EXPECT_EQ(store.get_setting(kAppTitle, "Parameter", "ATMELpath"), other.path() + "/");
}

// Cancel shows nothing, and a name left as *.hex gives m223 without storing a folder. With
// decoder_id_text ZR-MOD, each save button only shows m137 and no file is written.
TEST_F(DumpViewTest, RefusalsWriteNothing) {
    s.image = numbered_image(512, 80);
    EEPROM view(s);
    // Cancel says nothing; the name left as the pattern is told.
    prompts.expect_text(std::nullopt);
    view.Command1->click();
    prompts.expect_text(user.path() + "/EEPROM/*.hex");
    prompts.expect_answer(Answer::Ok);
    view.Command3->click();
    EXPECT_EQ(prompts.messages(), (QStringList{"m223"}));
    EXPECT_EQ(store.get_setting(kAppTitle, "Parameter", "ATMELpath"), QString());
    // Module data is not exported.
    s.identity.decoder_id_text = "ZR-MOD";
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok);
    view.Command1->click();
    view.Command3->click();
    EXPECT_EQ(prompts.messages(), (QStringList{"m137", "m137"}));
    EXPECT_TRUE(QDir(user.path() + "/EEPROM").entryList(QDir::Files).isEmpty());
}

// The RAM view lists ram_reply from address 0360: 64 rows of 8 bytes, the last one at 0558.
TEST_F(DumpViewTest, RamViewShowsAll512BytesAndSavesThem) {
    s.link.ram_reply = QByteArray(512, '\0');
    for (int i = 0; i < 512; ++i)
        s.link.ram_reply[i] = char(i % 256);
    RAM view(s);
    ASSERT_EQ(view.List1->count(), 64);
    EXPECT_EQ(view.List1->item(0)->text(), "0360  00 01 02 03 04 05 06 07 ");
    EXPECT_EQ(view.List1->item(62)->text(), "0550  F0 F1 F2 F3 F4 F5 F6 F7 ");
    EXPECT_EQ(view.List1->item(63)->text(), "0558  F8 F9 FA FB FC FD FE FF ");
    EXPECT_EQ(view.windowTitle(), "c870");
    for (const auto& [button, caption] :
         {std::pair{view.Command1, "c871"}, {view.Command3, "c996"}, {view.Command2, "c997"}})
        EXPECT_EQ(button->text(), caption);

    prompts.expect_text(user.path() + "/RAM/block.hex");
    view.Command1->click();
    const QStringList lines = file(user.path() + "/RAM/block.hex");
    ASSERT_EQ(lines.size(), 33);
    // The record holds count 10 (16 bytes), address 0360, type 00 and data 00 to 0F. Its checksum
    // is 15 because 10+03+60+00 is 73, the data add 78, the total is EB, and its two's complement
    // is 15.
    EXPECT_EQ(lines[0], ":10036000000102030405060708090A0B0C0D0E0F" + QString("15"));
    // Record 31 starts at 0360 + 31 × 16 = 0550.
    EXPECT_EQ(lines[31].left(7), ":100550");
    EXPECT_EQ(lines[32], ":00000001FF");
}
