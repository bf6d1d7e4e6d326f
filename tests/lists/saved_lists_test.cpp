// Saving and opening vehicle lists on the main window, with decoders read from the simulated unit.
#include "../readall/read_fixture.h"
#include "saved_list_run.h"

#include "editing/cv_editor.h"
#include "lists/saved_lists.h"
#include "lists/vehicle_list_file.h"
#include "platform/text_file.h"
#include "support/file_size_limit.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace velmor::test {
namespace {

// Reads a device from the simulated unit through the main window, then saves or opens lists
// through the installed SavedLists menu handlers; each test queues the answers its dialogs and
// questions should get before clicking.
class SavedListsTest : public ReadWindowFixture {
  protected:
    SavedListsTest() {
        // VELMOR_HOME points at a temporary folder for the fixture's lifetime and is unset again
        // in the destructor.
        qputenv("VELMOR_HOME", home.path().toUtf8());
        lists = install_lists(*form);
    }
    ~SavedListsTest() override { qunsetenv("VELMOR_HOME"); }

    void read(const char* kind) {
        prompts.clear();
        connect_device(QLatin1String(kind));
        form->Start->click();
        // A read that raises any prompt fails the test, so later prompt checks only cover the save
        // or open.
        ASSERT_TRUE(prompts.shown().empty()) << prompts.messages().join(" | ").toStdString();
    }
    QString list_path(const char* name) const { return vehicle_list_folder() + u'/' + QLatin1String(name); }
    QString save_as(const char* name) {
        const QString path = list_path(name);
        // The path is queued as the file dialog's answer, so the save goes to that name.
        prompts.expect_text(path);
        lists->mnu_save_as_Click();
        return path;
    }
    QStringList lines() const { return s.main_list.stringList(); }

    QTemporaryDir home;
    SavedLists* lists = nullptr;
};

TEST_F(SavedListsTest, ReadSaveAndOpenInANewRun) {
    read("27");
    const QString path = save_as("bus.vmr");
    EXPECT_TRUE(prompts.shown().size() == 1) << prompts.messages().join(" | ").toStdString();
    // The window title shows only the file name; list_caption_title likewise returns the last part
    // of a full path.
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" [ bus.vmr ]"));
    EXPECT_EQ(list_caption_title(QStringLiteral("/home/jo.doe/Velmor_CV/CV_listen/bus.vmr")),
              QStringLiteral("bus.vmr"));
    const TextReadResult saved = read_text_lines(path);
    ASSERT_TRUE(saved.ok);
    const VehicleListRead parsed = parse_vehicle_list(saved.lines);
    ASSERT_TRUE(parsed.ok());
    ASSERT_TRUE(parsed.list.footer);
    // The footer records decoder type 7 and the reply "27" of the simulated device kind.
    EXPECT_EQ(parsed.list.footer->decoder_type, 7);
    EXPECT_EQ(parsed.list.footer->type_reply, QStringLiteral("27"));
    const QByteArray bytes = file_bytes(path);

    NewRun run(s);
    prompts.clear();
    prompts.expect_answer(Answer::No); // do not read the decoder first
    prompts.expect_text(path);
    run.lists->mnu_open_Click();
    // The question about reading first comes first and is titled m283.
    EXPECT_EQ(prompts.shown().size(), 2u) << prompts.messages().join(" | ").toStdString();
    EXPECT_EQ(prompts.shown().front().message.title, QStringLiteral("m283"));
    const Session& o = run.s;
    EXPECT_EQ(o.link.decoder_type, 7);
    EXPECT_EQ(o.decoder.firmware_number, s.decoder.firmware_number);
    EXPECT_EQ(o.files.line_count, s.files.line_count);
    for (int cv : {1, 3, 29, 49, 98, 120})
        EXPECT_EQ(o.cv_table.cell(cv, 2), s.cv_table.cell(cv, 2)) << cv;
    const QStringList shown = o.main_list.stringList();
    EXPECT_TRUE(shown.contains(QStringLiteral("CV1  = ") + s.cv_table.cell(1, 2)));
    EXPECT_TRUE(shown.contains(QStringLiteral("Kalibrierung")));
    // Opening a list sets write-all to WriteBack and enables the write-all button and the Save
    // menu.
    EXPECT_EQ(o.writing.write_all_mode, WriteAllMode::WriteBack);
    EXPECT_TRUE(run.form->Alle_speichern->isEnabled());
    EXPECT_TRUE(run.form->action(QStringLiteral("mnu_save"))->isEnabled());
    EXPECT_EQ(run.form->windowTitle(), QStringLiteral(" [ bus.vmr ]"));

    // Saved again unchanged: the same bytes.
    prompts.clear();
    prompts.expect_answer(Answer::Yes); // overwrite
    run.lists->mnu_save_Click();
    EXPECT_EQ(file_bytes(path), bytes);
}

TEST_F(SavedListsTest, OpeningAfterReadingAnotherDecoderShowsTheFilesValues) {
    read("27");
    const QString path = save_as("bus.vmr");
    // This copy, taken before the second read, is what the opened list must restore for all 182
    // CVs.
    const CvTable saved = s.cv_table;
    read("14");
    ASSERT_NE(s.cv_table.cell(1, 2), QString()) << "the second decoder was read";
    prompts.clear();
    prompts.expect_text(path);
    lists->mnu_open_Click();
    // Opening switches the decoder type back to 7 from the type read last.
    EXPECT_EQ(s.link.decoder_type, 7);
    for (int cv = 1; cv <= 182; ++cv)
        EXPECT_EQ(s.cv_table.cell(cv, 2), saved.cell(cv, 2)) << cv;
    EXPECT_TRUE(lines().contains(QStringLiteral("CV1  = ") + saved.cell(1, 2)));
    EXPECT_TRUE(lines().contains(QStringLiteral("CV120 = ") + saved.cell(120, 2)));
    EXPECT_EQ(s.files.list_file_path, path);
}

TEST_F(SavedListsTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo) {
    read("27");
    const QString path = save_as("bus.vmr");
    const QByteArray old = file_bytes(path);
    s.cv_table.set(1, 2, QStringLiteral("99"));
    prompts.clear();
    prompts.expect_answer(Answer::Yes); // overwrite
    prompts.expect_answer(Answer::Ok);  // the failure
    {
        // The size limit lasts only for this scope, so the save fails and the file is read back
        // after the limit is gone.
        const FileSizeLimit limit(2048);
        ASSERT_TRUE(limit.active());
        lists->mnu_save_Click();
    }
    EXPECT_EQ(file_bytes(path), old);
    ASSERT_EQ(prompts.shown().size(), 2u);
    // The failure message, m688, names the file on its second line.
    EXPECT_TRUE(prompts.shown().back().message.text.startsWith(QStringLiteral("m688\r\n") + path));
}

// A value still waiting for the decoder is never dropped from a save without a question: Cancel
// saves nothing, No saves the decoder's values, Yes writes it first and then saves.
TEST_F(SavedListsTest, SavingWithAWaitingValueAsksFirst) {
    install_editing(*form, s);
    read("27");
    const QString path = save_as("bus.vmr");
    const QByteArray before = file_bytes(path);
    const QString held = s.cv_table.cell(3, 2);
    // Chosen to differ from the held value, so the waiting value never equals what the decoder
    // holds.
    const QString waiting = held == u"9" ? QStringLiteral("8") : QStringLiteral("9");
    const QString question = QStringLiteral("m641\r\nm998\r\n\r\nm999");

    // Column 15 holds the value waiting to be written to the decoder.
    s.cv_table.set(3, 15, waiting);
    prompts.clear();
    prompts.expect_answer(Answer::Cancel);
    lists->mnu_save_Click();
    // Cancel ends the save after the single question, with no overwrite prompt.
    EXPECT_EQ(prompts.messages(), QStringList{question});
    EXPECT_EQ(file_bytes(path), before);

    prompts.clear();
    prompts.expect_answer(Answer::No);
    prompts.expect_answer(Answer::Yes); // overwrite
    lists->mnu_save_Click();
    EXPECT_EQ(prompts.messages().value(0), question);
    EXPECT_EQ(file_bytes(path), before) << "the decoder's values, as before";
    EXPECT_EQ(s.cv_table.cell(3, 15), waiting) << "the waiting value stays";

    // Emptied so the count below covers only the write made by this save.
    unit->device().written_cvs.clear();
    prompts.clear();
    prompts.expect_answer(Answer::Yes); // write first
    prompts.expect_answer(Answer::Ok);  // what was written
    prompts.expect_answer(Answer::Yes); // overwrite
    lists->mnu_save_Click();
    EXPECT_EQ(prompts.messages().value(0), question) << prompts.messages().join(" | ").toStdString();
    ASSERT_EQ(unit->device().written_cvs.size(), 1u);
    EXPECT_EQ(unit->device().written_cvs[0].cv, 3);
    // After the write, column 2 holds the waiting value, which is why the saved file now differs.
    EXPECT_EQ(s.cv_table.cell(3, 2), waiting);
    const VehicleListRead saved = parse_vehicle_list(read_text_lines(path).lines);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(file_bytes(path) != before) << "the written value is saved";
}

// Save as to a name that is declined or cannot be written leaves the current file as it was.
TEST_F(SavedListsTest, ADeclinedOrFailedSaveAsKeepsTheCurrentFile) {
    read("27");
    const QString path = save_as("bus.vmr");
    const QString other = save_as("van.vmr");
    ASSERT_EQ(s.files.list_file_path, other);
    // Save as moved the current file to van.vmr, so it is set back by hand to bus.vmr with a
    // matching title.
    s.files.list_file_path = path;
    form->setWindowTitle(QStringLiteral(" [ bus.vmr ]"));

    prompts.clear();
    prompts.expect_text(other);
    prompts.expect_answer(Answer::No); // do not overwrite
    lists->mnu_save_as_Click();
    EXPECT_EQ(s.files.list_file_path, path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" [ bus.vmr ]"));

    prompts.clear();
    prompts.expect_text(list_path("new.vmr"));
    prompts.expect_answer(Answer::Ok); // the failure
    {
        // A 1024-byte limit makes the write of new.vmr fail inside this scope.
        const FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.active());
        lists->mnu_save_as_Click();
    }
    EXPECT_TRUE(prompts.shown().back().message.text.startsWith(QStringLiteral("m688")));
    EXPECT_EQ(s.files.list_file_path, path);
    EXPECT_EQ(form->windowTitle(), QStringLiteral(" [ bus.vmr ]"));

    // The next Save goes to the current file.
    prompts.clear();
    prompts.expect_answer(Answer::Yes); // overwrite bus.vmr
    lists->mnu_save_Click();
    // The second space-separated word of the overwrite question is the file name, as in "m1
    // bus.vmr m112" in OverwriteQuestionNoWritesNothing.
    EXPECT_EQ(prompts.messages().value(0).section(u' ', 1, 1), QStringLiteral("bus.vmr"));
}

TEST_F(SavedListsTest, MalformedOrMissingListsChangeNothing) {
    read("27");
    const QString path = save_as("bus.vmr");
    QStringList damaged = read_text_lines(path).lines;
    // Sixteen extra separators on the eleventh line make it unparseable; the message then ends
    // with "m650 11", the one-based number of that line.
    damaged[10] += QStringLiteral(";;;;;;;;;;;;;;;;");
    write_text_lines(list_path("damaged.vmr"), damaged);
    const CvTable before = s.cv_table;
    const QStringList shown = lines();

    const struct {
        QString file;
        QString message;
    } cases[] = {
        {list_path("damaged.vmr"),
         QStringLiteral("m1 ") + list_path("damaged.vmr") + QStringLiteral(" m650 11")},
        {list_path("missing.vmr"),
         QStringLiteral("m1 ") + list_path("missing.vmr") + QStringLiteral(" m2\r\n\r\n")},
    };
    for (const auto& c : cases) {
        prompts.clear();
        prompts.expect_text(c.file);
        prompts.expect_answer(Answer::Ok);
        lists->mnu_open_Click();
        EXPECT_EQ(prompts.messages().value(0), c.message);
        // Neither a failed parse nor a missing file changes the current path, the shown lines or
        // any of CVs 1 to 200.
        EXPECT_EQ(s.files.list_file_path, path);
        EXPECT_EQ(lines(), shown);
        for (int cv = 1; cv <= 200; ++cv)
            ASSERT_EQ(s.cv_table.cell(cv, 2), before.cell(cv, 2)) << cv;
    }
}

TEST_F(SavedListsTest, AMissingExplanationFileIsReportedAndTheListStillOpens) {
    read("27");
    const QString path = save_as("bus.vmr");
    QTemporaryDir empty_program_folder;
    s.services.program_folder = empty_program_folder.path();
    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::Ok);
    lists->mnu_open_Click();
    ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join(" | ").toStdString();
    // The missing file reported is the type 7 explanation file, looked for in the program folder;
    // the list is still shown with more than 150 lines.
    EXPECT_EQ(prompts.messages()[0], QStringLiteral("m1 ") + empty_program_folder.path() +
                                         QStringLiteral("/CV_exp_vm07.txt m2\r\n\r\n"));
    EXPECT_GT(lines().size(), 150);
}

TEST_F(SavedListsTest, GuardAndCancelledDialogs) {
    // Nothing read yet: Yes reads the decoder and opens nothing.
    connect_device("27");
    // With nothing read yet, Yes to the question reads the decoder once and opens no file.
    prompts.expect_answer(Answer::Yes);
    lists->mnu_open_Click();
    EXPECT_EQ(identifications(), 1);
    EXPECT_TRUE(s.flags.decoder_read);
    EXPECT_TRUE(s.files.list_file_path.isEmpty());

    // A cancelled dialog says nothing; a name left as the pattern is told.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>("*.vmr")}) {
        // An empty optional stands for a cancelled dialog and gives no message; the bare pattern
        // "*.vmr" as the name gives m223, for Open and for Save as alike.
        const QStringList told = answer ? QStringList{QStringLiteral("m223")} : QStringList();
        prompts.clear();
        prompts.expect_text(answer);
        if (answer) prompts.expect_answer(Answer::Ok);
        lists->mnu_open_Click();
        EXPECT_EQ(prompts.messages(), told);
        prompts.clear();
        prompts.expect_text(answer);
        if (answer) prompts.expect_answer(Answer::Ok);
        lists->mnu_save_as_Click();
        EXPECT_EQ(prompts.messages(), told);
    }
    // Nothing to save.
    s.cv_table.clear();
    prompts.clear();
    prompts.expect_answer(Answer::Ok);
    lists->mnu_save_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m77\r\n\r\nm78")});
}

TEST_F(SavedListsTest, ADifferentRowCountAsksBeforeOpening) {
    read("27");
    const QString path = save_as("bus.vmr");
    // A row count of 100 differs from the file's, which triggers the question m37/m38.
    s.files.line_count = 100; // a list of another size is shown
    s.cv_table.set(1, 2, QStringLiteral("shown"));
    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::Yes); // end the opening
    lists->mnu_open_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m37\r\nm38")});
    EXPECT_EQ(s.files.line_count, 100);
    EXPECT_EQ(s.cv_table.cell(1, 2), QStringLiteral("shown"));

    prompts.clear();
    prompts.expect_text(path);
    prompts.expect_answer(Answer::No); // go on
    lists->mnu_open_Click();
    // Answered No, the opening goes on and replaces both the row count and the shown value.
    EXPECT_NE(s.files.line_count, 100);
    EXPECT_NE(s.cv_table.cell(1, 2), QStringLiteral("shown"));
}

TEST_F(SavedListsTest, OverwriteQuestionNoWritesNothing) {
    read("27");
    const QString path = save_as("bus.vmr");
    const QByteArray old = file_bytes(path);
    s.cv_table.set(1, 2, QStringLiteral("77"));
    prompts.clear();
    prompts.expect_answer(Answer::No);
    lists->mnu_save_Click();
    // The overwrite question defaults to button 2, and answered No it leaves the file's bytes as
    // before.
    EXPECT_EQ(prompts.shown().at(0).message.default_button, 2);
    EXPECT_EQ(prompts.messages().at(0), QStringLiteral("m1 bus.vmr m112\r\n\r\nm113"));
    EXPECT_EQ(file_bytes(path), old);
}

} // namespace
} // namespace velmor::test
