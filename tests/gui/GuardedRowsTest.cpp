// SPDX-License-Identifier: GPL-3.0-or-later
// How the other-files model shows a guarded row: no check box to click, muted, a
// mark, and a tool tip that names the session keeping the file.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QIcon>
#include <string>

#include "common/OtherFileList.h"
#include "gui/GuiTestApp.h"
#include "gui/OtherFilesModel.h"

namespace orphanix {
namespace {

// Shows an OtherFilesModel three entries, one guarded by a session, one used by a backup and one
// free, and reads back what a view would ask of each. Entry() builds them, and they reach the
// model once the list commits them. A click runs through setData to the model's callback, which
// counts it and writes the selection to the list, so both the counter and the list tell whether a
// click got through.
OtherEntry Entry(const std::string& text, std::string guardedBy = {}, std::string backupUse = {}) {
    OtherEntry entry;
    entry.SetText(text);
    entry.SetPath("/session/" + text);
    entry.size = 3;
    entry.SetGuardedBy(guardedBy, guardedBy.empty() ? 0 : 2);
    entry.SetBackupUse(backupUse);
    return entry;
}

TEST(GuardedRows, CannotBeCheckedAndSayWhoKeepsThem) {
    test::EnsureApplication();
    OtherFileList list;
    list.Stage(Entry("Alt.wav", "Song Alt.rpp"));
    list.Stage(Entry("Old.wav", {}, "Song.rpp-bak"));
    list.Stage(Entry("Free.wav"));
    list.Commit();
    int toggles = 0;
    OtherFilesModel model(
        list, [] { return std::string("/session"); },
        [&](int row, bool selected) {
            ++toggles;
            list.SetSelected(row, selected);
        });
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);

    const QModelIndex guarded = model.index(0);
    EXPECT_FALSE(model.flags(guarded).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.setData(guarded, Qt::Checked, Qt::CheckStateRole));
    // The refusal has to come before the callback: returning false after running it would still
    // have selected a guarded file.
    EXPECT_EQ(toggles, 0);
    // An invalid value, not Unchecked, is what keeps a view from drawing a box at all.
    EXPECT_FALSE(model.data(guarded, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(model.data(guarded, Qt::ForegroundRole).canConvert<QBrush>());
    EXPECT_FALSE(model.data(guarded, Qt::DecorationRole).value<QIcon>().isNull());
    // The 2 is the count Entry() gives with a non-empty guardedBy.
    EXPECT_EQ(model.data(guarded, Qt::ToolTipRole).toString(),
              QStringLiteral("Used by Song Alt.rpp and 2 more sessions\n/session/Alt.wav"));

    // Only a backup uses this one: marked in its tip, checkable as any other.
    const QModelIndex backup = model.index(1);
    EXPECT_TRUE(model.flags(backup).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_EQ(model.data(backup, Qt::ToolTipRole).toString(),
              QStringLiteral("Used by the backup Song.rpp-bak\n/session/Old.wav"));
    EXPECT_FALSE(model.data(backup, Qt::ForegroundRole).isValid());
    EXPECT_TRUE(model.setData(backup, Qt::Checked, Qt::CheckStateRole));
    // Read from the list, not the model, to show that the callback ran with row 1 and true.
    EXPECT_TRUE(list.Selected(1));

    const QModelIndex free = model.index(2);
    EXPECT_EQ(model.data(free, Qt::ToolTipRole).toString(), QStringLiteral("/session/Free.wav"));
}

}  // namespace
}  // namespace orphanix
