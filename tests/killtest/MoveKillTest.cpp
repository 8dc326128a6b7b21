// SPDX-License-Identifier: GPL-3.0-or-later
// orphanix-cli move, killed at random moments again and again: no run may lose a
// file or leave a part of one under a final name, and a last run must finish the
// move. The kills are spread over the whole move: start-up, scan, copies, renames
// and trashing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "CliRuns.h"
#include "ContentDigest.h"
#include "FileCensus.h"
#include "SessionFixture.h"
#include "Workspace.h"

namespace orphanix::killtest {
namespace {

constexpr int kWantedKills = 60;
constexpr int kWantedRestoreKills = 36;
constexpr std::int64_t kLongestRestoreDelayMicroseconds = 400'000;
constexpr std::int64_t kLongestDelayMicroseconds = 100'000;
constexpr std::uint64_t kDefaultSeed = 20260611;

// ORPHANIX_KILLTEST_SEED picks other files and kill moments.
std::uint64_t Seed() {
    const char* given = std::getenv("ORPHANIX_KILLTEST_SEED");
    return given != nullptr ? std::strtoull(given, nullptr, 10) : kDefaultSeed;
}

bool HasNew(const std::set<std::string>& before, const std::set<std::string>& after) {
    return std::any_of(after.begin(), after.end(),
                       [&before](const std::string& name) { return !before.contains(name); });
}

bool SameState(const Census& a, const Census& b) {
    return a.inSession == b.inSession && a.inDestination == b.inDestination &&
           a.inTrash == b.inTrash && a.temporaries == b.temporaries &&
           a.infosWithoutFile == b.infosWithoutFile &&
           a.trashedWithoutOrigin == b.trashedWithoutOrigin;
}

// What the kills hit, for the report.
struct Figures {
    int rounds = 0;
    int runs = 0;
    int kills = 0;
    int midCopy = 0;      // left a new hidden copy in the destination
    int beforeTrash = 0;  // left a file copied into place with its source still there
    int midTrash = 0;     // left trash information without its file
    int emptyInfo = 0;    // left a trashed file whose information is still empty
    int unchanged = 0;    // changed nothing (start-up, scan, or a copy abandoned)
    std::size_t filesChecked = 0;
    std::size_t censuses = 0;

    void CountKill(const Census& before, const Census& after) {
        ++kills;
        midCopy += HasNew(before.temporaries, after.temporaries) ? 1 : 0;
        beforeTrash += HasNew(before.inBothPlaces, after.inBothPlaces) ? 1 : 0;
        midTrash += HasNew(before.infosWithoutFile, after.infosWithoutFile) ? 1 : 0;
        emptyInfo += HasNew(before.trashedWithoutOrigin, after.trashedWithoutOrigin) ? 1 : 0;
        unchanged += SameState(before, after) ? 1 : 0;
    }
};

std::string FaultList(const Census& census) {
    std::ostringstream text;
    for (const std::string& fault : census.faults) {
        text << "\n  " << fault;
    }
    return text.str();
}

class MoveKill : public ::testing::Test {
  protected:
    void TearDown() override {
        if (HasFailure()) {
            workspace_.Keep();
            std::cout << "The files are left in " << workspace_.Root().string() << "\n"
                      << "Last run's errors:\n"
                      << cli_.LastErrors() << "\n";
        }
    }

    Census Look() {
        Census census = TakeCensus(workspace_, originals_, digests_);
        figures_.filesChecked += census.filesChecked;
        ++figures_.censuses;
        return census;
    }

    std::size_t MovingCount() const {
        return static_cast<std::size_t>(std::count_if(
            originals_.begin(), originals_.end(), [](const OriginalFile& f) { return f.moves; }));
    }

    // Every moving file is back in the session folder, and the trash holds none of
    // them. The destination keeps only what it held before the moves: a copy that a
    // killed run put there before it could write it down, which the next run's yes
    // replaced and the restore of that run put back. Where two killed runs in a row
    // each left such a copy, the later one is put back in the destination and the
    // earlier, replaced by it, stays whole in the trash: never more of those than
    // copies in the destination.
    void ExpectAllRestored(const Census& census) const {
        ASSERT_EQ(census.inSession, MovingCount());
        ASSERT_EQ(census.inTrash, 0u);
        ASSERT_LE(census.replacedInTrash, census.inDestination);
    }

    // Every moving file is in the destination and its source in the trash.
    void ExpectAllMoved(const Census& census) const {
        ASSERT_EQ(census.inDestination, MovingCount());
        ASSERT_EQ(census.inSession, 0u);
        ASSERT_EQ(census.inTrash, MovingCount());
    }

    // Puts the files back in the session folder after a finished move, for the
    // next round; the first round starts from the files as written.
    void StartRound() {
        if (figures_.rounds > 0) {
            ASSERT_NO_FATAL_FAILURE(ExpectAllMoved(state_));
            PutMovedFilesBack(originals_, workspace_.Session(), workspace_.Destination(),
                              workspace_.Trash());
        }
        ++figures_.rounds;
        state_ = Look();
        ASSERT_TRUE(state_.faults.empty()) << FaultList(state_);
        ASSERT_EQ(state_.inSession, MovingCount());
    }

    std::string Where(int round, int run, std::int64_t delay) const {
        return "seed " + std::to_string(seed_) + ", round " + std::to_string(round) + ", run " +
               std::to_string(run) + ", killed after " + std::to_string(delay) + " us:";
    }

    const std::uint64_t seed_ = Seed();
    std::mt19937_64 random_{seed_};
    Workspace workspace_;
    CliRuns cli_{ORPHANIX_CLI_PATH, workspace_};
    ContentDigests digests_;
    std::vector<OriginalFile> originals_;
    Figures figures_;
    Census state_;  // after the last run
};

TEST_F(MoveKill, NoFileIsLostOrCutWhenTheMoveIsKilled) {
    const auto started = std::chrono::steady_clock::now();
    originals_ = WriteSessionFolder(workspace_.Session(), random_);

    // The scan sees the session's one used file and lists every other file.
    {
        ChildProcess scan = cli_.StartScan();
        ASSERT_EQ(scan.Wait().exitCode, 0) << cli_.LastErrors();
        const std::string json = cli_.LastOutput();
        EXPECT_NE(json.find("\"used_count\":1,"), std::string::npos) << json;
        ASSERT_NE(json.find("\"unused_count\":" + std::to_string(MovingCount()) + ","),
                  std::string::npos)
            << json;
    }

    // Killed moves, each resumed by the next run. When a run gets through (or a
    // kill comes after the last file), the files are put back for another round.
    ASSERT_NO_FATAL_FAILURE(StartRound());
    std::uniform_int_distribution<std::int64_t> delays(0, kLongestDelayMicroseconds);
    while (figures_.kills < kWantedKills) {
        if (state_.inSession == 0) {
            ASSERT_NO_FATAL_FAILURE(StartRound());
        }
        const std::int64_t delay = delays(random_);
        ChildProcess move = cli_.StartMove();
        const ProcessEnd end = move.KillAfter(std::chrono::microseconds(delay));
        ++figures_.runs;
        Census after = Look();
        ASSERT_TRUE(after.faults.empty())
            << Where(figures_.rounds, figures_.runs, delay) << FaultList(after);
        if (end.killed) {
            figures_.CountKill(state_, after);
        } else {
            ASSERT_EQ(end.exitCode, 0) << Where(figures_.rounds, figures_.runs, delay)
                                       << " the run ended on its own, signal " << end.signal << "\n"
                                       << cli_.LastErrors();
            ASSERT_NO_FATAL_FAILURE(ExpectAllMoved(after));
        }
        state_ = std::move(after);
    }
    if (state_.inSession == 0) {
        ASSERT_NO_FATAL_FAILURE(StartRound());
    }

    // One last run, left alone, finishes what the kills left.
    ChildProcess last = cli_.StartMove();
    const ProcessEnd end = last.Wait();
    ++figures_.runs;
    EXPECT_EQ(end.exitCode, 0) << cli_.LastErrors();
    const Census final = Look();
    EXPECT_TRUE(final.faults.empty()) << FaultList(final);
    ExpectAllMoved(final);

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << "MoveKill: seed " << seed_ << ", " << originals_.size() << " files ("
              << MovingCount() << " to move), " << figures_.rounds << " rounds, " << figures_.runs
              << " runs, " << figures_.kills << " kills\n"
              << "MoveKill: kills that left a hidden copy " << figures_.midCopy
              << ", a file in both places " << figures_.beforeTrash
              << ", trash information without its file " << figures_.midTrash
              << ", a trashed file with empty information " << figures_.emptyInfo
              << ", nothing changed " << figures_.unchanged << "\n"
              << "MoveKill: files checked " << figures_.filesChecked << " in " << figures_.censuses
              << " censuses; hidden copies left at the end " << final.temporaries.size() << "; "
              << seconds << " s\n";

    // Then the restore of every manifest, killed at random moments: after each kill
    // every file is whole at its place, in the quarantine or in the trash, and the
    // next restore goes on. A restore that gets through starts another round: one
    // whole move, then more killed restores.
    int restoreKills = 0;
    int restoreRuns = 0;
    int restoreRounds = 1;
    std::uniform_int_distribution<std::int64_t> restoreDelays(0, kLongestRestoreDelayMicroseconds);
    state_ = final;
    while (restoreKills < kWantedRestoreKills) {
        const std::int64_t delay = restoreDelays(random_);
        ChildProcess restore = cli_.StartRestore();
        const ProcessEnd ended = restore.KillAfter(std::chrono::microseconds(delay));
        ++restoreRuns;
        Census after = Look();
        ASSERT_TRUE(after.faults.empty())
            << "restore " << Where(restoreRounds, restoreRuns, delay) << FaultList(after);
        if (ended.killed) {
            ++restoreKills;
        } else {
            ASSERT_EQ(ended.exitCode, 0)
                << "restore " << Where(restoreRounds, restoreRuns, delay) << "\n"
                << cli_.LastErrors();
            ASSERT_NO_FATAL_FAILURE(ExpectAllRestored(after));
            ChildProcess move = cli_.StartMove();
            ASSERT_EQ(move.Wait().exitCode, 0) << cli_.LastErrors();
            after = Look();
            ASSERT_TRUE(after.faults.empty()) << FaultList(after);
            ASSERT_NO_FATAL_FAILURE(ExpectAllMoved(after));
            ++restoreRounds;
        }
        state_ = std::move(after);
    }

    // A last restore, left alone, finishes the job: every file back, the trash
    // empty of them, a second restore has nothing to do.
    ChildProcess lastRestore = cli_.StartRestore();
    EXPECT_EQ(lastRestore.Wait().exitCode, 0) << cli_.LastErrors();
    const Census restored = Look();
    EXPECT_TRUE(restored.faults.empty()) << FaultList(restored);
    ExpectAllRestored(restored);
    ChildProcess again = cli_.StartRestore();
    EXPECT_EQ(again.Wait().exitCode, 0) << cli_.LastErrors();
    EXPECT_EQ(cli_.LastOutput().find("bytes restored."), std::string::npos) << cli_.LastOutput();
    std::cout << "RestoreKill: " << restoreRounds << " rounds, " << restoreRuns << " runs, "
              << restoreKills << " kills; hidden copies left " << restored.temporaries.size()
              << ", trash information without its file " << restored.infosWithoutFile.size()
              << ", manifests " << restored.manifests << ", copies left in the destination "
              << restored.inDestination << "\n";
}

}  // namespace
}  // namespace orphanix::killtest
