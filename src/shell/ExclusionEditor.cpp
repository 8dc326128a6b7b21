// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ExclusionEditor.h"

#include "common/TextLines.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace orphanix {

namespace {

// Edits a working copy of the exclusion list and writes it back when OK is clicked. The
// constructor takes the copy, Add and Remove change it and set ListChanged, and Cancel asks before
// it drops changes marked by that flag. Items and their selected flags are two vectors matched by
// position, so each insertion or removal has to be made in both. Typed keys pass a filter on their
// way to the text box, and Enter presses Add instead of entering a character.
constexpr std::string_view kAcceptedCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 &'@{}[],$=!-#()%.+~_*?\b";
constexpr char32_t kEnter = U'\r';
constexpr char kBackspace = '\b';
constexpr const char* kErrorTitle = "Error";

Message Information(const char* title, std::string text) {
    return {title, std::move(text), MessageIcon::Information, MessageButtons::Ok, 1};
}

// A question whose default button is No.
Message QuestionDefaultNo(const char* title, std::string text) {
    return {title, std::move(text), MessageIcon::Question, MessageButtons::YesNo, 2};
}

}  // namespace

int SpecListBox::SelCount() const {
    return static_cast<int>(std::count(selected.begin(), selected.end(), true));
}

ExclusionEditorState::ExclusionEditorState()
    : caption("Exclude Files"),
      Frame1{"Exclude the listed file specifications from the Move operation"},
      Label1{
          "Enter a file specification you wish to exclude from the Move operation into the "
          "box below and then click the Add button (or press Enter) to add it to the "
          "Exclusion List (eg lyrics.doc).  The standard wildcards * and ? can also be used "
          "(eg *.doc).  To remove items from the list, select the item(s) in the Exclusion "
          "List and click the Remove button."},
      Label4{"File Specification"},
      Label3{"Exclusion List"},
      ActionButton{Button{"&Add", "Add to the Quarantine list"},
                   Button{"&Remove", "Remove selected item from the Quarantine list"}},
      OKButton{"&OK", {}},
      CancelButton{"&Cancel", {}} {}

bool SpecTextAccepts(char32_t character) {
    // The range test has to come first: the cast keeps only the low byte, so U+0141 would become
    // 0x41 and pass as the letter A.
    return character < 0x80 &&
           kAcceptedCharacters.find(static_cast<char>(character)) != std::string_view::npos;
}

ExclusionEditor::ExclusionEditor(std::vector<std::string>& excludedSpecs, Dialogs& dialogs,
                                 Yield& yield)
    : excludedSpecs_(excludedSpecs), dialogs_(dialogs), yield_(yield) {
    state_.SpecList.items = excludedSpecs;
    state_.SpecList.selected.assign(excludedSpecs.size(), false);
}

void ExclusionEditor::ActionButton_Click(int index) {
    if (index == 0) {
        Add();
    } else if (index == 1) {
        Remove();
    }
}

void ExclusionEditor::Add() {
    // The trimmed text is both compared and stored. The comparison is exact, so *.doc and *.DOC
    // can both be listed. A refused text stays in the box, selected, so that the next key replaces
    // it.
    const std::string spec(TrimSpaces(state_.SpecText.text));
    SpecListBox& list = state_.SpecList;
    if (spec.empty()) {
        dialogs_.ShowMessage(
            Information(kErrorTitle, "You haven't specified anything to add to the list."));
    } else if (std::find(list.items.begin(), list.items.end(), spec) != list.items.end()) {
        dialogs_.ShowMessage(Information(kErrorTitle, "The file specification is already listed."));
    } else {
        list.items.push_back(spec);
        list.selected.push_back(false);
        state_.ListChanged = true;
        state_.SpecText.text.clear();
    }
    SelectAllText();
}

void ExclusionEditor::Remove() {
    // With no item or one item selected, the current item is removed without a question. From two
    // on the selected flags decide, and the user is asked first.
    if (state_.SpecList.SelCount() < 2) {
        RemoveCurrent();
    } else {
        RemoveSelected();
    }
    SelectAllText();
}

// One item goes back into the text box, so that the user can correct it and add
// it again. Without a current item there is nothing to take.
void ExclusionEditor::RemoveCurrent() {
    SpecListBox& list = state_.SpecList;
    if (list.listIndex < 0 || list.listIndex >= list.ListCount()) {
        return;
    }
    const auto at = static_cast<std::size_t>(list.listIndex);
    // Copied before the erase, which moves the following item into this position.
    state_.SpecText.text = list.items[at];
    list.items.erase(list.items.begin() + list.listIndex);
    list.selected.erase(list.selected.begin() + list.listIndex);
    // The index would now point at the item that followed, and a second click on Remove would take
    // that one.
    list.listIndex = -1;
    state_.ListChanged = true;
}

void ExclusionEditor::RemoveSelected() {
    SpecListBox& list = state_.SpecList;
    const Message question = QuestionDefaultNo(
        "Remove Selected Items", "Are you sure you wish to Remove the " +
                                     std::to_string(list.SelCount()) + " selected items?");
    if (dialogs_.ShowMessage(question) != MessageAnswer::Yes) {
        return;
    }
    // Runs from the end because an erase moves the later items down: going forward with items 1
    // and 2 selected, erasing 1 would put 2 in its place and the loop would step over it. The test
    // reads i before lowering it, so the body sees the last index down to 0 and an empty list is
    // not entered.
    for (std::size_t i = list.items.size(); i-- > 0;) {
        if (list.selected[i]) {
            list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(i));
            list.selected.erase(list.selected.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    list.listIndex = -1;
    state_.ListChanged = true;
    state_.SpecText.text.clear();
}

// Where Add and Remove end: the box's whole text selected and the focus on it.
void ExclusionEditor::SelectAllText() {
    state_.SpecText.selStart = 0;
    // One more than the text holds, which still means the whole text because the length is cut to
    // fit when used: "*.doc" has 5 bytes, gets 6, and TypeCharacter brings it back to 5. An empty
    // text gets 1 and is cut to 0.
    state_.SpecText.selLength = static_cast<int>(state_.SpecText.text.size()) + 1;
    state_.focusRequest = "SpecText";
    yield_.ToMessageLoop();
}

void ExclusionEditor::OKButton_Click() {
    // Writes through the reference to the caller's own list, which no other method here changes.
    excludedSpecs_ = state_.SpecList.items;
    state_.ListChanged = false;
    state_.closed = true;
}

void ExclusionEditor::CancelButton_Click() {
    if (state_.ListChanged) {
        const Message question = QuestionDefaultNo(
            "Unsaved Changes",
            "Changes have been made to the Exclusion List.  Are you sure you wish abandon "
            "those changes?");
        // Any answer but Yes keeps the window open with the edits and ListChanged as they were, so
        // the next Cancel asks again.
        if (dialogs_.ShowMessage(question) != MessageAnswer::Yes) {
            return;
        }
    }
    state_.closed = true;
}

void ExclusionEditor::SpecText_GotFocus() {
    yield_.ToMessageLoop();
    state_.SpecText.selStart = 0;
    state_.SpecText.selLength = static_cast<int>(state_.SpecText.text.size()) + 1;
    yield_.ToMessageLoop();
}

bool ExclusionEditor::SpecText_KeyPress(char32_t character) {
    if (character == kEnter) {
        ActionButton_Click(0);
        // The false keeps the Enter character itself out of the text, which Add may just have
        // cleared.
        return false;
    }
    return SpecTextAccepts(character);
}

void ExclusionEditor::SpecText_Change(std::string text) {
    state_.SpecText.text = std::move(text);
    state_.SpecText.selStart = static_cast<int>(state_.SpecText.text.size());
    state_.SpecText.selLength = 0;
}

void ExclusionEditor::TypeText(std::string_view keys) {
    for (const char key : keys) {
        // Bytes of a multi-byte character are 0x80 and up: none gets through.
        if (SpecText_KeyPress(static_cast<unsigned char>(key))) {
            TypeCharacter(key);
        }
    }
}

void ExclusionEditor::TypeCharacter(char character) {
    SpecTextBox& box = state_.SpecText;
    const auto size = static_cast<int>(box.text.size());
    // The selection may be out of date or reach past the end, so start and length are brought into
    // the text before erase and insert use them. With "*.doc", start 0 and length 6, typing a
    // erases 5 bytes and leaves "a". Without a selection the start is ignored and the key acts at
    // the end of the text.
    const int start = std::clamp(box.selStart, 0, size);
    const int length = std::clamp(box.selLength, 0, size - start);
    if (length > 0) {
        box.text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
        if (character != kBackspace) {
            box.text.insert(static_cast<std::size_t>(start), 1, character);
        }
    } else if (character == kBackspace) {
        if (!box.text.empty()) {
            box.text.pop_back();
        }
    } else {
        box.text.push_back(character);
    }
    box.selStart = static_cast<int>(box.text.size());
    box.selLength = 0;
}

void ExclusionEditor::SetSelected(int index, bool selected) {
    SpecListBox& list = state_.SpecList;
    if (index >= 0 && index < list.ListCount()) {
        // Changes the flag alone; the current item stays where it was. An index outside the list
        // is ignored here, while SetListIndex takes it to mean no current item.
        list.selected[static_cast<std::size_t>(index)] = selected;
    }
}

void ExclusionEditor::SetListIndex(int index) {
    SpecListBox& list = state_.SpecList;
    list.listIndex = (index >= 0 && index < list.ListCount()) ? index : -1;
}

}  // namespace orphanix
