// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/Dialogs.h"

namespace orphanix::test {

// Message boxes for tests: every box shown is recorded, and each is answered with
// the next scripted answer, or with its default button once the script is used up.
// Pointer changes are recorded too.
class ScriptedDialogs final : public Dialogs {
  public:
    MessageAnswer ShowMessage(const Message& message) override;
    void SetBusyPointer(bool busy) override;

    // Appends answers to the script, first in first out.
    void Script(std::initializer_list<MessageAnswer> answers);

    std::vector<Message> messages;
    // Whether the busy pointer was showing while each box of `messages` was shown.
    std::vector<bool> busyWhenShown;
    std::vector<MessageAnswer> answersGiven;
    std::deque<MessageAnswer> answers;

    std::vector<bool> pointerChanges;
    bool busy = false;
};

}  // namespace orphanix::test
