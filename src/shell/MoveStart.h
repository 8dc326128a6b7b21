// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "common/MessageBox.h"
#include "fileops/MoveOrder.h"
#include "platform/Dialogs.h"

namespace orphanix {

// The move button's checks before a run: something must be checked, the user
// confirms, and when the last scan could not read a session the user confirms once
// more (what that session uses may be listed as unused). True when the run starts.
bool ConfirmMove(const MoveOrder& order, Dialogs& dialogs);

// The boxes the move button shows: nothing checked; a question to go on (Yes/No,
// No the default).
Message NothingToMoveMessage();
Message MoveQuestion(std::string text);

// The folders the checked files come from, each once, in list order: the session
// folder for the entries named from it, and the folder of each full-path entry.
std::vector<std::string> SourceFoldersOf(const MoveOrder& order);
// The folders in double quotation marks, the first three of them, then "and N more".
std::string FromFoldersText(const std::vector<std::string>& folders);

// "Warning!  You are about to Move ..." with the folders from and to.
std::string MoveConfirmationText(const MoveOrder& order);

// The second question, naming the sessions that could not be read (the first few,
// and how many more).
std::string UnreadSessionsText(const std::vector<std::string>& sessions);

}  // namespace orphanix
