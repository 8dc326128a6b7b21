// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>

namespace orphanix {

// A message box as the behaviour describes it; the platform's Dialogs shows it,
// the command line prints it.
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct Message {
    std::string title;
    std::string text;  // exactly as the box shows it, line breaks included
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    int defaultButton = 1;  // 1-based position among the box's buttons

    bool operator==(const Message&) const = default;
};

// The answers of a box's buttons, in the order the box shows them.
std::span<const MessageAnswer> ButtonAnswers(MessageButtons buttons);

// The button a box answers with when the user just presses Enter.
MessageAnswer DefaultAnswer(const Message& message);

// The answer when the box is closed without a button: Cancel where the box has it,
// else No, else Abort (stopping is the safe way out of Abort/Retry/Ignore), else Ok.
MessageAnswer EscapeAnswer(MessageButtons buttons);

const char* IconName(MessageIcon icon);
const char* ButtonsName(MessageButtons buttons);

}  // namespace orphanix
