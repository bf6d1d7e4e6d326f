/*
 * Tests SettingsStore, which keeps settings by name, section and key in one INI file per name
 * under its folder, as given by file_for. The files must stay readable and writable by QSettings
 * in IniFormat, and hand-written files with comments, spaces and quotes must read as expected. A
 * failed save returns false, calls the failure handler each time and offers the file to report
 * through take_failure_to_report once. Under a file-size limit the saves must fail without the
 * signal ending the program and without harming the files already there.
 */
#include "platform/settings_store.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velmor;

TEST(SettingsStore, SavesAndReadsBySectionAndKey) {
    QTemporaryDir dir;
    {
        SettingsStore s(dir.path());
        EXPECT_FALSE(s.has_setting("Velmor CV", "Parameter", "Language"));
        EXPECT_EQ(s.get_setting("Velmor CV", "Parameter", "Language", "none"), "none");
        s.save_setting("Velmor CV", "Parameter", "Language", "3");
        s.save_setting("Velmor CV", "Parameter", "ATMELpath", "C:\\");
        s.save_setting("Other", "Parameter", "Language", "5");
    }
    // A new instance on the same folder reads what the first one wrote, and each name keeps its
    // own values.
    SettingsStore again(dir.path()); // a later run
    EXPECT_EQ(again.get_setting("Velmor CV", "Parameter", "Language"), "3");
    EXPECT_EQ(again.get_setting("Velmor CV", "Parameter", "ATMELpath"), "C:\\");
    EXPECT_EQ(again.get_setting("Other", "Parameter", "Language"), "5");
    again.delete_setting("Velmor CV", "Parameter", "Language");
    EXPECT_FALSE(again.has_setting("Velmor CV", "Parameter", "Language"));
}

namespace {
// Returns an empty array when the file cannot be opened.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Files of earlier versions were written by QSettings: both read what the other wrote.
TEST(SettingsStore, ReadsAndWritesTheFormOfQSettings) {
    // The values cover the cases the INI form must escape: an empty value, blanks at both ends,
    // commas, semicolons and equals signs, the @Variant prefix QSettings uses, quotes,
    // backslashes, non-ASCII text and control characters.
    const QString values[] = {QStringLiteral("3"),
                              QString(),
                              QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"),
                              QStringLiteral("C:\\"),
                              QStringLiteral(" blank at both ends "),
                              QStringLiteral("a, b; c = d"),
                              QStringLiteral("@Variant(x)"),
                              QStringLiteral("caf\u00e9 \"quoted\" \\ back"),
                              QStringLiteral("tab\there\x01\x02"
                                             "7 end")};
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    const QString ours = store.file_for("ours");
    const QString theirs = store.file_for("theirs");
    {
        // Scoped so that QSettings has synced and let go of the file before it is read back.
        QSettings qt(theirs, QSettings::IniFormat);
        for (int i = 0; i < std::ssize(values); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(store.save_setting("ours", "Parameter", QStringLiteral("K%1").arg(i), values[i]));
            qt.setValue(QStringLiteral("Ports/K%1").arg(i), values[i]);
        }
        qt.sync();
    }
    QSettings qt(ours, QSettings::IniFormat);
    for (int i = 0; i < std::ssize(values); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(qt.value(QStringLiteral("Parameter/K%1").arg(i)).toString(), values[i]);
        EXPECT_EQ(store.get_setting("theirs", "Ports", QStringLiteral("K%1").arg(i), "<none>"), values[i]);
    }
}

TEST(SettingsStore, ReadsHandWrittenFiles) {
    QTemporaryDir dir;
    SettingsStore store(dir.path());
    QFile f(store.file_for("Velmor CV"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Checks a comment line, blanks around the equals sign, a trailing ; comment, a comma list, an
    // unclosed quote and keys kept to their own section.
    f.write("; comment\r\n[Parameter]\r\nLanguage = 2 ; two\r\nCom_Port=1, "
            "2\r\nExpert=\"0\r\n[Ports]\r\nCOM1=/dev/x\r\n");
    f.close();
    EXPECT_EQ(store.get_setting("Velmor CV", "Parameter", "Language"), "2");
    // A comma makes the value a list, which reads as an empty string rather than the default.
    EXPECT_EQ(store.get_setting("Velmor CV", "Parameter", "Com_Port", "<none>"), ""); // a list
    EXPECT_EQ(store.get_setting("Velmor CV", "Parameter", "Expert"), "0");
    EXPECT_EQ(store.get_setting("Velmor CV", "Ports", "COM1"), "/dev/x");
    EXPECT_FALSE(store.has_setting("Velmor CV", "Parameter", "COM1"));
}

TEST(SettingsStore, UnwritableFolderFailsEverySaveAndIsToldOnce) {
    QTemporaryDir dir;
    // A file where the folder should be: root ignores permission bits, not this.
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore s(dir.filePath("blocker/config"));
    int failures = 0;
    s.set_failure_handler([&failures] { ++failures; });
    EXPECT_EQ(s.take_failure_to_report(), std::nullopt);
    EXPECT_FALSE(s.save_setting("Velmor CV", "Parameter", "Language", "3"));
    EXPECT_FALSE(s.save_setting("Velmor CV", "Parameter", "Com_Port", "2"));
    EXPECT_FALSE(s.delete_setting("Velmor CV", "Parameter", "Expert"));
    // The handler runs on each of the three failures.
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(s.take_failure_to_report(), s.file_for("Velmor CV"));
    EXPECT_FALSE(s.save_setting("Velmor CV", "Parameter", "Language", "4"));
    // The file is offered once; a later failure does not offer it again.
    EXPECT_EQ(s.take_failure_to_report(), std::nullopt);
}

TEST(SettingsStore, WritableFolderReportsNothing) {
    QTemporaryDir dir;
    SettingsStore s(dir.path());
    int failures = 0;
    s.set_failure_handler([&failures] { ++failures; });
    EXPECT_TRUE(s.save_setting("Velmor CV", "Parameter", "Language", "3"));
    EXPECT_TRUE(s.delete_setting("Velmor CV", "Parameter", "Language"));
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(s.take_failure_to_report(), std::nullopt);
}

TEST(SettingsStore, FileSizeLimitFailsTheSavesInsteadOfEndingTheProgram) {
    QTemporaryDir dir;
    const QString list = dir.filePath("list.vmr");
    SettingsStore store(dir.path());
    ASSERT_TRUE(store.save_setting("Velmor CV", "Parameter", "Language", "3"));
    ASSERT_TRUE(write_text_lines(list, {QStringLiteral("old")}).ok);
    const QByteArray ini_before = file_bytes(store.file_for("Velmor CV"));
    const QStringList files_before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    // In a child, as the program starts: the signal's default would end it at the first write.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The default action is restored so that only fail_writes_beyond_size_limit can keep the
        // signal from ending the child.
        std::signal(SIGXFSZ, SIG_DFL);
        fail_writes_beyond_size_limit();
        rlimit small{4096, 4096};
        // Exit status 10 makes the parent's expectation fail if the limit could not be set.
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(10);
        SettingsStore s(dir.path());
        const QString big(20000, u'x');
        const bool saved = s.save_setting("Velmor CV", "Parameter", "ATMELpath", big);
        const bool written = write_text_lines(list, QStringList(2000, QStringLiteral("CV1  = 3"))).ok;
        // _exit skips the test framework's exit handlers in the child; the status bits say which
        // write wrongly succeeded.
        _exit((saved ? 1 : 0) | (written ? 2 : 0));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the setting was saved, 2: the list was written";
    EXPECT_EQ(file_bytes(store.file_for("Velmor CV")), ini_before);
    EXPECT_EQ(file_bytes(list), QByteArray("old\r\n"));
    // Hidden files are listed too, so a leftover temporary with a leading dot would also be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files_before); // no temporary left
}
