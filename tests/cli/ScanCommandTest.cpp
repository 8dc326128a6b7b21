// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "cli/CliRun.h"
#include "cli/ScanArguments.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::CliRun;
using test::RunCli;

// Runs a block in another current folder (relative operands are made absolute
// against it) and returns to the one before.
class InFolder {
  public:
    // The old folder is saved in the initializer, before the body changes it. If the change
    // throws, no object exists and the destructor does not run, but the current folder is then
    // still the old one.
    explicit InFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    // A copy would set the current folder back a second time when it is destroyed, perhaps in the
    // middle of another object's block.
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    // An absolute path, as current_path() returns it, so the way back works from whatever folder
    // is current at the time.
    std::filesystem::path before_;
};

// A project that names two files: "Audio/Take 1.wav", which the fixture writes, and "Lost.wav",
// which no test writes. Its record path "Audio" is what makes the reports give the Audio folder as
// record folder.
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

// Gives each test a fresh folder with one project, one used file, one missing file and three files
// the project does not name. Tests add further files of their own, and the counts and sizes they
// expect rest on what SetUp writes.
class ScanCommand : public testing::Test {
  protected:
    void SetUp() override {
        folder_.Write("Song.rpp", kProject);
        folder_.Write("Audio/Take 1.wav", "RIFF");
        // Unused, but it lies in the record folder and not beside the session, so a plain scan
        // leaves it out and only the sub-folder option brings it in.
        folder_.Write("Audio/Take 2.wav", "RIFF....");
        // The contents matter only by length: 6 bytes here and 1 byte for the peak file make the 7
        // listed bytes that the reports show.
        folder_.Write("Old.wav", "RIFF..");
        folder_.Write("Old.wav.reapeaks", "p");
    }

    std::string Folder() const { return folder_.Path().string(); }

    test::TempFolder folder_;
};

TEST_F(ScanCommand, ReportsBothListsWithCaptionsAndStatusLine) {
    const CliRun run = RunCli({"scan", Folder(), "Song.rpp"});
    // Stops the test on a failed run, so that the error text is shown instead of a long mismatch
    // between two reports.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string audio = Folder() + "/Audio";
    const std::string folder = Folder();
    // The file that exists is shown by its full path and is checked; the missing one keeps the
    // text of the session and is unchecked, though its path is still worked out against the
    // folder. Two used rows with one missing give "2 Media File(s) Used" and "1 missing", and the
    // two unused rows add up to 6 + 1 = 7 bytes.
    const std::string expected =
        "{\"format\":2,\"used\":[{\"text\":\"" + audio +
        "/Take 1.wav\",\"checked\":true,\"path\":\"" + audio +
        "/Take 1.wav\",\"exists\":true},{\"text\":\"Lost.wav\",\"checked\":false,\"path\":\"" +
        folder +
        "/Lost.wav\",\"exists\":false}],"
        "\"unused\":[{\"text\":\"Old.wav\",\"checked\":false,\"path\":\"" +
        folder +
        "/Old.wav\",\"selected\":false,\"size\":6},"
        "{\"text\":\"Old.wav.reapeaks\",\"checked\":false,\"path\":\"" +
        folder +
        "/Old.wav.reapeaks\",\"selected\":false,\"size\":1}],"
        "\"used_caption\":\"Song.rpp: 2 Media File(s) Used  (NB: Files with a check mark exist on "
        "Disk) - 1 missing\","
        "\"unused_caption\":\"Files to be Moved - [0/2]\","
        "\"info\":\"Listed Other Files: 7 bytes (0.00Mb) - Selected Other Files: 0 bytes "
        "(0.00Mb)\","
        "\"version_label\":\"\",\"record_folder\":\"" +
        audio + "\",\"subfolder_name\":\"" + audio +
        "\",\"store_in_subfolder_caption\":\"Store in sub-folder \\\".../Song\\\"\","
        "\"messages\":[],\"used_count\":2,\"unused_count\":2,\"selected_count\":0,"
        "\"listed_bytes\":7,\"selected_bytes\":0,\"no_media\":false,\"sessions_not_read\":[]}\n";
    // Compares the whole output, so the order of the keys and the closing newline are part of what
    // is kept stable for readers of the format.
    EXPECT_EQ(run.out, expected);
}

TEST_F(ScanCommand, SubFolderAndMediaTypeOptionsTakeEffect) {
    // The sub-folder adds the record folder's unused files by full path.
    const CliRun run = RunCli({"scan", "--subfolder", "--text", Folder(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Cuts away the used list, where "Take 1.wav" rightly appears, so that the searches below look
    // at the unused rows alone.
    const std::string unused = run.out.substr(run.out.find("Files to be Moved"));
    EXPECT_NE(unused.find("  [ ] " + Folder() + "/Audio/Take 2.wav\n"), std::string::npos)
        << run.out;
    // Take 1.wav lies in the same record folder as Take 2.wav but is named by the project, so
    // adding that folder must not offer it for moving.
    EXPECT_EQ(unused.find("Take 1.wav"), std::string::npos) << run.out;

    // The same folder without the sub-folder option: media type 1 drops the peak file's row and
    // keeps the row of the wave file beside it.
    const CliRun wavesOnly = RunCli({"scan", "--media-type", "1", "--text", Folder(), "Song.rpp"});
    EXPECT_EQ(wavesOnly.out.find("reapeaks"), std::string::npos) << wavesOnly.out;
    EXPECT_NE(wavesOnly.out.find("  [ ] Old.wav\n"), std::string::npos) << wavesOnly.out;
}

TEST_F(ScanCommand, TextFormShowsMarksCaptionsAndStatusLine) {
    const CliRun run = RunCli({"scan", "--text", Folder(), "Song.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The first blank line ends the used part of the text form, so this compares the caption and
    // both used rows exactly. The missing file is marked twice, by the empty box and by the
    // "[missing]" behind its name.
    EXPECT_EQ(run.out.substr(0, run.out.find("\n\n")),
              "Song.rpp: 2 Media File(s) Used  (NB: Files with a check mark exist on Disk) - 1 "
              "missing\n"
              "  [x] " +
                  Folder() +
                  "/Audio/Take 1.wav\n"
                  "  [ ] Lost.wav [missing]");
    EXPECT_NE(run.out.find("Files to be Moved - [0/2]\n  [ ] Old.wav\n"), std::string::npos);
    EXPECT_NE(run.out.find("Listed Other Files: 7 bytes (0.00Mb)"), std::string::npos);
}

TEST_F(ScanCommand, AllSessionsWithoutSessionScansFromTheFirstFile) {
    // A second project that uses Old.wav, which Song.rpp leaves unused. Only a scan that reads
    // both projects can count it as used.
    folder_.Write("Other.rpp",
                  "<REAPER_PROJECT\n  RIPPLE 0\n  <SOURCE WAVE\n    FILE \"Old.wav\"\n  >\n>\n");
    const CliRun run = RunCli({"scan", "--kind", "rpp", "--all", Folder()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The 3 counts media files and not sessions: Take 1.wav and Lost.wav from Song.rpp, and
    // Old.wav from Other.rpp.
    EXPECT_NE(run.out.find("\"used_caption\":\" Multiple SES files: 3 "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("{\"text\":\"Old.wav\",\"checked\":true,"), std::string::npos);
}

TEST_F(ScanCommand, UnusableCommandLinesExitWithTwoAndSayWhy) {
    folder_.Write("Locked/Song.rpp", kProject);
    const std::string locked = Folder() + "/Locked";
    // Refuses the paths put into its set, so an unreadable folder can be tested even for a user
    // whom file permissions do not stop.
    test::RefusingFileSystem fileSystem;
    fileSystem.refused.insert(locked);
    struct Case {
        std::vector<std::string> arguments;
        // A piece of the expected message, not all of it; it also labels the case when a check
        // fails.
        std::string says;
    };
    // Each row spoils one thing, and its message must name that thing. Media type 24 is the first
    // number past the end, since the 24 types are numbered from 0 to 23. The Locked folder is
    // given as a folder, by a session path and with --all, because all three must report that the
    // folder cannot be read.
    const std::vector<Case> cases = {
        {{"scan"}, "no folder"},
        {{"scan", Folder()}, "no session file"},
        {{"scan", Folder() + "/nowhere", "Song.rpp"}, "folder not found: " + Folder() + "/nowhere"},
        {{"scan", Folder() + "/nowhere"}, "folder not found: " + Folder() + "/nowhere"},
        {{"scan", Folder() + "/Gone.rpp"}, "session file not found: " + Folder() + "/Gone.rpp"},
        {{"scan", Folder() + "/Song.rpp", "Song.rpp"},
         Folder() + "/Song.rpp is a file, not a folder"},
        {{"scan", Folder(), "Audio"}, Folder() + "/Audio is a folder, not a session file"},
        {{"scan", Folder(), Folder() + "/Locked/Song.rpp"},
         Folder() + "/Locked/Song.rpp is not in the folder " + Folder()},
        {{"scan", locked, "Song.rpp"}, "cannot read the folder " + locked},
        {{"scan", locked + "/Song.rpp"}, "cannot read the folder " + locked},
        {{"scan", "--kind", "rpp", "--all", locked}, "cannot read the folder " + locked},
        {{"scan", Folder(), "Missing.rpp"}, "is not among"},
        {{"scan", Folder(), "Song.txt"}, "session kind"},
        {{"scan", "--all", Folder()}, "use --kind"},
        {{"scan", "--media-type", "24", Folder(), "Song.rpp"}, "--media-type"},
        {{"scan", "--media-type", "x", Folder(), "Song.rpp"}, "--media-type"},
        {{"scan", Folder(), "Song.rpp", "--media-type"}, "--media-type needs a value"},
        {{"scan", "--subfolder-folder", Folder() + "/nowhere", Folder(), "Song.rpp"},
         "folder not found: " + Folder() + "/nowhere"},
        {{"scan", "--all=yes", Folder(), "Song.rpp"}, "--all takes no value"},
        {{"scan", "--bogus", Folder(), "Song.rpp"}, "unknown option --bogus"},
        {{"scan", "-x", Folder(), "Song.rpp"}, "unknown option -x"},
        {{"scan", Folder(), "Song.rpp", "Two.rpp"}, "more than one"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments, fileSystem);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        // Nothing may reach standard output on a usage error, so a program reading the report
        // never gets half of one.
        EXPECT_TRUE(run.out.empty()) << c.says;
        EXPECT_TRUE(run.err.starts_with("orphanix-cli: ")) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.says << "\n" << run.err;
    }
}

TEST_F(ScanCommand, FolderWithoutReadPermissionIsAUsageError) {
    folder_.Write("Locked/Song.rpp", kProject);
    const auto locked = folder_.Path() / "Locked";
    namespace fs = std::filesystem;
    fs::permissions(locked, fs::perms::none);
    std::error_code error;
    // Finds out whether the permissions bind this user. A failed open gives the end iterator, and
    // Locked holds one file, so any other result means the folder could be read after all.
    const bool readsAnyway = fs::directory_iterator(locked, error) != fs::directory_iterator();
    const CliRun pair = RunCli({"scan", locked.string(), "Song.rpp"});
    const CliRun path = RunCli({"scan", (locked / "Song.rpp").string()});
    // Both runs are done by now, and the rights come back before the skip or any check, so that
    // the temporary folder can be cleaned up on every way out of the test.
    fs::permissions(locked, fs::perms::owner_all);
    if (readsAnyway) {
        GTEST_SKIP() << "this user reads folders without read permission (root)";
    }
    for (const CliRun& run : {pair, path}) {
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("cannot read the folder " + locked.string()), std::string::npos)
            << run.err;
    }
}

// Each option is the click on its control after the session's click, whatever its
// place: the folder chosen for the sub-folder is not set back by the rescan that
// checking the sub-folder box runs.
TEST_F(ScanCommand, OptionOrderDoesNotChangeTheResult) {
    folder_.Write("Elsewhere/Extra.wav", "RIFF");
    folder_.Write("Elsewhere/Extra.wav.reapeaks", "p");
    const std::string elsewhere = Folder() + "/Elsewhere";
    // Words that belong together move as one group: an option with its value, and the folder with
    // its session, whose order has a meaning of its own.
    std::vector<std::vector<std::string>> groups = {
        {"--keep-peaks"},   {"--media-type", "1"},
        {"--subfolder"},    {"--subfolder-folder", elsewhere},
        {"--trim-folders"}, {Folder(), "Song.rpp"},
    };
    // next_permutation goes upward and stops after the highest order, so only a start from the
    // lowest order visits them all.
    std::sort(groups.begin(), groups.end());
    std::string first;
    int runs = 0;
    do {
        std::vector<std::string> arguments = {"scan"};
        for (const auto& group : groups) {
            arguments.insert(arguments.end(), group.begin(), group.end());
        }
        const CliRun run = RunCli(arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The first run's report becomes the measure for all later ones. A successful run prints a
        // report, so the string is empty only before that.
        if (first.empty()) {
            first = run.out;
        }
        ASSERT_EQ(run.out, first) << testing::PrintToString(arguments);
        ++runs;
    } while (std::next_permutation(groups.begin(), groups.end()));
    // Six different groups can be ordered in 6! = 720 ways; a smaller number would mean that some
    // orders were passed over.
    EXPECT_EQ(runs, 720);
    EXPECT_NE(first.find("\"subfolder_name\":\"" + elsewhere + "\""), std::string::npos) << first;
    // The file from the chosen folder is listed by its full path, as files of the record folder
    // are when the sub-folder option adds them.
    EXPECT_NE(first.find("{\"text\":\"" + elsewhere + "/Extra.wav\""), std::string::npos) << first;
    EXPECT_EQ(first.find("reapeaks"), std::string::npos) << first;
    // The size line counts the rows the chosen folder brought: Old.wav and Extra.wav.
    EXPECT_NE(first.find("\"info\":\"Listed Other Files: 10 bytes"), std::string::npos) << first;
}

TEST_F(ScanCommand, SessionPathGivesItsFolder) {
    // The plain form, folder and then session name, is the measure for the other spellings. It
    // runs before the current folder is changed.
    const CliRun pair = RunCli({"scan", Folder(), "Song.rpp"});
    ASSERT_EQ(pair.exitCode, 0) << pair.err;
    const std::string name = folder_.Path().filename().string();
    // A session path alone, a trailing slash, "..", and paths relative to the parent folder all
    // lead to the same folder and session. The reports must be equal to the last byte, so the
    // spelling typed by the user must not show up in them.
    const std::vector<std::vector<std::string>> sameScans = {
        {"scan", Folder() + "/Song.rpp"},
        {"scan", Folder() + "/", Folder() + "/Audio/../Song.rpp"},
        {"scan", Folder() + "/Audio/..", "Song.rpp"},
        {"scan", name + "/Song.rpp"},
        {"scan", name, "./" + name + "/Song.rpp"},
    };
    // The relative operands begin with the fixture folder's own name, so they are right only when
    // seen from its parent. The old current folder returns at the end of the test, before the
    // fixture goes.
    InFolder parent(folder_.Path().parent_path());
    for (const auto& arguments : sameScans) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, pair.out) << testing::PrintToString(arguments);
    }
}

TEST_F(ScanCommand, OptionValuesMayBeAttachedAndDoubleDashEndsTheOptions) {
    const CliRun spaced =
        RunCli({"scan", "--kind", "rpp", "--media-type", "1", Folder(), "Song.rpp"});
    const CliRun attached = RunCli({"scan", "--kind=rpp", "--media-type=1", Folder(), "Song.rpp"});
    EXPECT_EQ(attached.exitCode, 0) << attached.err;
    EXPECT_EQ(attached.out, spaced.out);

    // Operands that begin with '-' after "--", for scan and read alike.
    folder_.Write("-Mix/Song.rpp", kProject);
    // "-Mix" is a relative name, so it is found only when the fixture's folder is the current one.
    InFolder inside(folder_.Path());
    const CliRun scan = RunCli({"scan", "--media-type=1", "--", "-Mix", "Song.rpp"});
    EXPECT_EQ(scan.exitCode, 0) << scan.err;
    // Two files count as used although neither exists in "-Mix": the count takes what the project
    // names, not what is on disk.
    EXPECT_NE(scan.out.find("\"used_caption\":\"Song.rpp: 2 Media File(s) Used"), std::string::npos)
        << scan.out;
    // The same operands without "--" are a usage error, because a word beginning with '-' is then
    // taken for an option.
    EXPECT_EQ(RunCli({"scan", "-Mix", "Song.rpp"}).exitCode, 2);
    // SESSION after "--" is a name in FOLDER, as it is without "--", wherever the
    // command runs from.
    folder_.Write("-x.rpp", kProject);
    const CliRun named = RunCli({"scan", "--", Folder(), "-x.rpp"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_NE(named.out.find("\"used_caption\":\"-x.rpp: 2 Media File(s) Used"), std::string::npos)
        << named.out;
    const CliRun read = RunCli({"read", "--kind=rpp", "--", "-Mix/Song.rpp"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    // The read command prints the paths as the project writes them, neither joined to a folder nor
    // checked against the disk.
    EXPECT_NE(read.out.find("\"paths\":[\"Audio/Take 1.wav\",\"Lost.wav\"]"), std::string::npos)
        << read.out;
}

TEST(ScanHelp, ListsTheMediaTypesAndTheExitCodes) {
    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    const std::vector<std::string> names = MediaTypeNames();
    ASSERT_EQ(names.size(), 24u);
    EXPECT_EQ(names[0], "All Files (*.*)");
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The space before the number and the two behind it keep a short number from matching
        // inside a longer one: " 1  " is not found in the line of type 11 or 21.
        EXPECT_NE(help.out.find(" " + std::to_string(i) + "  " + names[i] + "\n"),
                  std::string::npos)
            << names[i];
    }
    EXPECT_NE(help.out.find("Exit codes:\n  0  done\n  1  "), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("\n  2  a command line that cannot be run"), std::string::npos);

    // Help is given although no folder follows, so --help must be acted on before the check for
    // missing operands.
    const CliRun scanHelp = RunCli({"scan", "--kind", "rpp", "--help"});
    EXPECT_EQ(scanHelp.exitCode, 0);
    EXPECT_EQ(scanHelp.out, ScanUsage());
}

}  // namespace
}  // namespace orphanix
