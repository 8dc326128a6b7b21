// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/FolderScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::RppProject;
using test::SesSession;
using test::TempFolder;
using testing::ElementsAre;

// Everything a result says, as texts, so that two results compare as a whole.
std::vector<std::string> Described(const ScanResult& result) {
    std::vector<std::string> lines;
    for (const UsedEntry& entry : result.used.Entries()) {
        lines.push_back("used " + entry.text + " | " + entry.path + " | " +
                        (entry.exists ? "exists" : "missing") + " | " + entry.FoundAt());
    }
    for (const OtherEntry& entry : result.other.Entries()) {
        lines.push_back("other " + std::string(entry.Text()) + " | " + entry.Path() + " | " +
                        std::to_string(entry.size));
    }
    for (const ScanDiagnostic& diagnostic : result.diagnostics) {
        lines.push_back("told " + diagnostic.session + " | " + diagnostic.title + " | " +
                        diagnostic.text);
    }
    for (const std::string& session : result.sessionsNotRead) {
        lines.push_back("not read " + session);
    }
    lines.push_back("record " + result.recordFolder + " | extra " + result.extraFolder +
                    " | version " + result.versionName);
    return lines;
}

// A Reaper folder with a record folder, a used and a missing take, other files and
// a cut-short second project; and a binary session folder.
struct TwoFolders {
    TwoFolders() {
        reaper.Write("Audio/take1.wav", "RIFF");
        reaper.Write("Audio/old take.wav", "RIFF old");
        reaper.Write("loose.wav", "RIFF loose");
        reaper.Write("Song.rpp", RppProject({"Audio/take1.wav", "gone.wav"}, "Audio"));
        reaper.Write("Broken.rpp", "<REAPER_PROJECT 0.1\n  <TRACK\n");
        binary.Write("Bass.wav", "RIFF bass");
        binary.Write("Drums.wav", "RIFF drums");
        binary.Write("Mix_Recorded/take.wav", "RIFF take");
        binary.Write("Mix.ses", SesSession({"Bass.wav"}));
    }

    ScanRequest Reaper(bool all) const {
        ScanRequest request;
        request.folder = reaper.Path().string();
        request.kind = SessionKind::Rpp;
        request.allSessions = all;
        request.session = "Song.rpp";
        request.recordFolder = request.folder;
        request.addFolder = true;
        request.extraFolder = request.folder;
        return request;
    }

    ScanRequest Binary() const {
        ScanRequest request;
        request.folder = binary.Path().string();
        request.kind = SessionKind::Ses;
        request.session = "Mix.ses";
        request.recordFolder = std::string(kAuditionRecordFolder);
        return request;
    }

    TempFolder reaper;
    TempFolder binary;
};

TEST(FolderScan, TwoFoldersOnTwoThreadsGiveWhatOneAfterTheOtherGives) {
    const TwoFolders folders;
    const StdFileSystem fileSystem;
    const std::vector<ScanRequest> requests = {folders.Reaper(false), folders.Reaper(true),
                                               folders.Binary()};
    std::vector<std::vector<std::string>> alone;
    for (const ScanRequest& request : requests) {
        alone.push_back(Described(ScanFolder(request, fileSystem)));
    }
    const std::string oldTake = folders.reaper.Text() + "Audio/old take.wav";
    ASSERT_THAT(alone[0], testing::Contains("other " + oldTake + " | " + oldTake + " | 8"));

    for (int round = 0; round < 20; ++round) {
        std::vector<std::vector<std::string>> together(requests.size());
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < requests.size(); ++i) {
            threads.emplace_back(
                [&, i] { together[i] = Described(ScanFolder(requests[i], fileSystem)); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        ASSERT_EQ(together, alone) << "round " << round;
    }
}

// The core asks nothing of a window: a cut-short project is told as data, in the
// order of the sessions, and counts as not read.
TEST(FolderScan, TellsWhatItCouldNotReadAsDiagnostics) {
    const TwoFolders folders;
    const ScanResult result = ScanFolder(folders.Reaper(true), StdFileSystem());
    const std::string broken = folders.reaper.Text() + "Broken.rpp";
    ASSERT_EQ(result.diagnostics.size(), 1u);
    EXPECT_EQ(result.diagnostics[0].session, broken);
    EXPECT_EQ(result.diagnostics[0].severity, DiagnosticSeverity::Critical);
    EXPECT_THAT(result.sessionsNotRead, ElementsAre(broken));
    ASSERT_EQ(result.sessions.size(), 2u);
    EXPECT_EQ(result.sessions[0].status, SessionStatus::NotRead);
    EXPECT_EQ(result.sessions[1].status, SessionStatus::Read);
}

// Every binary session of a folder: a file of the extension that is no session is
// passed over; one cut short counts as not read, so a move asks first.
TEST(FolderScan, AllBinarySessionsTellAFileThatIsNoneFromOneCutShort) {
    TempFolder folder;
    folder.Write("Bass.wav", "RIFF");
    const std::string whole = SesSession({"Bass.wav"});
    folder.Write("a.ses", "not a session at all");
    folder.Write("b.ses", whole);
    folder.Write("c.ses", whole.substr(0, whole.size() - 4));
    ScanRequest request;
    request.folder = folder.Path().string();
    request.kind = SessionKind::Ses;
    request.allSessions = true;
    request.session = "b.ses";
    request.recordFolder = std::string(kAuditionRecordFolder);
    const ScanResult result = ScanFolder(request, StdFileSystem());
    ASSERT_EQ(result.sessions.size(), 3u);
    EXPECT_EQ(result.sessions[0].status, SessionStatus::Skipped);
    EXPECT_EQ(result.sessions[1].status, SessionStatus::Read);
    EXPECT_EQ(result.sessions[2].status, SessionStatus::NotRead);
    EXPECT_THAT(result.sessionsNotRead, ElementsAre(folder.Text() + "c.ses"));
}

// Cancelled before the first session, a scan ends with nothing listed: no other
// file is offered when the used media could not be known.
TEST(FolderScan, ACancelledScanListsNoOtherFile) {
    class CancelAtOnce final : public ScanProgress {
      public:
        bool Cancelled() const override { return true; }
    };
    const TwoFolders folders;
    CancelAtOnce cancel;
    const StdFileSystem fileSystem;
    FolderListings own(fileSystem);
    const ScanResult result = ScanFolder(folders.Reaper(true), own, cancel);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.other.ListCount(), 0);
}

// Cancelled while the other files are listed, a scan keeps the used media whole and
// ends its list where it stopped.
TEST(FolderScan, ACancelledListingEndsWithWhatItFound) {
    class CancelAfterFirstStep final : public ScanProgress {
      public:
        void Step() override { stepped = true; }
        bool Cancelled() const override { return stepped; }
        bool stepped = false;
    };
    TempFolder folder;
    for (int i = 0; i < 10000; ++i) {
        folder.Write("take " + std::to_string(i) + ".wav");
    }
    folder.Write("Song.rpp", RppProject({"take 1.wav"}));
    ScanRequest request;
    request.folder = folder.Path().string();
    request.kind = SessionKind::Rpp;
    request.session = "Song.rpp";
    request.recordFolder = request.folder;
    const StdFileSystem fileSystem;
    FolderListings listings(fileSystem);
    CancelAfterFirstStep cancel;
    const ScanResult result = ScanFolder(request, listings, cancel);
    EXPECT_TRUE(result.cancelled);
    ASSERT_EQ(result.used.ListCount(), 1);
    EXPECT_TRUE(result.used.At(0).exists);
    EXPECT_GT(result.other.ListCount(), 0);
    EXPECT_LT(result.other.ListCount(), 10000);
    for (const OtherEntry& entry : result.other.Entries()) {
        EXPECT_NE(entry.Text(), "take 1.wav");
    }
}

}  // namespace
}  // namespace orphanix
