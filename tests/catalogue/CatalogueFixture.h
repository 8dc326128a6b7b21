// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/NormalPath.h"
#include "common/TextCase.h"
#include "common/UsedFileList.h"
#include "platform/FileSystem.h"
#include "readers/SessionKind.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix::test {

// A temporary session folder and the main window over it. Files are written first;
// `Open` then loads the window on the folder and clicks the kind's tab.
class WindowOverFolder {
  public:
    void Write(const std::string& relative, std::string_view bytes = {}) const {
        folder.Write(relative, bytes);
    }

    TestWindow& Open(SessionKind kind, StartSettings settings = {}) {
        window = std::make_unique<TestWindow>(Folder(), std::move(settings));
        window->SelectKind(kind);
        return *window;
    }

    // The folder without and with its trailing separator.
    std::string Folder() const { return folder.Path().string(); }
    std::string Dir() const { return folder.Text(); }

    // `text` with "{dir}" as Dir(), "{DIR}" as Dir() upper-cased, "{win}" as Dir()
    // written with backslashes, and "{folder}" as Folder().
    std::string Expand(std::string text) const {
        std::string windows = Dir();
        std::replace(windows.begin(), windows.end(), '/', '\\');
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"{dir}", Dir()},
                                         {"{DIR}", UpperCase(Dir())},
                                         {"{win}", windows},
                                         {"{folder}", Folder()}}) {
            for (auto at = text.find(key); at != std::string::npos; at = text.find(key)) {
                text.replace(at, key.size(), value);
            }
        }
        return text;
    }

    std::vector<std::string> Expand(const std::vector<std::string>& texts) const {
        std::vector<std::string> out;
        for (const auto& text : texts) {
            out.push_back(Expand(text));
        }
        return out;
    }

    // Replaces the used-media list by `entries` (placeholders expanded), each with
    // the file it names as the scan resolves it: a rooted text as it stands, any
    // other below the session folder; existence and identity from the disk.
    void SetUsed(const std::vector<std::string>& entries) {
        UsedFileList& used = window->State().UsedFiles;
        used.Clear();
        for (const auto& text : Expand(entries)) {
            used.Add(UsedEntryFor(text, window->fileSystem));
        }
    }

    UsedEntry UsedEntryFor(const std::string& text, const FileSystem& fileSystem) const {
        UsedEntry entry{text, {}, false, {}};
        const std::string path = IsRootedPath(text) ? text : Dir() + text;
        if (fileSystem.RootExists(path)) {
            entry.path = LexicallyNormal(path);
            const FileStatus status = fileSystem.Status(entry.path);
            entry.exists = status.IsFile();
            entry.identity = entry.exists ? status.identity : FileIdentity{};
        }
        return entry;
    }

    TempFolder folder;
    std::unique_ptr<TestWindow> window;
};

}  // namespace orphanix::test
