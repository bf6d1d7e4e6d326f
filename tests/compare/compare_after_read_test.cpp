// The comparison window after a decoder was read: what it judges a list by is the type reply of the
// last read or of the last saved list opened with a footer, whatever the main window shows since.
#include "../frame/frame_fixture.h"
#include "../lists/list_window_fixture.h"

#include "compare/vergleichen.h"
#include "lists/model_standard_lists.h"
#include "platform/text_file.h"

#include <QAction>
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

} // namespace
} // namespace velmor::test
