// The comparison window after a decoder was read: a saved list is judged by the type reply of the
// last read or of the last saved list opened with a footer, a model's standard list by the last read
// alone, whatever the main window shows since.
#include "../frame/frame_fixture.h"
#include "../lists/list_window_fixture.h"
#include "../lists/lists_fixture.h"

#include "compare/vergleichen.h"
#include "lists/model_standard_lists.h"
#include "platform/text_file.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace velmor::test {
namespace {

class CompareAfterRead : public ListWindowFixture {
  protected:
    CompareAfterRead() {
        install_compare(*form);
        install_saved_lists();
    }

    // The comparison window from its menu entry, running one comparison; true when it listed the
    // differences, false when it was refused (and closed).
    bool compare(const std::function<void(Vergleichen&)>& choose) {
        bool listed = false;
        ModalAnswerer<Vergleichen> window([&](Vergleichen& v) {
            choose(v);
            listed = v.isVisible() && v.List1->count() > 0;
            if (v.isVisible()) v.Command1->click();
        });
        form->action(QStringLiteral("mnu_vergleichen"))->trigger();
        EXPECT_EQ(window.count, 1);
        return listed;
    }
    // refused: the box that says why is answered.
    bool compare_saved(const QString& path, bool refused = false) {
        prompts.expect_text(path);
        if (refused) prompts.expect_answer(Answer::Ok);
        return compare([](Vergleichen& v) { v.mnu_saved->trigger(); });
    }
};

// A VM07 read, then its model's standard list or a VM07 list without a footer shown: a saved VM07
// list and the VM07 standard list are compared, a VM08 list and the VM08 standard list are refused.
TEST_F(CompareAfterRead, ListsOfTheModelReadAreComparedWhateverTheWindowShowsSince) {
    read("28");
    const QString vm08 = save_list(QStringLiteral("vm08.txt"));
    read("27");
    const QString vm07 = save_list(QStringLiteral("vm07.txt"));
    // An older VM07 list: the header and 100 rows, no footer.
    TextReadResult saved = read_text_lines(vm07);
    ASSERT_TRUE(saved.ok);
    const QString old = vm07.chopped(4) + QStringLiteral("-old.txt");
    ASSERT_TRUE(write_text_lines(old, saved.lines.mid(0, 101)).ok);

    const struct {
        const char* what;
        std::function<void()> show;
    } cases[] = {
        {"after the read", [] {}},
        {"the VM07's standard list", [this] { mnu_VM07_Click(*form); }},
        {"a VM07 list without footer",
         [&] {
             prompts.expect_text(old);
             lists->mnu_open_Click();
             ASSERT_EQ(s.files.list_file_path, old) << prompts.messages().join(" | ").toStdString();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        read("27");
        c.show();
        prompts.clear();
        EXPECT_TRUE(compare_saved(vm07));
        EXPECT_TRUE(compare([](Vergleichen& v) { v.mnu_VM07->trigger(); }));
        EXPECT_EQ(prompts.messages(), QStringList());

        EXPECT_FALSE(compare_saved(vm08, true));
        EXPECT_EQ(prompts.messages(), QStringList{QStringLiteral("m166\r\nm164")});
        prompts.clear();
        prompts.expect_answer(Answer::Ok); // another model
        EXPECT_FALSE(compare([](Vergleichen& v) { v.mnu_VM08->trigger(); }));
        ASSERT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages()[0].startsWith(QStringLiteral("m175")))
            << prompts.messages()[0].toStdString();
        EXPECT_TRUE(prompts.messages()[0].endsWith(QStringLiteral("m177 = VM07")))
            << prompts.messages()[0].toStdString();
    }
}

// A saved list opened in the main window leaves the standard lists judged by the last read: after a
// VM07 read and a VM08's list opened, the VM07 standard list is compared and the VM08 one refused;
// with no read in the session, a VM07 list opened leaves every standard list refused.
TEST_F(CompareAfterRead, TheStandardListsAreJudgedByTheLastReadAlone) {
    const auto compare_standard = [this](QAction* Vergleichen::*entry, const char* refused_with) {
        prompts.clear();
        if (refused_with) prompts.expect_answer(Answer::Ok); // another model
        const bool listed = compare([entry](Vergleichen& v) { (v.*entry)->trigger(); });
        if (!refused_with) {
            EXPECT_EQ(prompts.messages(), QStringList());
            return listed;
        }
        EXPECT_EQ(prompts.messages().size(), 1);
        EXPECT_TRUE(prompts.messages().value(0).startsWith(QStringLiteral("m175")))
            << prompts.messages().value(0).toStdString();
        EXPECT_TRUE(prompts.messages().value(0).endsWith(QLatin1String(refused_with)))
            << prompts.messages().value(0).toStdString();
        return listed;
    };
    // A VM07 list from the tests' fixtures, opened before anything is read.
    const QString vm07 = dir.filePath(QStringLiteral("vm07.vmr"));
    ASSERT_TRUE(QFile::copy(fixture_path("vm07_firmware3.vmr"), vm07));
    prompts.expect_answer(Answer::No); // no decoder read yet: not read instead
    open_list(vm07);
    EXPECT_EQ(s.link.current_type_reply, QStringLiteral("27"));
    EXPECT_FALSE(compare_standard(&Vergleichen::mnu_VM07, "m177 = "));
    EXPECT_FALSE(compare_standard(&Vergleichen::mnu_VM08, "m177 = "));

    read("28");
    const QString vm08 = save_list(QStringLiteral("vm08.txt"));
    read("27");
    open_list(vm08);
    EXPECT_TRUE(compare_standard(&Vergleichen::mnu_VM07, nullptr));
    EXPECT_FALSE(compare_standard(&Vergleichen::mnu_VM08, "m177 = VM07"));
}

} // namespace
} // namespace velmor::test
