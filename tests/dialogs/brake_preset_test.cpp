/*
 * Drives the brake dialog (Bremsen) and the speed-step preset dialog (Pre_Fahrstufen) against a
 * simulated unit and scripted prompts. The tests check what each field check refuses, which CVs
 * the OK or Save buttons send and in what order, and what is shown when the unit refuses a write.
 * BrakeDialog gives every test a temporary user folder and holds four known brake CV values on the
 * decoder and in the tables. SpeedPreset adds preset files in that folder and opens its dialog
 * through the session's dialog registry. Each scripted answer must be queued before the call that
 * shows its prompt, and the fixture fails a test that leaves one unused.
 */
#include "dialog_fixture.h"
#include "dialogs/bremsen.h"
#include "dialogs/pre_fahrstufen.h"
#include "dialogs/speed_curves.h"
#include "dialogs/speed_lists.h"

#include "platform/text_file.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace velmor::test {
namespace {

// Fixture for the brake tests, and the base of SpeedPreset, so both share the same user folder and
// held CVs.
class BrakeDialog : public DialogTest {
  protected:
    // Holds CV48=4, CV52=142, CV53=100 and CV54=200. The tests expect the dialog to start from
    // these values, and a refused CV to keep its value.
    BrakeDialog() {
        s.services.user_folder = user.path();
        s.cv_table.set(1, 1, QStringLiteral("1"));
        hold(48, 4);
        hold(52, 142);
        hold(53, 100);
        hold(54, 200);
    }
    // The unit refuses only the write after `good` acknowledged ones: a write sent after it would
    // be taken.
    void refuse_only_write(int good) {
        // Clears every earlier fault, the unit's log, the decoder's write list and the prompts, so
        // each loop pass counts only its own frames, writes and messages.
        unit.clear_faults();
        unit.clear_received();
        unit.device().written_cvs.clear();
        prompts.clear();
        // With good = 2 the first two writes are acknowledged and the third frame is refused, so
        // the tests expect two writes and three frames.
        unit.add_fault({sim::FaultKind::refuse, sim::FaultAt::frame, 1, good});
    }
    // Counts every received entry whose text starts with "frame", so the refused frame counts too:
    // good acknowledged writes give good + 1.
    int frames_sent() const {
        int n = 0;
        for (const auto& r : unit.received())
            n += r.what.startsWith(QStringLiteral("frame")) ? 1 : 0;
        return n;
    }
    // The text the link shows when the unit refuses the write of CV cv.
    static QString refusal(int cv) { return QStringLiteral("m83\r\nCV %1 m94").arg(cv); }
    QTemporaryDir user;
};

TEST_F(BrakeDialog, FieldsTakeWholeNumbersInTheirRangesOnly) {
    struct Case {
        int field;
        const char* text;
        const char* refusal; // nullptr: accepted
    };
    // Field 0 accepts 2.5 but refuses 0, -5 and 256; field 1 takes 96 to 150 and refuses both 95
    // and 151 with the same text.
    const Case cases[] = {
        {0, "255", nullptr}, {0, "256", "m128"}, {0, "0", "m126"},   {0, "-5", "m128"},
        {0, "2.5", nullptr}, {0, "abc", "m%1"},  {1, "96", nullptr}, {1, "150", nullptr},
        {1, "95", "m132"},   {1, "151", "m132"}, {2, "1", nullptr},  {3, "300", "m128"},
    };
    for (const Case& c : cases) {
        const auto refusal = brake_field_refusal(s, kBrakeFields[c.field], QString::fromLatin1(c.text));
        if (!c.refusal) {
            EXPECT_EQ(refusal, std::nullopt) << c.text;
            continue;
        }
        ASSERT_TRUE(refusal) << c.text;
        // For "abc" the expected text is "m" followed by kNotANumberText. Each refusal must be
        // followed by a line break, since more text may follow it.
        EXPECT_TRUE(refusal->startsWith(
            QString::fromLatin1(c.refusal).replace(QStringLiteral("%1"), QString::number(kNotANumberText)) +
            QStringLiteral("\r\n")))
            << c.text << ": " << qPrintable(*refusal);
    }
}

// The stored 0 in CV48 is told while the dialog is still being built, so the answer must be queued
// before the constructor. Text1 then shows 4 and Text4 the held 142.
TEST_F(BrakeDialog, AStoredZeroIsToldBeforeTheWindowShowsAndGetsItsFallback) {
    s.cv_table.set(48, 2, QStringLiteral("0"));
    prompts.expect_answer(Answer::Ok);
    Bremsen b(s);
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m126\r\n\r\nm127")});
    EXPECT_EQ(b.Text1->text(), QStringLiteral("4"));
    EXPECT_EQ(b.Text4->text(), QStringLiteral("142"));
}

// The typed 66 replaces the preset 67 in CV48's write. The four writes go in the order 48, 52, 53,
// 54, and m246 is shown once all were acknowledged.
TEST_F(BrakeDialog, OkWritesTheFourCvsAndConfirmsOnlyWhatWasAcknowledged) {
    Bremsen b(s);
    b.preset_values(67, 142, 50, 100);
    b.Text1->setText(QStringLiteral("66"));
    prompts.expect_answer(Answer::Ok);
    b.OKButton_Click();
    EXPECT_EQ(writes(), (QStringList{"48=66", "52=142", "53=50", "54=100"}));
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m246"));
    EXPECT_FALSE(s.flags.writing_busy);

    unit.device().written_cvs.clear();
    prompts.clear();
    Bremsen again(s);
    // The first frame is refused, so nothing is written and all four CVs are named as left.
    refuse_next_frame();
    prompts.expect_answer(Answer::Ok); // the link tells of the refusal
    prompts.expect_answer(Answer::Ok);
    again.OKButton_Click();
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m640 CV48, CV52, CV53, CV54"));
}

TEST_F(BrakeDialog, ARefusedWriteEndsOkWhichStaysOpenAndNamesTheCvsLeft) {
    const QStringList all = {"48=67", "52=142", "53=50", "54=100"};
    const int cvs[] = {48, 52, 53, 54};
    const int held[] = {4, 142, 100, 200};
    // Worked case good = 2: CV48=67 and CV52=142 are written and three frames go out. CV53 is
    // refused, and "m640 CV53, CV54" names what is left.
    for (int good = 0; good < 4; ++good) {
        SCOPED_TRACE(good);
        Bremsen b(s);
        b.show();
        b.preset_values(67, 142, 50, 100);
        refuse_only_write(good);
        prompts.expect_answer(Answer::Ok); // the link tells of the refusal
        prompts.expect_answer(Answer::Ok);
        b.OKButton_Click();
        EXPECT_EQ(writes(), all.mid(0, good));
        EXPECT_EQ(frames_sent(), good + 1);
        QStringList left;
        for (int i = good; i < 4; ++i)
            left << QStringLiteral("CV%1").arg(cvs[i]);
        EXPECT_EQ(prompts.messages(), (QStringList{refusal(cvs[good]), "m640 " + left.join(", ")}));
        // After the refusal the dialog stays shown and usable, and the writing flag is cleared.
        EXPECT_TRUE(b.isVisible());
        EXPECT_TRUE(b.isEnabled());
        EXPECT_FALSE(s.flags.dialog_writing);
        // What went in shows as written; the rest keeps its value.
        EXPECT_EQ(s.cv_table.cell(48, 2), good > 0 ? QStringLiteral("67") : QStringLiteral("4"));
        // The refused CV keeps the value the constructor held.
        EXPECT_EQ(s.cv_table.cell(cvs[good], 2), QString::number(held[good]));
    }
}

TEST_F(BrakeDialog, ExplanationsCloseWithTheLanguagesOwnTexts) {
    Bremsen b(s);
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok);
    // Opens the explanations of fields 0 and 3. Each closes with its own message, so two answers
    // are queued.
    b.Label2_Click(0);
    b.Label2_Click(3);
    EXPECT_EQ(prompts.messages().at(0),
              QStringLiteral("m114\r\nm115\r\nm116\r\nm117m%1").arg(kBrakeTail48Text));
    EXPECT_EQ(prompts.messages().at(1), QStringLiteral("m123\r\nm124\r\nm125"));
}

TEST_F(BrakeDialog, SavedListLoadsBackIntoTheFields) {
    Bremsen b(s);
    b.preset_values(48, 120, 90, 210);
    const QString path =
        list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen")) + QStringLiteral("/car.bcr");
    prompts.expect_text(path);
    b.mnu_saveas_Click();
    // The saved file's second line, after the header, holds CV48, its value 48 and a fixed
    // description, separated by semicolons.
    EXPECT_EQ(read_text_lines(path).lines.at(1),
              QStringLiteral("48;48;Bremswert wenn vom vorrausfahrenden Fahrzeug FAHRT empfangen wurde;"));
    // Returns the fields to the decoder's values first, so the later 48 can only come from the
    // file.
    b.mnu_aktuell_Click();
    EXPECT_EQ(b.Text1->text(), QStringLiteral("4"));
    prompts.expect_text(path);
    // Loading fills Text1, Text4, Text2 and Text3 for CV48, CV52, CV53 and CV54, and names the
    // file in the window title.
    b.menu_L_Datei_Click();
    EXPECT_EQ(b.Text1->text(), QStringLiteral("48"));
    EXPECT_EQ(b.Text4->text(), QStringLiteral("120"));
    EXPECT_EQ(b.Text2->text(), QStringLiteral("90"));
    EXPECT_EQ(b.Text3->text(), QStringLiteral("210"));
    EXPECT_EQ(b.windowTitle(), QStringLiteral(" [ car.bcr ]"));
    // A preset name is refused.
    prompts.expect_text(user.filePath("ABS_listen/Tarvo.bcr"));
    prompts.expect_answer(Answer::Ok);
    b.menu_L_Datei_Click();
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m245"));
}

// Save as under the name of a brake list the program ships asks first: No writes nothing, Yes
// writes the user's list, which the preset entry then loads.
TEST_F(BrakeDialog, SaveAsUnderAShippedListsNameAsksFirst) {
    // Puts a program folder with a shipped Tarvo.bcr beside the user folder. That file holds 48
    // for CV48.
    QTemporaryDir program;
    s.services.program_folder = program.path();
    QDir().mkpath(program.filePath("ABS_listen"));
    ASSERT_TRUE(write_text_lines(program.filePath("ABS_listen/Tarvo.bcr"),
                                 {kListHeader, "48;48;a", "52;142;b", "53;100;c", "54;200;d"})
                    .ok);
    const QString path =
        list_folder(s, kBrakeFolder, QStringLiteral("ABS_Listen")) + QStringLiteral("/Tarvo.bcr");
    Bremsen b(s);
    b.preset_values(30, 120, 90, 210);
    prompts.expect_text(path);
    prompts.expect_answer(Answer::No);
    b.mnu_saveas_Click();
    // The question names the file. Answering No leaves the user folder without the file, so the
    // preset entry still loads the shipped 48.
    EXPECT_EQ(prompts.messages(), QStringList{"m1 Tarvo.bcr m749"});
    EXPECT_FALSE(QFile::exists(path));
    b.mnu_L_Tarvo->trigger();
    EXPECT_EQ(b.Text1->text(), QStringLiteral("48"));

    // The same values again, now answered Yes. The user's Tarvo.bcr is written, and the preset
    // entry loads its 30 instead of the shipped 48.
    b.preset_values(30, 120, 90, 210);
    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::Yes);
    b.mnu_saveas_Click();
    EXPECT_EQ(prompts.messages(), QStringList{"m1 Tarvo.bcr m749"});
    b.mnu_L_Tarvo->trigger();
    EXPECT_EQ(b.Text1->text(), QStringLiteral("30"));
}

// Speed-preset tests reuse the brake fixture's user folder and held CVs.
class SpeedPreset : public BrakeDialog {
  protected:
    // Writes the preset file of drive kind `kind` under FS_Listen in the user folder, creating the
    // folder first. A failed write stops the test.
    void preset_file(int kind, const QStringList& lines) {
        const QString path = user.filePath("FS_Listen/" + speed_preset_file(kind));
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(write_text_lines(path, lines).ok);
    }
    // Shows the dialog through the registry: `act` runs on it, then it closes by the close box.
    void run(int kind, std::function<void(Pre_Fahrstufen&)> act) {
        // The factory is called only when speed_preset_entry opens the dialog. The zero-delay
        // timer runs `act` once the dialog's event loop runs, then closes the dialog by its close
        // box if `act` left it shown.
        s.dialogs.add(QStringLiteral("Pre_Fahrstufen"), [act](Session& session) -> std::unique_ptr<QDialog> {
            auto d = std::make_unique<Pre_Fahrstufen>(session);
            // Tying the timer to the dialog keeps it from firing if the dialog is destroyed first.
            QTimer::singleShot(0, d.get(), [raw = d.get(), act] {
                act(*raw);
                if (raw->isVisible()) raw->close();
            });
            return d;
        });
        speed_preset_entry(s, kind);
    }
    // Counts calls to read_all_cvs in the tests that hook it.
    int reads = 0;
};

// Kinds 1 to 5 give five distinct file names, so no two drives share a preset file.
TEST_F(SpeedPreset, EachDriveHasAFileOfItsOwn) {
    QStringList names;
    for (int kind = 1; kind <= 5; ++kind)
        names << speed_preset_file(kind);
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 5);
    EXPECT_EQ(speed_preset_file(4), QStringLiteral("FS_MQ46_24_CV2_CV5.fcr"));
}

// Typing 21 in step 1 and saving writes CV2 before CV5, shows m235, and reads all CVs once
// afterwards.
TEST_F(SpeedPreset, SaveWritesCv2ThenCv5AndReadsAgain) {
    s.procedures.read_all_cvs = [this] { ++reads; };
    preset_file(4, {"h", "2;20;step 1", "5;130;step 28"});
    prompts.expect_answer(Answer::Ok);
    run(4, [](Pre_Fahrstufen& d) {
        d.Fahrstufe1->setText(QStringLiteral("21"));
        d.Command1_Click();
    });
    EXPECT_EQ(writes(), (QStringList{"2=21", "5=130"}));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m235")});
    EXPECT_EQ(reads, 1);
}

TEST_F(SpeedPreset, ARefusedWriteKeepsTheDialogOpenAndNamesTheCvsLeft) {
    s.procedures.read_all_cvs = [this] { ++reads; };
    preset_file(2, {"h", "2;20;a", "5;130;b"});
    struct Case {
        int good;
        QStringList sent;
        int refused;
        const char* left;
    };
    // With good = 0, CV2 is refused and both CVs are named as left. With good = 1, CV2=20 is
    // written, CV5 is refused and only CV5 is named.
    const Case cases[] = {{0, {}, 2, "m640 CV2, CV5"}, {1, {"2=20"}, 5, "m640 CV5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.good);
        refuse_only_write(c.good);
        prompts.expect_answer(Answer::Ok); // the link tells of the refusal
        prompts.expect_answer(Answer::Ok);
        bool open = false;
        // open is read right after Save, before the timer closes the dialog.
        run(2, [&open](Pre_Fahrstufen& d) {
            d.Command1_Click();
            open = d.isVisible();
        });
        EXPECT_TRUE(open);
        EXPECT_EQ(writes(), c.sent);
        EXPECT_EQ(frames_sent(), c.good + 1);
        EXPECT_EQ(prompts.messages(), (QStringList{refusal(c.refused), QString::fromLatin1(c.left)}));
        // The main window shows what the decoder holds.
        for (const int cv : {2, 5})
            EXPECT_EQ(s.cv_table.cell(cv, 2), QString::number(held(cv))) << cv;
    }
}

// Closing by the close box without Save writes no CV and starts no re-read. The cancel flag starts
// cleared.
TEST_F(SpeedPreset, TheCloseBoxWritesNothing) {
    s.procedures.read_all_cvs = [this] { ++reads; };
    preset_file(1, {"h", "2;20;a", "5;130;b"});
    s.flags.dialog_cancelled = false;
    run(1, [](Pre_Fahrstufen&) {});
    EXPECT_TRUE(writes().isEmpty());
    EXPECT_EQ(reads, 0);
}

// The loaded 2 and 200 are shown as they stand, but Save is disabled and exactly one message is
// shown while the dialog is built.
TEST_F(SpeedPreset, LoadedValuesThatBreakTheRulesCannotBeSaved) {
    preset_file(5, {"h", "2;2;a", "5;200;b"});
    prompts.expect_answer(Answer::Ok);
    s.speed.motor_kind = 5;
    Pre_Fahrstufen loaded(s);
    EXPECT_EQ(loaded.Fahrstufe1->text(), QStringLiteral("2"));
    EXPECT_FALSE(loaded.Command1->isEnabled());
    EXPECT_EQ(prompts.messages().size(), 1);
}

// A preset whose steps no pair can hold, however large the numbers, is refused naming the line
// at fault, and Save writes nothing.
TEST_F(SpeedPreset, ADamagedPresetIsRefusedWithItsLineAndWritesNothing) {
    const struct {
        const char* step1;
        const char* step28;
        int line;
    } cases[] = {
        {"3", "-9999999999", 3},   {"20", "99999999999999999999", 3}, {"20", "40", 3},
        {"-9999999999", "130", 2}, {"9999999999", "130", 2},          {"141", "168", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step1) + " / " + c.step28);
        preset_file(2, {"h", QStringLiteral("2;%1;a").arg(c.step1), QStringLiteral("5;%1;b").arg(c.step28)});
        unit.device().written_cvs.clear();
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        s.speed.motor_kind = 2;
        Pre_Fahrstufen d(s);
        EXPECT_EQ(prompts.messages(),
                  QStringList{QStringLiteral("m1 FS_MQ26_24_CV2_CV5.fcr m650 %1").arg(c.line)});
        EXPECT_FALSE(d.Command1->isEnabled());
        // Calling the handler directly, past the disabled button, must still write nothing.
        d.Command1_Click();
        EXPECT_TRUE(writes().isEmpty()) << writes().join(' ').toStdString();
    }
}

TEST_F(SpeedPreset, ChecksOfTheFieldsAndTheirResets) {
    preset_file(2, {"h", "2;20;a", "5;130;b"});
    s.speed.motor_kind = 2;
    Pre_Fahrstufen d(s);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("c476 c482"));
    struct Case {
        bool step1;
        const char* text;
        const char* message; // nullptr: none
        const char* stands;
    };
    // With step 28 at 130, step 1 takes 102 but refuses 103 and 2.9. Step 28 takes 168 but refuses
    // 169 and 47. A refused field returns to its loaded value.
    const Case cases[] = {{true, "3", nullptr, "3"},      {true, "2.9", "m133", "20"},
                          {true, "103", "m134", "20"},    {true, "102", nullptr, "102"},
                          {false, "168", nullptr, "168"}, {false, "169", "m135", "130"},
                          {false, "47", "m136", "130"}};
    for (const Case& c : cases) {
        // Both fields go back to the loaded 20 and 130 before each case, so every entry is judged
        // against the same other field.
        d.Fahrstufe1->setText(QStringLiteral("20"));
        d.Fahrstufe28->setText(QStringLiteral("130"));
        prompts.clear();
        if (c.message) prompts.expect_answer(Answer::Ok);
        QLineEdit* f = c.step1 ? d.Fahrstufe1 : d.Fahrstufe28;
        f->setText(QString::fromLatin1(c.text));
        // The check runs as soon as the text is set, with no other action.
        EXPECT_EQ(prompts.messages(), c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{})
            << c.text;
        EXPECT_EQ(f->text(), QString::fromLatin1(c.stands)) << c.text;
    }
}

// A field holds one number: the check judges the whole number that OK writes (CV48, CV53 and CV54
// rounded to the nearest, halves to even; CV52 rounded down).
TEST_F(BrakeDialog, TheCheckJudgesTheNumberThatOkWrites) {
    struct Case {
        int field; // as in kBrakeFields: CV48, CV52, CV53, CV54
        const char* text;
        const char* refusal; // nullptr: accepted and written as `written`
        int written;
    };
    // 66.5 becomes 66 and 67.5 becomes 68; 255.5 rounds to 256 and 0.4 to 0, and both are refused.
    // For CV52, 95.9 becomes 95 and is refused, while 150.9 becomes 150 and is accepted.
    const Case cases[] = {
        {0, "66.5", nullptr, 66},   {0, "67.5", nullptr, 68},   {0, "255.4", nullptr, 255},
        {0, "255.5", "m128", 0},    {0, "0.4", "m126", 0},      {0, "0.6", nullptr, 1},
        {1, "120.9", nullptr, 120}, {1, "96", nullptr, 96},     {1, "95.9", "m132", 0},
        {1, "150.9", nullptr, 150}, {1, "151", "m132", 0},      {2, "10.6", nullptr, 11},
        {3, "38.4", nullptr, 38},   {3, "168.6", nullptr, 169}, {3, "255", nullptr, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const BrakeField& f = kBrakeFields[c.field];
        Bremsen b(s);
        b.preset_values(67, 142, 50, 100);
        unit.device().written_cvs.clear();
        prompts.clear();
        if (c.refusal) prompts.expect_answer(Answer::Ok);
        b.field(c.field)->setText(QString::fromLatin1(c.text));
        if (c.refusal) {
            ASSERT_EQ(prompts.messages().size(), 1);
            EXPECT_TRUE(prompts.messages()[0].startsWith(QString::fromLatin1(c.refusal) + "\r\n"));
            // A refused entry puts the field's fallback text back.
            EXPECT_EQ(b.field(c.field)->text(), QString::fromLatin1(f.fallback));
            continue;
        }
        EXPECT_TRUE(prompts.messages().isEmpty());
        prompts.expect_answer(Answer::Ok); // m246
        b.OKButton_Click();
        EXPECT_EQ(prompts.messages(), QStringList{"m246"});
        // Only the edited CV's write is checked here. The other three come from the preset values.
        EXPECT_TRUE(writes().contains(QStringLiteral("%1=%2").arg(f.cv).arg(c.written)))
            << writes().join(' ').toStdString();
    }
}

// The checks, the Save button and the values written take each field's integer part.
TEST_F(SpeedPreset, ChecksSaveAndWritesTakeTheIntegerPart) {
    s.procedures.read_all_cvs = [this] { ++reads; };
    preset_file(2, {"h", "2;20;a", "5;130;b"});
    struct Case {
        const char* step1; // typed first, unless step 28 rises above the loaded 130
        const char* step28;
        const char* message; // of the checks; nullptr: none
        QStringList written; // CV2 and CV5 as Save writes them
    };
    // For 10.6 / 37.9, step 28 becomes 37 and fails with m136, so CV5 stays 130 while CV2 takes
    // 10. For 3.9 / 31.2, the integer parts 3 and 31 pass and are written.
    const Case cases[] = {
        {"10.6", "38.4", nullptr, {"2=10", "5=38"}}, {"20", "168.6", nullptr, {"2=20", "5=168"}},
        {"20", "168.4", nullptr, {"2=20", "5=168"}}, {"140.6", "168.6", nullptr, {"2=140", "5=168"}},
        {"3", "31", nullptr, {"2=3", "5=31"}},       {"3.9", "31.2", nullptr, {"2=3", "5=31"}},
        {"10.6", "37.9", "m136", {"2=10", "5=130"}}, {"20", "169", "m135", {"2=20", "5=130"}},
        {"2.9", "130", "m133", {"2=20", "5=130"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step1) + " / " + c.step28);
        unit.device().written_cvs.clear();
        prompts.clear();
        reads = 0;
        if (c.message) prompts.expect_answer(Answer::Ok);
        prompts.expect_answer(Answer::Ok); // m235
        bool enabled = false;
        QStringList before_save;
        run(2, [&](Pre_Fahrstufen& d) {
            // Raising step 28 first lets step 1 be judged against the new value. With step 28
            // still at 130, step 1 is refused from 103, as in the field-check test, so 140.6 could
            // not stand.
            const bool step28_first = QString::fromLatin1(c.step28).toDouble() > 130;
            if (step28_first) d.Fahrstufe28->setText(QString::fromLatin1(c.step28));
            d.Fahrstufe1->setText(QString::fromLatin1(c.step1));
            if (!step28_first) d.Fahrstufe28->setText(QString::fromLatin1(c.step28));
            before_save = prompts.messages();
            enabled = d.Command1->isEnabled();
            // Clicks the button itself, so the save goes through the same path a user takes.
            d.Command1->click();
        });
        EXPECT_EQ(before_save, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList{});
        EXPECT_TRUE(enabled) << "what the checks let stand can be saved";
        EXPECT_EQ(writes(), c.written);
        EXPECT_TRUE(prompts.messages().endsWith(QStringLiteral("m235")));
        EXPECT_EQ(reads, 1);
    }
}

} // namespace
} // namespace velmor::test
