// SPDX-License-Identifier: GPL-3.0-or-later
// The "Exclude Files" window: adding and removing exclusion patterns, OK and Cancel.
#include "shell/ExclusionEditor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "fakes/ScriptedDialogs.h"
#include "platform/Yield.h"

namespace orphanix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Specs = std::vector<std::string>;

// Drives an exclusion list editor through its event methods and checks the state it exposes, the
// dialogs it raises and the caller's list. Open fills the shared specs vector and builds the
// editor on it. Edits then show in State() at once, while specs takes them over on OK and keeps
// its old content on Cancel. Answers to questions are scripted before the click that asks, and the
// recorded messages are compared afterwards. A parameterized suite covers refused additions, and
// the last tests cover which typed characters get through.
class ExclusionEditorTest : public testing::Test {
  protected:
    // The list must be in specs before emplace, because the editor is built from it. A second call
    // in the same test discards the earlier editor and starts afresh.
    ExclusionEditor& Open(Specs initial) {
        specs = std::move(initial);
        editor.emplace(specs, dialogs, yield);
        return *editor;
    }
    // Replaces the whole box text in one change event, so the key filter is not involved, then
    // presses button 0. Button 1 is Remove.
    void Add(const std::string& typed) {
        editor->SpecText_Change(typed);
        editor->ActionButton_Click(0);
    }
    const ExclusionEditorState& State() const { return editor->State(); }
    const Specs& Items() const { return editor->State().SpecList.items; }
    // The text box's whole text is selected and the box asked for the focus.
    void ExpectTextSelected() const {
        EXPECT_EQ(State().SpecText.selStart, 0);
        // A lower bound, so a selection length beyond the end of the text also counts as
        // everything selected.
        EXPECT_GE(State().SpecText.selLength, static_cast<int>(State().SpecText.text.size()));
        EXPECT_EQ(State().focusRequest, "SpecText");
    }

    // Declared before the editor, as are dialogs and yield, so that all three outlive it: members
    // are destroyed in reverse order.
    Specs specs;
    test::ScriptedDialogs dialogs;
    NoYield yield;
    // Empty until Open runs. State, Items and Add dereference it unchecked, so a test must call
    // Open first.
    std::optional<ExclusionEditor> editor;
};

TEST_F(ExclusionEditorTest, OpensOnACopyOfTheListWithTheWindowsTexts) {
    Open({"*.doc", "lyrics.txt"});
    EXPECT_EQ(State().caption, "Exclude Files");
    EXPECT_EQ(State().Frame1.caption,
              "Exclude the listed file specifications from the Move operation");
    EXPECT_THAT(State().Label1.caption, testing::StartsWith("Enter a file specification you"));
    EXPECT_THAT(State().Label1.caption, testing::HasSubstr("(eg lyrics.doc).  The standard"));
    EXPECT_EQ(State().ActionButton[0].caption, "&Add");
    EXPECT_EQ(State().ActionButton[0].toolTip, "Add to the Quarantine list");
    EXPECT_EQ(State().ActionButton[1].caption, "&Remove");
    EXPECT_EQ(State().ActionButton[1].toolTip, "Remove selected item from the Quarantine list");
    EXPECT_EQ(State().OKButton.caption, "&OK");
    EXPECT_EQ(State().CancelButton.caption, "&Cancel");
    EXPECT_EQ(State().Label3.caption, "Exclusion List");
    EXPECT_EQ(State().Label4.caption, "File Specification");
    EXPECT_THAT(Items(), ElementsAre("*.doc", "lyrics.txt"));
    EXPECT_FALSE(State().ListChanged);
}

TEST_F(ExclusionEditorTest, AddTrimsBlanksAppendsAndEmptiesTheBox) {
    Open({"*.doc"});
    Add("  *.wav  ");
    EXPECT_THAT(Items(), ElementsAre("*.doc", "*.wav"));
    EXPECT_TRUE(State().ListChanged);
    EXPECT_EQ(State().SpecText.text, "");
    EXPECT_THAT(dialogs.messages, IsEmpty());
    // The box is empty here, so a selection length of 0 passes and the focus request is the
    // telling part.
    ExpectTextSelected();
}

TEST_F(ExclusionEditorTest, TheDuplicateTestIsCaseSensitive) {
    Open({"*.wav"});
    // Differs from the listed pattern in letter case alone, so a comparison that ignored case
    // would refuse it.
    Add("*.WAV");
    EXPECT_THAT(Items(), ElementsAre("*.wav", "*.WAV"));
}

// One input that Add must refuse. The name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct RefusedAdd {
    std::string name;
    std::string typed;
    std::string message;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its members.
void PrintTo(const RefusedAdd& c, std::ostream* out) {
    *out << c.name;
}

class ExclusionEditorRefusedAdd : public ExclusionEditorTest,
                                  public testing::WithParamInterface<RefusedAdd> {};

TEST_P(ExclusionEditorRefusedAdd, ShowsTheErrorAndLeavesTheTextSelected) {
    Open({"*.wav"});
    Add(GetParam().typed);
    // ElementsAre also fixes the count: exactly one message, with nothing shown before or after
    // it.
    EXPECT_THAT(dialogs.messages,
                ElementsAre(Message{"Error", GetParam().message, MessageIcon::Information,
                                    MessageButtons::Ok, 1}));
    EXPECT_THAT(Items(), ElementsAre("*.wav"));
    EXPECT_FALSE(State().ListChanged);
    // The text stays as typed, blanks included: " *.wav" is refused as a duplicate of "*.wav" but
    // keeps its leading blank in the box.
    EXPECT_EQ(State().SpecText.text, GetParam().typed);
    ExpectTextSelected();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExclusionEditorRefusedAdd,
    testing::Values(RefusedAdd{"Empty", "", "You haven't specified anything to add to the list."},
                    RefusedAdd{"Blanks", "   ",
                               "You haven't specified anything to add to the list."},
                    RefusedAdd{"Listed", " *.wav", "The file specification is already listed."}),
    [](const auto& param) { return param.param.name; });

TEST_F(ExclusionEditorTest, EnterInTheBoxPressesAdd) {
    Open({});
    editor->TypeText("*.pk");
    // Enter returns false, yet the pattern is added within this same call, without a button click.
    EXPECT_FALSE(editor->SpecText_KeyPress(U'\r'));
    EXPECT_THAT(Items(), ElementsAre("*.pk"));
}

TEST_F(ExclusionEditorTest, RemovingOneItemPutsItsTextInTheBoxAndCancelThenAsks) {
    Open({"a.doc", "b.doc", "c.doc"});
    // Making b.doc the current item is enough for Remove; the test makes no SetSelected call.
    editor->SetListIndex(1);
    editor->ActionButton_Click(1);
    EXPECT_THAT(Items(), ElementsAre("a.doc", "c.doc"));
    EXPECT_EQ(State().SpecText.text, "b.doc");
    EXPECT_TRUE(State().ListChanged);
    ExpectTextSelected();
    EXPECT_THAT(dialogs.messages, IsEmpty());

    // No keeps the window open and the change pending, so the second Cancel has to ask again.
    dialogs.Script({MessageAnswer::No});
    editor->CancelButton_Click();
    EXPECT_THAT(dialogs.messages,
                ElementsAre(Message{"Unsaved Changes",
                                    "Changes have been made to the Exclusion List.  Are you sure "
                                    "you wish abandon those changes?",
                                    MessageIcon::Question, MessageButtons::YesNo, 2}));
    EXPECT_FALSE(editor->Closed());
    EXPECT_TRUE(State().ListChanged);

    dialogs.Script({MessageAnswer::Yes});
    editor->CancelButton_Click();
    EXPECT_TRUE(editor->Closed());
    // b.doc is still here because the removal touched the editor's own list and not the caller's.
    EXPECT_THAT(specs, ElementsAre("a.doc", "b.doc", "c.doc"));
}

TEST_F(ExclusionEditorTest, RemoveWithoutACurrentItemDoesNothing) {
    Open({"a.doc"});
    // No list index was set after Open, so there is no current item to remove.
    editor->ActionButton_Click(1);
    EXPECT_THAT(Items(), ElementsAre("a.doc"));
    EXPECT_FALSE(State().ListChanged);
    Open({});
    editor->ActionButton_Click(1);
    EXPECT_THAT(Items(), IsEmpty());
}

TEST_F(ExclusionEditorTest, RemovingSeveralItemsAsksWithTheirCount) {
    Open({"a", "b", "c", "d"});
    for (int index : {0, 2, 3}) {
        editor->SetSelected(index, true);
    }
    // The current item is b, which is not among the selected a, c and d. With several items
    // selected, removal goes by the selection, so b must survive.
    editor->SetListIndex(1);
    const Message question{"Remove Selected Items",
                           "Are you sure you wish to Remove the 3 selected items?",
                           MessageIcon::Question, MessageButtons::YesNo, 2};

    dialogs.Script({MessageAnswer::No});
    editor->ActionButton_Click(1);
    EXPECT_THAT(dialogs.messages, ElementsAre(question));
    EXPECT_THAT(Items(), ElementsAre("a", "b", "c", "d"));
    EXPECT_FALSE(State().ListChanged);

    // Puts text in the box so that the final check can show that removing several items empties
    // it, unlike removing one.
    editor->SpecText_Change("typed");
    dialogs.Script({MessageAnswer::Yes});
    editor->ActionButton_Click(1);
    EXPECT_THAT(Items(), ElementsAre("b"));
    // One flag per remaining item: the flags shrink with the list, and b does not inherit a
    // removed neighbour's selection.
    EXPECT_THAT(State().SpecList.selected, ElementsAre(false));
    EXPECT_TRUE(State().ListChanged);
    EXPECT_EQ(State().SpecText.text, "");
}

TEST_F(ExclusionEditorTest, OkWritesTheListInOrderAndCloses) {
    Open({"a.doc", "b.doc"});
    Add("*.pk");
    // The list is now a.doc, b.doc, *.pk; dropping index 0 leaves the two entries expected below,
    // in their order.
    editor->SetListIndex(0);
    editor->ActionButton_Click(1);
    editor->OKButton_Click();
    EXPECT_TRUE(editor->Closed());
    EXPECT_FALSE(State().ListChanged);
    EXPECT_THAT(specs, ElementsAre("b.doc", "*.pk"));
}

TEST_F(ExclusionEditorTest, OkOnAnEmptiedListLeavesTheExclusionListEmpty) {
    Open({"a.doc"});
    editor->SetListIndex(0);
    editor->ActionButton_Click(1);
    editor->OKButton_Click();
    // An empty list is written back like any other, so the old pattern does not survive.
    EXPECT_THAT(specs, IsEmpty());
}

TEST_F(ExclusionEditorTest, CancelWithoutChangesClosesWithoutAsking) {
    Open({"a.doc"});
    // Text in the box is no change to the list until it is added, so Cancel has nothing to ask
    // about.
    editor->SpecText_Change("typed but not added");
    editor->CancelButton_Click();
    EXPECT_TRUE(editor->Closed());
    EXPECT_THAT(dialogs.messages, IsEmpty());
    EXPECT_THAT(specs, ElementsAre("a.doc"));
}

TEST(SpecTextKeyFilter, TakesOnlyTheListedCharacters) {
    // The closing \b is backspace, which must pass the filter or typing could not delete.
    for (char32_t c : std::u32string(U"azAZ09 &'@{}[],$=!-#()%.+~_*?\b")) {
        EXPECT_TRUE(SpecTextAccepts(c)) << static_cast<int>(c);
    }
    for (char32_t c : std::u32string(U"\\/:\t\n\x1b\"<>|;^`\x7f\u00e9\u00c4\u65e5")) {
        EXPECT_FALSE(SpecTextAccepts(c)) << static_cast<int>(c);
    }
    // Tested apart because a null character would end the string literals above.
    EXPECT_FALSE(SpecTextAccepts(0));
}

TEST_F(ExclusionEditorTest, TypingDropsRefusedKeysAndReplacesASelectedText) {
    Open({});
    // The colon, backslash, slash and the two-byte é are dropped, and the rest closes up.
    editor->TypeText("C:\\Take\xc3\xa9/1.wav");
    EXPECT_EQ(State().SpecText.text, "CTake1.wav");
    // Four backspaces take off ".wav", leaving "CTake1" before "pk" is typed.
    editor->TypeText("\b\b\b\bpk");
    EXPECT_EQ(State().SpecText.text, "CTake1pk");

    // Tabbing into the box selects its whole text, so typing replaces it.
    editor->SpecText_GotFocus();
    editor->TypeText("*.doc");
    EXPECT_EQ(State().SpecText.text, "*.doc");
}

}  // namespace
}  // namespace orphanix
