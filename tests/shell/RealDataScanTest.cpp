// SPDX-License-Identifier: GPL-3.0-or-later
// The scan over session files written by the editors themselves, each in a folder
// rebuilt with tiny media files of the names it uses and a few files it does not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "readers/SessionKind.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

struct RealSession {
    fs::path file;
    SessionKind kind;
    bool trimFolders;  // Windows paths are looked up below the session folder
};

std::string PrintName(const testing::TestParamInfo<RealSession>& info) {
    std::string name =
        info.param.file.filename().string() + (info.param.trimFolders ? "_trim" : "");
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

std::vector<RealSession> RealSessions() {
    std::vector<RealSession> sessions;
    const auto dir = test::RealDataDir();
    if (!dir) {
        return sessions;
    }
    for (const auto& [folder, kind] : {std::pair{"rpp", SessionKind::Rpp},
                                       {"sesx", SessionKind::Sesx},
                                       {"veg", SessionKind::Veg}}) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(*dir / folder, error)) {
            // Backups (.rpp-bak, .veg.bak) are not session files of their kind.
            if (KindFromPath(entry.path().string()) == kind) {
                if (kind == SessionKind::Rpp) {
                    sessions.push_back({entry.path(), kind, false});
                }
                sessions.push_back({entry.path(), kind, true});
            }
        }
    }
    std::sort(sessions.begin(), sessions.end(), [](const auto& a, const auto& b) {
        return std::pair(a.file, a.trimFolders) < std::pair(b.file, b.trimFolders);
    });
    return sessions;
}

// A used entry that names a file inside the session folder, as a path relative to it.
std::optional<std::string> InsideFolder(const std::string& entry, const std::string& folder) {
    std::string relative = entry.starts_with(folder) ? entry.substr(folder.size()) : entry;
    if (relative.empty() || relative.find(':') != std::string::npos || relative.front() == '/' ||
        relative.front() == '\\' || relative.find("..") != std::string::npos ||
        relative.find('\\') != std::string::npos) {
        return std::nullopt;
    }
    return relative;
}

StartSettings WithTrimFolders(bool on) {
    StartSettings settings;
    settings.trimFolders = on;
    return settings;
}

class RealDataScan : public testing::TestWithParam<RealSession> {};

void PrintTo(const RealSession& session, std::ostream* out) {
    *out << session.file.filename() << (session.trimFolders ? " (trimmed)" : "");
}

// How the rebuilt folder is opened: as it stands, with the process inside it, or
// through a symbolic link from another folder. The result never differs.
enum class Opening { AsItStands, FromInsideIt, ThroughASymlink };

// Restores the process's current folder.
struct CurrentFolderGuard {
    CurrentFolderGuard() : saved(fs::current_path()) {}
    ~CurrentFolderGuard() { fs::current_path(saved); }
    fs::path saved;
};

void ExpectOnlyTheOthersOffered(const RealSession& session, Opening opening);

TEST_P(RealDataScan, UsedFilesExistAndOnlyTheOthersAreOffered) {
    ExpectOnlyTheOthersOffered(GetParam(), Opening::AsItStands);
}

TEST_P(RealDataScan, TheSameFromInsideTheSessionFolder) {
    ExpectOnlyTheOthersOffered(GetParam(), Opening::FromInsideIt);
}

TEST_P(RealDataScan, TheSameThroughASymlinkedFolder) {
    ExpectOnlyTheOthersOffered(GetParam(), Opening::ThroughASymlink);
}

void ExpectOnlyTheOthersOffered(const RealSession& session, Opening opening) {
    const CurrentFolderGuard guard;
    test::TempFolder folder;
    test::TempFolder elsewhere;
    const std::string name = session.file.filename().string();
    test::WriteFileBytes(folder.Path() / name, test::ReadFileBytes(session.file));

    // First scan: which files does the session use here?
    std::set<std::string> usedHere;
    {
        test::TestWindow window(folder.Path().string(), WithTrimFolders(session.trimFolders));
        window.SelectKind(session.kind);
        window.Click(name);
        for (const auto& entry : window.UsedTexts()) {
            if (const auto relative = InsideFolder(entry, folder.Text())) {
                usedHere.insert(*relative);
            }
        }
    }
    for (const auto& relative : usedHere) {
        folder.Write(relative, "RIFF");
    }
    folder.Write("Unused Take 1.wav", "RIFF....");
    folder.Write("Unused Take 1.wav.reapeaks", "peaks");

    std::string opened = folder.Path().string();
    if (opening == Opening::FromInsideIt) {
        fs::current_path(folder.Path());
    } else if (opening == Opening::ThroughASymlink) {
        const fs::path link = elsewhere.Path() / "project";
        fs::create_directory_symlink(folder.Path(), link);
        fs::current_path(elsewhere.Path());
        opened = link.string();
    }
    test::TestWindow window(opened, WithTrimFolders(session.trimFolders));
    window.SelectKind(session.kind);
    window.Click(name);
    for (const auto& other : window.State().UnusedFiles.Entries()) {
        for (const auto& usedEntry : window.State().UsedFiles.Entries()) {
            std::error_code error;
            EXPECT_FALSE(usedEntry.exists && fs::equivalent(other.Path(), usedEntry.path, error))
                << other.Text() << " is offered, yet the session uses it as " << usedEntry.text;
        }
    }
    if (opening == Opening::ThroughASymlink) {
        return;  // the entries name the link's folder; the rest is checked above
    }

    // One real project was committed cut short: the scan says so and counts it as
    // not read, and still lists what it names before the cut.
    if (name == "LazyBone2017_tears_dont_fall__project.rpp") {
        ASSERT_EQ(window.dialogs.messages.size(), 1u);
        EXPECT_EQ(window.dialogs.messages[0].title, "Processing RPP File");
        EXPECT_EQ(window.State().SessionsNotRead.size(), 1u);
    } else {
        EXPECT_THAT(window.dialogs.messages, IsEmpty());
    }
    const auto used = window.UsedTexts();
    const auto checks = window.UsedChecks();
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (InsideFolder(used[i], folder.Text())) {
            EXPECT_TRUE(checks[i]) << used[i] << " was created but is not marked as existing";
        }
    }
    // Nothing the session uses is offered for moving: only the two files it does not use.
    std::vector<std::string> expected = {"Unused Take 1.wav", "Unused Take 1.wav.reapeaks"};
    const auto unused = window.UnusedTexts();
    std::vector<std::string> topLevel;
    for (const auto& entry : unused) {
        if (entry.find('/') == std::string::npos) {
            topLevel.push_back(entry);
        }
    }
    std::vector<std::string> usedTopLevel;
    for (const auto& relative : usedHere) {
        if (relative.find('/') == std::string::npos) {
            usedTopLevel.push_back(relative);
        }
    }
    EXPECT_THAT(topLevel, UnorderedElementsAreArray(expected))
        << "used here: " << testing::PrintToString(usedTopLevel);
}

// The band project refers to its takes by bare names, and to one mp3 on a drive
// that does not exist here.
TEST(RealDataScanLazyBone, BareTakesAreFoundInTheSessionFolder) {
    const auto dir = test::RealDataDir();
    const fs::path project =
        dir ? *dir / "rpp/LazyBone2017_tears_dont_fall__project.rpp" : fs::path();
    std::error_code error;
    if (!dir || !fs::is_regular_file(project, error)) {
        GTEST_SKIP() << "no real band project";
    }
    test::TempFolder folder;
    test::WriteFileBytes(folder.Path() / "project.rpp", test::ReadFileBytes(project));
    std::vector<std::string> takes;
    {
        test::TestWindow window(folder.Path().string());
        window.SelectKind(SessionKind::Rpp);
        window.Click("project.rpp");
        takes = window.UsedTexts();
    }
    for (const auto& take : takes) {
        if (take.find(':') == std::string::npos) {
            folder.Write(take, "RIFF");
        }
    }
    test::TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.Click("project.rpp");

    ASSERT_EQ(window.UsedTexts().size(), 50u);
    const auto checks = window.UsedChecks();
    EXPECT_EQ(std::count(checks.begin(), checks.end(), true), 49);
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
    EXPECT_EQ(window.State().UsedFrame.caption,
              "project.rpp: 50 Media File(s) Used  (NB: Files with a check mark exist on Disk) - 1 "
              "missing");
}

INSTANTIATE_TEST_SUITE_P(Editors, RealDataScan, testing::ValuesIn(RealSessions()), PrintName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealDataScan);

}  // namespace
}  // namespace orphanix
