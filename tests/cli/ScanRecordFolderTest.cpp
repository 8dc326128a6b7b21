// SPDX-License-Identifier: GPL-3.0-or-later
// orphanix-cli scan --all over one project folder after another: each reports the
// first existing record folder that a project of its own folder names, and lists
// that folder's old takes only.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

struct ScanView {
    std::string recordFolder;
    std::vector<std::string> unused;
};

ScanView ScanAll(const test::TempFolder& folder) {
    const test::CliRun run =
        test::RunCli({"scan", "--kind", "rpp", "--all", "--subfolder", folder.Path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject report = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    ScanView view{report["record_folder"].toString().toStdString(), {}};
    for (const auto& entry : report["unused"].toArray()) {
        view.unused.push_back(entry.toObject()["text"].toString().toStdString());
    }
    return view;
}

TEST(ScanRecordFolder, EachFolderScannedAcrossItsProjectsHasItsOwnRecordFolder) {
    test::TempFolder first;
    test::TempFolder second;
    for (const auto& [folder, tag] : {std::pair{&first, std::string("A")}, {&second, "B"}}) {
        folder->Write("Song" + tag + ".rpp",
                      test::RppProject({"Audio" + tag + "/take.wav"}, "Audio" + tag));
        folder->Write("Audio" + tag + "/take.wav", "x");
        folder->Write("Audio" + tag + "/old.wav", "x");
    }

    // A project listed before the second folder's own names no folder that exists.
    second.Write("Early.rpp", test::RppProject({}, "Gone"));

    const ScanView a = ScanAll(first);
    const ScanView b = ScanAll(second);

    EXPECT_EQ(a.recordFolder, first.Text() + "AudioA");
    EXPECT_EQ(a.unused, std::vector<std::string>{first.Text() + "AudioA/old.wav"});
    EXPECT_EQ(b.recordFolder, second.Text() + "AudioB");
    EXPECT_EQ(b.unused, std::vector<std::string>{second.Text() + "AudioB/old.wav"});
}

}  // namespace
}  // namespace orphanix
