/*
 * Tests export_list1 and its helpers for the default name and the name check. export_list1 asks
 * for a file name through the prompts, checks it, confirms an overwrite and writes the main list.
 * run fixes the date and German locale so the default name is predictable, scripts the text answer
 * and any box answers, and returns the ExportResult. Tests then check the file bytes and the
 * messages shown.
 */
#include "cvtable/list_export.h"
#include "cvtable_fixture.h"

#include "support/scripted_prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor {
namespace {

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    // A file that cannot be read compares as a marker no export writes, so a check against
    // expected bytes fails visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ExportName, DefaultNameFromTheShortDate) {
    const QDate day(2026, 12, 12);
    // The German short date becomes 12_12_26. The US short form is used exactly as the locale
    // writes it and contains no underscore.
    EXPECT_EQ(export_default_name(day, QLocale(QLocale::German, QLocale::Germany)), "Velmor 12_12_26.txt");
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(export_default_name(day, us), "Velmor " + us.toString(day, QLocale::ShortFormat) + ".txt");
    EXPECT_FALSE(export_default_name(day, us).contains(u'_'));
}

// Only a lowercase .txt that ends the name and occurs once passes. Upper case, a doubled or
// lengthened extension, no extension, a .txt inside a folder name and an empty name all fail.
TEST(ExportName, ExtensionTest) {
    struct {
        const char* name;
        bool valid;
    } cases[] = {{"/tmp/list.txt", true}, {".txt", true},        {"list.TXT", false},
                 {"list.txt.txt", false}, {"", false},           {"list.txtx", false},
                 {"list", false},         {"a.txt/b.txt", false}};
    for (const auto& c : cases)
        EXPECT_EQ(export_name_valid(QString::fromLatin1(c.name)), c.valid) << c.name;
}

class ExportTest : public ::testing::Test {
  protected:
    ExportTest() {
        test::fill_texts(s);
        s.services.prompts = &prompts;
    }
    ~ExportTest() override { EXPECT_TRUE(prompts.all_answered()); }
    ExportResult run(const std::optional<QString>& chosen, std::initializer_list<Answer> answers = {}) {
        prompts.expect_text(chosen);
        for (Answer a : answers)
            prompts.expect_answer(a);
        return export_list1(s, QDate(2026, 12, 12), QLocale(QLocale::German, QLocale::Germany));
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    test::ScriptedPrompts prompts;
    Session s;
};

TEST_F(ExportTest, WritesTheListLineForLine) {
    s.main_list.setStringList(
        {QStringLiteral("m301  1 = 45"), QStringLiteral(" "), QStringLiteral("CV1  = ä")});
    EXPECT_EQ(run(path("out.txt")), ExportResult::Written);
    EXPECT_EQ(file_bytes(path("out.txt")), QByteArray("m301  1 = 45\r\n \r\nCV1  = \xe4\r\n"));
    EXPECT_EQ(prompts.messages(), QStringList{});
}

TEST_F(ExportTest, EmptyListWritesTheNoDataLine) {
    EXPECT_EQ(run(path("empty.txt")), ExportResult::Written);
    // An empty list still produces a file with one fixed line.
    EXPECT_EQ(file_bytes(path("empty.txt")), QByteArray("Keine Daten eingelesen!\r\n"));
    EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(ExportTest, CancelAndThePatternEndQuietly) {
    EXPECT_EQ(run(std::nullopt), ExportResult::Cancelled);
    // Answering with the filter pattern itself counts as a cancel, and nothing is written.
    EXPECT_EQ(run(QStringLiteral("*.txt")), ExportResult::Cancelled);
    EXPECT_TRUE(prompts.messages().isEmpty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExportTest, BadNameIsShownAndNothingWritten) {
    EXPECT_EQ(run(path("list.TXT"), {Answer::Ok}), ExportResult::BadName);
    EXPECT_EQ(prompts.messages(), QStringList{"m80\r\n\r\n" + path("list.TXT")});
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(ExportTest, ExistingFileIsOverwrittenOnlyOnYes) {
    QFile f(path("old.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old\r\n");
    f.close();
    s.main_list.setStringList({QStringLiteral("new")});

    EXPECT_EQ(run(path("old.txt"), {Answer::No}), ExportResult::Kept);
    EXPECT_EQ(file_bytes(path("old.txt")), QByteArray("old\r\n"));
    const MessageBoxRequest& q = prompts.shown().back().message;
    // The question names the file and offers Yes and No with default button 1. No keeps the old
    // bytes; Yes overwrites them.
    EXPECT_EQ(q.text, "m1 " + path("old.txt") + "m81\r\nm82");
    EXPECT_EQ(q.buttons, Buttons::YesNo);
    EXPECT_EQ(q.default_button, 1);

    EXPECT_EQ(run(path("old.txt"), {Answer::Yes}), ExportResult::Written);
    EXPECT_EQ(file_bytes(path("old.txt")), QByteArray("new\r\n"));
}

TEST_F(ExportTest, WriteFailureShowsTheSystemsWords) {
    // Writing into a folder that does not exist fails. The message text comes from the system, so
    // the test checks only that it is not empty and ends in CR LF.
    EXPECT_EQ(run(path("no/such/folder/x.txt"), {Answer::Ok}), ExportResult::Failed);
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].endsWith("\r\n"));
    EXPECT_GT(prompts.messages()[0].size(), 2);
}

} // namespace
} // namespace velmor
