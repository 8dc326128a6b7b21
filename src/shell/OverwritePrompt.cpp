// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/OverwritePrompt.h"

namespace orphanix {

// Holds one question's answer and passes it on as the next prompt's focus; `focused_` is a copy,
// so answering does not shift it.
OverwritePrompt::OverwritePrompt(std::string message, OverwriteAnswer& lastAnswer)
    : message_(std::move(message)), lastAnswer_(lastAnswer), focused_(lastAnswer) {}

const char* OverwritePrompt::ButtonCaption(OverwriteAnswer button) {
    return kButtonCaptions.at(static_cast<std::size_t>(button));
}

void OverwritePrompt::AnswerButton_Click(OverwriteAnswer button) {
    if (closed_) {
        return;
    }
    answer_ = button;
    lastAnswer_ = button;
    closed_ = true;
}

OverwriteAnswer PromptAsker::Ask(const std::string& message) {
    OverwritePrompt prompt(message, lastAnswer_);
    // Without a view nothing is pressed, so the answer stays No.
    if (show_) {
        show_(prompt);
    }
    return prompt.Answer();
}

}  // namespace orphanix
