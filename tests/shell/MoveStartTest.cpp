// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MoveStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/PathText.h"
#include "fakes/ScriptedDialogs.h"

namespace orphanix {
namespace {

// Checks the questions that stand between the checked files and a move, and the texts they show.
// ConfirmMove takes a MoveOrder and returns true only when each question it asks is answered with
// Yes; an order without items gets a plain notice instead. OrderOf and Question build the order
// and the expected message, and scripted dialogs supply the answers and record what was shown.
// That record grows over a whole test, so later counts include earlier calls.
MoveOrder OrderOf(int checked) {
    MoveOrder order;
    for (int i = 0; i < checked; ++i) {
        order.items.push_back({i, "take" + std::to_string(i) + ".wav", "/Songs/take.wav"});
    }
    order.sessionFolder = "/Songs/Mix";
    order.sessionBaseName = "Mix.final";
    order.targetFolder = "/Moved/";
    return order;
}

// The last field is the default button, counted from 1: with Yes and No, 2 is No. Whole messages
// are compared, so a changed default fails the tests too.
Message Question(const std::string& text) {
    return {"Move Selected Files", text, MessageIcon::Question, MessageButtons::YesNo, 2};
}

TEST(MoveStartTest, NothingCheckedOnlySaysSo) {
    test::ScriptedDialogs dialogs;
    EXPECT_FALSE(ConfirmMove(OrderOf(0), dialogs));
    const Message said{"Move Files", "You haven't selected any Other Files to move.",
                       MessageIcon::Information, MessageButtons::Ok, 1};
    EXPECT_EQ(dialogs.messages, std::vector<Message>{said});
}

TEST(MoveStartTest, AsksWithNoAsTheDefault) {
    test::ScriptedDialogs dialogs;
    const MoveOrder order = OrderOf(3);
    // No answer is scripted, so the dialog returns its default, No, and the move is refused.
    EXPECT_FALSE(ConfirmMove(order, dialogs));
    const std::string text =
        "Warning!  You are about to Move 3 file(s) as follows:-\r\n\r\nFrom : \"/Songs/Mix\"\r\n"
        "To : \"/Moved/\"\r\n\r\nAre you sure you wish to proceed?";
    EXPECT_EQ(dialogs.messages, std::vector<Message>{Question(text)});

    dialogs.Script({MessageAnswer::Yes});
    EXPECT_TRUE(ConfirmMove(order, dialogs));
}

TEST(MoveStartTest, TheSubFolderIsNamedAfterTheSessionEvenAfterASeparator) {
    MoveOrder order = OrderOf(1);
    // The separator is put in even though the target already ends with one, and the dot in
    // "Mix.final" stays because the base name is used whole.
    order.storeInSubFolder = true;
    EXPECT_EQ(MoveConfirmationText(order),
              std::string("Warning!  You are about to Move 1 file(s) as follows:-\r\n\r\n"
                          "From : \"/Songs/Mix\"\r\nTo : \"/Moved/") +
                  kNativeSeparator + "Mix.final\"\r\n\r\nAre you sure you wish to proceed?");
}

// "From :" names each folder the checked files come from, once, in list order:
// the session folder for entries named from it, a record folder elsewhere for its
// full-path entries; the first three, then how many more.
struct FromCase {
    std::vector<std::string> texts;  // of the checked entries; each a full path or not
    std::string from;
};

class FromLineTest : public testing::TestWithParam<FromCase> {};

TEST_P(FromLineTest, NamesEverySourceFolderUpToThree) {
    MoveOrder order = OrderOf(0);
    for (const std::string& text : GetParam().texts) {
        // A leading slash marks a full path, and other texts are taken from the session folder. An
        // empty text isn't allowed, as front() needs a character.
        const bool full = text.front() == '/';
        order.items.push_back({0, text, full ? text : "/Songs/Mix/" + text});
    }
    const std::string text = MoveConfirmationText(order);
    // The blank line before and "To :" after are part of the search, so a folder too many or too
    // few fails.
    EXPECT_NE(text.find("\r\n\r\nFrom : " + GetParam().from + "\r\nTo : "), std::string::npos)
        << text;
}

// A file in Takes still counts for the session folder, because its entry is named from there. Two
// files in /Rec name it once. With five folders the first three are named, and 5 - 3 gives "and 2
// more".
INSTANTIATE_TEST_SUITE_P(
    MoveStart, FromLineTest,
    testing::Values(
        FromCase{{"a.wav", "Takes/b.wav"}, "\"/Songs/Mix\""},
        FromCase{{"a.wav", "/Rec/b.wav", "/Rec/c.wav", "d.wav"}, "\"/Songs/Mix\", \"/Rec\""},
        FromCase{{"/Rec/b.wav", "a.wav"}, "\"/Rec\", \"/Songs/Mix\""},
        FromCase{{"a.wav", "/R1/a.wav", "/R2/a.wav"}, "\"/Songs/Mix\", \"/R1\", \"/R2\""},
        FromCase{{"a.wav", "/R1/a.wav", "/R2/a.wav", "/R3/a.wav", "/R4/a.wav"},
                 "\"/Songs/Mix\", \"/R1\", \"/R2\" and 2 more"}));

TEST(MoveStartTest, AScanThatCouldNotReadASessionAsksOnceMore) {
    MoveOrder order = OrderOf(1);
    order.sessionsNotRead = {"/Songs/Mix/Broken.ses", "/Songs/Mix/Locked.ses"};
    const std::string text =
        "The last scan could not read:\r\n/Songs/Mix/Broken.ses\r\n/Songs/Mix/Locked.ses\r\n"
        "Files that these sessions use may be listed as unused.  Move the selected files all the "
        "same?";

    test::ScriptedDialogs dialogs;
    // One Yes answers only the first question; the second, about the unread sessions, falls back
    // to No.
    dialogs.Script({MessageAnswer::Yes});
    EXPECT_FALSE(ConfirmMove(order, dialogs)) << "No is the default of the second question";
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1], Question(text));

    dialogs.Script({MessageAnswer::Yes, MessageAnswer::Yes});
    EXPECT_TRUE(ConfirmMove(order, dialogs));

    dialogs.Script({MessageAnswer::No});
    EXPECT_FALSE(ConfirmMove(order, dialogs));
    // Two messages from the first call, two from the second and one from the third make five.
    EXPECT_EQ(dialogs.messages.size(), 5u) << "a No to the first asks nothing more";
}

TEST(MoveStartTest, ManyUnreadSessionsAreNamedUpToTen) {
    std::vector<std::string> sessions;
    // Twelve sessions, s0 to s9 named and s10 and s11 only counted, which gives "... and 2 more".
    for (int i = 0; i < 12; ++i) {
        sessions.push_back("s" + std::to_string(i) + ".ses");
    }
    const std::string text = UnreadSessionsText(sessions);
    EXPECT_NE(text.find("s9.ses\r\n... and 2 more\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("s10.ses"), std::string::npos);
}

}  // namespace
}  // namespace orphanix
