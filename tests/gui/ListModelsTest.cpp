// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QSize>

#include "common/OtherFileList.h"
#include "common/UsedFileList.h"
#include "gui/GuiTestApp.h"
#include "gui/OtherFilesModel.h"
#include "gui/UsedFilesModel.h"

namespace orphanix {
namespace {

using test::EnsureApplication;
// Drives UsedFilesModel and OtherFilesModel through the lists they follow and checks the rows,
// roles and signals a view would get. Changes to a list travel to its model as signals; a click
// travels the other way, from setData to the callback given to the model, which records it and may
// run a command on the list. In both fixtures a QAbstractItemModelTester watches the model and
// ends the run on an inconsistent one. Text measures based on byte counts replace fonts, so
// expected sizes can be worked out by hand.
constexpr auto kFatal = QAbstractItemModelTester::FailureReportingMode::Fatal;

UsedEntry Used(std::string text, bool exists, std::string foundAt = {}) {
    UsedEntry entry;
    entry.text = std::move(text);
    entry.exists = exists;
    entry.SetFoundAt(std::move(foundAt));
    return entry;
}

OtherEntry Other(std::string text, bool selected = false, std::uint64_t inode = 0) {
    OtherEntry entry;
    // The path is made before the text is moved from; the other way round it would be built from a
    // moved-from string.
    entry.SetPath("/session/" + text);
    entry.SetText(std::move(text));
    entry.size = 100;
    entry.selected = selected;
    entry.identity = {1, inode};
    return entry;
}

QVariant At(const QAbstractItemModel& model, int row, int role) {
    return model.index(row, 0).data(role);
}

// Every dataChanged as its first and last row.
std::vector<std::pair<int, int>> ChangedRows(const QSignalSpy& spy) {
    std::vector<std::pair<int, int>> rows;
    for (const QList<QVariant>& signal : spy) {
        // The first two arguments of dataChanged are its top left and bottom right index.
        rows.emplace_back(signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row());
    }
    return rows;
}

// Texts measured one pixel a byte, so the tests see which bytes were measured.
int ByteWidth(std::string_view text) {
    return static_cast<int>(text.size());
}

// Member order matters: the model holds on to the list and its callback uses toggled and command,
// so these are made before it and destroyed after it. The callback looks at command when a click
// comes, which lets a test set it long after the model was built.
class ListModelsUsedTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    UsedFileList list;
    std::vector<int> toggled;
    std::function<void(int)> command;  // what the toggle does to the list, if anything
    UsedFilesModel model{list, "No media files found", [this](int row) {
                             toggled.push_back(row);
                             if (command) {
                                 command(row);
                             }
                         }};
    QAbstractItemModelTester tester{&model, kFatal};
};

TEST_F(ListModelsUsedTest, ShowsEntriesThenTheNoMediaRowThenEntriesAgain) {
    list.Add(Used("Audio/kick.wav", true));
    list.Add(Used("Audio/snare.wav", false, "/moved/Audio/snare.wav"));
    list.Add(Used("caf\xE9.wav", true));  // Windows-1252 bytes

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(At(model, 0, Qt::DisplayRole).toString(), "Audio/kick.wav");
    EXPECT_EQ(At(model, 2, Qt::DisplayRole).toString(), QString::fromUtf8("caf\xC3\xA9.wav"));
    EXPECT_EQ(At(model, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    // The check box shows whether the file exists; being found elsewhere adds a line to the tip
    // but no tick.
    EXPECT_EQ(At(model, 1, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(At(model, 1, Qt::ToolTipRole).toString(),
              "Audio/snare.wav\nFound at /moved/Audio/snare.wav");
    EXPECT_TRUE(model.flags(model.index(1)).testFlag(Qt::ItemIsUserCheckable));

    list.Clear();
    list.ShowNoMedia();
    // A row without an entry behind it, which is why it can be neither checked nor toggled.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(At(model, 0, Qt::DisplayRole).toString(), "No media files found");
    EXPECT_EQ(At(model, 0, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(model.flags(model.index(0)).testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(toggled.empty());

    list.Add(Used("Audio/hat.wav", false));
    // One row, not two: the first entry takes the place of the "No media files found" row.
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(At(model, 0, Qt::DisplayRole).toString(), "Audio/hat.wav");
    EXPECT_TRUE(model.flags(model.index(0)).testFlag(Qt::ItemIsUserCheckable));

    list.Clear();
    EXPECT_EQ(model.rowCount(), 0);
}

// A click on a check box runs the command for that row; the row is shown again
// once, whether the command reported the entry as changed or left it alone, and
// the list is never reset for it.
TEST_F(ListModelsUsedTest, AToggleRunsTheCommandAndRefreshesOnlyItsRow) {
    // The two commands reach the single refresh by different ways. In the first the list may
    // report the row itself, and the model must not add a second signal; in the second nothing
    // touches the list, so the model has to refresh the row on its own.
    const std::vector<std::pair<const char*, std::function<void(int)>>> commands = {
        {"resets the entry to its existence",
         [this](int row) { list.SetExists(row, list.Exists(row), {}); }},
        {"leaves the list alone", nullptr},
    };
    for (const auto& [name, what] : commands) {
        SCOPED_TRACE(name);
        list.Clear();
        toggled.clear();
        for (const char* text : {"a.wav", "b.wav", "c.wav"}) {
            list.Add(Used(text, false));
        }
        command = what;
        // The spies are made after the rows are added, so they count what the click causes and not
        // the filling.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutAboutToBeChanged);

        EXPECT_TRUE(model.setData(model.index(1), Qt::Checked, Qt::CheckStateRole));

        EXPECT_EQ(toggled, std::vector<int>{1});
        EXPECT_EQ(ChangedRows(changed), (std::vector<std::pair<int, int>>{{1, 1}}));
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(layouts.count(), 0);
        // The file still does not exist, so the box stays clear although setData was given Checked
        // and returned true.
        EXPECT_EQ(At(model, 1, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    }
}

TEST_F(ListModelsUsedTest, OnlyTheCheckStateIsEditable) {
    list.Add(Used("a.wav", true));
    EXPECT_FALSE(model.setData(model.index(0), "b.wav", Qt::EditRole));
    EXPECT_TRUE(toggled.empty());
}

// Row 0 carries the size of every row: the widest text (as shown) plus the check
// box, at the row height the view gives.
TEST_F(ListModelsUsedTest, SizeHintIsTheWidestTextPlusTheIndicator) {
    list.Add(Used("a.wav", true));
    // With no measure set the hint is invalid, which leaves the size to the view's delegate.
    EXPECT_FALSE(At(model, 0, Qt::SizeHintRole).isValid());

    model.SetRowHeight(18);
    model.SetIndicatorWidth(24);
    model.SetTextMeasure(ByteWidth);  // measures the rows already listed
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(5 + 24, 18));

    list.Add(Used("Audio/long-name.wav", true));
    list.Add(Used("b.wav", true));
    // "Audio/long-name.wav" has 19 bytes, so the width goes from 29 to 43, and the short row 2
    // reports the same.
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(19 + 24, 18));
    EXPECT_EQ(At(model, 2, Qt::SizeHintRole).toSize(), QSize(19 + 24, 18));

    // Clear has to forget the old width: had the 19 been kept, the next hint would be 43 wide
    // instead of 33.
    list.Clear();
    list.Add(Used("caf\xE9.wav", true));  // measured as shown: 9 bytes of UTF-8
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(9 + 24, 18));

    list.Clear();
    list.ShowNoMedia();
    // The "No media files found" text is measured like an entry, at 20 bytes.
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(20 + 24, 18));
}

class ListModelsOtherTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    // Staged entries become rows at the commit, so one call gives one insertion however many
    // entries it has.
    void Fill(const std::vector<OtherEntry>& entries) {
        for (const OtherEntry& entry : entries) {
            list.Stage(entry);
        }
        list.Commit();
    }

    OtherFileList list;
    std::vector<std::pair<int, bool>> selections;
    std::function<void(int, bool)> command;  // what the click does to the list, if anything
    OtherFilesModel model{list, [] { return std::string("/session/"); },
                          [this](int row, bool selected) {
                              selections.emplace_back(row, selected);
                              if (command) {
                                  command(row, selected);
                              }
                          }};
    QAbstractItemModelTester tester{&model, kFatal};
};

TEST_F(ListModelsOtherTest, FollowsStagedCommitsSelectionsAndClear) {
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

    Fill({Other("Audio/a.wav", true, 1), Other("/elsewhere/b.wav", false, 2)});
    ASSERT_EQ(inserted.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row, here 0 and 1.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 1);
    EXPECT_EQ(At(model, 0, Qt::DisplayRole).toString(), "Audio/a.wav");
    EXPECT_EQ(At(model, 0, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(At(model, 1, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(At(model, 0, Qt::ToolTipRole).toString(), "/session/Audio/a.wav");
    // The absolute text is the whole tip, without the "/session/" that Other() puts before it in
    // the path it sets.
    EXPECT_EQ(At(model, 1, Qt::ToolTipRole).toString(), "/elsewhere/b.wav");

    Fill({Other("Audio/c.wav", false, 3)});
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted.at(1).at(1).toInt(), 2);
    EXPECT_EQ(inserted.at(1).at(2).toInt(), 2);

    list.SetSelected(1, true);
    list.SetAllSelected(false);
    list.InvertSelection();
    // One signal for each of the three calls. The second and third span rows 0 to 2 as one range,
    // even though row 2 was already clear when the selection was cleared.
    EXPECT_EQ(ChangedRows(changed), (std::vector<std::pair<int, int>>{{1, 1}, {0, 2}, {0, 2}}));
    EXPECT_EQ(At(model, 2, Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(resets.count(), 0);

    list.Clear();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);
    list.SetAllSelected(true);  // nothing to change
    // Still the three from before: an empty list has no rows to report.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ListModelsOtherTest, AClickSelectsItsRowAndRefreshesOnlyIt) {
    Fill({Other("a.wav", false, 1), Other("b.wav", true, 2), Other("c.wav", false, 3)});
    command = [this](int row, bool selected) { list.SetSelected(row, selected); };
    struct Case {
        const char* name;
        int row;
        QVariant value;
        bool selected;
    };
    // The cases share one list and run in order; the last depends on the first having checked row
    // 0.
    const std::vector<Case> cases = {
        {"check as an int", 0, Qt::Checked, true},
        {"check as a CheckState", 2, QVariant::fromValue(Qt::Checked), true},
        {"uncheck", 1, Qt::Unchecked, false},
        {"check a checked row: the list reports nothing", 0, Qt::Checked, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selections.clear();
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelAboutToBeReset);

        EXPECT_TRUE(model.setData(model.index(c.row), c.value, Qt::CheckStateRole));

        EXPECT_EQ(selections, (std::vector<std::pair<int, bool>>{{c.row, c.selected}}));
        // In the last case the selection does not change, yet the row must still be refreshed,
        // once.
        EXPECT_EQ(ChangedRows(changed), (std::vector<std::pair<int, int>>{{c.row, c.row}}));
        EXPECT_EQ(resets.count(), 0);
        EXPECT_EQ(At(model, c.row, Qt::CheckStateRole).toInt(),
                  c.selected ? Qt::Checked : Qt::Unchecked);
    }
}

// A folder of 100,000 files reaches the view as one insertion. Its longest text
// sizes the rows at once; the rest is measured in slices between turns of the
// event loop, and a later commit measures only its own rows.
TEST_F(ListModelsOtherTest, AHundredThousandRowsComeInOneInsertion) {
    constexpr int kCount = 100'000;
    int measured = 0;
    model.SetTextMeasure(
        [&measured](std::string_view text) {
            ++measured;
            return ByteWidth(text);
        },
        4, 16);
    QSignalSpy aboutToInsert(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy laidOut(&model, &QAbstractItemModel::layoutChanged);

    list.Reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        // The long name has 33 bytes and the others at most 6 ("f99999"). At row 77,777 it lies
        // deep in the list, so measuring just the first rows would miss it.
        list.Stage(
            Other(i == 77'777 ? "Audio/the-longest-name-of-all.wav" : "f" + std::to_string(i),
                  false, static_cast<std::uint64_t>(i + 1)));
    }
    list.Commit();

    ASSERT_EQ(aboutToInsert.count(), 1);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), kCount - 1);
    EXPECT_EQ(model.rowCount(), kCount);
    EXPECT_LT(measured, kCount / 2);  // the rest waits for the loop
    // 33 for the text plus the 4 given as indicator width, right from the start though most rows
    // are unmeasured.
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(33 + 4, 16));

    // The limit of 100 turns makes a model that stops measuring fail the checks below instead of
    // hanging the test.
    for (int turn = 0; turn < 100 && measured < kCount; ++turn) {
        QCoreApplication::processEvents();  // a slice a turn
    }
    EXPECT_GE(measured, kCount);
    // Leaves room for the longest texts, measured at the commit, to be measured once more when the
    // slices come to their rows.
    EXPECT_LE(measured, kCount + static_cast<int>(OtherFileList::kLongestKept));
    EXPECT_EQ(laidOut.count(), 0);  // the longest text was the widest
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(33 + 4, 16));

    const int before = measured;
    Fill({Other("g.wav", false, kCount + 1)});
    // Exactly one more call: the 100,000 earlier rows are not measured again.
    EXPECT_EQ(measured, before + 1);
}

// Where a text shorter than the longest is wider, the slices find it and the view
// is told to lay the rows out again, so no row is cut; a reset meanwhile starts
// the measure afresh.
TEST_F(ListModelsOtherTest, AWiderShorterTextInALongListWidensTheRows) {
    constexpr int kCount = 80'000;
    // Every 'W' is ten pixels wide, every other byte one.
    model.SetTextMeasure(
        [](std::string_view text) {
            int width = 0;
            for (const char c : text) {
                width += c == 'W' ? 10 : 1;
            }
            return width;
        },
        4, 16);
    QSignalSpy laidOut(&model, &QAbstractItemModel::layoutChanged);
    // Builds a separate list and hands it over whole, so the model sees a reset where a commit
    // would give an insertion. The wide text goes nine rows from the end, at row 79,991 of 80,000,
    // where slices running from the top find it late.
    auto fillLong = [this](int count) {
        OtherFileList built;
        for (int i = 0; i < count; ++i) {
            const std::string text =
                i == count - 9 ? "WWW.wav" : "take-" + std::to_string(i) + ".wav";
            built.Stage(Other(text, false, static_cast<std::uint64_t>(i + 1)));
        }
        list.Adopt(std::move(built));
    };

    fillLong(kCount);
    const int longest = static_cast<int>(("take-" + std::to_string(kCount - 1) + ".wav").size());
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(longest + 4, 16));
    fillLong(kCount);  // a reset before the slices are through
    for (int turn = 0; turn < 100 && laidOut.isEmpty(); ++turn) {
        QCoreApplication::processEvents();
    }
    // One layout change for two fills: the measuring begun for the first list must not report as
    // well.
    ASSERT_EQ(laidOut.count(), 1);
    EXPECT_EQ(At(model, 0, Qt::SizeHintRole).toSize(), QSize(34 + 4, 16));
}

TEST(ListModelsTest, ADestroyedModelLetsGoOfItsList) {
    EnsureApplication();
    UsedFileList used;
    OtherFileList other;
    {
        // Both models end with this block while their lists live on. The changes below would call
        // into destroyed models if these had not let go, so getting through them is the real
        // check.
        const UsedFilesModel usedModel(used, "No media files found", [](int) {});
        const OtherFilesModel otherModel(
            other, [] { return std::string(); }, [](int, bool) {});
    }
    used.Add(Used("a.wav", true));
    used.SetExists(0, false, {});
    used.Clear();
    other.Stage(Other("a.wav", false, 1));
    other.Commit();
    other.SetSelected(0, true);
    other.Clear();
    EXPECT_EQ(used.ListCount(), 0);
    EXPECT_EQ(other.ListCount(), 0);
}

}  // namespace
}  // namespace orphanix
