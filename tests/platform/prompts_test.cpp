#include "support/scripted_prompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace velmor;
using velmor::test::ScriptedPrompts;

TEST(ScriptedPrompts, AnswersFromQueueAndRecords) {
    ScriptedPrompts p;
    p.expect_answer(Answer::Retry);
    p.expect_text(QStringLiteral("12"));
    EXPECT_EQ(p.message("Turnout?", Buttons::RetryCancel, Icon::Exclamation), Answer::Retry);
    EXPECT_EQ(p.input_box("Address", "", "3"), std::optional<QString>("12"));
    ASSERT_EQ(p.shown().size(), 2u);
    EXPECT_EQ(p.shown()[0].message.buttons, Buttons::RetryCancel);
    EXPECT_EQ(p.messages(), QStringList{"Turnout?"});
    EXPECT_TRUE(p.all_answered());
}

TEST(ScriptedPrompts, UnexpectedPromptFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts p;
            p.message("surprise", Buttons::YesNo);
        },
        "unexpected message box");
}
