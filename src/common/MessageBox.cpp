// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/MessageBox.h"

#include <algorithm>
#include <array>

namespace orphanix {

// Maps each button set of a message box to the answers its buttons give, and works out from that
// one table what Enter and closing the box mean. ButtonAnswers holds the table, DefaultAnswer
// indexes into it and EscapeAnswer searches it, so a change to an array's order or content reaches
// both. The returned spans view constants of static storage and stay valid for the whole run.
// IconName and ButtonsName turn the enumerations into fixed words.
std::span<const MessageAnswer> ButtonAnswers(MessageButtons buttons) {
    static constexpr std::array kOk{MessageAnswer::Ok};
    static constexpr std::array kOkCancel{MessageAnswer::Ok, MessageAnswer::Cancel};
    static constexpr std::array kYesNo{MessageAnswer::Yes, MessageAnswer::No};
    static constexpr std::array kYesNoCancel{MessageAnswer::Yes, MessageAnswer::No,
                                             MessageAnswer::Cancel};
    static constexpr std::array kAbortRetryIgnore{MessageAnswer::Abort, MessageAnswer::Retry,
                                                  MessageAnswer::Ignore};
    static constexpr std::array kRetryCancel{MessageAnswer::Retry, MessageAnswer::Cancel};
    switch (buttons) {
        case MessageButtons::Ok:
            return kOk;
        case MessageButtons::OkCancel:
            return kOkCancel;
        case MessageButtons::YesNo:
            return kYesNo;
        case MessageButtons::YesNoCancel:
            return kYesNoCancel;
        case MessageButtons::AbortRetryIgnore:
            return kAbortRetryIgnore;
        case MessageButtons::RetryCancel:
            return kRetryCancel;
    }
    // Reached when the value is none of the enumerators, for instance one cast from an integer.
    // The result must not be empty, because DefaultAnswer takes front() of it.
    return kOk;
}

MessageAnswer DefaultAnswer(const Message& message) {
    const auto answers = ButtonAnswers(message.buttons);
    // A negative defaultButton becomes a huge unsigned number here, so it fails the upper bound
    // just as 0 fails the lower one.
    const auto position = static_cast<std::size_t>(message.defaultButton);
    if (position >= 1 && position <= answers.size()) {
        // For Yes/No/Cancel, 2 gives answers[1], which is No, while 4 is out of range and gives
        // the first answer, Yes.
        return answers[position - 1];
    }
    return answers.front();
}

MessageAnswer EscapeAnswer(MessageButtons buttons) {
    const auto answers = ButtonAnswers(buttons);
    // The order of this list decides, not that of the buttons: Retry/Cancel gives Cancel although
    // Retry comes first.
    for (const MessageAnswer wayOut :
         {MessageAnswer::Cancel, MessageAnswer::No, MessageAnswer::Abort}) {
        if (std::find(answers.begin(), answers.end(), wayOut) != answers.end()) {
            return wayOut;
        }
    }
    return MessageAnswer::Ok;
}

const char* IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Critical:
            return "critical";
        case MessageIcon::Question:
            return "question";
        case MessageIcon::Exclamation:
            return "exclamation";
        case MessageIcon::Information:
            return "information";
        case MessageIcon::None:
            break;
    }
    return "none";
}

const char* ButtonsName(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::Ok:
            return "ok";
        case MessageButtons::OkCancel:
            return "ok-cancel";
        case MessageButtons::YesNo:
            return "yes-no";
        case MessageButtons::YesNoCancel:
            return "yes-no-cancel";
        case MessageButtons::AbortRetryIgnore:
            return "abort-retry-ignore";
        case MessageButtons::RetryCancel:
            return "retry-cancel";
    }
    // The same fallback as in ButtonAnswers, so name and answers agree for an unlisted value.
    return "ok";
}

}  // namespace orphanix
