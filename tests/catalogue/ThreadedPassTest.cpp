// SPDX-License-Identifier: GPL-3.0-or-later
// The other-files collection of a long listing, its files tested on helper
// threads, against the same collection on the calling thread alone: the same list
// in the same order, the same found-at notes, the same progress and cancelling.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/OrderedBlocks.h"
#include "catalogue/UnusedCatalogue.h"
#include "common/NormalPath.h"
#include "platform/StdFileSystem.h"
#include "scan/SiblingSessions.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::TempFolder;

constexpr int kTakes = 13'000;  // over three blocks: helpers run
const std::string kComposed = "Caf\xC3\xA9.wav";
const std::string kDecomposed = "Cafe\xCC\x81.wav";

std::string TakeName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "take %05d.wav", i);
    return name;
}

// A Reaper folder of many takes, every seventh used by its bare name, with every
// case a pass meets: peak files, the project to ignore, a missing take found by its
// name and one found by its other Unicode form (twice on disk: the first listed is
// where it was found), a used name in the other form, hard links to a listed take,
// a name with a backslash, and a file that another session guards.
class LongFolder {
  public:
    LongFolder() {
        for (int i = 0; i < kTakes; ++i) {
            folder_.Write(TakeName(i));
        }
        folder_.Write(TakeName(11) + ".reapeaks");
        folder_.Write(TakeName(12) + ".reapeaks");
        folder_.Write("Song.rpp", "<REAPER_PROJECT\n>\n");
        folder_.Write(kComposed);
        folder_.Write(kDecomposed);
        folder_.Write("Cre\xCC\x80me.wav");  // decomposed on disk, used composed
        folder_.Write("back\\slash.wav");
        std::filesystem::create_hard_link(folder_.Path() / TakeName(3),
                                          folder_.Path() / "a link.wav");
        std::filesystem::create_hard_link(folder_.Path() / TakeName(3),
                                          folder_.Path() / "z link.wav");
        guard_.AddSessionUse(Identity(TakeName(5)), LexicallyNormal(Path(TakeName(5))), 0,
                             "Other.rpp");
        // The guard as a scan makes it, its marks shared: a take two sessions use, one
        // only a backup uses, one known by its path alone (in other letters), and one
        // a session and a backup use.
        sharedGuard_.AddSessionUse(Identity(TakeName(5)), {}, 0, "Other.rpp");
        sharedGuard_.AddSessionUse(Identity(TakeName(5)), {}, 1, "Third.rpp");
        sharedGuard_.AddBackupUse(Identity(TakeName(6)), {}, 2, "Other.rpp-bak");
        sharedGuard_.AddSessionUse({}, LexicallyNormal(Path("TAKE 00008.WAV")), 1, "Third.rpp");
        sharedGuard_.AddSessionUse(Identity(TakeName(9)), {}, 1, "Third.rpp");
        sharedGuard_.AddBackupUse(Identity(TakeName(9)), {}, 2, "Other.rpp-bak");
        sharedGuard_.ShareMarks();
    }

    UsedFileList Used() const {
        UsedFileList used;
        for (int i = 0; i < kTakes; i += 7) {
            used.Add(UsedEntry{TakeName(i), Path(TakeName(i)), true, Identity(TakeName(i))});
        }
        used.Add(UsedEntry{"/moved/" + TakeName(20), "/moved/" + TakeName(20), false, {}});
        used.Add(UsedEntry{"/moved/" + kComposed, "/moved/" + kComposed, false, {}});
        used.Add(UsedEntry{"Cr\xC3\xA8me.wav", {}, false, {}});
        return used;
    }

    // Everything the collection gives, as texts: the other files with their paths,
    // sizes and marks, and the used list's found-at notes; then the progress steps.
    std::vector<std::string> Collect(std::size_t mostHelpers, int cancelAtStep = -1,
                                     bool sharedMarks = false) const {
        ScanRequest request;
        request.folder = folder_.Text();
        request.kind = SessionKind::Rpp;
        request.session = "Song.rpp";
        UsedFileList used = Used();
        OtherFilesResult out;
        StdFileSystem fileSystem;
        FolderListings listings(fileSystem);
        CountingProgress progress(cancelAtStep);
        UnusedCatalogue catalogue(request, used, out, listings, progress);
        catalogue.SetGuard(sharedMarks ? &sharedGuard_ : &guard_);
        catalogue.SetMostHelpers(mostHelpers);
        catalogue.ListReaperFolders();

        std::vector<std::string> lines;
        for (const OtherEntry& entry : out.other.Entries()) {
            lines.push_back(
                std::string(entry.Text()) + " | " + entry.Path() + " | " +
                std::to_string(entry.size) + " | " + entry.GuardedBy() +
                (entry.GuardedByMore() > 0 ? " +" + std::to_string(entry.GuardedByMore())
                                           : std::string()) +
                (entry.BackupUse().empty() ? std::string() : " | backup " + entry.BackupUse()));
        }
        for (const UsedEntry& entry : used.Entries()) {
            lines.push_back("used " + entry.text + " found at " + entry.FoundAt());
        }
        lines.push_back("steps " + std::to_string(progress.steps) +
                        (catalogue.Cancelled() ? " cancelled" : ""));
        return lines;
    }

    std::string Path(const std::string& name) const { return folder_.Text() + name; }

  private:
    class CountingProgress : public ScanProgress {
      public:
        explicit CountingProgress(int cancelAt) : cancelAt_(cancelAt) {}
        void Step() override { ++steps; }
        bool Cancelled() const override { return cancelAt_ >= 0 && steps >= cancelAt_; }
        int steps = 0;

      private:
        int cancelAt_;
    };

    FileIdentity Identity(const std::string& name) const {
        return StdFileSystem().Status(Path(name)).identity;
    }

    TempFolder folder_;
    SessionGuard guard_;
    SessionGuard sharedGuard_;
};

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

TEST(ThreadedPassTest, ListsExactlyWhatTheCallingThreadAloneLists) {
    ASSERT_GE(OrderedBlocks::HelpersFor(kTakes, UnusedCatalogue::kMostHelpers),
              std::min<std::size_t>(1, std::thread::hardware_concurrency() - 1));
    const LongFolder folder;
    const std::vector<std::string> alone = folder.Collect(0);
    const std::vector<std::string> threaded = folder.Collect(UnusedCatalogue::kMostHelpers);
    EXPECT_EQ(threaded, alone);

    // The fixture meets every case it is meant to.
    const std::string take5 = TakeName(5);
    EXPECT_TRUE(Holds(alone, take5 + " | " + folder.Path(take5) + " | 0 | Other.rpp"));
    EXPECT_FALSE(Holds(alone, TakeName(7) + " | " + folder.Path(TakeName(7)) + " | 0 | "));
    EXPECT_TRUE(
        Holds(alone, "used /moved/" + TakeName(20) + " found at " + folder.Path(TakeName(20))));
    // Both forms on disk are its namesakes; the first listed is where it was found.
    EXPECT_TRUE(Holds(alone, "used /moved/" + kComposed + " found at " + folder.Path(kComposed)) ||
                Holds(alone, "used /moved/" + kComposed + " found at " + folder.Path(kDecomposed)));
    const auto texts = [&] {
        std::vector<std::string> first;
        for (const std::string& line : alone) {
            first.push_back(line.substr(0, line.find(" | ")));
        }
        return first;
    }();
    EXPECT_FALSE(Holds(texts, kDecomposed));
    EXPECT_FALSE(Holds(texts, kComposed));
    EXPECT_FALSE(Holds(texts, "Cre\xCC\x80me.wav"));
    EXPECT_FALSE(Holds(texts, "Song.rpp"));
    EXPECT_TRUE(Holds(texts, "back\\slash.wav"));
    EXPECT_TRUE(Holds(texts, TakeName(11) + ".reapeaks"));
    EXPECT_TRUE(Holds(texts, "a link.wav"));
    EXPECT_FALSE(Holds(texts, "z link.wav"));
    EXPECT_FALSE(Holds(texts, TakeName(3)));
}

TEST(ThreadedPassTest, GivesTheSharedMarksTheCallingThreadAloneGives) {
    const LongFolder folder;
    const std::vector<std::string> alone = folder.Collect(0, -1, true);
    EXPECT_EQ(folder.Collect(UnusedCatalogue::kMostHelpers, -1, true), alone);
    auto line = [&](int take) {
        return TakeName(take) + " | " + folder.Path(TakeName(take)) + " | 0 | ";
    };
    EXPECT_TRUE(Holds(alone, line(5) + "Other.rpp +1"));
    EXPECT_TRUE(Holds(alone, line(6) + " | backup Other.rpp-bak"));
    EXPECT_TRUE(Holds(alone, line(8) + "Third.rpp"));
    EXPECT_TRUE(Holds(alone, line(9) + "Third.rpp"));
    EXPECT_TRUE(Holds(alone, line(10)));
}

TEST(ThreadedPassTest, CancelsAtTheSameStepWithTheSameList) {
    const LongFolder folder;
    const std::size_t whole = folder.Collect(0).size();
    for (const int cancelAt : {1, 2}) {
        const std::vector<std::string> alone = folder.Collect(0, cancelAt);
        EXPECT_EQ(folder.Collect(UnusedCatalogue::kMostHelpers, cancelAt), alone);
        EXPECT_THAT(alone.back(), testing::EndsWith(" cancelled"));
        EXPECT_LT(alone.size(), whole);
    }
}

}  // namespace
}  // namespace orphanix
