/*
 * Drives choose_explanation_file and choose_standard_file through tables of FileChoiceInputs and
 * checks the file and companion each returns. It then checks that all_chosen_file_names holds the
 * names both choices can give. Each row is built with the in helper, and a failure names the row
 * by decoder type, firmware and sublevel. The explanation choice answers with a kind plus file and
 * companion. The standard choice answers with an optional that is empty when no file fits.
 */
#include "readall/file_choice.h"

#include <gtest/gtest.h>

using namespace velmor;

namespace {
// The braces fill FileChoiceInputs in its member order: chip, type, sublevel, firmware, lane,
// module version, language, gen180. That differs from the argument order, so reordering the
// struct's int members would shuffle every table row.
FileChoiceInputs in(int type, int sub, int fw, int lane, int lang, int chip = 1, int mv = 0,
                    bool gen180 = false) {
    return {chip, type, sub, fw, lane, mv, lang, gen180};
}
} // namespace

TEST(ExplanationChoice, Table) {
    // Rows use the in argument order. Chip 0 gives CV_exp.txt even for type 8 firmware 2. For type
    // 8, lane control is decided before the sublevel. For type 7 with lane control off, firmware
    // 5, 6 and 8 on sublevels 3 and 4 give the firmware message instead of a file. Types 80 and 81
    // pick by module version 1 to 4, while version 5 or sublevel 2 gives none.
    const struct {
        FileChoiceInputs in;
        const char* file; // "" = no file, "!" = firmware message
        const char* companion;
    } cases[] = {
        {in(8, 3, 2, 0, 1, 0), "CV_exp.txt", "CV_exp.txt"}, // chip 0 wins over everything
        {in(80, 3, 0, 0, 1, 0), "CV_exp.txt", "CV_exp.txt"},
        {in(1, 3, 0, 0, 3), "CV_exp_v1_5.txt", ""},
        {in(5, 4, 0, 0, 1), "CV_exp_Mai10_5.txt", ""},
        {in(6, 3, 0, 0, 1), "CV_exp_November12_6.txt", ""},
        {in(57, 3, 0, 0, 3), "CV_exp_an07_EN.txt", "CV_exp_an07_V1_EN.txt"},
        {in(57, 3, 0, 0, 6), "", ""},
        {in(0, 3, 0, 0, 1), "", ""}, // types 0 and 4 have no file with a newer chip
        {in(4, 3, 0, 0, 1), "", ""},
        {in(80, 3, 0, 0, 2, 1, 1), "CV_exp_Receiver_nl.txt", ""},
        {in(81, 3, 0, 0, 2, 1, 2), "CV_exp_Receiver_010915_nl.txt", ""},
        {in(80, 3, 0, 0, 2, 1, 3), "CV_exp_Receiver_240216_nl.txt", ""},
        {in(80, 3, 0, 0, 2, 1, 4), "CV_exp_Receiver_270222_nl.txt", ""},
        {in(80, 3, 0, 0, 2, 1, 5), "", ""},
        {in(80, 2, 0, 0, 1, 1, 1), "", ""},
        // type 8
        {in(8, 3, 5, 1, 1), "CV_exp_vm07_F4.txt", "CV_exp_vm07_V1.txt"}, // lane control first
        {in(8, 5, 5, 1, 1), "", ""},                                     // then the sublevel
        {in(8, 4, 1, 2, 2), "CV_exp_vm08_NL.txt", "CV_exp_vm08_V1_NL.txt"},
        {in(8, 3, 3, 0, 1), "CV_exp_vm08_F3.txt", "CV_exp_vm08_V1.txt"},
        {in(8, 4, 3, 0, 1), "CV_exp_vm08_F4.txt", "CV_exp_vm08_V1.txt"},
        {in(8, 4, 4, 0, 1), "CV_exp_vm08_F3.txt", "CV_exp_vm08_V1.txt"},
        {in(8, 3, 4, 0, 4), "CV_exp_vm08_F3_ES.txt", "CV_exp_vm08_F3_ES.txt"},
        {in(8, 3, 8, 0, 5), "CV_exp_vm08_F5_FR.txt", "CV_exp_vm08_V1_FR.txt"},
        {in(8, 3, 6, 0, 1), "", ""},
        {in(8, 3, 1, 0, 0), "", ""},
        // type 7
        {in(7, 3, 6, 1, 1), "CV_exp_vm07_F4.txt", "CV_exp_vm07_V1.txt"},
        {in(7, 3, 7, 0, 1), "CV_exp_vm07_F3.txt", "CV_exp_vm07_V1.txt"},
        {in(7, 4, 7, 0, 1), "CV_exp_vm07_F4.txt", "CV_exp_vm07_V1.txt"},
        {in(7, 4, 4, 0, 4), "CV_exp_vm07_F3_ES.txt", "CV_exp_vm07_F3_ES.txt"},
        {in(7, 3, 4, 0, 2), "CV_exp_vm07_F3_NL.txt", "CV_exp_vm07_V1_NL.txt"},
        {in(7, 3, 5, 0, 1), "!", ""},
        {in(7, 4, 6, 0, 3), "!", ""},
        {in(7, 3, 8, 0, 1), "!", ""},
        {in(7, 5, 6, 0, 1), "", ""},
        {in(7, 3, 9, 0, 1), "", ""},
    };
    for (const auto& c : cases) {
        const auto r = choose_explanation_file(c.in);
        const std::string where = std::string("type ") + std::to_string(c.in.decoder_type) + " fw " +
                                  std::to_string(c.in.firmware_number) + " sub " +
                                  std::to_string(c.in.firmware_sublevel);
        // "!" and the empty string are sentinels in the file column. Only rows naming a real file
        // check file and companion, so the companion is not compared when no file is expected.
        if (QLatin1String(c.file) == u"!") {
            EXPECT_EQ(r.kind, ExplanationChoice::FirmwareMessage) << where;
        } else if (!*c.file) {
            EXPECT_EQ(r.kind, ExplanationChoice::NoFile) << where;
        } else {
            EXPECT_EQ(r.kind, ExplanationChoice::File) << where;
            EXPECT_EQ(r.file, c.file) << where;
            EXPECT_EQ(r.companion, c.companion) << where;
        }
    }
}

TEST(StandardChoice, Table) {
    // The gen180 rows show the chip choosing among the 180 files: chip 1 gives the _v1 file, chip
    // 0 the plain one, and chip 2 none. Without gen180, type 80 with chip 0 falls to
    // CV_Standart172.txt.
    const struct {
        FileChoiceInputs in;
        const char* file;
        const char* companion;
    } cases[] = {
        {in(8, 3, 1, 1, 1, 1, 0, true), "CV_Standart180_v1.txt", ""},
        {in(8, 3, 1, 1, 1, 0, 0, true), "CV_Standart180.txt", ""},
        {in(8, 3, 1, 1, 1, 2, 0, true), "", ""},
        {in(80, 3, 1, 1, 1, 0), "CV_Standart172.txt", ""},
        {in(8, 3, 1, 1, 1, 3), "", ""},
        {in(0, 3, 1, 0, 1), "", ""},
        {in(4, 3, 1, 0, 1), "CV_Standart_Mai10_4.txt", ""},
        {in(5, 4, 0, 0, 1), "CV_Standart_Mai10_5.txt", ""},
        {in(6, 3, 0, 0, 1), "CV_Standart_November12_6.txt", ""},
        {in(7, 3, 4, 0, 2), "CV_Standart_vm07_F3nl.txt", "CV_Standart_vm07_V1nl.txt"},
        {in(7, 3, 7, 0, 3), "CV_Standart_vm07_F5en.txt", "CV_Standart_vm07_F5en.txt"},
        {in(7, 3, 1, 1, 1), "CV_Standart_vm07.txt", "CV_Standart_vm07_V1.txt"},
        {in(7, 4, 8, 1, 1), "CV_Standart_vm07_F4.txt", "CV_Standart_vm07_V1.txt"},
        {in(7, 4, 6, 0, 1), "CV_Standart_vm07_F4.txt", "CV_Standart_vm07_V1.txt"},
        {in(7, 4, 5, 0, 1), "", ""},
        {in(8, 3, 1, 1, 5), "CV_Standart_vm07_F4fr.txt", "CV_Standart_vm07_V1fr.txt"},
        {in(8, 4, 2, 1, 1), "CV_Standart_vm08_F4.txt", "CV_Standart_vm08_V1.txt"},
        {in(8, 4, 6, 1, 1), "", ""},
        {in(8, 3, 5, 0, 1), "CV_Standart_vm08_F5.txt", "CV_Standart_vm08_F5.txt"},
        {in(57, 3, 0, 0, 4), "CV_Standart_an07es.txt", "CV_Standart_an07_V1es.txt"},
        {in(81, 3, 0, 0, 2, 1, 0), "CV_Standart_receiver_nl.txt", ""},
        {in(80, 3, 0, 0, 1, 1, 3), "CV_Standart_Receiver_240216.txt", ""},
        {in(80, 3, 0, 0, 1, 1, 5), "", ""},
        {in(57, 3, 0, 0, 6), "", ""},
    };
    for (const auto& c : cases) {
        const auto r = choose_standard_file(c.in);
        const std::string where = std::string("type ") + std::to_string(c.in.decoder_type) + " fw " +
                                  std::to_string(c.in.firmware_number) + " sub " +
                                  std::to_string(c.in.firmware_sublevel);
        if (!*c.file) {
            // Prints the file chosen when none should be, so a wrong pick shows its name.
            EXPECT_FALSE(r) << where << " got " << (r ? r->file.toStdString() : "");
            continue;
        }
        // A missing choice ends the whole test here, leaving the remaining rows unchecked, because
        // r is dereferenced below.
        ASSERT_TRUE(r) << where;
        EXPECT_EQ(r->file, c.file) << where;
        EXPECT_EQ(r->companion, c.companion) << where;
    }
}

// all_chosen_file_names must cover every name either choice can give. The count pins the standard
// side exactly, and the two lookups spot-check the explanation side.
TEST(FileChoice, NamesEveryFileTheTablesList) {
    const QStringList names = all_chosen_file_names();
    // The standard-value choice names 75 files and 15 companions; the explanation choice adds its own.
    int standard = 0;
    // startsWith gives a bool added as 0 or 1, so standard counts names with that prefix, a
    // repeated name counting each time.
    for (const QString& n : names)
        standard += n.startsWith("CV_Standart");
    EXPECT_EQ(standard, 75 + 15);
    EXPECT_TRUE(names.contains("CV_exp_vm08_F5_FR.txt"));
    // This receiver file is produced by no row of the explanation table above, so the list must
    // reach beyond the rows tested.
    EXPECT_TRUE(names.contains("CV_exp_Receiver_270222_es.txt"));
}
