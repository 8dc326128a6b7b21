// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scan/MediaTypes.h"
#include "scan/ScanFixtures.h"

namespace orphanix {
namespace {

// Rows are compared by position, since the combo's index is also the index into the media type
// table: a row added, dropped or moved here shifts the pattern lookup of every row after it.
TEST(SetFileTypeArrays, FillsBothTablesAndOneComboItemPerRow) {
    const std::vector<std::string> expected = {
        "All Files (*.*)",
        "Wave Form (*.wav)",
        "MP3 Compression (*.mp3)",
        "Midi Sequence (*.mid; *.rmi)",
        "8-bit Signed (*.sam)",
        "64-bit Doubles [RAW] (*.dbl)",
        "Amiga IFF-8SVX (*.iff; *.svx)",
        "Apple AIFF (*.aif; *.snd)",
        "ASCII Text Data (*.txt)",
        "Audition Loop (*.cel)",
        "CD Digital Audio (*.cda)",
        "Creative Sound Blaster (*.voc)",
        "Dialogic ADPCM (*.vox)",
        "DiamondWare Digitized (*.dwd)",
        "Creative Sound Blaster (*.voc)",
        "NeXT/Sun (*.au; *.snd)",
        "Ogg Vorbis (*.ogg)",
        "SampleVision (*.smp)",
        "Windows Media Audio (*.wma)",
        "Windows PCM (*.wav; *.bwf)",
        "PCM Raw Data (*.pcm; *.raw)",
        "AVI Video (*.avi)",
        "WMV/ASF Video (*.wmv; *.asf)",
        "QuickTime Video (*.mov)",
    };
    MainWindowState state;
    SetFileTypeArrays(state);

    EXPECT_EQ(state.FileTypesCombo.items, expected);
    const auto types = MediaTypes();
    // Asserted, not just expected, because rows 11 and 14 are indexed next.
    ASSERT_EQ(types.size(), 24u);
    // The same type is listed twice on purpose. Merging the two rows would move "Windows PCM" from
    // index 19 to 18.
    EXPECT_EQ(types[14].name, types[11].name);
    EXPECT_EQ(types[14].pattern, types[11].pattern);
}

TEST(SetFileTypeArrays, PatternIsLookedUpByTheChosenItem) {
    EXPECT_EQ(MediaTypePattern(19), "*.wav; *.bwf");
    EXPECT_EQ(MediaTypePattern(0), "*.*");
    // An index outside the table, below or above, gives the same pattern as row 0.
    EXPECT_EQ(MediaTypePattern(-1), "*.*") << "none chosen";
    EXPECT_EQ(MediaTypePattern(kMediaTypeCount), "*.*");
}

// `last` is inclusive: with everything scanned, three items give 0 to 2 and an empty list gives 0
// to -1. Otherwise both ends are the current index, so with none chosen the range is -1 to -1,
// which a test for last below first does not catch.
struct ScanParamsCase {
    const char* name;
    bool scanAll;
    int itemCount;
    int currentIndex;
    bool checkAllFiles;
    int first;
    int last;
};

class SetScanParamsTest : public testing::TestWithParam<ScanParamsCase> {};

TEST_P(SetScanParamsTest, SetsTheRangeFromScanAllAndTheSessionList) {
    const ScanParamsCase& c = GetParam();
    MainWindowState state;
    std::vector<std::string> names;
    // Only the number of names matters to the range.
    for (int i = 0; i < c.itemCount; ++i) {
        names.push_back("s" + std::to_string(i) + ".rpp");
    }
    state.SESFile.SetItems(names);
    state.SESFile.SetListIndex(c.currentIndex);
    state.ScanAll.checked = c.scanAll;
    // Starts as the opposite of the expected value, so a call that leaves the flag alone fails.
    state.CheckAllFiles = !c.checkAllFiles;

    SetScanParams(state);
    EXPECT_EQ(state.CheckAllFiles, c.checkAllFiles);
    EXPECT_EQ(state.ScanFirstIndex, c.first);
    EXPECT_EQ(state.ScanLastIndex, c.last);
}

// With everything scanned the current index plays no part: two items and no current one still give
// 0 to 1.
INSTANTIATE_TEST_SUITE_P(
    SessionKinds, SetScanParamsTest,
    testing::Values(ScanParamsCase{"CheckedEveryFile", true, 3, 1, true, 0, 2},
                    ScanParamsCase{"CheckedEmptyList", true, 0, -1, true, 0, -1},
                    ScanParamsCase{"CheckedNoCurrentItem", true, 2, -1, true, 0, 1},
                    ScanParamsCase{"UncheckedCurrentItem", false, 3, 1, false, 1, 1},
                    ScanParamsCase{"UncheckedNoCurrentItem", false, 3, -1, false, -1, -1},
                    ScanParamsCase{"UncheckedEmptyList", false, 0, -1, false, -1, -1}),
    test::CaseName());

TEST(ScanKind, FollowsTheSelectedTabAndTakesAnyOtherAsVegas) {
    MainWindowState state;
    const std::vector<std::pair<std::string, SessionKind>> keys = {{"SESFiles", SessionKind::Ses},
                                                                   {"SESXFiles", SessionKind::Sesx},
                                                                   {"XMLFiles", SessionKind::Xml},
                                                                   {"RPPFiles", SessionKind::Rpp},
                                                                   {"VEGFiles", SessionKind::Veg}};
    for (const auto& [key, kind] : keys) {
        // A key that selects no tab has to stop the test here, or the next check would judge the
        // tab chosen before it.
        ASSERT_TRUE(state.FileTypeTab.SelectKey(key));
        EXPECT_EQ(ScanKind(state), kind) << key;
    }
    // No tab is selected at all.
    state.FileTypeTab.selected = -1;
    EXPECT_EQ(ScanKind(state), SessionKind::Veg);
    // Now a tab is selected but its key is unknown. The index must leave -1 as well, or this would
    // repeat the check above.
    state.FileTypeTab.tabs[0].key = "OtherFiles";
    state.FileTypeTab.selected = 0;
    EXPECT_EQ(ScanKind(state), SessionKind::Veg);
}

}  // namespace
}  // namespace orphanix
