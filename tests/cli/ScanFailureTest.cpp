// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "cli/CliRun.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::CliRun;
using test::RunCli;

// Pins down the failures that end in exit code 1, where the command line itself was fine but a
// session could not be read or the output could not be written. A session fails by its content, by
// a file system that refuses it, by its permissions or by being cut short, and each time the
// report must still be printed and the file named. A stream that takes no bytes stands for the
// output failures. This small project, with its one existing file, is the readable starting point
// that the fixture's tests spoil.
constexpr const char* kProject =
    "<REAPER_PROJECT 0.1 \"6.0/linux64\" 1600000000\n"
    "  <SOURCE WAVE\n"
    "    FILE \"Take.wav\"\n"
    "  >\n"
    ">\n";

// Exit code 1: the scan ran and its report is printed, but a session could not be
// read; standard error names each such file on a line of its own.
class ScanFailure : public testing::Test {
  protected:
    void SetUp() override {
        folder_.Write("Song.rpp", kProject);
        folder_.Write("Take.wav", "RIFF");
    }

    std::string Folder() const { return folder_.Path().string(); }

    test::TempFolder folder_;
};

TEST_F(ScanFailure, SessionThatIsNotASessionExitsWithOneAndNamesTheFile) {
    const std::string session = folder_.Write("Song.ses", "garbage, not a session").string();
    const CliRun run = RunCli({"scan", session});
    EXPECT_EQ(run.exitCode, 1);
    // Compared in full, so one unread session gives exactly one line and no other noise on
    // standard error.
    EXPECT_EQ(run.err, "orphanix-cli: could not read the session " + session + "\n");
    EXPECT_NE(run.out.find("\"icon\":\"critical\""), std::string::npos) << run.out;
    // The closing brace and newline are part of the search: the list of unread sessions is the
    // last key, so a complete report was printed despite the failure.
    EXPECT_NE(run.out.find("\"sessions_not_read\":[\"" + session + "\"]}\n"), std::string::npos)
        << run.out;
}

TEST_F(ScanFailure, SessionThatCannotBeReadExitsWithOne) {
    test::RefusingFileSystem fileSystem;
    const std::string session = Folder() + "/Song.rpp";
    // Only the session file is refused. Its folder can still be listed, which keeps this apart
    // from the unreadable folder that ends with exit code 2.
    fileSystem.refused.insert(session);
    const CliRun run = RunCli({"scan", "--text", session}, fileSystem);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "orphanix-cli: could not read the session " + session + "\n");
    EXPECT_NE(run.out.find("Files to be Moved"), std::string::npos) << run.out;

    // The same file read through the ordinary file system succeeds, so the refusal and not the
    // project's content caused the failure above.
    const CliRun good = RunCli({"scan", session});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_TRUE(good.err.empty()) << good.err;
}

TEST_F(ScanFailure, SessionWithoutReadPermissionExitsWithOne) {
    namespace fs = std::filesystem;
    const fs::path session = folder_.Path() / "Song.rpp";
    fs::permissions(session, fs::perms::none);
    // The project is not empty, so any bytes read here mean that the permissions do not hold this
    // user back and the run proves nothing.
    const bool readsAnyway = !test::ReadFileBytes(session).empty();
    const CliRun run = RunCli({"scan", session.string()});
    // Given back before the skip, which leaves the test at once.
    fs::permissions(session, fs::perms::owner_read | fs::perms::owner_write);
    if (readsAnyway) {
        GTEST_SKIP() << "this user reads files without read permission (root)";
    }
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(session.string()), std::string::npos) << run.err;
}

// A session cut short may have named files in the part that is gone: the scan
// reports it, lists it among the sessions not read (exit 1), and a move refuses.
struct CutShortCase {
    const char* name;
    // The name also matters by its extension, since the scan is given no --kind and must tell the
    // session kind from it.
    std::string file;
    std::string bytes;
    // The message expected in the report, written as it stands in the JSON output.
    std::string text;
};

class ScanCutShort : public testing::TestWithParam<CutShortCase> {};

std::string CutDemoSession() {
    // Keeps the first 232 bytes of the example, while its header gives 304. The expected message
    // quotes both numbers, so a change to the example or to the cut must be carried over to the
    // case below.
    return test::ReadFileBytes(ORPHANIX_SOURCE_DIR "/examples/Demo.ses").substr(0, 232);
}

TEST_P(ScanCutShort, SessionIsNotReadAndTheMoveRefuses) {
    const CutShortCase& c = GetParam();
    test::TempFolder folder;
    const std::string session = folder.Write(c.file, c.bytes).string();
    folder.Write("Vocals.wav", "RIFF");
    folder.Write("Other.wav", "RIFF");
    const CliRun run = RunCli({"scan", session});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "orphanix-cli: could not read the session " + session + "\n");
    EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"sessions_not_read\":[\"" + session + "\"]"), std::string::npos)
        << run.out;
    // What the remaining part allows is still reported: the row for Vocals.wav is there even
    // though the session counts as not read.
    EXPECT_NE(run.out.find("\"text\":\"Vocals.wav\""), std::string::npos) << run.out;

    // Writing a file inside is a short way to create the target folder, so the move cannot fail
    // merely because its target is absent.
    const std::string target = folder.Write("Target/.keep").parent_path().string();
    const CliRun move = RunCli({"move", session, "--to", target, "--select", "all"});
    EXPECT_EQ(move.exitCode, 1);
    // Other.wav would be the one to go with everything selected. It stays, because the lost part
    // of the session might have named it.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "Other.wav"));
}

// The Reaper text closes its source and its item but not the project itself, and the Audition text
// lacks the closing tags of both files and sesx. Each is well formed up to the cut, so only the
// missing end gives it away.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ScanCutShort,
    testing::Values(
        CutShortCase{"BinarySession", "Demo.ses", CutDemoSession(),
                     "An error occurred accessing the selected SES file.  The file ends at byte "
                     "232, before the 304 bytes its header gives."},
        CutShortCase{"ReaperProject", "Song.rpp",
                     "<REAPER_PROJECT 0.1\n  RIPPLE 0\n  <ITEM\n    <SOURCE WAVE\n"
                     "      FILE \"Vocals.wav\"\n    >\n  >\n",
                     "This Reaper Project file ends before its closing line; media it names "
                     "after that point cannot be known."},
        CutShortCase{"AuditionSession", "Song.sesx",
                     "<?xml?>\n<sesx>\n  <files>\n    <file absolutePath=\"Vocals.wav\"/>\n",
                     "This Adobe Audition Session file ends before its closing line; media it "
                     "names after that point cannot be known."}),
    test::CaseName());

// A stream buffer that refuses every byte, as a full disk or a closed pipe does.
class FullBuffer final : public std::streambuf {
  protected:
    // Both ways into the buffer must fail: single characters arrive here, and longer runs go
    // through xsputn, where 0 means that none were taken. Either result puts the stream into its
    // failed state.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Errors go to a stream of their own that works, so the complaint about the output can still be
// read. The buffer is declared before the stream that uses it and so outlives it.
int RunIntoFullOutput(const std::vector<std::string>& arguments, std::string& err) {
    StdFileSystem fileSystem;
    FullBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream errors;
    const int code = RunCommandLine(arguments, fileSystem, out, errors);
    err = errors.str();
    return code;
}

TEST_F(ScanFailure, OutputThatCannotBeWrittenExitsWithOne) {
    const std::vector<std::vector<std::string>> commands = {
        {"scan", Folder(), "Song.rpp"},
        {"scan", "--text", Folder(), "Song.rpp"},
        {"read", Folder() + "/Song.rpp"},
        {"--help"},
        {"--version"},
    };
    for (const auto& arguments : commands) {
        std::string err;
        // The command's own work succeeds in each row, help and version included, so the 1 comes
        // from the failed writing alone.
        EXPECT_EQ(RunIntoFullOutput(arguments, err), 1) << arguments[0];
        EXPECT_EQ(err, "orphanix-cli: cannot write to standard output\n");
    }
}

}  // namespace
}  // namespace orphanix
