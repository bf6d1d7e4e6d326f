/*
 * Checks how the module listing rebuilds the main list from the CV table. It covers which CVs are
 * listed and in what format, and which chooser count and menus are reported for a given row count.
 * With no module image, it checks how the decoder identity is taken from the footer lines of a
 * committed vehicle list.
 */
#include "lists_fixture.h"

#include "lists/module_relisting.h"
#include "lists/vehicle_list_file.h"

#include <gtest/gtest.h>

namespace velmor::test {
namespace {

// Fills message texts 1 to 1000 with a zero-padded number, a space and m<n>, e.g. entry 7 is "007
// m7", so any looked-up text appears in a line as m followed by its number.
void texts(Session& s) {
    for (int n = 1; n <= 1000; ++n)
        s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
}

TEST(ModuleRelisting, CvLinesFromTheTable) {
    Session s;
    texts(s);
    for (int cv = 1; cv <= 256; ++cv)
        s.cv_table.set(cv, 2, QString::number(cv));
    // A blank value still gives a line, "CV11 = ", and it comes right after CV1, so CVs 2 to 10
    // are not listed.
    s.cv_table.set(11, 2, QString());
    s.main_list.setStringList({"kept"});
    const ListingUi ui = relist_module_cvs(s, 139);
    const QStringList lines = s.main_list.stringList();
    ASSERT_GE(lines.size(), 143);
    EXPECT_EQ(relisted_module_cvs().size(), 142u);
    EXPECT_EQ(lines[0], QStringLiteral("kept"));
    EXPECT_EQ(lines[1], QStringLiteral("CV1  = 1"));
    EXPECT_EQ(lines[2], QStringLiteral("CV11 = "));
    EXPECT_EQ(lines[142], QStringLiteral("CV176 = 176"));
    EXPECT_FALSE(lines.contains(QStringLiteral("CV16 = 16")));
    EXPECT_EQ(ui.chooser_items, 171);
    // With 150 rows instead of 139, no chooser count is reported.
    EXPECT_EQ(relist_module_cvs(s, 150).chooser_items, std::nullopt);
    ASSERT_FALSE(ui.menus.empty());
    EXPECT_EQ(ui.menus[0].name, QStringLiteral("mnu_Receiver"));
    EXPECT_EQ(ui.menus[0].visible, true);
}

// Without a module image the identity comes from the loaded list's footer, wherever it stands.
TEST(ModuleRelisting, IdentityFromTheFooterOfTheLoadedList) {
    for (int chip_code : {1, 0}) { // 176 rows, and 175 rows: the footer one line earlier
        SCOPED_TRACE(chip_code);
        Session saved;
        read_decoder_like(saved, "CV_Standart_receiver.txt", 80, 3, 0, chip_code);
        const QStringList file =
            vehicle_list_text(saved.cv_table, saved.files, vehicle_list_save(saved)).lines;
        Session s;
        texts(s);
        commit_vehicle_list(s, parse_vehicle_list(file).list);
        // Cleared so that the identity checked below can only come from the list's footer.
        s.identity = DecoderIdentity{};
        s.image.bytes = QByteArray(1024, '\x01'); // a vehicle's image plays no part
        s.image.decoder_type = 7;
        relist_module_cvs(s, 190);
        const QStringList lines = s.main_list.stringList();
        EXPECT_EQ(lines.mid(142), QStringList({" ", "m447", "VM07 Bus Müller", " ", "m448", "Firmware 3",
                                               "Kunde", "VM-0815", "J 02.Mai.2019 #00  07"}));
        EXPECT_EQ(s.identity.chip_code, chip_code);
        EXPECT_EQ(s.identity.chip_is_328, chip_code != 0);
        EXPECT_EQ(s.identity.identity_line4, QStringLiteral("VM-0815"));
    }
}

} // namespace
} // namespace velmor::test
