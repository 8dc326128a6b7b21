// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/TreeAudit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "catalogue/FolderAudit.h"
#include "catalogue/FolderScan.h"
#include "catalogue/TreeWalk.h"
#include "common/PathText.h"
#include "platform/FolderNames.h"
#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "scan/SessionScan.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::RppProject;
using test::SesxSession;
using test::TempFolder;

// Everything the audit reported, by folder, in the order it came.
class Recorder : public TreeAuditObserver {
  public:
    void Found(std::size_t folders) override { found = folders; }
    // Copies the audit, so the tests can read it after Audit returns. There is no lock here, so
    // the calls must come one at a time even when the audit runs several jobs. A folder reported
    // twice would show twice in `order` but keep only its last audit in the map.
    void Audited(const FolderAudit& audit) override {
        order.push_back(audit.folder);
        byFolder[audit.folder] = audit;
    }

    std::size_t found = 0;
    // Keeps the order of the calls, which the map loses because it sorts by path.
    std::vector<std::string> order;
    std::map<std::string, FolderAudit> byFolder;
};

// The audits are keyed by real path, so the tests resolve their own paths the same way before a
// lookup; a temporary folder reached through a link would not match otherwise. The folder has to
// exist, as value() throws when there is no result.
std::string Real(const fs::path& path) {
    return RealFolderPath(path.string()).value();
}

// Runs one whole audit and returns its summary. The file system, the request and a default reader
// live only as long as this call, so nothing may hold on to them afterwards. The root is passed as
// given, not resolved, which lets a test name a missing folder.
TreeAuditSummary Audit(const fs::path& root, TreeAuditObserver& observer, int jobs = 4,
                       const FolderNamesReader& reader = FolderNamesReader()) {
    StdFileSystem fileSystem;
    TreeAuditRequest request;
    request.root = root.string();
    request.jobs = jobs;
    return AuditTree(request, fileSystem, observer, reader);
}

// The figures one folder's own scans give, worked out from their lists alone: the
// other files of every kind's scan, less the files any of them uses, the session
// files and those outside `root`, each once.
struct ScannedFigures {
    // Peak files are part of both other-file figures, so the reclaimable size is otherBytes less
    // peakBytes.
    std::int64_t otherCount = 0;
    std::int64_t otherBytes = 0;
    std::int64_t peakBytes = 0;
};

// `root` has to be a real path without a slash at its end, since one is added for the prefix test.
// All the scans share one set of listings.
ScannedFigures FiguresOfScans(const std::string& folder, const std::string& root) {
    StdFileSystem fileSystem;
    FolderListings listings(fileSystem);
    std::vector<ScanResult> results;
    for (const SessionKindRow& row : SessionKindRows()) {
        ScanRequest everySession;
        everySession.folder = folder;
        everySession.kind = row.kind;
        // Set so that the names gathered next are those of every session of this kind;
        // AuditScanRequests then turns them into the scans to run.
        everySession.allSessions = true;
        const auto sessions = SessionNamesOf(everySession, listings);
        for (const ScanRequest& request : AuditScanRequests(folder, row.kind, sessions)) {
            ScanProgress silent;
            results.push_back(ScanFolder(request, listings, silent));
        }
    }
    // The used paths of all results have to be gathered before any other file is counted. In
    // folder A, Bass.wav is an other file to Song.rpp but used by Notes.sesx; counting result by
    // result could include it before that use was known.
    std::set<std::string> used;
    for (const ScanResult& result : results) {
        for (const UsedEntry& entry : result.used.Entries()) {
            used.insert(entry.path);
        }
    }
    std::set<std::string> counted;
    ScannedFigures figures;
    for (const ScanResult& result : results) {
        for (const OtherEntry& entry : result.other.Entries()) {
            const std::string path = entry.Path();
            const std::string name = FileNameOf(path);
            // The slash after the root keeps a neighbour such as "Tree2" from passing as part of
            // "Tree". The insert stands last, so a path enters `counted` only once the other tests
            // have let it through, and a second scan that lists the same file adds nothing.
            if (used.contains(path) || IsSessionFileName(name) || !path.starts_with(root + "/") ||
                !counted.insert(path).second) {
                continue;
            }
            ++figures.otherCount;
            figures.otherBytes += entry.size;
            figures.peakBytes += IsPeakFileName(name) ? entry.size : 0;
        }
    }
    return figures;
}

// A small tree with known totals: a Reaper project with an Audition session beside
// it that uses one of its other files, an Audition project with a recorded-files
// folder and a peak file, a folder without sessions.
class SmallTree : public testing::Test {
  protected:
    // The sizes are chosen so that each total points to its files: in A, 200 + 10 bytes of other
    // files; in B, 11 + 3 + 13. The 1000 bytes in C would stand out at once if a folder without
    // sessions were counted.
    void SetUp() override {
        root_ = temp_.Path() / "Tree";
        const std::string a = (root_ / "A").string();
        temp_.Write("Tree/A/Song.rpp", RppProject({"Kick.wav"}));
        temp_.Write("Tree/A/Notes.sesx", SesxSession({a + "/Bass.wav"}));
        temp_.Write("Tree/A/Kick.wav", std::string(100, 'k'));
        temp_.Write("Tree/A/Bass.wav", std::string(50, 'b'));  // the SESX session's
        temp_.Write("Tree/A/Old.wav", std::string(200, 'o'));
        temp_.Write("Tree/A/Old.wav.reapeaks", std::string(10, 'p'));
        const std::string b = (root_ / "B").string();
        temp_.Write("Tree/B/Mix.sesx", SesxSession({b + "/Lead.wav"}));
        temp_.Write("Tree/B/Lead.wav", std::string(7, 'l'));
        temp_.Write("Tree/B/Spare.wav", std::string(11, 's'));
        temp_.Write("Tree/B/Spare.pkf", std::string(3, 'p'));
        temp_.Write("Tree/B/Mix_Recorded/Take 1.wav", std::string(13, 't'));
        temp_.Write("Tree/C/Loose.wav", std::string(1000, 'x'));  // no session here
    }

    TempFolder temp_;
    fs::path root_;
};

// For A, 210 bytes of other files less 10 of peaks leave 200 to reclaim; for B, 27 less 3 leave
// 24. C has no session, so 2 folders are found, and A is reported before B.
TEST_F(SmallTree, FindsTheProjectFoldersWithKnownFigures) {
    Recorder recorder;
    const TreeAuditSummary summary = Audit(root_, recorder);
    EXPECT_FALSE(summary.cancelled);
    EXPECT_EQ(summary.found, 2u);
    EXPECT_EQ(summary.audited, 2u);
    const std::string a = Real(root_ / "A");
    const std::string b = Real(root_ / "B");
    EXPECT_THAT(recorder.order, testing::ElementsAre(a, b));

    const FolderAudit& songs = recorder.byFolder.at(a);
    EXPECT_EQ(songs.sessions, 2);
    EXPECT_EQ(songs.usedCount, 2);  // Kick.wav and, through the SESX session, Bass.wav
    EXPECT_EQ(songs.missingCount, 0);
    EXPECT_EQ(songs.otherCount, 2);  // Old.wav and its peak file; no session file
    EXPECT_EQ(songs.otherBytes, 210);
    EXPECT_EQ(songs.peakCount, 1);
    EXPECT_EQ(songs.peakBytes, 10);
    EXPECT_EQ(songs.reclaimableBytes, 200);

    const FolderAudit& mix = recorder.byFolder.at(b);
    EXPECT_EQ(mix.sessions, 1);
    EXPECT_EQ(mix.usedCount, 1);
    EXPECT_EQ(mix.otherCount, 3);  // Spare.wav, Spare.pkf, the recorded take
    EXPECT_EQ(mix.otherBytes, 27);
    EXPECT_EQ(mix.peakBytes, 3);
    EXPECT_EQ(mix.reclaimableBytes, 24);
}

TEST_F(SmallTree, FiguresEqualThoseOfTheFoldersOwnScans) {
    Recorder recorder;
    Audit(root_, recorder);
    // Without this the loop below would pass on an empty map, having compared nothing.
    ASSERT_EQ(recorder.byFolder.size(), 2u);
    for (const auto& [folder, audit] : recorder.byFolder) {
        SCOPED_TRACE(folder);
        const ScannedFigures scanned = FiguresOfScans(folder, Real(root_));
        EXPECT_EQ(audit.otherCount, scanned.otherCount);
        EXPECT_EQ(audit.otherBytes, scanned.otherBytes);
        EXPECT_EQ(audit.peakBytes, scanned.peakBytes);
        EXPECT_EQ(audit.reclaimableBytes, scanned.otherBytes - scanned.peakBytes);
    }
}

// With 8 jobs the folders may finish in any order, yet the reports have to come in the same order
// as with one.
TEST_F(SmallTree, TheSameFiguresOnOneThreadAndOnMany) {
    Recorder one;
    Recorder many;
    Audit(root_, one, 1);
    Audit(root_, many, 8);
    EXPECT_EQ(one.order, many.order);
    for (const auto& [folder, audit] : one.byFolder) {
        EXPECT_EQ(audit.reclaimableBytes, many.byFolder.at(folder).reclaimableBytes);
        EXPECT_EQ(audit.otherCount, many.byFolder.at(folder).otherCount);
    }
}

// A link in A leads back to the root and one in C leads to B. Following the first would send the
// walk round without end, and following the second would reach B by another path. The count stays
// 2 folders, and in A the link itself is not counted as an other file.
TEST_F(SmallTree, ALinkLoopEndsTheWalkAndNoLinkedFolderIsEntered) {
    fs::create_directory_symlink(root_, root_ / "A" / "Loop");
    fs::create_directory_symlink(root_ / "B", root_ / "C" / "Linked B");
    Recorder recorder;
    const TreeAuditSummary summary = Audit(root_, recorder);
    EXPECT_EQ(summary.found, 2u);
    EXPECT_EQ(recorder.byFolder.at(Real(root_ / "A")).otherCount, 2);
}

// Refuses the folders named, as a folder without read permission is refused (the
// tests may run as root, which reads everything).
class RefusingReader final : public FolderNamesReader {
  public:
    explicit RefusingReader(std::string refused) : refused_(std::move(refused)) {}
    // Compares the whole text, so the refused folder has to be given as its real path. The answer
    // carries an error and no names, so the walk learns nothing of what lies below. Other folders
    // go to the ordinary reader.
    FolderNames Read(const std::string& folder) const override {
        if (folder == refused_) {
            FolderNames names;
            names.error = "Permission denied";
            return names;
        }
        return FolderNamesReader::Read(folder);
    }

  private:
    std::string refused_;
};

TEST_F(SmallTree, AnUnreadableFolderIsReportedAndTheRestAudited) {
    // Deeper would be a project folder of its own if C could be read. The 3 found are A, B and the
    // refused C; the lookup of C below tells this from a walk that reached Deeper instead, since
    // at() throws when the folder was not reported.
    temp_.Write("Tree/C/Deeper/Hidden.rpp", RppProject({}));
    Recorder recorder;
    const TreeAuditSummary summary = Audit(root_, recorder, 2, RefusingReader(Real(root_ / "C")));
    EXPECT_EQ(summary.found, 3u);
    const FolderAudit& refused = recorder.byFolder.at(Real(root_ / "C"));
    EXPECT_EQ(refused.error, "Permission denied");
    EXPECT_EQ(refused.otherCount, 0);
    EXPECT_EQ(recorder.byFolder.at(Real(root_ / "B")).reclaimableBytes, 24);
}

TEST_F(SmallTree, AFolderWithoutReadPermission) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    // The permissions are taken away only for the audit and given back before the first check,
    // because a failed assertion returns at once and would leave a folder that cannot be cleared
    // away.
    fs::permissions(root_ / "C", fs::perms::none);
    Recorder recorder;
    Audit(root_, recorder);
    fs::permissions(root_ / "C", fs::perms::owner_all);
    ASSERT_TRUE(recorder.byFolder.contains(Real(root_ / "C")));
    EXPECT_FALSE(recorder.byFolder.at(Real(root_ / "C")).error.empty());
    // A, B and the unreadable C, which is reported although no session was seen in it.
    EXPECT_EQ(recorder.byFolder.size(), 3u);
}

// A shared record folder, and one outside the root.
class RecordFolders : public testing::Test {
  protected:
    // The second argument of RppProject is the project's record folder. D and E share one inside
    // the tree and F has one outside it. Every file has its own size, so a wrong sum shows which
    // file was counted or left out.
    void SetUp() override {
        root_ = temp_.Path() / "Tree";
        outside_ = temp_.Path() / "Elsewhere";
        temp_.Write("Elsewhere/Far.wav", std::string(500, 'f'));
        temp_.Write("Tree/Shared/Take.wav", std::string(300, 's'));
        temp_.Write("Tree/Shared/Used by E.wav", std::string(40, 'u'));
        // Real needs the folder to exist, so the takes are written first; the same holds for
        // Elsewhere, used further down.
        const std::string shared = Real(root_ / "Shared");
        temp_.Write("Tree/D/D.rpp", RppProject({}, shared));
        temp_.Write("Tree/D/Old D.wav", std::string(20, 'd'));
        temp_.Write("Tree/E/E.rpp", RppProject({shared + "/Used by E.wav"}, shared));
        temp_.Write("Tree/E/Old E.wav", std::string(30, 'e'));
        temp_.Write("Tree/F/F.rpp", RppProject({}, Real(outside_)));
        temp_.Write("Tree/F/Old F.wav", std::string(60, 'g'));
    }

    TempFolder temp_;
    fs::path root_;
    fs::path outside_;
};

TEST_F(RecordFolders, ASharedRecordFolderCountsForTheFirstProjectOnly) {
    Recorder recorder;
    Audit(root_, recorder);
    const FolderAudit& d = recorder.byFolder.at(Real(root_ / "D"));
    const FolderAudit& e = recorder.byFolder.at(Real(root_ / "E"));
    // D comes first: its own old take, and both files of the shared folder (it
    // uses neither); E its own old take alone.
    EXPECT_EQ(d.otherCount, 3);
    EXPECT_EQ(d.reclaimableBytes, 20 + 300 + 40);
    EXPECT_EQ(e.otherCount, 1);
    EXPECT_EQ(e.reclaimableBytes, 30);
    // The file E uses lies in the shared folder and not in E, and still counts as used.
    EXPECT_EQ(e.usedCount, 1);
}

// F records into Elsewhere, so from the root Tree only its own 60 bytes count. With the parent as
// root, Far.wav is inside and the figure becomes 60 + 500.
TEST_F(RecordFolders, FilesOutsideTheRootDoNotCount) {
    Recorder recorder;
    Audit(root_, recorder);
    const FolderAudit& f = recorder.byFolder.at(Real(root_ / "F"));
    EXPECT_EQ(f.otherCount, 1);
    EXPECT_EQ(f.reclaimableBytes, 60);
    // The same record folder inside the tree counts.
    Recorder whole;
    Audit(temp_.Path(), whole);
    // The key is the same as before, as a real path does not depend on the root of the audit.
    EXPECT_EQ(whole.byFolder.at(Real(root_ / "F")).reclaimableBytes, 60 + 500);
}

// G names D's folder as its record folder. D is a project itself, so its figure stays 20 + 300 +
// 40, and G, which has no other files of its own, gets none.
TEST_F(RecordFolders, ARecordFolderThatIsAnotherProjectCountsForThatProject) {
    temp_.Write("Tree/G/G.rpp", RppProject({}, Real(root_ / "D")));
    Recorder recorder;
    Audit(root_, recorder);
    EXPECT_EQ(recorder.byFolder.at(Real(root_ / "D")).reclaimableBytes, 20 + 300 + 40);
    EXPECT_EQ(recorder.byFolder.at(Real(root_ / "G")).otherCount, 0);
}

// Asks to stop once the walk is over, before a folder is reported.
class StopAfterWalk final : public Recorder {
  public:
    // The base call keeps the count for the summary check; the flag is raised only afterwards, so
    // the walk is complete when Cancelled first answers true.
    void Found(std::size_t folders) override {
        Recorder::Found(folders);
        stop = true;
    }
    bool Cancelled() override { return stop; }
    bool stop = false;
};

TEST(TreeAudit, StopsCleanlyWithWhatWasFoundSoFar) {
    TempFolder temp;
    for (int i = 0; i < 20; ++i) {
        // Starting at 100 gives every name three digits, P100 to P119, so the order by text is
        // also the order by number.
        const std::string folder = "Tree/P" + std::to_string(100 + i);
        temp.Write(folder + "/Song.rpp", RppProject({"Used.wav"}));
        temp.Write(folder + "/Used.wav", "u");
        temp.Write(folder + "/Old.wav", "old");
    }
    StopAfterWalk recorder;
    // A single job means that no more than one folder can be under way when the stop is noticed,
    // which the bound of 1 below depends on.
    const TreeAuditSummary summary = Audit(temp.Path() / "Tree", recorder, 1);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(summary.found, 20u);
    // At most the one folder that was being scanned when the stop came.
    EXPECT_LE(summary.audited, 1u);
    // A folder counts as audited only if it was also reported.
    EXPECT_EQ(summary.audited, recorder.order.size());
    // Whatever was reported is whole.
    for (const auto& [folder, audit] : recorder.byFolder) {
        // Used.wav is in use, so only the 3 bytes of "old" are left to reclaim; a folder reported
        // half-scanned would show another figure.
        EXPECT_EQ(audit.reclaimableBytes, 3) << folder;
    }
}

TEST(TreeAudit, AStopDuringTheWalkReportsNothing) {
    TempFolder temp;
    temp.Write("Tree/P/Song.rpp", RppProject({}));
    class StopAtOnce final : public TreeAuditObserver {
      public:
        // Answers true from the first time it is asked, so the stop is already there while the
        // walk runs. The project in P must then not be reported, although it would be found
        // otherwise.
        bool Cancelled() override { return true; }
        void Audited(const FolderAudit&) override { ++audited; }
        int audited = 0;
    } observer;
    const TreeAuditSummary summary = Audit(temp.Path() / "Tree", observer);
    EXPECT_TRUE(summary.cancelled);
    EXPECT_EQ(observer.audited, 0);
}

// A missing root is told through a flag in the summary, not by an exception. The path goes in
// unresolved, because Real would throw for it.
TEST(TreeAudit, ARootThatIsNoFolder) {
    TempFolder temp;
    Recorder recorder;
    EXPECT_TRUE(Audit(temp.Path() / "missing", recorder).noSuchFolder);
}

}  // namespace
}  // namespace orphanix
