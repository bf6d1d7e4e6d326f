/*
 * Tests ScriptedPrompts, which answers each prompt from a queue of expected answers and records
 * what was shown, and with_filter_suffix, which picks the extension added to a saved file name.
 */
#include "platform/prompts.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace velmor;
using velmor::test::ScriptedPrompts;

TEST(ScriptedPrompts, AnswersFromQueueAndRecords) {
    ScriptedPrompts p;
    p.expect_answer(Answer::Retry);
    p.expect_text(QStringLiteral("12"));
    // The queue answers in order: the Retry goes to the message box, the text to the input box.
    EXPECT_EQ(p.message("Turnout?", Buttons::RetryCancel, Icon::Exclamation), Answer::Retry);
    EXPECT_EQ(p.input_box("Address", "", "3"), std::optional<QString>("12"));
    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_EQ(p.shown()[0].message.buttons, Buttons::RetryCancel);
    // Input boxes are in shown() but not in messages(), which lists message texts only.
    EXPECT_EQ(p.messages(), QStringList{"Turnout?"});
    EXPECT_TRUE(p.all_answered());
}

TEST(ScriptedPrompts, UnexpectedPromptFailsTheTest) {
    // EXPECT_NONFATAL_FAILURE passes only if the block reports a non-fatal failure containing this
    // text; here a message box arrives with no queued answer.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            p.message("surprise", Buttons::YesNo);
        },
        "unexpected message box");
}

// A suffix is added only when the file name has none: an existing extension, even another one, is
// kept, a dot in a folder name does not count, a label before the parentheses is skipped, and
// several patterns or an empty filter add nothing.
TEST(SaveDialog, ANameWithoutExtensionTakesTheFilters) {
    const struct {
        const char* path;
        const char* filter;
        const char* saved;
    } cases[] = {
        {"/h/CV_listen/bus", "*.vmr", "/h/CV_listen/bus.vmr"},
        {"/h/CV_listen/bus.vmr", "*.vmr", "/h/CV_listen/bus.vmr"},
        {"/h/CV_listen/bus.txt", "*.vmr", "/h/CV_listen/bus.txt"},
        {"/h/FS_listen/kurve", "Speed tables (*.fcr)", "/h/FS_listen/kurve.fcr"},
        {"/h/my.lists/bus", "*.vmr", "/h/my.lists/bus.vmr"},
        {"/h/out", "*.hex *.eep", "/h/out"},
        {"/h/out", "", "/h/out"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(with_filter_suffix(QString::fromLatin1(c.path), QString::fromLatin1(c.filter)),
                  QString::fromLatin1(c.saved))
            << c.path << " " << c.filter;
}
