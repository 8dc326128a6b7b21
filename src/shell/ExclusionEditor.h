// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Yield.h"
#include "shell/Controls.h"

namespace orphanix {

// The exclusion list as the editor shows it: several items may be selected at
// once; the current item is the one with the focus (-1 for none).
struct SpecListBox {
    std::vector<std::string> items;
    std::vector<bool> selected;  // one flag per item
    int listIndex = -1;

    int ListCount() const { return static_cast<int>(items.size()); }
    int SelCount() const;
};

// The text box of the pattern being entered, with its selection (start and length, as the view
// applies them; a length past the end selects up to the end).
struct SpecTextBox {
    std::string text;
    int selStart = 0;
    int selLength = 0;
};

// The controls of the "Exclude Files" window.
struct ExclusionEditorState {
    ExclusionEditorState();

    std::string caption;
    Frame Frame1;
    Label Label1;
    Label Label4;
    Label Label3;
    SpecTextBox SpecText;
    std::array<Button, 2> ActionButton;  // 0 Add (the default button), 1 Remove
    SpecListBox SpecList;
    Button OKButton;
    Button CancelButton;  // the cancel (Esc) button

    // The control that a handler asked to have the keyboard focus ("SpecText"), for
    // the view to apply; empty when none was asked for.
    std::string focusRequest;
    bool ListChanged = false;
    // Set once OK, or a Cancel that was not taken back, closed the window.
    bool closed = false;
};

// Whether the pattern box takes a typed character: letters and digits of
// ASCII, the blank, the characters &'@{}[],$=!-#()%.+~_ , the wildcards * and ?,
// and backspace (8). Folder separators, other control characters and letters
// outside ASCII never reach the box.
bool SpecTextAccepts(char32_t character);

// The modal editor of the exclusion list. It starts as a copy of the list it is
// given and writes it back on OK only; Cancel leaves it as it was.
class ExclusionEditor {
  public:
    ExclusionEditor(std::vector<std::string>& excludedSpecs, Dialogs& dialogs, Yield& yield);

    const ExclusionEditorState& State() const { return state_; }
    bool Closed() const { return state_.closed; }

    // 0 Add, 1 Remove; any other index does nothing.
    void ActionButton_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

    // The text box gained the focus: its whole text becomes selected.
    void SpecText_GotFocus();
    // A key typed into the text box: true when the character goes into the box.
    // Enter goes nowhere and presses the default button, Add.
    bool SpecText_KeyPress(char32_t character);
    // The text box's text after an edit.
    void SpecText_Change(std::string text);
    // Types `keys` one byte at a time through the key filter, as a user at the end
    // of the text would: an accepted character replaces the selection, else it is
    // appended; backspace removes the selection, else the last character.
    void TypeText(std::string_view keys);

    // The user selects or deselects an item, or makes one the current item.
    void SetSelected(int index, bool selected);
    void SetListIndex(int index);

    // The control a handler asked to have the focus, once: the view applies it.
    std::string TakeFocusRequest() { return std::exchange(state_.focusRequest, {}); }

  private:
    void Add();
    void Remove();
    void RemoveCurrent();
    void RemoveSelected();
    void SelectAllText();
    void TypeCharacter(char character);

    std::vector<std::string>& excludedSpecs_;
    Dialogs& dialogs_;
    Yield& yield_;
    ExclusionEditorState state_;
};

}  // namespace orphanix
