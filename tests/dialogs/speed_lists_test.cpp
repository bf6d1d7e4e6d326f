/*
 * Tests the speed (.fcr) and brake (.bcr) list files. list_file_lines writes them from the session
 * and read_list parses them, reporting the first line it refuses. load_list puts differing values
 * into CV table column 15 and marks them in the main list. The save commands ask before replacing
 * a file and report what they wrote. Two temporary folders stand in for the user folder and the
 * program folder, and presets are looked up in both.
 */
#include "dialogs/speed_curves.h"
#include "dialogs/speed_lists.h"
#include "speed_dialogs_fixture.h"

#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

namespace velmor::test {
namespace {

class SpeedLists : public SpeedSession {
  protected:
    // The brake CVs 48, 52, 53 and 54 hold their own numbers, and CV48 gets the range text "0 -
    // 255". line_buffer[cv + 1] supplies the names that list_file_lines writes, e.g. "Name 97".
    // The main list is rebuilt last so it shows these values.
    SpeedLists() {
        s.services.user_folder = user.path();
        s.services.program_folder = program.path();
        for (int cv : {48, 52, 53, 54})
            s.cv_table.set(cv, 2, QString::number(cv));
        s.cv_table.set(48, 13, QStringLiteral("0 - 255"));
        for (int cv = 1; cv <= 100; ++cv)
            s.files.line_buffer[cv + 1] = QStringLiteral("%1;0;0;Name %1;").arg(cv);
        s.main_list.setStringList(steps_first_list());
    }
    // Creates the parent folders first, and returns the path so the call can be used as a load or
    // save argument.
    QString write(const QString& path, const QStringList& lines) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(write_text_lines(path, lines).ok);
        return path;
    }
    // Lines run from CV97 down to CV70 with consecutive values: with 45, CV97 holds 45, CV96 holds
    // 46 and CV70 holds 72.
    QStringList speed_file(int first_value) const {
        QStringList lines{kListHeader};
        for (int cv = 97; cv >= 70; --cv)
            lines << QStringLiteral("%1;%2;Name").arg(cv).arg(first_value + 97 - cv);
        return lines;
    }
    QTemporaryDir user;
    QTemporaryDir program;
};

// 29 lines is the header plus one line per step; CV70 holds step 28 = 45 + 4 · 27 = 153.
TEST_F(SpeedLists, SavedListsReadBackAsTheyWereWritten) {
    const QStringList speed = list_file_lines(s, ListKind::Speed);
    ASSERT_EQ(speed.size(), 29);
    EXPECT_EQ(speed[1], QStringLiteral("97;45;Name 97"));
    EXPECT_EQ(speed[28], QStringLiteral("70;153;Name 70"));
    const ListRead back = read_list(ListKind::Speed, speed);
    ASSERT_EQ(back.entries.size(), 28u);
    EXPECT_EQ(back.entries[0].cv, 97);
    EXPECT_EQ(back.entries[27].value, read(28));
    const QStringList brake = list_file_lines(s, ListKind::Brake);
    EXPECT_EQ(brake,
              (QStringList{kListHeader, "48;48;Name 48", "52;52;Name 52", "53;53;Name 53", "54;54;Name 54"}));
    EXPECT_EQ(read_list(ListKind::Brake, brake).entries.size(), 4u);
    // The brake dialog's list (trailing ";", "Ende CV") reads with the same values.
    const QStringList dialog = brake_dialog_lines(s, {"4", "142", "100", "200"});
    EXPECT_EQ(dialog.first(), kListHeader + u';');
    EXPECT_EQ(dialog.last(), QStringLiteral("Ende CV"));
    const ListRead b = read_list(ListKind::Brake, dialog);
    ASSERT_EQ(b.entries.size(), 4u);
    EXPECT_EQ(b.entries[3].value, 200);
}

TEST_F(SpeedLists, ReadersTakeOnlyTheLinesTheyMay) {
    struct Case {
        const char* name;
        ListKind kind;
        QStringList lines;
        int entries;
        std::optional<int> bad_line;
    };
    QStringList long_file{kListHeader};
    for (int i = 0; i < 29; ++i)
        long_file << QStringLiteral("97;1;x");
    const Case cases[] = {
        {"short list", ListKind::Speed, {kListHeader, "97;50;a", "96;51;b"}, 2, 4},
        {"29 lines", ListKind::Speed, long_file, 0, 30},
        {"value no number", ListKind::Speed, {kListHeader, "97;50;a", "96;x;b"}, 1, 3},
        {"cv no number", ListKind::Speed, {kListHeader, "x7;50;a"}, 0, 2},
        {"cv outside", ListKind::Speed, {kListHeader, "09;50;a", "99;7;z"}, 0, 2},
        {"speed value between last two", ListKind::Speed, {kListHeader, "97;1;50;"}, 1, 3},
        {"brake fifth line",
         ListKind::Brake,
         {kListHeader, "48;1", "52;100", "53;1", "54;1", "48;9"},
         4,
         std::nullopt},
        {"brake other cv", ListKind::Brake, {kListHeader, "47;1;a", "48;2;b"}, 0, 2},
        {"blank lines", ListKind::Brake, {kListHeader, "", "48;2;b"}, 0, 2},
    };
    for (const Case& c : cases) {
        const ListRead r = read_list(c.kind, c.lines);
        EXPECT_EQ(static_cast<int>(r.entries.size()), c.entries) << c.name;
        EXPECT_EQ(r.bad_line, c.bad_line) << c.name;
    }
    // Both with and without trailing fields, the field after the CV number comes back.
    EXPECT_EQ(field_after_first(QStringLiteral("48;12;text;"), 4), QStringLiteral("12"));
    EXPECT_EQ(field_after_first(QStringLiteral("48;12"), 4), QStringLiteral("12"));
    EXPECT_EQ(field_after_first(QStringLiteral("2;45;x"), 3), QStringLiteral("45"));
}

// Step 1 matches the decoder's 45, so it is not staged. Step 2's file value 46 differs from the
// read 49, so 46 goes into column 15 and both its step line and its CV line get "[46]". Column 2
// keeps the read value.
TEST_F(SpeedLists, LoadingStagesChangedValuesAndMarksTheStepsOwnLine) {
    // A list that begins with a heading line: step s stands at index s.
    s.main_list.setStringList(QStringList{QStringLiteral("m574:")} + steps_first_list());
    const QString path = write(user.filePath("FS_listen/mine.fcr"), speed_file(45 + 0));
    s.flags.writing_busy = true;
    EXPECT_TRUE(load_list(s, ListKind::Speed, path, nullptr));
    // Step 1 is 45 in the file and in the decoder: no marker. Step 2 is 46 in the file.
    EXPECT_EQ(s.cv_table.cell(97, 15), QString());
    EXPECT_EQ(s.cv_table.cell(96, 15), QStringLiteral("46"));
    const QStringList l = lines();
    EXPECT_EQ(l[1], QStringLiteral("m301  1 = 45"));
    EXPECT_EQ(l[2], QStringLiteral("m301  2 = 49      [46]"));
    EXPECT_TRUE(l.contains(QStringLiteral("CV96 = 49          [46]")));
    // Loading again leaves one marker on each line.
    EXPECT_TRUE(load_list(s, ListKind::Speed, path, nullptr));
    EXPECT_EQ(lines(), l);
    EXPECT_EQ(s.cv_table.cell(96, 2), QStringLiteral("49"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(SpeedLists, AValueOutsideItsCvRefusesTheWholeListAndNamesTheLine) {
    const QString path =
        write(user.filePath("ABS_listen/bad.bcr"), {kListHeader, "48;5;a", "52;300;b", "53;53;c", "54;54;d"});
    prompts.expect_answer(Answer::Ok);
    EXPECT_FALSE(load_list(s, ListKind::Brake, path, nullptr));
    EXPECT_EQ(prompts.messages().at(0),
              QStringLiteral("m413\r\nm%1 bad.bcr 3\r\n52;300;b").arg(kListValueRefusedText));
    EXPECT_EQ(s.cv_table.cell(48, 15), QString());
    EXPECT_EQ(lines(), steps_first_list());
    EXPECT_FALSE(s.flags.list_rebuilding);
}

TEST_F(SpeedLists, AShorterListIsCutShortAndStagesNothing) {
    s.flags.writing_busy = true;
    ASSERT_TRUE(load_list(s, ListKind::Speed, write(user.filePath("a.fcr"), speed_file(100)), nullptr));
    for (int cv = 70; cv <= 97; ++cv)
        s.cv_table.set(cv, 15, QString());
    prompts.expect_answer(Answer::Ok);
    EXPECT_FALSE(
        load_list(s, ListKind::Speed, write(user.filePath("b.fcr"), {kListHeader, "97;60;x"}), nullptr));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m1 b.fcr m650 3")});
    EXPECT_EQ(s.cv_table.cell(97, 15), QString());
    EXPECT_EQ(s.cv_table.cell(96, 15), QString());
}

// A list outside the list folders loads from the path it is given, and a missing file is reported
// with m2.
TEST_F(SpeedLists, TheExistenceTestLooksAtTheChosenPath) {
    s.flags.writing_busy = true;
    const QString elsewhere = write(program.filePath("elsewhere/own.bcr"),
                                    {kListHeader, "48;7;a", "52;52;b", "53;53;c", "54;54;d"});
    EXPECT_TRUE(load_list(s, ListKind::Brake, elsewhere, nullptr));
    EXPECT_EQ(s.cv_table.cell(48, 15), QStringLiteral("7"));
    prompts.expect_answer(Answer::Ok);
    EXPECT_FALSE(load_list(s, ListKind::Brake, user.filePath("ABS_listen/own.bcr"), nullptr));
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m1 own.bcr m2"));
}

// The brake file does not exist yet, so only one replace question is asked. Answering No writes
// neither file; answering Yes writes both and lists both names in the m190 report.
TEST_F(SpeedLists, SavingAsksBeforeReplacingAFileWhereverItLies) {
    const QString speed = write(program.filePath("other/car.fcr"), {"old"});
    const QString brake = program.filePath("other/car.bcr");
    prompts.expect_answer(Answer::No);
    EXPECT_FALSE(save_speed_brake_lists(s, speed, brake));
    EXPECT_EQ(read_text_lines(speed).lines, QStringList{"old"});
    EXPECT_FALSE(QFile::exists(brake));
    prompts.expect_answer(Answer::Yes);
    prompts.expect_answer(Answer::Ok);
    EXPECT_TRUE(save_speed_brake_lists(s, speed, brake));
    EXPECT_EQ(read_text_lines(speed).lines, list_file_lines(s, ListKind::Speed));
    EXPECT_EQ(read_text_lines(brake).lines, list_file_lines(s, ListKind::Brake));
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("m190\r\ncar.fcr\r\ncar.bcr\r\n"));
}

// Saving under the name of a list the program ships asks first, from the preset entry and from
// the own-vehicle save: No writes nothing and the shipped lists still load; Yes writes the user's
// lists, which load in their place from then on, and saving again asks as for any own file.
TEST_F(SpeedLists, SavingUnderAShippedListsNameAsksFirst) {
    // The shipped speed and brake lists are placed in the program folder; the save paths are the
    // list folders' files of the same names.
    const QString shipped_speed = write(program.filePath("FS_listen/FS_MQ26_12.fcr"), speed_file(10));
    write(program.filePath("ABS_listen/MQ_26_12.bcr"),
          {kListHeader, "48;11;a", "52;52;b", "53;53;c", "54;54;d"});
    const QString speed = list_folder(s, kSpeedFolder, "FS_Listen") + "/FS_MQ26_12.fcr";
    const QString brake = list_folder(s, kBrakeFolder, "ABS_Listen") + "/MQ_26_12.bcr";
    const QString shipped_question = "m1 FS_MQ26_12.fcr m749";
    struct Command {
        const char* what;
        bool file_dialogs;
        std::function<void()> run;
    };
    // The own-vehicle save first asks for the two paths, so its run expects those texts before the
    // answers.
    const Command commands[] = {
        {"preset save", false, [&] { save_preset_lists(s, 0); }},
        {"own-vehicle save", true, [&] { mnu_Sg_EigenFz_Click(s); }},
    };
    // Clears earlier prompts, scripts the answers in order and checks that every scripted answer
    // was used.
    const auto save = [&](const Command& c, std::initializer_list<Answer> answers) {
        prompts.clear();
        if (c.file_dialogs) {
            prompts.expect_text(speed);
            prompts.expect_text(brake);
        }
        for (Answer a : answers)
            prompts.expect_answer(a);
        c.run();
        EXPECT_TRUE(prompts.all_answered());
    };
    // Clears the staged values and expects the one message the brake loader shows.
    const auto load_presets = [&] {
        for (int cv = 48; cv <= 97; ++cv)
            s.cv_table.set(cv, 15, QString());
        prompts.clear();
        prompts.expect_answer(Answer::Ok);
        load_preset_lists(s, 0, nullptr);
    };
    for (const Command& c : commands) {
        SCOPED_TRACE(c.what);
        QFile::remove(speed);
        QFile::remove(brake);
        // A No to the speed question ends the save, with No as the default (button 2) of a Yes/No
        // box.
        save(c, {Answer::No});
        EXPECT_EQ(prompts.messages(), QStringList{shipped_question});
        ASSERT_EQ(prompts.shown().back().message.buttons, Buttons::YesNo);
        EXPECT_EQ(prompts.shown().back().message.default_button, 2);
        // Yes to the speed question and No to the brake question still writes neither file, and
        // the shipped lists keep loading (10 and 11).
        save(c, {Answer::Yes, Answer::No});
        EXPECT_EQ(prompts.messages(), (QStringList{shipped_question, "m1 MQ_26_12.bcr m749"}));
        EXPECT_FALSE(QFile::exists(speed));
        EXPECT_FALSE(QFile::exists(brake));
        load_presets();
        EXPECT_EQ(s.speed.speed_list_path, shipped_speed);
        EXPECT_EQ(s.cv_table.cell(97, 15), "10");
        EXPECT_EQ(s.cv_table.cell(48, 15), "11");

        for (int cv = 48; cv <= 97; ++cv)
            s.cv_table.set(cv, 15, QString());
        // After both files are written, the presets load from them. They hold the session's own
        // values, so nothing is staged.
        save(c, {Answer::Yes, Answer::Yes, Answer::Ok});
        EXPECT_EQ(prompts.messages().last(), "m190\r\nFS_MQ26_12.fcr\r\nMQ_26_12.bcr\r\n");
        EXPECT_EQ(read_text_lines(speed).lines, list_file_lines(s, ListKind::Speed));
        EXPECT_EQ(read_text_lines(brake).lines, list_file_lines(s, ListKind::Brake));
        load_presets();
        EXPECT_EQ(s.speed.speed_list_path, speed);
        EXPECT_EQ(s.speed.brake_list_path, brake);
        EXPECT_EQ(s.cv_table.cell(97, 15), QString());

        // The lists now exist as the user's own files, so the ordinary replace question
        // (m112/m113) appears, and No keeps them.
        save(c, {Answer::No});
        EXPECT_EQ(prompts.messages(), QStringList{"m1 FS_MQ26_12.fcr m112\r\n\r\nm113"});
        EXPECT_EQ(read_text_lines(speed).lines, list_file_lines(s, ListKind::Speed));
    }
    // Saved under the name elsewhere, a list stands in for nothing: no question.
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    // The same names outside the list folders bring only the m190 report.
    EXPECT_TRUE(save_speed_brake_lists(s, user.filePath("FS_MQ26_12.fcr"), user.filePath("MQ_26_12.bcr")));
    EXPECT_EQ(prompts.messages(), QStringList{"m190\r\nFS_MQ26_12.fcr\r\nMQ_26_12.bcr\r\n"});
}

// The speed path's folder does not exist, so its write fails. The report starts with the failure
// text and the file name, and the brake file keeps its old contents although its replacement was
// confirmed.
TEST_F(SpeedLists, AFailedSaveIsReportedAndLeavesNeitherList) {
    const QString brake = write(user.filePath("ABS_listen/car.bcr"), {"old brake"});
    const QString speed = user.filePath("no such folder/car.fcr");
    prompts.expect_answer(Answer::Yes); // replace the brake list
    prompts.expect_answer(Answer::Ok);  // the failure
    EXPECT_FALSE(save_speed_brake_lists(s, speed, brake));
    EXPECT_TRUE(
        prompts.messages().last().startsWith(QStringLiteral("m%1 car.fcr\r\n").arg(kListSaveFailedText)));
    EXPECT_EQ(read_text_lines(brake).lines, QStringList{"old brake"});
}

// The own-vehicle save sets the brake list path and leaves the vehicle list path as it was.
TEST_F(SpeedLists, OwnVehicleCommandsKeepTheirPathsApartFromTheVehicleList) {
    s.files.list_file_path = QStringLiteral("/lists/car.vmr");
    prompts.expect_text(user.filePath("FS_listen/car.fcr"));
    prompts.expect_text(user.filePath("ABS_listen/car.bcr"));
    prompts.expect_answer(Answer::Ok);
    mnu_Sg_EigenFz_Click(s);
    EXPECT_EQ(s.files.list_file_path, QStringLiteral("/lists/car.vmr"));
    EXPECT_EQ(s.speed.brake_list_path, user.filePath("ABS_listen/car.bcr"));
    // Preset names are refused by the own-vehicle load.
    prompts.expect_text(user.filePath("FS_listen/car.fcr"));
    prompts.expect_text(program.filePath("x/MQ_46_24.bcr"));
    prompts.expect_answer(Answer::Ok);
    mnu_Eg_EigenFz_Click(s, nullptr);
    EXPECT_EQ(prompts.messages().last(), QStringLiteral("MQ_46_24.bcr\r\nm26\r\n\r\nm27"));
}

// Preset 4 takes the speed list from the program folder (10) and the brake list from the user's
// folder (11 rather than 48). Only the brake loader shows a message (m189).
TEST_F(SpeedLists, PresetsComeFromTheUsersFolderFirstThenTheProgramFolder) {
    write(program.filePath("FS_listen/FS_Tarvo.fcr"), speed_file(10));
    write(program.filePath("ABS_listen/Tarvo.bcr"),
          {kListHeader, "48;48;a", "52;52;b", "53;53;c", "54;54;d"});
    write(user.filePath("ABS_Listen/Tarvo.bcr"), {kListHeader, "48;11;a", "52;52;b", "53;53;c", "54;54;d"});
    prompts.expect_answer(Answer::Ok); // only the brake loader tells
    load_preset_lists(s, 4, nullptr);
    EXPECT_EQ(s.cv_table.cell(97, 15), QStringLiteral("10"));
    EXPECT_EQ(s.cv_table.cell(48, 15), QStringLiteral("11"));
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m189")});
}

// Clearing CV1's number makes both preset commands show their no-data message and nothing else.
TEST_F(SpeedLists, CommandsWithoutDataOnlySaySo) {
    s.cv_table.set(1, 1, QString());
    prompts.expect_answer(Answer::Ok);
    prompts.expect_answer(Answer::Ok);
    load_preset_lists(s, 0, nullptr);
    save_preset_lists(s, 0);
    EXPECT_EQ(prompts.messages(), (QStringList{"m24\r\n\r\nm25", "m79\r\n\r\nm78"}));
}

} // namespace
} // namespace velmor::test

namespace velmor::test {
namespace {

// damage turns the good bytes into the file's content, and line is the number expected in the
// message.
struct DamagedList {
    const char* what;
    std::function<QByteArray(const QByteArray&)> damage;
    int line; // 0: the file's last line
};

// Joins with CRLF, adds a trailing CRLF and encodes as Latin-1.
QByteArray list_bytes(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

// Empty, cut, wrong and damaged lists load nothing and name the file and the line; the brake
// list's message begins with its own failure text.
TEST_F(SpeedLists, DamagedListsAreRefusedWithFileAndLine) {
    // Each value is CV - 30, so CV97 holds 67 and CV70 holds 40. Both lists are valid as they
    // stand.
    QStringList speed{kListHeader};
    for (int cv = 97; cv >= 70; --cv)
        speed << QStringLiteral("%1;%2;Name %1").arg(cv).arg(cv - 30);
    const QStringList brake{kListHeader, "48;40;a", "52;41;b", "53;42;c", "54;43;d"};
    const QByteArray vehicle_list = "CV;Wert;Werkswert*3\r\n1;3;3;Adresse;;;;;;;;;1 - 126;--\r\n";
    const QByteArray speed_preset = "CV-Nummer;CV-Wert;CV-Text\r\n2;8;x\r\n5;140;y\r\n";
    // replaced swaps in 1-based line `line` and adds '\r' back so the CRLF stays. first_lines
    // keeps n lines, each still ending in its '\r'.
    auto replaced = [](int line, const QByteArray& text) {
        return [line, text](const QByteArray& b) {
            QList<QByteArray> l = b.split('\n');
            l[line - 1] = text + '\r';
            return l.join('\n');
        };
    };
    auto first_lines = [](int n) {
        return [n](const QByteArray& b) {
            QList<QByteArray> l = b.split('\n');
            return QList<QByteArray>(l.begin(), l.begin() + n).join('\n') + '\n';
        };
    };
    const struct {
        ListKind kind;
        QByteArray good;
        std::vector<DamagedList> cases;
    } kinds[] = {
        {ListKind::Speed,
         list_bytes(speed),
         {
             {"empty", [](const QByteArray&) { return QByteArray(); }, 1},
             {"header only", first_lines(1), 2},
             {"cut at a third", [](const QByteArray& b) { return b.left(b.size() / 3); }, 0},
             {"cut after a line", first_lines(15), 16},
             {"a vehicle list", [vehicle_list](const QByteArray&) { return vehicle_list; }, 1},
             {"a brake list", [&brake](const QByteArray&) { return list_bytes(brake); }, 2},
             {"a speed preset", [speed_preset](const QByteArray&) { return speed_preset; }, 2},
             {"steps swapped", replaced(2, "96;66;Name 96"), 2},
             {"value no number", replaced(10, "89;4x;Name 89"), 10},
             {"NUL bytes", replaced(5, QByteArray("94;\0\0;Name", 11)), 5},
         }},
        {ListKind::Brake,
         list_bytes(brake),
         {
             {"empty", [](const QByteArray&) { return QByteArray(); }, 1},
             {"header only", first_lines(1), 2},
             {"cut in half", [](const QByteArray& b) { return b.left(b.size() / 2); }, 0},
             {"three values", first_lines(4), 5},
             {"a speed list", [&speed](const QByteArray&) { return list_bytes(speed); }, 2},
             {"a vehicle list", [vehicle_list](const QByteArray&) { return vehicle_list; }, 1},
             {"value with exponent", replaced(3, "52;1e3;b"), 3},
             {"NUL bytes", replaced(4, QByteArray("53;4\0;c", 7)), 4},
         }},
    };
    s.flags.writing_busy = true;
    const QStringList shown = lines();
    for (const auto& k : kinds) {
        const bool is_speed = k.kind == ListKind::Speed;
        const QString path = user.filePath(is_speed ? "FS_listen/car.fcr" : "ABS_listen/car.bcr");
        QDir().mkpath(QFileInfo(path).absolutePath());
        for (const DamagedList& c : k.cases) {
            SCOPED_TRACE(c.what);
            const QByteArray bytes = c.damage(k.good);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            // For truncated files, the expected line is the last one read back, which may be a
            // partial line.
            const int line = c.line ? c.line : static_cast<int>(read_text_lines(path).lines.size());
            prompts.clear();
            prompts.expect_answer(Answer::Ok);
            EXPECT_FALSE(load_list(s, k.kind, path, nullptr));
            // Both kinds name the file and the line with m1 … m650, and only the brake message is
            // preceded by m413.
            EXPECT_EQ(
                prompts.messages(),
                QStringList{(is_speed ? QString() : QStringLiteral("m413\r\n")) +
                            QStringLiteral("m1 car.%1 m650 %2").arg(is_speed ? "fcr" : "bcr").arg(line)});
            // A refused list stages nothing for any CV and leaves the main list unchanged.
            for (int cv = 1; cv <= 100; ++cv)
                ASSERT_EQ(s.cv_table.cell(cv, 15), QString()) << cv;
            EXPECT_EQ(lines(), shown);
        }
        // The list itself loads.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(k.good);
        f.close();
        EXPECT_TRUE(load_list(s, k.kind, path, nullptr));
        EXPECT_EQ(s.cv_table.cell(is_speed ? 97 : 48, 15),
                  is_speed ? QStringLiteral("67") : QStringLiteral("40"));
        for (int cv = 1; cv <= 100; ++cv)
            s.cv_table.set(cv, 15, QString());
        s.main_list.setStringList(shown);
    }
}

} // namespace
} // namespace velmor::test
