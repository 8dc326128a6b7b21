#include <gtest/gtest.h>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::CliRun;
using test::RunCli;

constexpr const char* kProject =
    "<REAPER_PROJECT 0.1 \"6.0/linux64\" 1600000000\n"
    "  RIPPLE 0\n"
    "  RECORD_PATH \"Audio\" \"\"\n"
    "  <TRACK\n"
    "    <ITEM\n"
    "      <SOURCE WAVE\n"
    "        FILE \"Audio/Take 1.wav\"\n"
    "      >\n"
    "    >\n"
    "    <ITEM\n"
    "      <SOURCE WAVE\n"
    "        FILE \"Lost.wav\"\n"
    "      >\n"
    "    >\n"
    "  >\n"
    ">\n";

class ScanCommand : public testing::Test {
  protected:
    void SetUp() override {
        folder_.Write("Song.rpp", kProject);
        folder_.Write("Audio/Take 1.wav", "RIFF");
        folder_.Write("Audio/Take 2.wav", "RIFF....");
        folder_.Write("Old.wav", "RIFF..");
        folder_.Write("Old.wav.reapeaks", "p");
    }

    std::string Folder() const { return folder_.Path().string(); }

    test::TempFolder folder_;
};

TEST_F(ScanCommand, ReportsBothListsWithCaptionsAndStatusLine) {
    const CliRun run = RunCli({"scan", Folder(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string audio = Folder() + "/Audio";
    const std::string expected =
        "{\"used\":[{\"text\":\"" + audio +
        "/Take 1.wav\",\"checked\":true},{\"text\":\"Lost.wav\",\"checked\":false}],"
        "\"unused\":[{\"text\":\"Old.wav\",\"checked\":false},"
        "{\"text\":\"Old.wav.reapeaks\",\"checked\":false}],"
        "\"used_caption\":\"Song.rpp: 2 Media File(s) Used  (NB: Files with a check mark exist on "
        "Disk)\","
        "\"unused_caption\":\"Files to be Moved - [0/2]\","
        "\"info\":\"Listed Other Files: 7 bytes (0.00Mb) - Selected Other Files: 0 bytes "
        "(0.00Mb)\","
        "\"version_label\":\"\",\"record_folder\":\"" +
        audio + "\",\"subfolder_name\":\"" + audio +
        "\",\"store_in_subfolder_caption\":\"Store in sub-folder \\\"...\\\\Song\\\"\","
        "\"messages\":[]}\n";
    EXPECT_EQ(run.out, expected);
}

TEST_F(ScanCommand, OptionsAreClickedInTheOrderGiven) {
    // The sub-folder adds the record folder's unused files by full path.
    const CliRun run = RunCli({"scan", "--subfolder", "--text", Folder(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string unused = run.out.substr(run.out.find("Files to be Moved"));
    EXPECT_NE(unused.find("  [ ] " + Folder() + "/Audio/Take 2.wav\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(unused.find("Take 1.wav"), std::string::npos) << run.out;

    const CliRun wavesOnly = RunCli({"scan", "--media-type", "1", "--text", Folder(), "Song.rpp"});
    EXPECT_EQ(wavesOnly.out.find("reapeaks"), std::string::npos) << wavesOnly.out;
    EXPECT_NE(wavesOnly.out.find("  [ ] Old.wav\n"), std::string::npos) << wavesOnly.out;
}

TEST_F(ScanCommand, TextFormShowsMarksCaptionsAndStatusLine) {
    const CliRun run = RunCli({"scan", "--text", Folder(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")),
              "Song.rpp: 2 Media File(s) Used  (NB: Files with a check mark exist on Disk)\n"
              "  [x] " +
                  Folder() +
                  "/Audio/Take 1.wav\n"
                  "  [ ] Lost.wav");
    EXPECT_NE(run.out.find("Files to be Moved - [0/2]\n  [ ] Old.wav\n"), std::string::npos);
    EXPECT_NE(run.out.find("Listed Other Files: 7 bytes (0.00Mb)"), std::string::npos);
}

TEST_F(ScanCommand, AllSessionsWithoutSessionScansFromTheFirstFile) {
    folder_.Write("Other.rpp",
                  "<REAPER_PROJECT\n  RIPPLE 0\n  <SOURCE WAVE\n    FILE \"Old.wav\"\n  >\n>\n");
    const CliRun run = RunCli({"scan", "--kind", "rpp", "--all", Folder()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"used_caption\":\" Multiple SES files: 3 "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"text\":\"Old.wav\",\"checked\":true}"), std::string::npos);
}

TEST_F(ScanCommand, UnusableCommandLinesExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"scan"}, "no folder"},
        {{"scan", Folder()}, "no session file"},
        {{"scan", Folder() + "/nowhere", "Song.rpp"}, "folder not found"},
        {{"scan", Folder(), "Missing.rpp"}, "is not among"},
        {{"scan", Folder(), "Song.txt"}, "session kind"},
        {{"scan", "--all", Folder()}, "use --kind"},
        {{"scan", "--media-type", "24", Folder(), "Song.rpp"}, "--media-type"},
        {{"scan", "--media-type", "x", Folder(), "Song.rpp"}, "--media-type"},
        {{"scan", "--bogus", Folder(), "Song.rpp"}, "unknown option"},
        {{"scan", Folder(), "Song.rpp", "Two.rpp"}, "more than one"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        EXPECT_TRUE(run.out.empty()) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace orphanix
