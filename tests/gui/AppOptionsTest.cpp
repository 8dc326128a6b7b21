// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orphanix {
namespace {

// Feeds ParseAppOptions a table of argument lists and compares the path to open, the settings
// file, the two flags and whether an error is reported. Each row becomes a test of its own, and a
// row spells out only the flags it needs because they default to false.
struct OptionsCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string open;
    std::string settingsFile;
    bool help = false;
    bool version = false;
    bool error = false;
};

class AppOptionsTest : public testing::TestWithParam<OptionsCase> {};

TEST_P(AppOptionsTest, ReadsWhatTheProgramWasStartedWith) {
    const OptionsCase& c = GetParam();
    const AppOptions options = ParseAppOptions(c.arguments);
    EXPECT_EQ(!options.error.isEmpty(), c.error) << options.error.toStdString();
    // After an error the other fields are not compared, so the empty strings in the error rows
    // claim nothing about them.
    if (c.error) {
        return;
    }
    EXPECT_EQ(options.open, c.open);
    EXPECT_EQ(options.settingsFile, c.settingsFile);
    EXPECT_EQ(options.help, c.help);
    EXPECT_EQ(options.version, c.version);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits. The lone byte E9 in BytesAsGiven is not valid UTF-8, so that row fails if the path is
// decoded and encoded again on the way.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppOptionsTest,
    testing::Values(
        OptionsCase{"Nothing", {}, "", ""},
        OptionsCase{"AFolder", {"/music/Song"}, "/music/Song", ""},
        OptionsCase{"BytesAsGiven", {"Caf\xE9.rpp"}, "Caf\xE9.rpp", ""},
        OptionsCase{"SettingsBeforeThePath", {"--settings", "demo.ini", "x.rpp"}, "x.rpp", "demo.ini"},
        OptionsCase{"SettingsWithEquals", {"--settings=demo.ini"}, "", "demo.ini"},
        OptionsCase{"DashDashEndsOptions", {"--", "--odd name.rpp"}, "--odd name.rpp", ""},
        OptionsCase{"ALoneDashIsAPath", {"-"}, "-", ""},
        OptionsCase{"Help", {"--help"}, "", "", true},
        OptionsCase{"Version", {"--version"}, "", "", false, true},
        OptionsCase{"UnknownOption", {"--frobnicate"}, "", "", false, false, true},
        OptionsCase{"SettingsWithoutAFile", {"--settings"}, "", "", false, false, true},
        OptionsCase{"TwoPaths", {"a", "b"}, "", "", false, false, true}),
    [](const testing::TestParamInfo<OptionsCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace orphanix
