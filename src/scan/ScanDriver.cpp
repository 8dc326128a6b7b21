// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/ScanDriver.h"

#include <algorithm>
#include <exception>

#include "common/PathText.h"
#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/ImportSES.h"
#include "readers/ImportTextSession.h"
#include "scan/ReaderMessages.h"
#include "scan/SessionKinds.h"

namespace orphanix {

namespace {

// The extension a text kind's session file must have, in characters.
std::size_t RequiredExtensionLength(SessionKind kind) {
    // Counted without the dot: "sesx" is 4, "rpp" is 3. ScanTextFile demands exactly this length;
    // RunPostScanSteps asks whether the extension is longer.
    return kind == SessionKind::Sesx ? 4 : 3;
}

Message SessionReadError(const std::string& description) {
    return {"File Error", "An error occurred accessing the selected session file.  " + description,
            MessageIcon::Critical, MessageButtons::Ok, 1};
}

// Moves the strings out, so the caller's reference must not be used afterwards. The raw bytes
// become an alternative only when there are any.
ReferenceForms FormsOf(Reference&& reference) {
    ReferenceForms forms{std::move(reference.text), {}, std::move(reference.relative)};
    if (!reference.raw.empty()) {
        forms.alternatives.push_back(std::move(reference.raw));
    }
    return forms;
}

}  // namespace

// Runs a whole scan: clears the earlier results, reads each session into UsedFiles, then lets the
// catalogue rebuild the other list. Both ways out go through End, which restores the title and
// pointer changed on the way.
void ScanDriver::SESFile_Click() {
    const SessionKind kind = ScanKind(state_);
    if (kind == SessionKind::Ses) {
        dialogs_.SetBusyPointer(true);
    } else {
        // Only the binary reader gives a version text; no other kind shows one.
        state_.SesVersionName.clear();
    }
    // Taken before any session is read, since each one overwrites the title with its own "Reading
    // ..." text.
    const std::string savedTitle = state_.windowTitle;
    SetScanParams(state_);
    if (kind == SessionKind::Rpp && state_.CheckAllFiles) {
        // Across all the projects of a folder the record folder is the first one
        // that a project of this folder names; what an earlier scan left (another
        // folder's, perhaps another project's) would list that project's files.
        state_.RecordFolder.clear();
    }
    state_.UsedFiles.Clear();
    state_.UnusedFiles.Clear();
    state_.SessionsNotRead.clear();

    // Holds the extension of the last session visited. With no session it stays empty, and its
    // length of 0 never counts as overlong.
    std::string lastExtension;
    const std::string directory = DirectoryFolder(state_);
    // A return inside the callback ends only that call, so this flag makes the remaining sessions
    // fall through unread.
    bool stopped = false;
    ForEachScannedSession(state_, [&](const std::string& sessionFile) {
        if (stopped) {
            return;
        }
        const std::string fullPath = directory + sessionFile;
        lastExtension = ExtensionOf(fullPath);
        if (kind != SessionKind::Ses) {
            ScanTextFile(kind, fullPath);
        } else if (!ScanBinaryFile(fullPath)) {
            stopped = true;
        }
    });
    // A stopped scan skips the catalogue steps; the used entries gathered so far stay in the list.
    if (stopped) {
        End(savedTitle);
        return;
    }
    state_.UsedFiles.SetListIndex(-1);
    RunPostScanSteps(kind, lastExtension);
    End(savedTitle);
}

void ScanDriver::ScanTextFile(SessionKind kind, const std::string& fullPath) {
    // "song.rpp-bak" has an extension of 7 characters where Rpp needs 3, so it is passed over
    // without a message or a read.
    if (CodePointCount(ExtensionOf(fullPath)) != RequiredExtensionLength(kind)) {
        return;
    }
    state_.windowTitle = "Reading " + fullPath + "...Please Wait";
    dialogs_.SetBusyPointer(true);
    std::vector<Reference> references;
    // On a failed read the error is already shown and the references stay empty, so the no-media
    // rule below still applies.
    if (const auto bytes = ReadSessionBytes(fullPath)) {
        references = ReadTextSession(kind, fullPath, *bytes);
    }
    dialogs_.SetBusyPointer(false);
    state_.UsedFiles.Reserve(references.size());
    std::size_t added = 0;
    for (Reference& reference : references) {
        // Tens of thousands of references take a while to resolve: the window gets
        // a turn every thousand of them.
        if ((++added & 1023) == 0) {
            // Reached when the low ten bits of the count are zero: at the 1024th reference, the
            // 2048th and so on. 1500 references give one turn, 1023 give none.
            yield_.ToMessageLoop();
        }
        AddUsedEntry(FormsOf(std::move(reference)));
    }
    ApplyNoMediaRule();
}

std::optional<std::string> ScanDriver::ReadSessionBytes(const std::string& fullPath) {
    std::string error;
    auto bytes = listings_.Files().ReadAll(fullPath, &error);
    if (!bytes) {
        ShowMessages({SessionReadError(error)}, fullPath);
    }
    return bytes;
}

std::vector<Reference> ScanDriver::ReadTextSession(SessionKind kind, const std::string& fullPath,
                                                   const std::string& bytes) {
    // The record folder goes in here and comes back with the result, so in a folder scan each
    // session starts from what the one before it left.
    TextReaderContext context;
    context.sessionFolder = SessionFolder(state_);
    context.checkAllFiles = state_.CheckAllFiles;
    context.recordFolder = state_.RecordFolder;
    context.folderExists = [this](const std::string& path) { return listings_.FolderExists(path); };
    TextReaderResult read;
    try {
        read = ImportTextSession(kind, bytes, context);
    } catch (const std::exception& failure) {
        // Only running out of memory can escape a reader; the file is then skipped.
        ShowMessages({SessionReadError(failure.what())}, fullPath);
        // Leaves before RecordFolder is assigned, so the folder known so far is kept for the next
        // session.
        return {};
    }
    state_.RecordFolder = std::move(read.recordFolder);
    ShowMessages(MessagesFor(read.diagnostics), fullPath);
    return std::move(read.references);
}

// Reads the bytes once and runs the reader over them twice: a check first, then the full import,
// which happens only when the check succeeds.
bool ScanDriver::ScanBinaryFile(const std::string& fullPath) {
    state_.windowTitle = "Reading " + fullPath + "...Please Wait";
    std::string error;
    const auto bytes = listings_.Files().ReadAll(fullPath, &error);
    auto readSession = [&](bool checkOnly) {
        SesResult read =
            bytes ? ImportSES(*bytes, state_.SesVersionName, checkOnly) : SesReadFailure(error);
        // Stored after each pass, so the full import starts with the version name that the check
        // returned.
        state_.SesVersionName = read.versionName;
        ShowMessages(MessagesFor(read.diagnostics), fullPath);
        return read;
    };

    // A folder scan goes on to the next file without the rejection box; true means only that the
    // scan may continue.
    if (readSession(true).status != SesStatus::Read) {
        if (!state_.CheckAllFiles) {
            RejectBinaryFile(fullPath);
        }
        return true;
    }
    SesResult full;
    try {
        full = readSession(false);
    } catch (const std::exception& failure) {
        // Cleared before stopping, so End puts an empty version in the label.
        state_.SesVersionName.clear();
        ShowMessages(MessagesFor({SesFileError(failure.what())}), fullPath);
        return false;
    }
    state_.SessionFileList = std::move(full.sessionFileList);
    if (state_.SessionFileList.empty()) {
        if (!state_.CheckAllFiles) {
            ShowNoMedia();
        }
    } else {
        AddBinaryEntries();
    }
    ApplyNoMediaRule();
    return true;
}

// Two passes: the first builds the forms and writes the trimmed names back, the second resolves
// them.
void ScanDriver::AddBinaryEntries() {
    // The names trimmed, back into the file list; the name as stored is tried too
    // when the trimmed one names no file (" lead.wav" is a file of its own).
    std::vector<ReferenceForms> references;
    for (SessionFileEntry& record : state_.SessionFileList) {
        ReferenceForms forms{std::string(TrimSpaces(record.FileName)), {}, {}};
        if (forms.text != record.FileName) {
            forms.alternatives.push_back(record.FileName);
        }
        if (!record.RawFileName.empty()) {
            const std::string trimmedRaw(TrimSpaces(record.RawFileName));
            // For a name and raw name both stored as " lead.wav", the text is "lead.wav" and the
            // alternatives are " lead.wav", "lead.wav", " lead.wav", tried in that order.
            forms.alternatives.push_back(trimmedRaw);
            if (trimmedRaw != record.RawFileName) {
                forms.alternatives.push_back(record.RawFileName);
            }
        }
        // Must follow the comparison and copy above, which need the name as stored.
        record.FileName = forms.text;
        references.push_back(std::move(forms));
    }
    for (const ReferenceForms& forms : references) {
        AddUsedEntry(forms);
    }
}

void ScanDriver::RejectBinaryFile(const std::string& fullPath) {
    dialogs_.SetBusyPointer(false);
    state_.SesVersionName.clear();
    catalogue_.UpdateSizes();
    state_.SESVersionLabel.caption.clear();
    ShowMessages({{"SES File Error",
                   "\"" + FileNameOf(fullPath) + "\" does not appear to be a valid session file.",
                   MessageIcon::Critical, MessageButtons::Ok, 1}},
                 fullPath);
}

// The session is marked before its box is shown, so the list already holds it while the dialog is
// up.
void ScanDriver::ShowMessages(const std::vector<Message>& messages, const std::string& fullPath) {
    for (const auto& message : messages) {
        if (message.icon == MessageIcon::Critical) {
            MarkNotRead(fullPath);
        }
        dialogs_.ShowMessage(message);
    }
}

// A session with several critical messages is listed once, at the place of its first.
void ScanDriver::MarkNotRead(const std::string& fullPath) {
    auto& notRead = state_.SessionsNotRead;
    if (std::find(notRead.begin(), notRead.end(), fullPath) == notRead.end()) {
        notRead.push_back(fullPath);
    }
}

// Resolve gives nothing when the list already holds the entry's text, so a repeated reference is
// dropped and the first one stays.
void ScanDriver::AddUsedEntry(const ReferenceForms& reference) {
    if (auto entry = resolver_.Resolve(reference)) {
        state_.UsedFiles.Add(std::move(*entry));
    }
}

void ScanDriver::ShowNoMedia() {
    state_.UsedFiles.ShowNoMedia();
    state_.UsedFrame.caption = "0 " + state_.UsedFrameCaption;
}

// Runs after each session. In a folder scan an empty list is left alone, as a later session may
// still fill it.
void ScanDriver::ApplyNoMediaRule() {
    if (state_.UsedFiles.ListCount() == 0 && !state_.CheckAllFiles) {
        ShowNoMedia();
    }
}

// The overlong test can be true only for a single session: "rpp-bak" gives 7 > 3, while a folder
// scan turns it off whatever the extension.
void ScanDriver::RunPostScanSteps(SessionKind kind, const std::string& lastExtension) {
    const bool overlongExtension =
        CodePointCount(lastExtension) > RequiredExtensionLength(kind) && !state_.CheckAllFiles;
    if (kind == SessionKind::Ses) {
        catalogue_.UpdateUnusedFileSpec();
    } else if (kind != SessionKind::Rpp) {
        if (overlongExtension) {
            state_.UnusedFiles.Clear();
        } else {
            catalogue_.UpdateUnusedFileSpec();
        }
    } else if (overlongExtension || state_.SESFile.ListIndex() < 0) {
        // For Reaper, having no session selected empties the list as well, even in a folder scan.
        state_.UnusedFiles.Clear();
    } else {
        catalogue_.GetRPPSubFolder();
        catalogue_.AddFolder();
    }
    // Done for every kind, after the branch above has cleared or rebuilt the unused files.
    catalogue_.UpdateSelCounter();
    catalogue_.UpdateSubFolder();
}

// A folder scan ends with no version shown or carried on; a single one shows the version left by
// its read, which is empty for the text kinds.
void ScanDriver::End(const std::string& savedTitle) {
    if (state_.CheckAllFiles) {
        state_.SesVersionName.clear();
        state_.SESVersionLabel.caption.clear();
    } else {
        state_.SESVersionLabel.caption = state_.SesVersionName;
    }
    dialogs_.SetBusyPointer(false);
    state_.windowTitle = savedTitle;
}

}  // namespace orphanix
