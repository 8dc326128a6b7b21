// SPDX-License-Identifier: GPL-3.0-or-later
// The guard in the move: a guarded entry never reaches an order from the list,
// and one forced into an order is left where it is.
#include "fileops/MoveRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileops/MoveFixture.h"
#include "fileops/MoveLog.h"
#include "shell/MoveOrders.h"
#include "shell/MoveStart.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;

// Checks that a guarded entry is kept out of a move at two points: when the order is built from
// the list, and when the run meets such an item anyway. AddGuarded lists a file with the name of
// the session that uses it, and MoveOrderOf then builds the order from the window's state. The
// other tests cover what the user is told, in the log when the guard is off and in the
// confirmation when files are used only by a backup.
class MoveGuardTest : public test::MoveFixture {
  protected:
    // Lists a file that the session Alt.rpp of the folder uses.
    fs::path AddGuarded(const std::string& text, std::string_view bytes) {
        // Written and listed by hand because AddEntry has no parameter for the guard. Size,
        // identity and time keep their defaults.
        const fs::path file = temp_.Write("Song/" + text, bytes);
        OtherEntry entry;
        entry.SetText(text);
        entry.SetPath(file.string());
        entry.selected = true;  // the list refuses it
        entry.SetGuardedBy("Alt.rpp");
        state_.UnusedFiles.Stage(std::move(entry));
        state_.UnusedFiles.Commit();
        return file;
    }
};

TEST_F(MoveGuardTest, TheListNeverPutsAGuardedEntryIntoTheOrder) {
    AddGuarded("Alt Take.wav", "alt");
    AddFile("Free.wav", "free");
    // Select-all is a second way to check the entry, besides the flag set in AddGuarded; neither
    // may get it into the order.
    state_.UnusedFiles.SetAllSelected(true);
    const MoveOrder order = MoveOrderOf(state_);
    ASSERT_EQ(order.items.size(), 1u);
    EXPECT_EQ(order.items[0].text, "Free.wav");
}

TEST_F(MoveGuardTest, AGuardedEntryForcedIntoAnOrderIsSkippedUntouched) {
    const fs::path guarded = AddGuarded("Alt Take.wav", "alt");
    AddFile("Free.wav", "free");
    MoveOrder order = MoveOrderOf(state_);
    // Stands in for an order that did not come from the list as it is. Put at the front, it
    // becomes Record(0) and Free.wav follows it.
    MoveItem forced;
    forced.index = 0;
    forced.text = "Alt Take.wav";
    forced.path = guarded.string();
    forced.guardedBy = "Alt.rpp";
    order.items.insert(order.items.begin(), forced);

    // The fixture's Run() would build a fresh order from the state and lose the forced item, so
    // run_ is set here; Record and LogHas read from it.
    run_ = std::make_unique<MoveRun>(order, Services(files_));
    run_->Run();

    EXPECT_EQ(Record(0).outcome, MoveOutcome::Guarded);
    EXPECT_TRUE(LogHas(Line("Alt Take.wav", "...Used by Alt.rpp - Skipped")));
    EXPECT_EQ(ReadFileBytes(guarded), "alt");
    EXPECT_FALSE(fs::exists(TargetPath() / "Alt Take.wav"));
    EXPECT_TRUE(shell_.trashed.size() == 1u) << "only Free.wav went to the trash";
    EXPECT_EQ(run_->Results().filesMoved, 1);
    EXPECT_FALSE(LogHas(std::string(kGuardOffLine)));
}

TEST_F(MoveGuardTest, TheLogSaysWhenTheGuardWasOff) {
    AddFile("Free.wav", "free");
    // Must be set before Run(), which builds the order from the state at that moment.
    state_.GuardCheck.checked = false;
    Run();
    EXPECT_TRUE(LogHas("Moving selected files to..." + Target() + "\r\n" +
                       std::string(kGuardOffLine) + "\r\nCommenced "));
}

TEST_F(MoveGuardTest, TheConfirmationCountsTheFilesOnlyABackupUses) {
    AddFile("Free.wav", "free");
    AddFile("Old.wav", "old");
    AddFile("Older.wav", "older");
    MoveOrder order = MoveOrderOf(state_);
    EXPECT_EQ(MoveConfirmationText(order).find("backup"), std::string::npos);
    // Set on the order itself, so the count in the text goes from none to 1 to 2 and both the
    // singular and the plural wording are seen.
    order.items[1].backupUse = "Song.rpp-bak";
    EXPECT_NE(MoveConfirmationText(order).find("\r\n\r\n1 of them is used only by an editor's "
                                               "backup.\r\n\r\nAre you sure"),
              std::string::npos);
    order.items[2].backupUse = "Song.rpp-bak";
    EXPECT_NE(MoveConfirmationText(order).find("2 of them are used only by an editor's backup."),
              std::string::npos);
}

}  // namespace
}  // namespace orphanix
