// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/ScriptedDialogs.h"

namespace orphanix::test {

// Answers each box from the front of the script and logs the box, the pointer state and the answer
// at the same index of three lists. SetBusyPointer sets the state that later boxes record.
MessageAnswer ScriptedDialogs::ShowMessage(const Message& message) {
    messages.push_back(message);
    busyWhenShown.push_back(busy);
    MessageAnswer answer = DefaultAnswer(message);
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    answersGiven.push_back(answer);
    return answer;
}

void ScriptedDialogs::SetBusyPointer(bool isBusy) {
    pointerChanges.push_back(isBusy);
    busy = isBusy;
}

void ScriptedDialogs::Script(std::initializer_list<MessageAnswer> scripted) {
    answers.insert(answers.end(), scripted.begin(), scripted.end());
}

}  // namespace orphanix::test
