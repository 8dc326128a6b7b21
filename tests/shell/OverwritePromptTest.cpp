// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/OverwritePrompt.h"

#include <gtest/gtest.h>

#include <string>

namespace orphanix {
namespace {

// Checks the overwrite question without a real window: which button has the focus, what each way
// of closing answers, and what is remembered for the next question. The caller owns the last
// answer and passes it by reference; a prompt takes its focus from it and writes a button's answer
// back. PromptAsker builds a new prompt for each question on the same variable, so the memory
// lasts longer than any one prompt.
TEST(OverwritePromptTest, ShowsTheQuestionWithYesFocusedTheFirstTime) {
    OverwriteAnswer last = OverwriteAnswer::Yes;  // as the program starts
    OverwritePrompt prompt("File 'x' Already Exists.  Overwrite Existing File?", last);
    EXPECT_STREQ(prompt.Caption(), "Orphanix");
    EXPECT_EQ(prompt.MessageText(), "File 'x' Already Exists.  Overwrite Existing File?");
    EXPECT_EQ(prompt.FocusedButton(), OverwriteAnswer::Yes);
    EXPECT_STREQ(OverwritePrompt::ButtonCaption(OverwriteAnswer::Yes), "&Yes");
    EXPECT_STREQ(OverwritePrompt::ButtonCaption(OverwriteAnswer::YesToAll), "Yes to &All");
    EXPECT_STREQ(OverwritePrompt::ButtonCaption(OverwriteAnswer::No), "&No");
    EXPECT_STREQ(OverwritePrompt::ButtonCaption(OverwriteAnswer::Cancel), "&Cancel");
    EXPECT_FALSE(prompt.Closed());
}

class OverwriteButtonTest : public ::testing::TestWithParam<OverwriteAnswer> {};

TEST_P(OverwriteButtonTest, AButtonClosesWithItsAnswerWhichHasTheFocusNextTime) {
    OverwriteAnswer last = OverwriteAnswer::Yes;
    OverwritePrompt prompt("?", last);
    prompt.AnswerButton_Click(GetParam());
    EXPECT_TRUE(prompt.Closed());
    EXPECT_EQ(prompt.Answer(), GetParam());
    EXPECT_EQ(last, GetParam());
    // A second prompt on the same variable shows that the memory lies in last and not in the
    // prompt.
    EXPECT_EQ(OverwritePrompt("?", last).FocusedButton(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryButton, OverwriteButtonTest,
                         ::testing::Values(OverwriteAnswer::Yes, OverwriteAnswer::YesToAll,
                                           OverwriteAnswer::No, OverwriteAnswer::Cancel));

TEST(OverwritePromptTest, EnterRepeatsTheLastAnswerAndEscCancels) {
    OverwriteAnswer last = OverwriteAnswer::No;
    OverwritePrompt enter("?", last);
    // Enter presses the focused button, here No, because last was No when the prompt was made.
    enter.PressEnter();
    EXPECT_EQ(enter.Answer(), OverwriteAnswer::No);

    OverwritePrompt escape("?", last);
    escape.PressEscape();
    EXPECT_EQ(escape.Answer(), OverwriteAnswer::Cancel);
    // Esc counts as pressing Cancel, so it is remembered, unlike the close box in the next test.
    EXPECT_EQ(last, OverwriteAnswer::Cancel);
}

TEST(OverwritePromptTest, TheCloseBoxAnswersNoAndKeepsTheLastAnswer) {
    OverwriteAnswer last = OverwriteAnswer::YesToAll;
    OverwritePrompt prompt("?", last);
    // Closing answers No for this file only; last stays YesToAll, so the next prompt still has
    // that button focused.
    prompt.CloseWithoutAnswer();
    EXPECT_TRUE(prompt.Closed());
    EXPECT_EQ(prompt.Answer(), OverwriteAnswer::No);
    EXPECT_EQ(last, OverwriteAnswer::YesToAll);
    prompt.AnswerButton_Click(OverwriteAnswer::Yes);
    EXPECT_EQ(prompt.Answer(), OverwriteAnswer::No) << "a closed prompt takes no click";
}

TEST(PromptAskerTest, AsksThroughAFreshPromptEachTime) {
    OverwriteAnswer last = OverwriteAnswer::Yes;
    std::vector<OverwriteAnswer> focused;
    // The callback stands in for showing the prompt. Ask reads the answer once it returns, so a
    // prompt it leaves unanswered counts as No.
    PromptAsker asker(last, [&](OverwritePrompt& prompt) {
        focused.push_back(prompt.FocusedButton());
        if (prompt.MessageText() == "first") {
            prompt.AnswerButton_Click(OverwriteAnswer::YesToAll);
        }  // the second is closed without an answer
    });
    EXPECT_EQ(asker.Ask("first"), OverwriteAnswer::YesToAll);
    EXPECT_EQ(asker.Ask("second"), OverwriteAnswer::No);
    // The first prompt focuses the starting Yes, the second the YesToAll that was just clicked.
    EXPECT_EQ(focused,
              (std::vector<OverwriteAnswer>{OverwriteAnswer::Yes, OverwriteAnswer::YesToAll}));
    EXPECT_EQ(last, OverwriteAnswer::YesToAll);
}

}  // namespace
}  // namespace orphanix
