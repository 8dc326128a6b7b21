// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "cli/CliRun.h"
#include "common/TextDecoding.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::CliRun;
using test::RunCli;

// Both options succeed without a command or a session. The version is compared with the build's
// own macro, so a new version needs no change here.
TEST(ReadCommand, HelpAndVersionSucceed) {
    const CliRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("orphanix-cli read"), std::string::npos);
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string("orphanix-cli ") + ORPHANIX_VERSION + "\n");
}

TEST(ReadCommand, UnusableCommandLinesExitWithTwoAndSayWhy) {
    test::TempFolder folder;
    // An existing file, so that the cases using it fail for their own reason and not because the
    // file is not found. Its .txt extension names no session kind.
    const auto notes = folder.Write("notes.txt", "hello").string();
    struct Case {
        std::vector<std::string> arguments;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"read", (folder.Path() / "missing.rpp").string()}, "not found"},
        {{"read", notes}, "session kind"},
        {{"read", "--kind", "wav", notes}, "unknown session kind"},
        {{"read"}, "no session file"},
        {{"read", "--kind"}, "needs a value"},
        {{"read", "--bogus", notes}, "unknown option"},
        {{"frobnicate"}, "unknown command"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.says;
        // Nothing may reach standard output on a usage error, so a caller that parses it never
        // meets a partial report.
        EXPECT_TRUE(run.out.empty()) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

TEST(ReadCommand, ReaperProjectReportsPathsAndRecordFolder) {
    test::TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "Audio");
    // The project names its file with a backslash, and the report gives it as Audio/take1.wav. No
    // such file is written: reading lists what the session names, whether or not it is on disk.
    const auto project = folder.Write("Song.rpp",
                                      "<REAPER_PROJECT 0.1\n"
                                      "  RIPPLE 0\n"
                                      "  RECORD_PATH \"Audio\" \"\"\n"
                                      "  <SOURCE WAVE\n"
                                      "    FILE \"Audio\\take1.wav\" 1\n"
                                      "  >\n"
                                      ">\n");
    const CliRun run = RunCli({"read", project.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string folderText = folder.Text();
    // Compares the whole line, so field order and the closing line break count as well. "raw" and
    // "relative" run parallel to "paths": one path gives one string in each, empty here.
    EXPECT_EQ(
        run.out,
        "{\"format\":1,\"kind\":\"rpp\",\"paths\":[\"Audio/take1.wav\"],\"record_folder\":\"" +
            folderText +
            "Audio\",\"version\":\"\",\"result\":0,\"entries\":[],"
            "\"messages\":[],\"raw\":[\"\"],\"relative\":[\"\"]}\n");
}

TEST(ReadCommand, KindOptionOverridesTheExtensionAndMessagesAreReported) {
    test::TempFolder folder;
    // The .txt extension alone would be refused with exit code 2; --kind supplies the kind and is
    // accepted in capitals. The reader then gets as far as the content, whose first line is quoted
    // in the message without its line end.
    const auto file = folder.Write("Song.txt", "not a project\r\n");
    const CliRun run = RunCli({"read", "--kind", "RPP", file.string()});
    ASSERT_EQ(run.exitCode, 1) << run.err;  // a critical message: not read
    EXPECT_NE(run.out.find("\"messages\":[{\"title\":\"Processing RPP File\",\"text\":\"This is "
                           "not a properly formated Reaper Project file\\nnot a project\","
                           "\"icon\":\"critical\",\"buttons\":\"ok\"}]"),
              std::string::npos)
        << run.out;
}

TEST(ReadCommand, BinarySessionReportsEntriesVersionAndTrimmedPaths) {
    test::TempFolder folder;
    test::Bytes session;
    session.Text("COOLNESS").I32(0);
    session.Text("vers").I32(12).Text("Audition 3.0");
    // The sizes nest. The name " Take 1.wav" has 11 characters and a closing zero, 12 bytes; two
    // 4-byte numbers and 8 zero bytes add 16, so the FILE chunk holds 28. With its 8-byte header
    // that is 36, and the 4 bytes of that number itself make the 40 of LIST. A longer name changes
    // all three.
    session.Text("LIST").I32(40).I32(36);
    session.Text("FILE").I32(16 + 12).I32(7).I32(0).Text(" Take 1.wav").U8(0).U8(0, 8);
    // Offset 8 is the number right after "COOLNESS", written as 0 at first because the full size
    // is known once the rest has been added.
    session.PatchI32(8, static_cast<std::int32_t>(session.Size()));
    const auto file = folder.Write("Song.ses", session);
    const CliRun run = RunCli({"read", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The leading blank is trimmed from the path but kept in the entry's name, so both forms can
    // be seen.
    EXPECT_EQ(run.out,
              "{\"format\":1,\"kind\":\"ses\",\"paths\":[\"Take 1.wav\"],\"record_folder\":\"\","
              "\"version\":\"Audition 3.0\",\"result\":0,\"entries\":[{\"index\":7,"
              "\"name\":\" Take 1.wav\",\"chunk_id\":\"FILE\",\"raw_name\":\"\"}],\"messages\":[],"
              "\"raw\":[\"\"],\"relative\":[\"\"]}\n");

    // The file has a version of its own, and it wins over the one given with --version-text.
    const CliRun carried =
        RunCli({"read", "--check-only", "--version-text", "Audition 1.5", file.string()});
    EXPECT_NE(carried.out.find("\"version\":\"Audition 3.0\""), std::string::npos);
}

// "result" is 0 for a session that was read and -1 for a file that is none or that
// failed; "version" is the text a next read carries on: the file's own, the
// --version-text given when the file has none, and empty after a failure.
TEST(ReadCommand, BinaryResultAndVersionText) {
    test::TempFolder folder;
    test::Bytes noVersion;
    // The same layout without a vers chunk. "Take.wav" and its closing zero are 9 bytes, so FILE
    // holds 25, 33 with its header, and LIST 37.
    noVersion.Text("COOLNESS").I32(0).Text("LIST").I32(37).I32(33);
    noVersion.Text("FILE").I32(16 + 9).I32(1).I32(0).Text("Take.wav").U8(0).U8(0, 8);
    noVersion.PatchI32(8, static_cast<std::int32_t>(noVersion.Size()));
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> options;
        int exitCode;
        // A piece of the output with "version" directly followed by "result", so the pair is
        // checked together and depends on that field order.
        std::string fields;
    };
    // The exit code and "result" are separate answers: a file that is no session gives -1 with
    // exit code 0, while one that breaks off gives -1 with 1. The cut at 30 bytes falls inside the
    // FILE chunk's size: 24 bytes come before that chunk, its name takes 4, and 2 of the size's 4
    // bytes are left.
    const std::vector<Case> cases = {
        {"no vers chunk",
         noVersion.Str(),
         {"--version-text", "Audition 1.5"},
         0,
         "\"version\":\"Audition 1.5\",\"result\":0,"},
        {"not a session",
         "RIFF",
         {"--version-text", "Audition 1.5"},
         0,
         "\"version\":\"Audition 1.5\",\"result\":-1,"},
        {"cut short",
         noVersion.Str().substr(0, 30),
         {"--version-text", "Audition 1.5"},
         1,
         "\"version\":\"\",\"result\":-1,"},
        {"unsupported version",
         test::Bytes().Text("COOLNESS").I32(24).Text("vers").I32(4).Text("Vx 1").Str(),
         {},
         0,
         "\"version\":\"Vx 1\",\"result\":0,"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"read"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // Song.ses is written anew for each case, and the path goes last, behind the options.
        arguments.push_back(folder.Write("Song.ses", c.bytes).string());
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << run.err;
        EXPECT_NE(run.out.find(c.fields), std::string::npos) << c.what << ": " << run.out;
    }
}

// Names that are not UTF-8 come as their text and, losslessly, as their bytes in
// base64; the output stays UTF-8.
TEST(ReadCommand, BytesThatAreNotUtf8AreReportedInBase64) {
    test::TempFolder folder;
    // The single byte E9 is an e with acute accent in Latin-1 and not valid UTF-8 before a full
    // stop. In the report's text it becomes the two bytes C3 A9.
    const auto sesx = folder.Write("Song.sesx",
                                   "<?xml?>\n<files>\n<file absolutePath=\"/m/Caf\xE9.wav\" "
                                   "relativePath=\"Caf\xE9.wav\"/>\n</files>\n");
    const CliRun text = RunCli({"read", sesx.string()});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("\"paths\":[\"/m/Caf\xC3\xA9.wav\"]"), std::string::npos) << text.out;
    // "raw" holds the bytes of the absolute path, while "relative" gives the other attribute as
    // converted text.
    EXPECT_NE(text.out.find("\"raw\":[\"L20vQ2Fm6S53YXY=\"],\"relative\":[\"Caf\xC3\xA9.wav\"]"),
              std::string::npos)
        << text.out;
    EXPECT_TRUE(IsValidUtf8(text.out));

    test::Bytes session;
    session.Text("COOLNESS").I32(0);
    session.Text("vers").I32(12).Text("Audition 3.0");
    session.Text("LIST").I32(40).I32(36);
    // The name ends in a blank this time, so trimming is checked at the other end. It again has 11
    // bytes and a closing zero, so the sizes equal those of the session with " Take 1.wav".
    session.Text("FILE").I32(16 + 12).I32(7).I32(0).Text("Caf\xE9 1.wav ").U8(0).U8(0, 8);
    session.PatchI32(8, static_cast<std::int32_t>(session.Size()));
    const CliRun binary = RunCli({"read", folder.Write("Song.ses", session).string()});
    ASSERT_EQ(binary.exitCode, 0) << binary.err;
    EXPECT_NE(binary.out.find("\"paths\":[\"Caf\xC3\xA9 1.wav\"]"), std::string::npos)
        << binary.out;
    // raw_name keeps the name as stored, with its blank, while "raw" below belongs to the trimmed
    // path. The padding shows it: 11 bytes end in one equals sign, 10 bytes in two.
    EXPECT_NE(binary.out.find("\"chunk_id\":\"FILE\",\"raw_name\":\"Q2Fm6SAxLndhdiA=\"}"),
              std::string::npos)
        << binary.out;
    EXPECT_NE(binary.out.find("\"raw\":[\"Q2Fm6SAxLndhdg==\"]"), std::string::npos) << binary.out;
    EXPECT_TRUE(IsValidUtf8(binary.out));
}

}  // namespace
}  // namespace orphanix
