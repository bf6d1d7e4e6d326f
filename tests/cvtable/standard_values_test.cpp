/*
 * Tests how standard values are reloaded from a file. `standard_reload_file` maps generation, chip
 * code, decoder type and language to a file name or to none. `load_standard_values` and
 * `mnu_standart_Click` read that file into the CV table, build the main list and select CV1. The
 * fixture writes a file of 140 CVs into a temporary program folder and replaces `end_program` and
 * `CV_Nummer_Click` with recorders, so tests can see when the program would end and which index
 * was clicked. Failing cases must show their message and leave the table, the list and the
 * selection as they were.
 */
#include "cvtable/cvtable_commands.h"
#include "cvtable/standard_values.h"
#include "cvtable_fixture.h"

#include "frame/hauptform.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor {
namespace {

// One row of the file-choice table: the generation flag, chip code, decoder type and language,
// with the file name expected back.
struct ChoiceCase {
    bool gen180;
    int chip;
    int type;
    int language;
    const char* file; // nullptr: none fits
};

class StandardFileChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(StandardFileChoice, ByGenerationChipTypeAndLanguage) {
    const ChoiceCase& c = GetParam();
    const auto file = standard_reload_file({c.gen180, c.chip, c.type, c.language});
    if (c.file)
        EXPECT_EQ(file, std::optional<QString>(QString::fromLatin1(c.file)));
    else
        EXPECT_EQ(file, std::nullopt);
}

// With gen180 set, chip 0 gives CV_Standart180.txt and chip 1 gives CV_Standart180_v1.txt for any
// type and language, while chip 2 gives none. Without gen180, chip 0 always gives
// CV_Standart172.txt. Chip 1 chooses by type: types 7, 8 and 80 also need a language from 1 to 5,
// and types 0, 3, 57 and 81 get none. Chips 2 and -1 get none.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardFileChoice,
    ::testing::Values(
        ChoiceCase{true, 0, 7, 3, "CV_Standart180.txt"}, ChoiceCase{true, 0, 80, 9, "CV_Standart180.txt"},
        ChoiceCase{true, 1, 0, 1, "CV_Standart180_v1.txt"},
        ChoiceCase{true, 1, 8, 2, "CV_Standart180_v1.txt"},
        ChoiceCase{true, 1, 80, 5, "CV_Standart180_v1.txt"}, ChoiceCase{true, 2, 0, 1, nullptr},
        ChoiceCase{false, 0, 0, 1, "CV_Standart172.txt"}, ChoiceCase{false, 0, 80, 3, "CV_Standart172.txt"},
        ChoiceCase{false, 0, 57, 0, "CV_Standart172.txt"},
        ChoiceCase{false, 1, 1, 1, "CV_Standart172_v1_5.txt"},
        ChoiceCase{false, 1, 2, 9, "CV_Standart172_v1_6.txt"},
        ChoiceCase{false, 1, 4, 1, "CV_Standart172_Mai10_4.txt"},
        ChoiceCase{false, 1, 5, 2, "CV_Standart172_Mai10_5.txt"},
        ChoiceCase{false, 1, 6, 3, "CV_Standart172_Mai10_6.txt"},
        ChoiceCase{false, 1, 7, 1, "CV_Standart_vm07.txt"},
        ChoiceCase{false, 1, 7, 2, "CV_Standart_vm07nl.txt"},
        ChoiceCase{false, 1, 7, 3, "CV_Standart_vm07en.txt"},
        ChoiceCase{false, 1, 7, 4, "CV_Standart_vm07es.txt"},
        ChoiceCase{false, 1, 7, 5, "CV_Standart_vm07fr.txt"},
        ChoiceCase{false, 1, 8, 1, "CV_Standart_vm08.txt"},
        ChoiceCase{false, 1, 8, 2, "CV_Standart_vm08nl.txt"},
        ChoiceCase{false, 1, 8, 3, "CV_Standart_vm08en.txt"},
        ChoiceCase{false, 1, 8, 4, "CV_Standart_vm08es.txt"},
        ChoiceCase{false, 1, 8, 5, "CV_Standart_vm08fr.txt"},
        ChoiceCase{false, 1, 80, 1, "CV_Standart_receiver.txt"},
        ChoiceCase{false, 1, 80, 2, "CV_Standart_receiver_nl.txt"},
        ChoiceCase{false, 1, 80, 3, "CV_Standart_receiver_en.txt"},
        ChoiceCase{false, 1, 80, 4, "CV_Standart_receiver_es.txt"},
        ChoiceCase{false, 1, 80, 5, "CV_Standart_receiver_fr.txt"}, ChoiceCase{false, 1, 0, 1, nullptr},
        ChoiceCase{false, 1, 3, 1, nullptr}, ChoiceCase{false, 1, 57, 1, nullptr},
        ChoiceCase{false, 1, 81, 1, nullptr}, ChoiceCase{false, 1, 7, 0, nullptr},
        ChoiceCase{false, 1, 8, 6, nullptr}, ChoiceCase{false, 1, 80, 0, nullptr},
        ChoiceCase{false, 2, 4, 1, nullptr}, ChoiceCase{false, -1, 4, 1, nullptr}),
    [](const auto& info) { return std::to_string(info.index); });

// A main window on a program folder with a standard-value file of 140 CVs.
class StandardReloadTest : public ::testing::Test {
  protected:
    StandardReloadTest() {
        test::fill_texts(s);
        s.services.program_folder = dir.path();
        s.services.prompts = &prompts;
        // `end_program` only counts, so a test can check that the program would have ended without
        // the test process stopping.
        s.procedures.end_program = [this] { ++ended; };
        // Each click records the combobox index at that moment, which shows that CV1 was selected
        // before the click ran.
        s.procedures.CV_Nummer_Click = [this] { clicks.append(form.CV_Nummer->currentIndex()); };
        s.settings.language = 1;
        // There are 139 entries with index 5 selected: a reload that selects CV1 moves the
        // selection to 0, and one that fails leaves it at 5.
        for (int i = 1; i <= 139; ++i)
            form.CV_Nummer->addItem(QString::number(i));
        form.CV_Nummer->setCurrentIndex(5);
        // Column 3 of row 1 is left empty. The help pane later shows "Titel \nzwei", so the text
        // ends at the first empty column and column 4 never appears.
        s.explanation_table.set(1, 1, QStringLiteral("Titel "));
        s.explanation_table.set(1, 2, QStringLiteral("zwei"));
        s.explanation_table.set(1, 4, QStringLiteral("nach der Luecke"));
    }
    ~StandardReloadTest() override { EXPECT_TRUE(prompts.all_answered()); }

    // Writes a header and then one line per CV with 14 fields. A '$' stands for a line break: the
    // table stores "\r\n" and the description field shows "\n". Field 3, "9<cv>", is what
    // CV_Fabrik shows, so CV1 gives "91".
    void standard_file(const QString& name, int cvs = 140) {
        QStringList lines{QStringLiteral("Kopf;mit$")};
        for (int cv = 1; cv <= cvs; ++cv)
            lines << QStringLiteral("%1;f%1;9%1;Name$%1;5;6;7;8;9;10;11;12;0 - 255;rot").arg(cv);
        ASSERT_TRUE(write_text_lines(dir.path() + u'/' + name, lines).ok);
    }
    // The generation is chosen through `speed_range_text`: message 299 stands for gen180 and
    // message 298 for the other generation.
    void decoder(int type, int chip, bool gen180 = false) {
        s.link.decoder_type = type;
        s.identity.chip_code = chip;
        s.identity.speed_range_text = s.message_text(gen180 ? 299 : 298);
    }

    QTemporaryDir dir;
    test::ScriptedPrompts prompts;
    Session s;
    Hauptform form{s};
    int ended = 0;
    QList<int> clicks;
};

TEST_F(StandardReloadTest, LoadsEveryColumnListsAndSelectsCv1) {
    standard_file(QStringLiteral("cv_standart172_V1_6.txt")); // names match without regard to case
    decoder(2, 1);
    // Row 141 lies beyond the 140-line file and must keep its old value. Row 10 shows that a value
    // read from the decoder is overwritten by column 2.
    s.cv_table.set(141, 4, QStringLiteral("old141"));
    s.cv_table.set(10, 2, QStringLiteral("read"));
    s.main_list.setStringList({QStringLiteral("stale")});
    ASSERT_EQ(load_standard_values(form), StandardReload::Loaded);
    EXPECT_TRUE(s.files.standard_file_path.endsWith(u"/cv_standart172_V1_6.txt"));
    EXPECT_EQ(s.files.line_count, 140);
    EXPECT_EQ(s.cv_table.cell(10, 2), "f10") << "column 2 is loaded too";
    EXPECT_EQ(s.cv_table.cell(140, 4), "Name\r\n140");
    EXPECT_EQ(s.cv_table.cell(141, 4), "old141");
    const QStringList l = s.main_list.stringList();
    // Type 2 gets 157 list lines, and the first is speed step 1 with CV97's text.
    ASSERT_EQ(l.size(), 157);
    EXPECT_EQ(l[0], "m301  1 = f97");
    EXPECT_EQ(s.decoder.speed_steps_read[1], 0) << "f97 is no number";
    // CV1 is selected at index 0, `CV_Nummer_Click` ran once with that index, and a successful
    // load shows no prompt.
    EXPECT_EQ(form.CV_Nummer->currentIndex(), 0);
    EXPECT_EQ(clicks, QList<int>{0});
    EXPECT_TRUE(prompts.shown().empty());
}

TEST_F(StandardReloadTest, MenuCommandShowsCv1WithWriteAllDisabled) {
    standard_file(QStringLiteral("CV_Standart180_v1.txt"));
    // With gen180 set, chip 1 picks CV_Standart180_v1.txt for type 4.
    decoder(4, 1, true);
    install_cvtable_commands(form);
    QList<bool> filling;
    // Records `filling_fields` at each change of the value field, which must stay set while the
    // command fills fields and be cleared afterwards.
    QObject::connect(form.CV_Wert, &QLineEdit::textChanged, [&] { filling.append(s.flags.filling_fields); });
    // The write-all button is enabled first, so the test can see the command disable it.
    form.Alle_speichern->setEnabled(true);
    form.action(QStringLiteral("mnu_standart"))->setEnabled(true);
    form.action(QStringLiteral("mnu_standart"))->trigger();

    EXPECT_EQ(s.current_cv, 1);
    EXPECT_EQ(form.CV_Wert->text(), "f1");
    // "91" is field 3 of CV1's line, and the description turns '$' into a line break.
    EXPECT_EQ(form.CV_Fabrik->text(), "91");
    EXPECT_EQ(form.Grenzwert->text(), "0 - 255");
    EXPECT_EQ(form.Bezeichnung->toPlainText(), "Name\n1");
    EXPECT_EQ(form.Zusatz_Text->toPlainText(), "Titel \nzwei");
    EXPECT_FALSE(form.Alle_speichern->isEnabled());
    EXPECT_TRUE(form.Einzelne_speichern->isEnabled());
    EXPECT_TRUE(form.CV_Nummer->isEnabled());
    EXPECT_TRUE(form.CV_Wert->isEnabled());
    EXPECT_FALSE(form.CV_Wert->isReadOnly());
    EXPECT_TRUE(form.CV_Fabrik->isEnabled());
    EXPECT_TRUE(form.CV_Fabrik->isReadOnly());
    EXPECT_TRUE(form.Grenzwert->isReadOnly());
    EXPECT_TRUE(form.action(QStringLiteral("mnu_fahrstufen"))->isEnabled());
    EXPECT_FALSE(filling.isEmpty());
    EXPECT_FALSE(filling.contains(false)) << "the value field is not taken as typed";
    EXPECT_FALSE(s.flags.filling_fields);
}

TEST_F(StandardReloadTest, NoFittingFileIsToldAndNothingLoaded) {
    standard_file(QStringLiteral("CV_Standart172.txt"));
    // A previous file path is set. Type 57 on chip 1 has no file, so message 175 appears and
    // nothing is read.
    s.files.standard_file_path = dir.path() + QStringLiteral("/CV_Standart172.txt");
    decoder(57, 1);
    s.main_list.setStringList({QStringLiteral("kept")});
    prompts.expect_answer(Answer::Ok);
    mnu_standart_Click(form);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m175")});
    EXPECT_TRUE(s.cv_table.cell(1, 1).isEmpty());
    EXPECT_EQ(s.main_list.stringList(), QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(clicks.isEmpty());
    // The selection stays at index 5 and no click is recorded.
    EXPECT_EQ(form.CV_Nummer->currentIndex(), 5);
}

TEST_F(StandardReloadTest, ImageListingsNeedAHeldImageOfTheirType) {
    standard_file(QStringLiteral("CV_Standart_vm07.txt"), 200);
    decoder(7, 1);
    s.link.serial_reply = QByteArray(1025, '\x09'); // whatever the last exchange left does not count
    // For a type-7 decoder, an image made with 4 is refused with "m32", and both the table and the
    // list stay as they were.
    s.image = test::numbered_image(512, 4);
    s.main_list.setStringList({QStringLiteral("kept")});
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(load_standard_values(form), StandardReload::NoImage);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m32")});
    EXPECT_TRUE(s.cv_table.cell(1, 1).isEmpty());
    EXPECT_EQ(s.main_list.stringList(), QStringList{QStringLiteral("kept")});

    // A 1024-byte image made with 7, together with firmware sublevel 4, is accepted. Column 2
    // comes from the image where the listing has a line, other columns come from the file, and the
    // 200-CV file gives a list of 212 lines.
    s.image = test::numbered_image(1024, 7);
    s.decoder.firmware_sublevel = 4;
    ASSERT_EQ(load_standard_values(form), StandardReload::Loaded);
    EXPECT_EQ(s.cv_table.cell(1, 2), test::num(71)) << "the value from the image";
    EXPECT_EQ(s.cv_table.cell(1, 3), "91") << "the rest from the file";
    EXPECT_EQ(s.cv_table.cell(117, 2), "f117") << "a CV without a line keeps the file's value";
    EXPECT_EQ(s.main_list.stringList().size(), 212);
    EXPECT_EQ(clicks, QList<int>{0});
}

TEST_F(StandardReloadTest, OtherTypesLeaveTheListEmptyAndStillSelectCv1) {
    standard_file(QStringLiteral("CV_Standart172.txt"));
    // Chip 0 outside generation 180 reads CV_Standart172.txt for any type. Type 81 builds no list,
    // but the table is loaded and CV1 is still selected.
    decoder(81, 0);
    ASSERT_EQ(load_standard_values(form), StandardReload::Loaded);
    EXPECT_TRUE(s.main_list.stringList().isEmpty());
    EXPECT_EQ(s.cv_table.cell(1, 2), "f1");
    EXPECT_EQ(clicks, QList<int>{0});
}

TEST_F(StandardReloadTest, AMissingFileIsReportedAndEndsTheProgram) {
    // Type 5 on chip 1 needs CV_Standart172_Mai10_5.txt, which this test never writes.
    decoder(5, 1);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(load_standard_values(form), StandardReload::NotOpened);
    const QString path = dir.path() + QStringLiteral("/CV_Standart172_Mai10_5.txt");
    // The message puts texts 1 and 2 around the full path and shows an Ok button and no icon;
    // `end_program` then runs once.
    EXPECT_EQ(prompts.messages(), QStringList{"m1 " + path + " m2\r\n\r\n"});
    EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::Ok);
    EXPECT_EQ(prompts.shown()[0].message.icon, Icon::None);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(s.cv_table.cell(1, 1).isEmpty());
}

TEST_F(StandardReloadTest, ADamagedFileIsToldWithItsLineAndEndsTheProgram) {
    standard_file(QStringLiteral("CV_Standart172_Mai10_5.txt"));
    const QString path = dir.path() + QStringLiteral("/CV_Standart172_Mai10_5.txt");
    QStringList lines = read_text_lines(path).lines;
    lines.removeAt(30); // CV30 is missing: line 31 holds CV31
    ASSERT_TRUE(write_text_lines(path, lines).ok);
    decoder(5, 1);
    prompts.expect_answer(Answer::Ok);
    EXPECT_EQ(load_standard_values(form), StandardReload::NotOpened);
    EXPECT_EQ(prompts.messages(), QStringList{"m1 " + path + " m650 31"});
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(s.cv_table.cell(1, 1).isEmpty()) << "nothing of the file is loaded";
}

TEST_F(StandardReloadTest, InstallerRegistersTheExplanationChooser) {
    // Besides the menu commands, the installer registers the dialog named Firmware_Auswahl with
    // `s.dialogs`.
    install_cvtable_commands(form);
    EXPECT_TRUE(s.dialogs.has(QStringLiteral("Firmware_Auswahl")));
}

} // namespace
} // namespace velmor
