// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MoveStart.h"

#include <algorithm>

#include "common/FlatTextSet.h"
#include "common/ListTip.h"
#include "common/PathText.h"

namespace orphanix {

namespace {

// Decides whether a move may start and words the boxes shown on the way. ConfirmMove runs the
// checks in turn, and the text functions build their wording from the order alone, so they can be
// called without a dialog. Nothing here moves a file or keeps state between calls.
constexpr const char* kBreak = "\r\n";
constexpr const char* kConfirmTitle = "Move Selected Files";
constexpr std::size_t kSessionsNamed = 10;
constexpr std::size_t kSourceFoldersNamed = 3;

bool AnsweredYes(Dialogs& dialogs, const std::string& text) {
    // Anything but Yes, whatever way the box was closed, counts as a refusal.
    return dialogs.ShowMessage(MoveQuestion(text)) == MessageAnswer::Yes;
}

// How many checked files only an editor's backup uses: the backup keeps them
// until the user saves again, so the user should know.
std::string BackupOnlyLines(const MoveOrder& order) {
    const int count = BackupOnlyCount(order);
    if (count == 0) {
        return {};
    }
    // The trailing blank line belongs to this text, so that a count of zero leaves no gap before
    // the final question.
    return std::to_string(count) + (count == 1 ? " of them is" : " of them are") +
           " used only by an editor's backup." + kBreak + kBreak;
}

}  // namespace

Message NothingToMoveMessage() {
    return {"Move Files", "You haven't selected any Other Files to move.", MessageIcon::Information,
            MessageButtons::Ok, 1};
}

Message MoveQuestion(std::string text) {
    // The 2 makes the second button, No, the default: pressing Enter by reflex does not start a
    // move.
    return {kConfirmTitle, std::move(text), MessageIcon::Question, MessageButtons::YesNo, 2};
}

std::vector<std::string> SourceFoldersOf(const MoveOrder& order) {
    std::vector<std::string> folders;
    // The set answers whether a folder was met before, while the vector keeps the order of first
    // appearance.
    FlatTextSet seen;
    for (const MoveItem& item : order.items) {
        // An entry named from the session folder comes from there; a full-path entry
        // (a record folder elsewhere) from its own folder.
        std::string folder =
            IsFullPathEntry(item.text) ? SourceFolderOf(item) : order.sessionFolder;
        if (!seen.Contains(folder)) {
            // The insert must come before the move, which leaves `folder` without a dependable
            // value.
            seen.Insert(folder);
            folders.push_back(std::move(folder));
        }
    }
    return folders;
}

std::string FromFoldersText(const std::vector<std::string>& folders) {
    std::string text;
    // With five folders a to e the text is "a", "b", "c" and 2 more; with three or fewer the
    // ending is left out.
    const std::size_t named = std::min(folders.size(), kSourceFoldersNamed);
    for (std::size_t i = 0; i < named; ++i) {
        text += (i == 0 ? "\"" : ", \"") + folders[i] + "\"";
    }
    if (folders.size() > named) {
        text += " and " + std::to_string(folders.size() - named) + " more";
    }
    return text;
}

std::string MoveConfirmationText(const MoveOrder& order) {
    std::string to = order.targetFolder;
    if (order.storeInSubFolder) {
        // The separator comes even after one that ends the target: this line shows
        // the folders as the user chose them.
        to += kNativeSeparator;
        to += order.sessionBaseName;
    }
    return "Warning!  You are about to Move " + std::to_string(order.items.size()) +
           " file(s) as follows:-" + kBreak + kBreak +
           "From : " + FromFoldersText(SourceFoldersOf(order)) + kBreak + "To : \"" + to + "\"" +
           kBreak + kBreak + BackupOnlyLines(order) + "Are you sure you wish to proceed?";
}

std::string UnreadSessionsText(const std::vector<std::string>& sessions) {
    std::string text = "The last scan could not read:";
    text += kBreak;
    // Twelve sessions give ten lines and then "... and 2 more", which keeps the box from growing
    // with the folder.
    const std::size_t named = std::min(sessions.size(), kSessionsNamed);
    for (std::size_t i = 0; i < named; ++i) {
        text += sessions[i];
        text += kBreak;
    }
    if (sessions.size() > named) {
        text += "... and " + std::to_string(sessions.size() - named) + " more";
        text += kBreak;
    }
    text +=
        "Files that these sessions use may be listed as unused.  Move the selected files all "
        "the same?";
    return text;
}

bool ConfirmMove(const MoveOrder& order, Dialogs& dialogs) {
    if (order.items.empty()) {
        dialogs.ShowMessage(NothingToMoveMessage());
        return false;
    }
    if (!AnsweredYes(dialogs, MoveConfirmationText(order))) {
        return false;
    }
    // The second question is asked only after a Yes to the first, and an empty list skips it.
    return order.sessionsNotRead.empty() ||
           AnsweredYes(dialogs, UnreadSessionsText(order.sessionsNotRead));
}

}  // namespace orphanix
