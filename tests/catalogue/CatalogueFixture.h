#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/TextCase.h"
#include "readers/SessionKind.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix::test {

// A Reaper project whose wave sources name `files`. With a record path it writes
// the RECORD_PATH line Reaper writes (an empty path gives `RECORD_PATH "" ""`).
inline std::string ReaperProject(const std::vector<std::string>& files,
                                 std::optional<std::string> recordPath = std::nullopt) {
    // The line after the header is a project setting, never read for sources.
    std::string text = "<REAPER_PROJECT 0.1 \"6.0/linux64\" 1600000000\n  RIPPLE 0\n";
    if (recordPath) {
        text += "  RECORD_PATH \"" + *recordPath + "\" \"\"\n";
    }
    for (const auto& file : files) {
        text += "  <TRACK\n    <ITEM\n      <SOURCE WAVE\n        FILE \"" + file +
                "\"\n      >\n    >\n  >\n";
    }
    return text + ">\n";
}

// An Audition CS5.5 session whose file list names `paths`.
inline std::string SesxSession(const std::vector<std::string>& paths) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<sesx "
        "version=\"1.4\">\r\n  <files>\r\n";
    for (std::size_t i = 0; i < paths.size(); ++i) {
        text +=
            "    <file absolutePath=\"" + paths[i] + "\" id=\"" + std::to_string(i) + "\"/>\r\n";
    }
    return text + "  </files>\r\n</sesx>\r\n";
}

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

    // Replaces the used-media list by `entries` (placeholders expanded).
    void SetUsed(const std::vector<std::string>& entries) {
        CheckList& used = window->State().UsedFiles;
        used.Clear();
        for (const auto& entry : Expand(entries)) {
            used.AddItem(entry);
        }
    }

    TempFolder folder;
    std::unique_ptr<TestWindow> window;
};

}  // namespace orphanix::test
