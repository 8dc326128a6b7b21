// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <string>

#include "fileops/OverwriteAsker.h"

namespace orphanix {

// The overwrite prompt without a screen: what it shows, which button has the focus,
// and what each way of closing it answers. The answer given last is kept by the
// prompt's owner for the whole program (it starts at Yes) and has the focus the
// next time, so that Enter repeats it.
class OverwritePrompt {
  public:
    static constexpr const char* kCaption = "Orphanix";
    static constexpr std::array<const char*, 4> kButtonCaptions{"&Yes", "Yes to &All", "&No",
                                                                "&Cancel"};

    // The prompt's load and activation: shows `message` and focuses the button
    // that `lastAnswer` names.
    OverwritePrompt(std::string message, OverwriteAnswer& lastAnswer);

    const char* Caption() const { return kCaption; }
    const std::string& MessageText() const { return message_; }
    static const char* ButtonCaption(OverwriteAnswer button);
    OverwriteAnswer FocusedButton() const { return focused_; }
    // The button that the Esc key presses.
    static constexpr OverwriteAnswer CancelButton() { return OverwriteAnswer::Cancel; }

    // A button pressed: it becomes the program's last answer and the prompt closes.
    void AnswerButton_Click(OverwriteAnswer button);
    void PressEnter() { AnswerButton_Click(focused_); }
    void PressEscape() { AnswerButton_Click(CancelButton()); }
    // Closed through the window's close box: no answer is kept, and the file is
    // not replaced.
    void CloseWithoutAnswer() { closed_ = true; }

    bool Closed() const { return closed_; }
    // The button pressed; No when the prompt was closed (or left) without one.
    OverwriteAnswer Answer() const { return answer_; }

  private:
    std::string message_;
    OverwriteAnswer& lastAnswer_;
    OverwriteAnswer focused_;
    OverwriteAnswer answer_ = OverwriteAnswer::No;
    bool closed_ = false;
};

// Asks through a fresh prompt for each question: `show` runs it modally (the view
// passes the user's actions to the prompt's handlers and returns once it closed).
class PromptAsker final : public OverwriteAsker {
  public:
    using Show = std::function<void(OverwritePrompt&)>;

    PromptAsker(OverwriteAnswer& lastAnswer, Show show)
        : lastAnswer_(lastAnswer), show_(std::move(show)) {}

    OverwriteAnswer Ask(const std::string& message) override;

  private:
    OverwriteAnswer& lastAnswer_;
    Show show_;
};

}  // namespace orphanix
