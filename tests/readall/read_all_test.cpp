// Read-all on the main window against the simulated programming unit.
#include "read_fixture.h"

#include "readall/read_steps.h"

#include "platform/text_file.h"
#include "platform/waits.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

using namespace velmor;
using namespace velmor::test;

namespace {

// An empty path stays empty, so a read without a file compares equal to an empty name.
QString file_name(const QString& path) {
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

class ReadAllTest : public ReadWindowFixture {
  protected:
    void start() { form->Start->click(); }
    QStringList lines() const { return s.main_list.stringList(); }
    QString last_message() const {
        // Gives the empty string when no prompt was shown, so a failure message can always include
        // it.
        return prompts.shown().empty() ? QString() : prompts.shown().back().message.text;
    }
    // The address as the device holds it: long (CV17/CV18) when CV29 is not 0, else CV1.
    static QString address_of(const sim::Device& d) {
        // Missing CVs count as 0. With CV29 = 32, CV17 = 192 and CV18 = 100, the address is 192 ×
        // 256 + 100 = 49252; with CV29 = 0 it is CV1.
        const int cv29 = d.cv_value(29).value_or(0);
        return cv29 ? QString::number(d.cv_value(17).value_or(0) * 256 + d.cv_value(18).value_or(0))
                    : QString::number(d.cv_value(1).value_or(0));
    }
};

} // namespace

TEST_F(ReadAllTest, StartReadsEveryDeviceWithAListing) {
    const struct {
        const char* kind;
        const char* first_line;
        const char* explanation;
        const char* standard;
    } cases[] = {
        {"04", "m301  1 = ", "CV_exp.txt", "CV_Standart172.txt"},
        {"14", "m301  1 = ", "CV_exp.txt", "CV_Standart180.txt"},
        {"15", "m301  1 = ", "CV_exp_v1_5.txt", "CV_Standart172_v1_5.txt"},
        {"16", "m301  1 = ", "CV_exp_v1_6.txt", "CV_Standart172_v1_6.txt"},
        {"24", "m301  1 = ", "CV_exp.txt", "CV_Standart180.txt"},
        {"25", "m301  1 = ", "CV_exp_November12_5.txt", "CV_Standart_November12_5.txt"},
        {"26", "m301  1 = ", "CV_exp_November12_6.txt", "CV_Standart_November12_6.txt"},
        {"A7", "m301  1 = ", "CV_exp_an07.txt", "CV_Standart_an07.txt"},
        {"27", "m574:", "CV_exp_vm07_F3.txt", "CV_Standart_vm07_F5.txt"},
        {"27-fw0", "m574:", "CV_exp_vm07.txt", "CV_Standart_vm07.txt"},
        {"27-lane", "m574:", "CV_exp_vm07_F4.txt", "CV_Standart_vm07_F5.txt"},
        {"27-byte80", "m574:", "CV_exp_vm07_F4.txt", "CV_Standart_vm07_F4.txt"},
        {"28", "m574:", "CV_exp_vm08_F3.txt", "CV_Standart_vm08_F3.txt"},
        {"28-fw1", "m574:", "CV_exp_vm08.txt", "CV_Standart_vm08.txt"},
        {"28-lane", "m574:", "CV_exp_vm07_F4.txt", "CV_Standart_vm07_F4.txt"},
        {"27-fw4", "m412  1 = ", "CV_exp_vm07_F3.txt", "CV_Standart_vm07_F3.txt"},
        {"28-fw4", "m412  1 = ", "CV_exp_vm08_F3.txt", "CV_Standart_vm08_F3.txt"},
        {"27-fw6", "m301  1 = ", "CV_exp_vm07_F4.txt", "CV_Standart_vm07_F4.txt"},
        {"28-fw6-lane", "m301  1 = ", "CV_exp_vm07_F4.txt", "CV_Standart_vm07_F4.txt"},
    };
    // Each case connects another simulated device to the same window, so every read must reset
    // what the one before it left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const sim::Device& device = connect_device(QLatin1String(c.kind));
        start();
        EXPECT_EQ(identifications(), 1);
        EXPECT_TRUE(prompts.shown().empty()) << last_message().toStdString();
        EXPECT_EQ(s.link.decoder_type, device.decoder_type);
        // The image the read keeps must equal the device's bytes exactly.
        EXPECT_EQ(s.image.bytes, device.image);

        ASSERT_GT(lines().size(), 150);
        EXPECT_TRUE(lines().first().startsWith(QLatin1String(c.first_line))) << lines().first();
        EXPECT_TRUE(lines().contains("CV1  = " + QString::number(*device.cv_value(1))));
        EXPECT_EQ(lines().last(), " ");

        EXPECT_EQ(form->DCC1->text(), address_of(device));
        // The second address field is shown only when bit 1 (value 2) of CV21 is set.
        EXPECT_EQ(!form->DCC2->isHidden(), (device.cv_value(21).value_or(0) & 2) != 0);

        EXPECT_EQ(file_name(s.files.help_file_name), c.explanation);
        EXPECT_EQ(file_name(s.files.standard_file_path), c.standard);
        // chopped(4) drops ".txt", which is what explanation_source and standard_source return.
        EXPECT_EQ(explanation_source(s, 1), QString(c.explanation).chopped(4));
        EXPECT_EQ(standard_source(s, 1), QString(c.standard).chopped(4));

        EXPECT_EQ(form->CV_Nummer->currentIndex(), 0);
        EXPECT_EQ(s.current_cv, 1);
        EXPECT_EQ(form->CV_Wert->text(), s.cv_table.cell(1, 2));
        EXPECT_FALSE(form->CV_Wert->isReadOnly());
        EXPECT_TRUE(s.flags.decoder_read);
        EXPECT_FALSE(s.flags.filling_fields);
        EXPECT_EQ(form->windowTitle(), "c899");
        EXPECT_EQ(form->Start->text(), "c884");
        EXPECT_EQ(s.writing.shown_decoder.type_reply, QString::fromLatin1(device.type_reply));
        EXPECT_EQ(form->action("mnu_read_all")->text(), " M33");
        EXPECT_TRUE(form->cursor().shape() != Qt::WaitCursor);
        // ended counts program ends; a successful read must not end the program.
        EXPECT_EQ(ended, 0);
    }
}

TEST_F(ReadAllTest, ZrModulesOfEveryVersionAndBackToAVehicle) {
    const struct {
        const char* kind;
        int version;
        int rows;
        const char* suffix;
    } cases[] = {
        {"80", 1, 147, ""},         {"80", 2, 148, " | ZR-V2"},       {"80", 3, 149, " | ZR-V3"},
        {"80", 4, 149, " | ZR-V4"}, {"80-hw43", 3, 150, " | ZR-V3+"}, {"80-hw43", 2, 149, " | ZR-V2"},
        {"81", 1, 148, ""},         {"81", 2, 148, " | ZR-V2"},       {"81", 3, 149, " | ZR-V3"},
        {"81", 4, 148, ""},
    };
    // Reads the action's current visibility on the window each time it is called.
    auto visible = [this](const char* name) { return form->action(QLatin1String(name))->isVisible(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " version " + std::to_string(c.version));
        sim::DeviceOptions options;
        options.module_version = c.version;
        const sim::Device& device = connect_device(QLatin1String(c.kind), options);
        start();
        EXPECT_TRUE(prompts.shown().empty()) << last_message().toStdString();
        EXPECT_EQ(s.link.decoder_type, device.decoder_type);
        EXPECT_EQ(s.decoder.module_version, c.version);
        ASSERT_GT(lines().size(), c.rows + 9);
        EXPECT_EQ(lines().first(), "CV1  = " + QString::number(*device.cv_value(1)));
        // Index c.rows is the first line after the CV rows. Its last row, checked next, is CV176.
        EXPECT_TRUE(lines()[c.rows].isEmpty() || lines()[c.rows] == " ") << "the block follows the rows";
        EXPECT_EQ(lines()[c.rows - 1].left(6), "CV176 ");
        EXPECT_TRUE(form->Programm_Kennung->text().endsWith(QLatin1String(c.suffix)))
            << form->Programm_Kennung->text().toStdString();
        EXPECT_EQ(form->CV_Nummer->count(), 190);
        EXPECT_EQ(visible("mnu_Receiver"), device.decoder_type == 80);
        EXPECT_FALSE(visible("mnu_fzg"));
        EXPECT_TRUE(visible("mnu_velmor_zr_list"));
        EXPECT_TRUE(form->action("mnu_velmor_zr_list")->isEnabled());
        EXPECT_TRUE(s.flags.decoder_read);
    }
    // Reading a type 14 afterwards must undo the module menus and show the vehicle menu again.
    connect_device("14");
    start();
    EXPECT_TRUE(prompts.shown().empty()) << last_message().toStdString();
    EXPECT_FALSE(visible("mnu_Receiver"));
    EXPECT_TRUE(visible("mnu_fzg"));
    EXPECT_FALSE(visible("mnu_velmor_zr_list"));
}

TEST_F(ReadAllTest, SecondReadDuringAReadIsRefused) {
    connect_device("14");
    // Delays the image answer so that the read is still running when the timer fires 20 ms later.
    unit->add_fault(*sim::parse_fault("late:image:100"));
    bool during_read = false;
    // Tries all three ways to start a read while one runs: the button, the command, and Timer3.
    QTimer::singleShot(20, [&] {
        during_read = read_all->running();
        form->Start->click();  // the button
        s.read_all_cvs();      // a command that reads again
        form->Timer3->start(); // a deferred read
    });
    start();
    EXPECT_TRUE(during_read);
    EXPECT_EQ(identifications(), 1); // neither the click nor the command started a read
    EXPECT_GT(lines().size(), 150);
    EXPECT_TRUE(s.flags.decoder_read);
    // The deferred read waits until the running one is over, then runs once.
    ASSERT_TRUE(wait_until([&] { return identifications() == 2 && !read_all->running(); }, 3000));
    EXPECT_FALSE(form->Timer3->isActive());
    EXPECT_GT(lines().size(), 150);
}

// While another command talks to the unit (a batch write between two writes, say), Start is
// refused and a Timer3 read waits until the command is over.
TEST_F(ReadAllTest, NoReadStartsWhileAnotherCommandHoldsTheUnit) {
    connect_device("15");
    {
        // Holds the unit for the lifetime of this block; ASSERT_TRUE confirms the command obtained
        // it.
        const UnitCommand writing(s);
        ASSERT_TRUE(writing);
        form->Start->click();
        form->Timer3->start();
        wait_seconds(1.0);
        EXPECT_EQ(identifications(), 0);
        EXPECT_TRUE(form->Timer3->isActive());
    }
    // Once the command is released, the waiting Timer3 read starts on its own.
    ASSERT_TRUE(wait_until([&] { return s.flags.decoder_read; }, 3000));
    EXPECT_EQ(identifications(), 1);
}

TEST_F(ReadAllTest, Timer3GivesOneReadPerEnabling) {
    connect_device("15");
    // Timer3 stops after its read, so its later intervals start nothing more.
    form->Timer3->start();
    ASSERT_TRUE(wait_until([&] { return s.flags.decoder_read; }, 3000));
    wait_seconds(1.0); // 40 ms at the tests' timer scale: several Timer3 intervals
    EXPECT_EQ(identifications(), 1);
    EXPECT_FALSE(form->Timer3->isActive());
}

TEST_F(ReadAllTest, AListingMayReadAgainFromInside) {
    connect_device("16");
    // As the battery listing does: a read called while the outer read runs its listing.
    s.read_all.depth = 1;
    s.read_all.in_listing = true;
    s.read_all_cvs();
    EXPECT_EQ(identifications(), 1);
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_EQ(s.read_all.depth, 1);
    EXPECT_TRUE(s.read_all.in_listing);
    // Outside a listing, the same call while a read runs is refused.
    s.read_all.in_listing = false;
    s.read_all_cvs();
    EXPECT_EQ(identifications(), 1);
    // Restores depth, which this test set by hand, for the fixture.
    s.read_all.depth = 0;
}

TEST_F(ReadAllTest, FailedExchanges) {
    const struct {
        const char* fault;
        const char* message;
        bool list_cleared;
        bool port_closed;
    } cases[] = {
        {"wrong-sum:image", "m273", true, false},    {"short-answer:image", "m233", false, false},
        {"extra-byte:image", "m233", false, false}, // the image wait needs the exact count
        {"no-answer:identify", "m233", false, true}, {"garbage:identify", "m234\r\nm572", false, false},
    };
    // Each case first reads successfully so that a list exists, then injects one fault before the
    // second read. A wrong checksum clears the list; the other faults keep the earlier lines. Only
    // no answer to the identify request closes the port. After every failure the image is invalid
    // and Start is usable again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        connect_device("14");
        start();
        ASSERT_GT(lines().size(), 150);
        const QStringList before = lines();
        prompts.clear();
        unit->add_fault(*sim::parse_fault(QLatin1String(c.fault)));
        prompts.expect_answer(Answer::Ok);
        start();
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(lines().isEmpty(), c.list_cleared);
        if (!c.list_cleared) {
            EXPECT_EQ(lines(), before);
        }
        EXPECT_EQ(!com.is_open(), c.port_closed);
        EXPECT_TRUE(form->Start->isEnabled());
        EXPECT_EQ(form->Start->text(), "c884");
        EXPECT_FALSE(s.image.valid());
        EXPECT_TRUE(form->cursor().shape() != Qt::WaitCursor);
        EXPECT_EQ(ended, 0);
    }
}

TEST_F(ReadAllTest, PortThatCannotBeOpened) {
    // Points COM29 at a path that cannot be opened. Answering Yes keeps the program and the list;
    // answering No ends the program once.
    qputenv("VELMOR_COM29", "/nonexistent/ttyVELMOR");
    s.settings.com_port = 29;
    s.main_list.setStringList({"kept"});
    prompts.expect_answer(Answer::Yes);
    start();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].message.buttons, Buttons::YesNo);
    EXPECT_TRUE(last_message().endsWith("\r\n\r\nm35"));
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(lines(), QStringList{"kept"});
    prompts.expect_answer(Answer::No);
    start();
    EXPECT_EQ(ended, 1);
    // Removes the override so later tests open ports normally.
    qunsetenv("VELMOR_COM29");
}

TEST_F(ReadAllTest, DecoderWithoutDataFilesIsShownAndTheProgramGoesOn) {
    // Type 0 on the newer chip: no explanation and no standard-value file exist for it.
    sim::DeviceOptions newer_chip;
    // Chip code 1 makes this type 0 device one without data files. The read still lists it, shows
    // its address, and leaves both file names empty.
    newer_chip.chip_code = 1;
    const sim::Device& device = connect_device("04", newer_chip);
    prompts.expect_answer(Answer::Ok);
    start();
    EXPECT_EQ(ended, 0);
    const QString text = last_message();
    EXPECT_TRUE(text.contains("m1 CV_exp*.txt m2")) << text;
    EXPECT_TRUE(text.contains("m1 CV_Standart*.txt m2")) << text;
    EXPECT_TRUE(text.contains("Decoder 04: m631 = 2, Sublevel = 3")) << text;
    EXPECT_TRUE(lines().contains("CV1  = " + QString::number(*device.cv_value(1))));
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_EQ(form->DCC1->text(), address_of(device));
    EXPECT_TRUE(s.files.help_file_name.isEmpty());
    EXPECT_TRUE(s.files.standard_file_path.isEmpty());
}

TEST_F(ReadAllTest, FaultyExplanationFileAbandonsTheReadOnly) {
    connect_device("14");
    start();
    // The loaded explanation text is captured so the test can show that a failed reload leaves it
    // untouched.
    const QString loaded = s.explanation_table.line(1, 1);
    // A program folder whose explanation file breaks at block 3.
    s.services.program_folder = dir.path();
    ASSERT_TRUE(write_text_lines(dir.path() + "/CV_exp.txt", {"001;1", "a", "002;1", "b", "003;?", "c"}).ok);
    prompts.expect_answer(Answer::Ok);
    s.read_all_cvs();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(last_message(), "Type mismatch\r\n" + QFileInfo(dir.path() + "/CV_exp.txt").filePath() +
                                  "\r\nm94 Zeile3\r\n\r\nm100");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(form->Programm_Kennung->isHidden());
    EXPECT_FALSE(s.flags.decoder_read);
    EXPECT_FALSE(form->Einzelne_speichern->isEnabled());
    EXPECT_EQ(s.explanation_table.line(1, 1), loaded);
    EXPECT_TRUE(form->Start->isEnabled());
}

TEST_F(ReadAllTest, DamagedStandardFileAbandonsTheReadWithItsLine) {
    connect_device("14");
    start();
    // A program folder with the read's files, its standard-value file cut short in line 41.
    const QString standard = QFileInfo(s.files.standard_file_path).fileName();
    const QString explanation = QFileInfo(s.files.help_file_name).fileName();
    // Copies the files this read used into the temporary program folder, so that only the damaged
    // line differs.
    for (const QString& name : {standard, explanation})
        ASSERT_TRUE(QFile::copy(folder + u'/' + name, dir.path() + u'/' + name));
    const QString path = dir.path() + u'/' + standard;
    QStringList file = read_text_lines(path).lines;
    file[40] = "40;1;1;Na";
    ASSERT_TRUE(write_text_lines(path, file).ok);
    s.services.program_folder = dir.path();
    prompts.expect_answer(Answer::Ok);
    s.read_all_cvs();
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(last_message(), "m651\r\n" + path + "\r\nm94 Zeile41\r\n\r\nm100");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(s.flags.decoder_read);
}

TEST_F(ReadAllTest, NewerFirmwareReadsLeaveNothingToWriteAndEveryCvToChoose) {
    const struct {
        const char* kind;
        int last_cv;
        const char* servo_line;
    } cases[] = {{"27-fw4", 171, "CV12 = 0"},
                 {"28-fw4", 171, "CV12 = 0"},
                 {"27-fw6", 184, "CV12 = 0"},
                 {"28-fw6-lane", 161, "CV12 = 0    A-Servo 1 = 32812"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        connect_device(QLatin1String(c.kind));
        start();
        EXPECT_TRUE(prompts.shown().empty()) << last_message();
        // The write-all criterion: a pending value that differs from the current one.
        for (int cv = 1; cv <= 256; ++cv) {
            const QString pending = s.cv_table.cell(cv, 15);
            EXPECT_TRUE(pending.isEmpty() || pending == s.cv_table.cell(cv, 2)) << cv;
        }
        // The chooser offers exactly the CVs up to the highest one listed.
        EXPECT_EQ(form->CV_Nummer->count(), c.last_cv);
        EXPECT_TRUE(lines().contains(QLatin1String(c.servo_line)));
        EXPECT_FALSE(lines().filter(QRegularExpression("^CV161 = \\d+$")).isEmpty());
        EXPECT_FALSE(form->CV_Zeile->text().isEmpty());
    }
    // Both values come from the last case, the lane device, whose servo 1 address also appears in
    // its CV12 line.
    EXPECT_EQ(s.decoder.servo1_address, 32812);
    EXPECT_EQ(s.decoder.servo2_address, 256);
}

TEST_F(ReadAllTest, Fw6WithLaneControlOffIsListedAndNamesItsMissingFiles) {
    connect_device("28-fw6");
    prompts.expect_answer(Answer::Ok);
    start();
    ASSERT_EQ(prompts.shown().size(), 1u);
    const QString text = last_message();
    EXPECT_TRUE(text.contains("m1 CV_exp*.txt m2")) << text;
    EXPECT_TRUE(text.endsWith("Decoder 28: m631 = 6, Sublevel = 4")) << text;
    EXPECT_TRUE(lines().contains("CV184 = 0"));
    EXPECT_TRUE(lines().contains("Firmware = 6"));
    EXPECT_EQ(form->CV_Nummer->count(), 184);
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_EQ(ended, 0);
}

TEST_F(ReadAllTest, BatterySelectionRequestsHoldForOneRead) {
    connect_device("27");
    // The request is consumed by one read. Index 161 is CV162 because index 0 is CV1. The next
    // read selects CV1 again.
    s.read_all.select_cv162_after_read = true;
    start();
    EXPECT_EQ(s.current_cv, 162);
    EXPECT_EQ(form->CV_Nummer->currentIndex(), 161);
    EXPECT_FALSE(s.read_all.select_cv162_after_read);
    start();
    EXPECT_EQ(s.current_cv, 1);
}

// Levels queued before a read are not this read's: it neither writes them nor starts Timer4.
TEST_F(ReadAllTest, LevelsQueuedBeforeAReadAreDropped) {
    connect_device("28");
    // A pending Timer4 write and queued levels from before the read must be cleared, and Timer4
    // must stay stopped.
    s.read_all.timer4_write_pending = true;
    s.read_all.deferred_levels = {200, 190, 180, 170, 160};
    s.read_all_cvs();
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_FALSE(s.read_all.timer4_write_pending);
    EXPECT_FALSE(form->Timer4->isActive());
}

TEST_F(ReadAllTest, MainWindowAfterARead) {
    // The German texts of the data folder, where there is one.
    const QString data = qEnvironmentVariable("VELMOR_DATA_DIR");
    bool german = !data.isEmpty();
    // German texts are used only if all three files copy. The program folder is pointed at them
    // just for loading and then restored.
    for (const char* f : {"Deutsch_var.txt", "Deutsch_mnu.txt", "Deutsch_cap.txt"})
        german = german && QFile::copy(data + u'/' + QLatin1String(f), dir.path() + u'/' + QLatin1String(f));
    if (german) {
        s.services.program_folder = dir.path();
        ASSERT_TRUE(form->load_language(1));
        s.services.program_folder = folder;
    }
    connect_device("27");
    form->show();
    start();
    const QPixmap shot = form->grab();
    ASSERT_FALSE(shot.isNull());
    const QString out = qEnvironmentVariable("VELMOR_RENDER_DIR");
    // The picture is saved only when a render folder is given; otherwise the test just checks that
    // the window could be grabbed.
    if (!out.isEmpty()) {
        EXPECT_TRUE(shot.save(out + "/Hauptform_after_read.png"));
    }
}

TEST_F(ReadAllTest, StartEmptiesTheComparedList) {
    connect_device("27");
    // A compared list and its table cell are planted; a new read must empty both.
    s.compare.compare_lines = QStringList{"CV", "1;3;3"};
    s.compare.compare_cv_table.set(1, 2, "3");
    start();
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_TRUE(s.compare.compare_lines.isEmpty());
    EXPECT_TRUE(s.compare.compare_cv_table.cell(1, 2).isEmpty());
}
