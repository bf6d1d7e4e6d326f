/*
 * Tests the dialog that reads chosen saved vehicle lists and appends to each entry the model found
 * in the list. annotated_list_name and model_line_of are checked directly. The fixture points
 * VELMOR_HOME at a temporary folder and fills every variable text. It writes lists with and
 * without a model line, a folder named like a list and a .txt file. Tests select rows, call
 * Command3_Click and compare the entries and prompts.
 */
#include "lists/change_cv_listen.h"
#include "lists/saved_lists.h"

#include "frame/session.h"
#include "platform/text_file.h"
#include "support/scripted_prompts.h"

#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmor::test {
namespace {

TEST(ChangeCvListen, AnnotatedNames) {
    const QString code = QStringLiteral("VM07 Bus");
    // A 49-character name gets one space before the model, a 50-character name two; only the
    // code's first word, VM07, is appended.
    EXPECT_EQ(annotated_list_name(QString(49, u'a'), code), QString(49, u'a') + QStringLiteral(" VM07"));
    EXPECT_EQ(annotated_list_name(QString(50, u'a'), code), QString(50, u'a') + QStringLiteral("  VM07"));
    // Only lines starting with upper-case "VM" count; of two such lines "VM08 b" is taken, and a
    // leading space rules a line out.
    EXPECT_EQ(model_line_of({"x", "VM07 a", "VM08 b", "vm05"}), QStringLiteral("VM08 b"));
    EXPECT_EQ(model_line_of({"x", " VM07"}), std::nullopt);
}

class ChangeCvListenTest : public ::testing::Test {
  protected:
    ChangeCvListenTest() {
        qputenv("VELMOR_HOME", home.path().toUtf8());
        // Each text n becomes its number padded to three digits plus "m" and n, so prompts are
        // built from known texts.
        for (int n = 1; n <= 1000; ++n)
            s.texts.var_texts.set_entry(n, QStringLiteral("%1 m%2").arg(n, 3, 10, QLatin1Char('0')).arg(n));
        s.services.prompts = &prompts;
        const QString folder = vehicle_list_folder();
        write_text_lines(folder + QStringLiteral("/a.vmr"), {"h*3", "1;2;3", "Ende CV", "VM07 Bus"});
        write_text_lines(folder + QStringLiteral("/b.vmr"), {"h*3", "VM08 Feuerwehr"});
        write_text_lines(folder + QStringLiteral("/c.vmr"), {"h*3", "1;2;3"});
        // d.vmr is a folder, so it is listed but cannot be read; e.txt is not listed.
        QDir().mkpath(folder + QStringLiteral("/d.vmr"));
        write_text_lines(folder + QStringLiteral("/e.txt"), {"VM07"});
    }
    ~ChangeCvListenTest() override {
        qunsetenv("VELMOR_HOME");
        // Every scripted answer must have been used by the end of each test.
        EXPECT_TRUE(prompts.all_answered());
    }
    static QStringList entries(const QListWidget& list) {
        QStringList out;
        for (int i = 0; i < list.count(); ++i)
            out << list.item(i)->text();
        return out;
    }
    // Replaces the selection with exactly the given rows.
    static void select(Change_CV_Listen& d, std::initializer_list<int> rows) {
        d.List1->clearSelection();
        for (int r : rows)
            d.List1->item(r)->setSelected(true);
    }

    QTemporaryDir home;
    Session s;
    ScriptedPrompts prompts;
    Change_CV_Listen::SavedListNames names;
};

TEST_F(ChangeCvListenTest, ReadsTheChosenListsAndMarksTheirModels) {
    Change_CV_Listen d(s, names);
    EXPECT_EQ(entries(*d.List1), QStringList({"a.vmr", "b.vmr", "c.vmr", "d.vmr"}));
    // a.vmr holds the VM07 line, c.vmr has none and stays plain.
    select(d, {0, 2});
    d.Command3_Click();
    EXPECT_EQ(entries(*d.List1),
              QStringList({annotated_list_name("a.vmr", "VM07"), "b.vmr", "c.vmr", "d.vmr"}));

    // Another showing lists the names found anew.
    Change_CV_Listen again(s, names);
    // The second dialog shares names with the first, yet its first entry is plain "a.vmr" before
    // the click and still plain after it.
    again.Command3_Click();
    EXPECT_EQ(entries(*again.List1).value(0), QStringLiteral("a.vmr"));
}

TEST_F(ChangeCvListenTest, ListsOfDifferentModelsAndUnreadableEntriesAreTold) {
    Change_CV_Listen d(s, names);
    select(d, {0, 1});
    prompts.expect_answer(Answer::Ok);
    d.Command3_Click();
    EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m183\r\n\r\nm184")});
    EXPECT_EQ(entries(*d.List1).mid(0, 2),
              QStringList({annotated_list_name("a.vmr", "VM07"), annotated_list_name("b.vmr", "VM08")}));

    prompts.clear();
    // Row 3 is the folder d.vmr: reading it gives one message naming it, and the list keeps its
    // four entries.
    select(d, {3});
    prompts.expect_answer(Answer::Ok);
    d.Command3_Click();
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("m1 ")));
    EXPECT_TRUE(prompts.messages()[0].endsWith(QStringLiteral("d.vmr m2\r\nd.vmr")));
    EXPECT_EQ(d.List1->count(), 4);
}

} // namespace
} // namespace velmor::test
