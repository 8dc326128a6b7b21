// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/AuditCommand.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "platform/FolderNames.h"
#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::RppProject;
using test::RunCli;
using test::TempFolder;
using testing::HasSubstr;

// Splits with getline, so the newline that ends the output adds no empty entry and the size is the
// number of lines written. A blank line in between would count as one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A parse error is recorded together with the line and the test goes on: the object returned is
// then empty, so the checks on its fields fail as well.
QJsonObject Parsed(const std::string& line) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    return document.object();
}

// Two project folders whose numbers can be told apart. Big has 5000 unused bytes beside a used
// file; Small has 10 unused bytes and a peak file of 4. The sums in the tests below depend on
// these sizes.
class AuditCommand : public testing::Test {
  protected:
    void SetUp() override {
        temp_.Write("Tree/Big/Song.rpp", RppProject({"Used.wav"}));
        temp_.Write("Tree/Big/Used.wav", "used");
        temp_.Write("Tree/Big/Old.wav", std::string(5000, 'o'));
        temp_.Write("Tree/Small/Mix.rpp", RppProject({}));
        temp_.Write("Tree/Small/Old.wav", std::string(10, 'o'));
        temp_.Write("Tree/Small/Old.wav.reapeaks", std::string(4, 'p'));
        // The tests compare paths in the output as text, so root_ must have the same form as the
        // path the command prints.
        root_ = RealFolderPath((temp_.Path() / "Tree").string()).value();
    }

    TempFolder temp_;
    std::string root_;
};

// Big has to come before Small even with two jobs, whichever is scanned first.
TEST_F(AuditCommand, JsonLinesAHeadThenOneObjectPerFolder) {
    const test::CliRun run = RunCli({"audit", "--json", "--jobs", "2", root_});
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    // Compared as raw text, so key order and spacing are fixed here too.
    EXPECT_EQ(lines[0], "{\"format\":1,\"root\":" + std::string("\"") + root_ + "\"}");
    const QJsonObject big = Parsed(lines[1]);
    // QJsonObject gives its keys sorted, so this pins which fields exist, not the order they are
    // written in. A new field must be added here in its alphabetical place.
    EXPECT_EQ(big.keys(), QStringList({"folder", "missing_count", "other_bytes", "other_count",
                                       "peak_bytes", "peak_count", "reclaimable_bytes", "sessions",
                                       "sessions_not_read", "used_count"}));
    EXPECT_EQ(big["folder"].toString().toStdString(), root_ + "/Big");
    EXPECT_EQ(big["sessions"].toInt(), 1);
    EXPECT_EQ(big["used_count"].toInt(), 1);
    EXPECT_EQ(big["other_count"].toInt(), 1);
    EXPECT_EQ(big["reclaimable_bytes"].toInt(), 5000);
    const QJsonObject small = Parsed(lines[2]);
    // Other bytes include the peak file, 10 + 4 = 14, while the reclaimable bytes leave it out: 14
    // - 4 = 10.
    EXPECT_EQ(small["other_bytes"].toInt(), 14);
    EXPECT_EQ(small["peak_bytes"].toInt(), 4);
    EXPECT_EQ(small["reclaimable_bytes"].toInt(), 10);
}

TEST_F(AuditCommand, TheTableIsSortedByTheReclaimableBytes) {
    const test::CliRun run = RunCli({"audit", root_});
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_GE(lines.size(), 5u) << run.out;
    EXPECT_THAT(lines[0], HasSubstr("Reclaimable"));
    // 5000 / 1024 is 4.88, shown as 4.9 KB. The total below, 5010 bytes, rounds to the same text.
    EXPECT_THAT(lines[1], HasSubstr("4.9 KB"));
    EXPECT_THAT(lines[1], HasSubstr(root_ + "/Big"));
    EXPECT_THAT(lines[2], HasSubstr("10 B"));
    EXPECT_THAT(lines[2], HasSubstr(root_ + "/Small"));
    EXPECT_THAT(run.out, HasSubstr("4.9 KB reclaimable in 2 project folders"));
}

TEST_F(AuditCommand, ARelativeRootIsTakenFromTheCurrentFolderOnce) {
    const fs::path before = fs::current_path();
    fs::current_path(temp_.Path());
    const test::CliRun run = RunCli({"audit", "--json", "Tree"});
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the second run.
    fs::current_path(before);
    EXPECT_EQ(run.exitCode, kExitOk) << run.err;
    EXPECT_EQ(Lines(run.out).at(0), "{\"format\":1,\"root\":\"" + root_ + "\"}");
    // The folder lines must match as well, not just the head: a relative root gives the same
    // absolute paths as the full one.
    EXPECT_EQ(Lines(run.out), Lines(RunCli({"audit", "--json", root_}).out));
}

TEST_F(AuditCommand, AStoppedAuditReportsWhatItFoundAndExitsWithOne) {
    AuditOptions options;
    options.root = root_;
    options.json = true;
    options.jobs = 1;
    std::ostringstream out;
    std::ostringstream err;
    StdFileSystem fileSystem;
    // Called directly rather than through RunCli in order to pass a stop test, which here answers
    // true from the first call.
    const int code = RunAudit(
        options, fileSystem, out, err, [] { return true; }, false);
    EXPECT_EQ(code, kExitFailed);
    EXPECT_EQ(Lines(out.str()).size(), 1u);  // the head alone: stopped in the walk
    EXPECT_THAT(err.str(), HasSubstr("audit stopped"));
}

TEST(AuditCommandLine, UsageErrors) {
    TempFolder temp;
    // This folder exists, so where a case passes it once, the error has to come from the other
    // arguments.
    const std::string folder = temp.Path().string();
    const std::vector<std::vector<std::string>> cases = {
        {"audit"},
        {"audit", folder, folder},
        {"audit", "--jobs", "0", folder},
        {"audit", "--jobs", "many", folder},
        {"audit", "--jobs"},
        {"audit", "--frobnicate", folder},
        {"audit", folder + "/missing"},
    };
    for (const auto& arguments : cases) {
        const test::CliRun run = RunCli(arguments);
        EXPECT_EQ(run.exitCode, kExitUsage) << arguments.back();
        EXPECT_THAT(run.err, HasSubstr("orphanix-cli: ")) << arguments.back();
    }
}

TEST(AuditCommandLine, AnUnreadableFolderIsAnObjectWithAnError) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads every folder";
    }
    TempFolder temp;
    temp.Write("Tree/Locked/Song.rpp", RppProject({}));
    const fs::path locked = temp.Path() / "Tree" / "Locked";
    fs::permissions(locked, fs::perms::none);
    const test::CliRun run = RunCli({"audit", "--json", (temp.Path() / "Tree").string()});
    // Access is given back before any check, because a failing ASSERT leaves the test at once and
    // the temporary folder could then not be emptied.
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, kExitFailed);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    const QJsonObject object = Parsed(lines[1]);
    // No counts at all, so that a reader cannot take an unread folder for one with zero files.
    EXPECT_EQ(object.keys(), QStringList({"error", "folder"}));
    EXPECT_THAT(run.err, HasSubstr("could not read the folder"));
}

}  // namespace
}  // namespace orphanix
