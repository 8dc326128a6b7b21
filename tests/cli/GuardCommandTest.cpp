// SPDX-License-Identifier: GPL-3.0-or-later
// The guard on the command line: the scan's JSON names who keeps a file, and
// move --no-guard lets those files be moved.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

#include "cli/CliRun.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::RunCli;

// Three sessions share one folder, and each uses a different file: Main.rpp is the one scanned,
// Alt.rpp is another live session, and Main.rpp-bak is a backup. Alt.wav and Old.wav are therefore
// both unused by Main.rpp, but for the guard they differ.
class GuardCommandTest : public testing::Test {
  protected:
    GuardCommandTest() {
        folder.Write("Main.rpp", test::RppProject({"Main.wav"}));
        folder.Write("Alt.rpp", test::RppProject({"Alt.wav"}));
        folder.Write("Main.rpp-bak", test::RppProject({"Old.wav"}));
        folder.Write("Main.wav", "m");
        folder.Write("Alt.wav", "a");
        folder.Write("Old.wav", "o");
    }

    // The other files' entries by their text.
    static QJsonObject Unused(const std::string& out, const std::string& text) {
        const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(out)).object();
        for (const auto& value : report["unused"].toArray()) {
            if (value.toObject()["text"].toString().toStdString() == text) {
                return value.toObject();
            }
        }
        // Records the failure and goes on, since a function that returns a value cannot use
        // ASSERT. The caller gets an empty object. Output that is not JSON ends here too, because
        // it parses to an object without entries.
        ADD_FAILURE() << text << " not in " << out;
        return {};
    }

    test::TempFolder folder;
    // A folder of its own, so the destination lies outside the scanned one.
    test::TempFolder target;
};

TEST_F(GuardCommandTest, TheScanNamesWhoKeepsAFile) {
    const test::CliRun run = RunCli({"scan", folder.Text() + "Main.rpp"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Unused(run.out, "Alt.wav")["guarded_by"].toString(), QStringLiteral("Alt.rpp"));
    EXPECT_EQ(Unused(run.out, "Alt.wav")["guarded_by_more"].toInt(), 0);
    // A session is listed as guarded by itself, so Alt.rpp stays together with the Alt.wav it
    // uses.
    EXPECT_EQ(Unused(run.out, "Alt.rpp")["guarded_by"].toString(), QStringLiteral("Alt.rpp"));
    // Use by a backup is reported under its own key and does not guard: neither Old.wav nor the
    // backup has guarded_by.
    EXPECT_EQ(Unused(run.out, "Old.wav")["backup_use"].toString(), QStringLiteral("Main.rpp-bak"));
    EXPECT_FALSE(Unused(run.out, "Old.wav").contains("guarded_by"));
    EXPECT_FALSE(Unused(run.out, "Main.rpp-bak").contains("guarded_by"));
}

TEST_F(GuardCommandTest, MoveLeavesGuardedFilesUnlessTheGuardIsOff) {
    const std::string to = target.Text() + "Moved";
    const test::CliRun guarded =
        RunCli({"move", "--dry-run", "--to", to, "--select", "all", folder.Text() + "Main.rpp"});
    ASSERT_EQ(guarded.exitCode, 0) << guarded.err;
    // The bare "Alt" covers both Alt.wav and Alt.rpp.
    EXPECT_EQ(guarded.out.find("Alt"), std::string::npos) << guarded.out;
    EXPECT_NE(guarded.out.find("Old.wav"), std::string::npos) << guarded.out;

    // The same command with --no-guard added, so the two files appearing is due to that option.
    const test::CliRun off = RunCli({"move", "--dry-run", "--no-guard", "--to", to, "--select",
                                     "all", folder.Text() + "Main.rpp"});
    ASSERT_EQ(off.exitCode, 0) << off.err;
    EXPECT_NE(off.out.find("Alt.wav"), std::string::npos) << off.out;
    EXPECT_NE(off.out.find("Alt.rpp"), std::string::npos) << off.out;
}

}  // namespace
}  // namespace orphanix
