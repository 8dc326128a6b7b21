// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CliRun.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::ReadFileBytes;
using test::RunCli;

// A Reaper session that uses A.wav, B.wav and C.wav (all on disk) and Lost.wav
// (missing), and an empty target folder.
class CopyCommand : public testing::Test {
  protected:
    // Lost.wav is named in the session but not written, and Unused.wav is written but not named,
    // so one run shows both a missing file and an unreferenced one. The contents differ in length,
    // so a mixed-up copy would show.
    void SetUp() override {
        temp_.Write("Song/Song.rpp", test::RppProject({"A.wav", "B.wav", "Lost.wav", "C.wav"}));
        temp_.Write("Song/A.wav", "a");
        temp_.Write("Song/B.wav", "bb");
        temp_.Write("Song/C.wav", "ccc");
        temp_.Write("Song/Unused.wav", "u");
        // The target has to exist beforehand: a --to folder that is not there ends the command
        // with exit code 2, as BadArgumentsExitWithTwo checks.
        fs::create_directory(Target());
    }

    fs::path Song() const { return temp_.Path() / "Song"; }
    fs::path Target() const { return temp_.Path() / "Target"; }

    // Puts `options` behind the session and --to, then runs the command in-process on the real
    // file system. Tests that need --to left out or wrong build their own arguments.
    CliRun Copy(std::vector<std::string> options) const {
        std::vector<std::string> arguments{"copy", (Song() / "Song.rpp").string(), "--to",
                                           Target().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunCli(arguments);
    }

    test::TempFolder temp_;
};

// The total counts the files found on disk: four are used, one is missing, so the text says 3 of 3
// and reports Lost.wav on a line of its own. A missing file alone leaves the exit code at 0.
TEST_F(CopyCommand, CopiesEveryUsedFileFoundOnDisk) {
    const CliRun run = Copy({});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string from = Song().string() + "/";
    const std::string to = Target().string() + "/";
    EXPECT_EQ(run.out, "Copied " + from + "A.wav -> " + to + "A.wav\n" +      //
                           "Copied " + from + "B.wav -> " + to + "B.wav\n" +  //
                           "Copied " + from + "C.wav -> " + to + "C.wav\n" +  //
                           "3 of 3 file(s) copied to " + to + "\n" +
                           "1 used file(s) were missing and not copied.\n");
    EXPECT_EQ(ReadFileBytes(Target() / "C.wav"), "ccc");
    EXPECT_EQ(ReadFileBytes(Song() / "C.wav"), "ccc") << "a copy leaves the source";
    EXPECT_FALSE(fs::exists(Target() / "Unused.wav"));
    EXPECT_TRUE(run.err.empty()) << run.err;
}

// One answer to --on-error and what it must lead to. The outcomes stand in session order with
// Lost.wav left out, so index 1 is B and index 2 is C.
struct FailureCase {
    std::string name;
    std::string onError;
    std::vector<std::string> outcomes;  // of A, B and C
    int attemptsOfB;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase; otherwise a failing case is printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class CopyFailure : public CopyCommand, public testing::WithParamInterface<FailureCase> {};

// A folder named B.wav in the target: the copy of B fails however often it is tried.
TEST_P(CopyFailure, AFailedFileIsAnsweredAsToldAndExitsWithOne) {
    // Must come before the run. A sorts ahead of B in the session, so A.wav is copied under all
    // three answers, and C.wav shows whether the run went on.
    fs::create_directory(Target() / "B.wav");
    const CliRun run = Copy({"--on-error", GetParam().onError, "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.empty());

    QJsonParseError error;
    const QJsonObject report =
        QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out;
    // QJsonObject::keys() returns the names sorted, so this list is alphabetical, and a field
    // added to the report must be added here too.
    EXPECT_EQ(report.keys(),
              (QStringList{"copied", "ending", "files", "format", "messages", "missing", "total"}));
    const QJsonArray files = report.value("files").toArray();
    // An assertion, because the code below reads files.at(1) as B.
    ASSERT_EQ(files.size(), 3);
    std::vector<std::string> outcomes;
    for (const auto& file : files) {
        outcomes.push_back(file.toObject().value("outcome").toString().toStdString());
    }
    EXPECT_EQ(outcomes, GetParam().outcomes);
    const QJsonObject b = files.at(1).toObject();
    EXPECT_EQ(b.value("attempts").toInt(), GetParam().attemptsOfB);
    // toInt() gives 0 for an absent field as well, so this also fails if the error code is left
    // out of the report.
    EXPECT_NE(b.value("error").toInt(), 0);
    EXPECT_EQ(b.value("source").toString().toStdString(), (Song() / "B.wav").string());
    EXPECT_EQ(report.value("total").toInt(), 3);
    EXPECT_EQ(ReadFileBytes(Target() / "A.wav"), "a");
    // With abort, outcomes[2] is "not-reached" and C.wav must be absent; with ignore and retry it
    // is "copied" and C.wav must be there.
    EXPECT_EQ(fs::exists(Target() / "C.wav"), GetParam().outcomes[2] == "copied");
}

// Retry makes 1 first attempt and 3 retries, hence 4, then counts B as failed and goes on to C.
INSTANTIATE_TEST_SUITE_P(
    Answers, CopyFailure,
    testing::Values(
        FailureCase{"Ignore", "ignore", {"copied", "failed", "copied"}, 1},
        FailureCase{"RetryGivesUpAfterThreeRetries", "retry", {"copied", "failed", "copied"}, 4},
        FailureCase{"Abort", "abort", {"copied", "aborted", "not-reached"}, 1}),
    test::CaseName());

// Uses the --on-error=ignore spelling, where the cases above pass the value as a separate
// argument. The match ends at "Error ", so the number that follows is left open.
TEST_F(CopyCommand, TextNamesTheFailureAndTheRestIsCopied) {
    fs::create_directory(Target() / "B.wav");
    const CliRun run = Copy({"--on-error=ignore"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Failed " + (Song() / "B.wav").string() + ": Error "), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("2 of 3 file(s) copied to "), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "orphanix-cli: 1 of 3 file(s) could not be copied\n");
}

TEST_F(CopyCommand, BadArgumentsExitWithTwo) {
    const std::string session = (Song() / "Song.rpp").string();
    const std::string missing = (temp_.Path() / "Missing").string();
    // Each pair holds a full command line and a part of the message it must cause on standard
    // error.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"copy", session}, "copy needs --to DIR"},
        {{"copy", session, "--to", Target().string(), "--on-error", "later"}, "\"later\""},
        {{"copy", session, "--to", missing}, "folder not found: " + missing},
    };
    for (const auto& [arguments, said] : cases) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, 2) << said;
        EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    }
    // Checked after the loop, so it covers the three refused command lines together.
    EXPECT_TRUE(fs::is_empty(Target()));

    const CliRun help = RunCli({"copy", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.starts_with("orphanix-cli copy ")) << help.out;
}

}  // namespace
}  // namespace orphanix
