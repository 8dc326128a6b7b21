#include "scan/ScanDriver.h"

#include <exception>

#include "common/PathText.h"
#include "common/TextLines.h"
#include "readers/ImportSES.h"
#include "readers/ImportTextSession.h"
#include "scan/SessionKinds.h"
#include "scan/UsedMediaList.h"

namespace orphanix {

namespace {

// The extension a text kind's session file must have, in characters.
std::size_t RequiredExtensionLength(SessionKind kind) {
    return kind == SessionKind::Sesx ? 4 : 3;
}

Message SessionReadError(const std::string& description) {
    return {"File Error", "An error occurred accessing the selected session file.  " + description,
            MessageIcon::Critical, MessageButtons::Ok, 1};
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void ScanDriver::SESFile_Click() {
    const SessionKind kind = ScanKind(state_);
    if (kind == SessionKind::Ses) {
        dialogs_.SetBusyPointer(true);
    } else {
        // Only the binary reader gives a version text; no other kind shows one.
        state_.SesVersionName.clear();
    }
    const std::string savedTitle = state_.windowTitle;
    SetScanParams(state_);
    state_.UsedFiles.Clear();
    state_.UnusedFiles.Clear();

    std::string lastExtension;
    const std::string directory = DirectoryFolder(state_);
    const int last = std::min(state_.ScanLastIndex, state_.SESFile.ListCount() - 1);
    for (int i = std::max(state_.ScanFirstIndex, 0); i <= last; ++i) {
        const std::string fullPath = directory + state_.SESFile.List(i);
        lastExtension = ExtensionOf(fullPath);
        if (kind != SessionKind::Ses) {
            ScanTextFile(kind, fullPath);
        } else if (!ScanBinaryFile(fullPath)) {
            End(savedTitle);
            return;
        }
    }
    state_.UsedFiles.SetListIndex(-1);
    RunPostScanSteps(kind, lastExtension);
    End(savedTitle);
}

void ScanDriver::ScanTextFile(SessionKind kind, const std::string& fullPath) {
    if (CharacterCount(ExtensionOf(fullPath)) != RequiredExtensionLength(kind)) {
        return;
    }
    state_.windowTitle = "Reading " + fullPath + "...Please Wait";
    state_.UsedMediaPaths.assign(1, std::string());
    dialogs_.SetBusyPointer(true);
    if (const auto bytes = ReadSessionBytes(fullPath)) {
        ReadTextSession(kind, *bytes);
    }
    dialogs_.SetBusyPointer(false);
    for (std::size_t j = 1; j < state_.UsedMediaPaths.size(); ++j) {
        AddUsedEntry(state_.UsedMediaPaths[j]);
    }
    ApplyNoMediaRule();
}

std::optional<std::string> ScanDriver::ReadSessionBytes(const std::string& fullPath) {
    std::string error;
    auto bytes = fileSystem_.ReadAll(fullPath, &error);
    if (!bytes) {
        ShowMessages({SessionReadError(error)});
    }
    return bytes;
}

void ScanDriver::ReadTextSession(SessionKind kind, const std::string& bytes) {
    RppContext context;
    context.sessionFolder = SessionFolder(state_);
    context.checkAllFiles = state_.CheckAllFiles;
    context.recordFolder = state_.RecordFolder;
    context.folderExists = [this](const std::string& path) {
        return fileSystem_.FolderExists(path);
    };
    RppResult read;
    try {
        read = ImportTextSession(kind, bytes, context);
    } catch (const std::exception& failure) {
        // Only running out of memory can escape a reader; the file is then skipped.
        ShowMessages({SessionReadError(failure.what())});
        return;
    }
    state_.RecordFolder = std::move(read.recordFolder);
    ShowMessages(read.messages);
    for (auto& path : read.paths) {
        state_.UsedMediaPaths.push_back(std::move(path));
    }
}

bool ScanDriver::ScanBinaryFile(const std::string& fullPath) {
    state_.windowTitle = "Reading " + fullPath + "...Please Wait";
    std::string error;
    const auto bytes = fileSystem_.ReadAll(fullPath, &error);
    auto readSession = [&](bool checkOnly) {
        SesResult read =
            bytes ? ImportSES(*bytes, state_.SesVersionName, checkOnly) : SesReadFailure(error);
        if (read.versionName) {
            state_.SesVersionName = *read.versionName;
        }
        ShowMessages(read.messages);
        return read;
    };

    if (readSession(true).result == -1) {
        if (!state_.CheckAllFiles) {
            RejectBinaryFile(fullPath);
        }
        return true;
    }
    SesResult full;
    try {
        full = readSession(false);
    } catch (const std::exception& failure) {
        state_.SesVersionName.clear();
        ShowMessages({SesFileErrorMessage(failure.what())});
        return false;
    }
    state_.SessionFileList = std::move(full.sessionFileList);
    if (state_.SessionFileList.size() <= 1) {
        if (!state_.CheckAllFiles) {
            ShowNoMedia();
        }
    } else {
        // The names trimmed, back into the file list and into the list walked below.
        std::vector<std::string> names(1);
        for (std::size_t j = 1; j < state_.SessionFileList.size(); ++j) {
            auto& record = state_.SessionFileList[j];
            record.FileName = std::string(TrimSpaces(record.FileName));
            names.push_back(record.FileName);
        }
        for (std::size_t j = 1; j < names.size(); ++j) {
            AddUsedEntry(names[j]);
        }
    }
    ApplyNoMediaRule();
    return true;
}

void ScanDriver::RejectBinaryFile(const std::string& fullPath) {
    dialogs_.SetBusyPointer(false);
    state_.SesVersionName.clear();
    catalogue_.UpdateSizes();
    state_.SESVersionLabel.caption.clear();
    ShowMessages({{"SES File Error",
                   "\"" + FileNameOf(fullPath) + "\" does not appear to be a valid session file.",
                   MessageIcon::Critical, MessageButtons::Ok, 1}});
}

void ScanDriver::ShowMessages(const std::vector<Message>& messages) {
    for (const auto& message : messages) {
        dialogs_.ShowMessage(message);
    }
}

void ScanDriver::AddUsedEntry(std::string& entry) {
    const std::string sessionFolder = SessionFolder(state_);
    std::string rootProbe;
    std::string existencePath;
    if (state_.TrimFolders) {
        entry = TrimFolders(state_, entry);
        rootProbe = state_.SESFile.Path();
        existencePath = sessionFolder + entry;
    } else if (!IsBareName(entry)) {
        // Relative references name files below the session folder, for the binary
        // kind too: looked up as they stand they would depend on the process's
        // current folder, and a used file would show as missing.
        const bool relative = entry.find(':') == std::string::npos && !IsSeparator(entry[0]);
        if (relative) {
            entry = sessionFolder + entry;
        }
        rootProbe = entry;
        existencePath = entry;
    } else {
        rootProbe = sessionFolder;
        existencePath = sessionFolder + entry;
    }
    const bool rootExists = fileSystem_.RootExists(rootProbe);
    if (state_.UsedFiles.Contains(entry)) {
        return;
    }
    state_.UsedFiles.AddItem(entry);
    if (rootExists) {
        state_.UsedFiles.SetSelected(state_.UsedFiles.ListCount() - 1,
                                     fileSystem_.FileExists(existencePath));
    }
}

void ScanDriver::ShowNoMedia() {
    state_.UsedFiles.AddItem(state_.NoMediaText);
    state_.UsedFrame.caption = "0 " + state_.UsedFrameCaption;
}

void ScanDriver::ApplyNoMediaRule() {
    if (state_.UsedFiles.ListCount() == 0 && !state_.CheckAllFiles) {
        ShowNoMedia();
    }
}

void ScanDriver::RunPostScanSteps(SessionKind kind, const std::string& lastExtension) {
    const bool overlongExtension =
        CharacterCount(lastExtension) > RequiredExtensionLength(kind) && !state_.CheckAllFiles;
    if (kind == SessionKind::Ses) {
        catalogue_.UpdateUnusedFileSpec();
    } else if (kind != SessionKind::Rpp) {
        if (overlongExtension) {
            state_.UnusedFiles.Clear();
        } else {
            catalogue_.UpdateUnusedFileSpec();
        }
    } else if (overlongExtension || state_.SESFile.ListIndex() < 0) {
        state_.UnusedFiles.Clear();
    } else {
        catalogue_.GetRPPSubFolder();
        catalogue_.AddFolder();
    }
    catalogue_.UpdateSelCounter();
    catalogue_.UpdateSubFolder();
    SetListExtent(state_.UsedFiles, measure_);
    SetListExtent(state_.UnusedFiles, measure_);
}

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
