// SPDX-License-Identifier: GPL-3.0-or-later
// The guard: the folder's other sessions of every kind keep the files they use,
// the session files keep themselves, and the editors' backups only mark theirs.
#include "scan/SiblingSessions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/FolderScan.h"
#include "common/ListTip.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "fakes/ForwardingFileSystem.h"
#include "platform/StdFileSystem.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::TempFolder;

// A Reaper project Main.rpp naming Main.wav, and the files Main.wav and Free.wav.
class GuardFolder {
  public:
    GuardFolder() {
        folder.Write("Main.rpp", test::RppProject({"Main.wav"}));
        folder.Write("Main.wav", "main");
        folder.Write("Free.wav", "free!");
    }

    ScanResult Scan(bool guard = true, SessionKind kind = SessionKind::Rpp,
                    const std::string& session = "Main.rpp") {
        return ScanFolder(Request(guard, kind, session), fileSystem);
    }

    ScanRequest Request(bool guard = true, SessionKind kind = SessionKind::Rpp,
                        const std::string& session = "Main.rpp") const {
        ScanRequest request;
        request.folder = folder.Path().string();
        request.kind = kind;
        request.session = session;
        request.recordFolder = request.folder;
        request.extraFolder = request.folder;
        request.guard = guard;
        return request;
    }

    static const OtherEntry& Entry(const ScanResult& result, const std::string& text) {
        for (const OtherEntry& entry : result.other.Entries()) {
            if (entry.Text() == text) {
                return entry;
            }
        }
        ADD_FAILURE() << text << " is not listed";
        static const OtherEntry none;
        return none;
    }

    TempFolder folder;
    StdFileSystem fileSystem;
};

struct SiblingCase {
    std::string name;  // the sibling's file name
    std::function<std::string(const std::vector<std::string>&)> write;
};

class SiblingOfEachKind : public testing::TestWithParam<SiblingCase> {};

TEST_P(SiblingOfEachKind, GuardsWhatItUsesAndItself) {
    GuardFolder g;
    const SiblingCase& c = GetParam();
    g.folder.Write(c.name, c.write({"Alt.wav"}));
    g.folder.Write("Alt.wav", "alt");

    const ScanResult result = g.Scan();
    EXPECT_TRUE(result.sessionsNotRead.empty());
    const OtherEntry& alt = GuardFolder::Entry(result, "Alt.wav");
    EXPECT_EQ(alt.GuardedBy(), c.name);
    EXPECT_EQ(GuardMarkText(alt), "Used by " + c.name);
    const OtherEntry& session = GuardFolder::Entry(result, c.name);
    EXPECT_TRUE(IsGuarded(session));
    EXPECT_EQ(GuardMarkText(session), "A session file");
    EXPECT_FALSE(IsGuarded(GuardFolder::Entry(result, "Free.wav")));
    // Only Free.wav can be checked; the guarded files count no bytes.
    EXPECT_EQ(result.other.CheckableCount(), 1);
    EXPECT_EQ(result.other.TotalSize(), 5);

    // With the guard off the same folder lists them all as before.
    const ScanResult off = g.Scan(false);
    EXPECT_EQ(off.other.CheckableCount(), off.other.ListCount());
    EXPECT_TRUE(off.siblings.empty());
    EXPECT_FALSE(IsGuarded(GuardFolder::Entry(off, "Alt.wav")));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SiblingOfEachKind,
    testing::Values(
        SiblingCase{"Alt.ses", [](const auto& names) { return test::SesSession(names); }},
        SiblingCase{"Alt.sesx", [](const auto& names) { return test::SesxSession(names); }},
        SiblingCase{"Alt.xml", [](const auto& names) { return test::XmlSession(names); }},
        SiblingCase{"Alt.rpp", [](const auto& names) { return test::RppProject(names); }},
        SiblingCase{"Alt.veg", [](const auto& names) { return test::VegProject(names); }},
        // Extensions in any letter case.
        SiblingCase{"ALT.RPP", [](const auto& names) { return test::RppProject(names); }},
        SiblingCase{"Alt.Sesx", [](const auto& names) { return test::SesxSession(names); }}),
    [](const testing::TestParamInfo<SiblingCase>& param) {
        return std::string(ExtensionOf(param.param.name));
    });

// A file is found through the core's resolver, whichever way a sibling names it;
// every sibling that uses it is counted.
TEST(SiblingGuard, ResolvesReferencesAsTheScanDoesAndCountsEverySession) {
    GuardFolder g;
    const std::string root = g.folder.Path().string();
    g.folder.Write("A.rpp", test::RppProject({root + "/Shared.wav", "Takes/Take.wav"}));
    g.folder.Write("B.sesx", test::SesxSession({root + "/Shared.wav"}));
    g.folder.Write("C.veg", test::VegProject({"Shared.wav"}));
    g.folder.Write("Shared.wav", "s");

    const ScanResult result = g.Scan();
    const OtherEntry& shared = GuardFolder::Entry(result, "Shared.wav");
    // The first in the folder's name order.
    EXPECT_EQ(shared.GuardedBy(), "A.rpp");
    EXPECT_EQ(shared.GuardedByMore(), 2);
    EXPECT_EQ(GuardMarkText(shared), "Used by A.rpp and 2 more sessions");
    EXPECT_EQ(result.siblings.size(), 3u);
}

struct BackupCase {
    std::string name;   // the backup, relative to the session folder
    std::string shown;  // its file name, as the mark shows it
    std::function<std::string(const std::vector<std::string>&)> write;
};

class BackupForm : public testing::TestWithParam<BackupCase> {};

TEST_P(BackupForm, MarksWhatOnlyItUsesWithoutGuarding) {
    GuardFolder g;
    const BackupCase& c = GetParam();
    g.folder.Write(c.name, c.write({"Old.wav", "Main.wav"}));
    g.folder.Write("Old.wav", "old");

    const ScanResult result = g.Scan();
    const OtherEntry& old = GuardFolder::Entry(result, "Old.wav");
    EXPECT_FALSE(IsGuarded(old));
    EXPECT_EQ(old.BackupUse(), c.shown);
    EXPECT_EQ(GuardMarkText(old), "Used by the backup " + c.shown);
    EXPECT_TRUE(result.sessionsNotRead.empty());
    if (c.name.find('/') == std::string::npos) {
        // The backup itself is an ordinary other file.
        const OtherEntry& backup = GuardFolder::Entry(result, c.name);
        EXPECT_FALSE(IsGuarded(backup));
        EXPECT_TRUE(backup.BackupUse().empty());
    }
    EXPECT_EQ(result.other.CheckableCount(), result.other.ListCount());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BackupForm,
    testing::Values(BackupCase{"Main.rpp-bak", "Main.rpp-bak",
                               [](const auto& names) { return test::RppProject(names); }},
                    BackupCase{"Backups/Main-2024-06-15_1030.rpp-bak",
                               "Main-2024-06-15_1030.rpp-bak",
                               [](const auto& names) { return test::RppProject(names); }},
                    BackupCase{"Main.veg.bak", "Main.veg.bak",
                               [](const auto& names) { return test::VegProject(names); }},
                    BackupCase{"MAIN.RPP-BAK", "MAIN.RPP-BAK",
                               [](const auto& names) { return test::RppProject(names); }},
                    BackupCase{"Main.Veg.Bak", "Main.Veg.Bak",
                               [](const auto& names) { return test::VegProject(names); }}),
    [](const testing::TestParamInfo<BackupCase>& param) { return std::to_string(param.index); });

TEST(SiblingGuard, ASessionUseWinsOverABackupUse) {
    GuardFolder g;
    g.folder.Write("Main.rpp-bak", test::RppProject({"Both.wav"}));
    g.folder.Write("Alt.rpp", test::RppProject({"Both.wav"}));
    g.folder.Write("Both.wav", "b");
    const ScanResult result = g.Scan();
    const OtherEntry& both = GuardFolder::Entry(result, "Both.wav");
    EXPECT_EQ(both.GuardedBy(), "Alt.rpp");
    EXPECT_TRUE(both.BackupUse().empty());
}

// What a sibling that cannot be read used is not known: the move asks first. Its
// file guards itself all the same.
TEST(SiblingGuard, ASiblingThatCannotBeReadCountsAsNotRead) {
    GuardFolder g;
    g.folder.Write("Broken.rpp", "not a project\n");
    g.folder.Write("Short.ses", "COOLNESS");
    const std::string whole = test::RppProject({"Cut.wav"});
    g.folder.Write("Cut.rpp", whole.substr(0, whole.size() - 2));  // without its closing line
    g.folder.Write("Cut.wav", "c");
    g.folder.Write("Broken.rpp-bak", "no backup either\n");

    const ScanResult result = g.Scan();
    const std::string folder = g.folder.Text();
    EXPECT_THAT(result.sessionsNotRead,
                testing::UnorderedElementsAre(folder + "Broken.rpp", folder + "Cut.rpp",
                                              folder + "Short.ses"));
    std::vector<std::string> titles;
    for (const ScanDiagnostic& diagnostic : result.diagnostics) {
        EXPECT_EQ(diagnostic.severity, DiagnosticSeverity::Critical) << diagnostic.text;
        // The box names the sibling it is about, not the session clicked.
        EXPECT_EQ(
            diagnostic.text.rfind(
                "Another session of this folder, \"" + FileNameOf(diagnostic.session) + "\":\n", 0),
            0u)
            << diagnostic.text;
        titles.push_back(diagnostic.title);
    }
    EXPECT_THAT(titles, testing::UnorderedElementsAre("Processing RPP File", "Processing RPP File",
                                                      "File Error"));
    // A project cut short still guards what it named before its end.
    EXPECT_EQ(GuardFolder::Entry(result, "Cut.wav").GuardedBy(), "Cut.rpp");
    EXPECT_TRUE(IsGuarded(GuardFolder::Entry(result, "Broken.rpp")));
}

TEST(SiblingGuard, AnXmlFileThatIsNoSessionTellsNothing) {
    GuardFolder g;
    g.folder.Write("Notes.xml", "<notes/>\n");
    const ScanResult result = g.Scan();
    EXPECT_TRUE(result.diagnostics.empty());
    EXPECT_TRUE(result.sessionsNotRead.empty());
    EXPECT_TRUE(IsGuarded(GuardFolder::Entry(result, "Notes.xml")));
}

// Every session of the folder scanned: the scan's own sessions are not read again,
// and the other kinds still guard.
TEST(SiblingGuard, AllSessionsOfTheKindAreTheScansOwn) {
    GuardFolder g;
    g.folder.Write("Alt.rpp", test::RppProject({"Alt.wav"}));
    g.folder.Write("Alt.wav", "a");
    g.folder.Write("Other.sesx", test::SesxSession({g.folder.Text() + "Free.wav"}));
    ScanRequest request;
    request.folder = g.folder.Path().string();
    request.kind = SessionKind::Rpp;
    request.allSessions = true;
    request.session = "Alt.rpp";
    const ScanResult result = ScanFolder(request, g.fileSystem);
    ASSERT_EQ(result.siblings.size(), 1u);
    EXPECT_EQ(result.siblings[0].path, g.folder.Text() + "Other.sesx");
    EXPECT_EQ(GuardFolder::Entry(result, "Free.wav").GuardedBy(), "Other.sesx");
}

// A listing again for another media type marks the same files.
TEST(SiblingGuard, AListingForAnotherMediaTypeKeepsTheGuard) {
    GuardFolder g;
    g.folder.Write("Alt.rpp", test::RppProject({"Alt.wav"}));
    g.folder.Write("Alt.wav", "a");
    ScanResult result = g.Scan();
    ScanRequest request;
    request.folder = g.folder.Path().string();
    request.kind = SessionKind::Rpp;
    request.session = "Main.rpp";
    request.mediaType = 1;
    FolderListings listings(g.fileSystem);
    ScanProgress silent;
    const OtherFilesResult again = ListOtherFiles(request, result.used, listings, silent);
    ASSERT_GT(again.other.ListCount(), 0);
    for (const OtherEntry& entry : again.other.Entries()) {
        EXPECT_EQ(IsGuarded(entry), entry.Text() == "Alt.wav") << entry.Text();
    }
}

// However a sibling spells the way to a file, the file is the one guarded: through
// a link, with ".." in the path, from a folder outside the listed ones, or in the
// record folder that is listed beside the session folder.
struct SpellingCase {
    std::string label;
    std::string guarded;  // the listed entry that must be guarded ({F}: the session folder)
    // The sibling's reference, given the session folder (with a separator) and an
    // outside folder (with one) that the case may fill.
    std::function<std::string(const std::string&, const std::string&)> reference;
};

class SiblingSpelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(SiblingSpelling, GuardsTheFileItNames) {
    namespace fs = std::filesystem;
    GuardFolder g;
    TempFolder outside;
    g.folder.Write("Main.rpp", test::RppProject({"Main.wav"}, "Rec"));
    g.folder.Write("Take.wav", "take");
    g.folder.Write("Rec/Late.wav", "late");
    g.folder.Write("Sub/Keep.txt", "");
    fs::create_symlink(g.folder.Path() / "Take.wav", outside.Path() / "Alias.wav");
    fs::create_directory_symlink(g.folder.Path(), outside.Path() / "Project");
    const SpellingCase& c = GetParam();
    g.folder.Write("Alt.rpp", test::RppProject({c.reference(g.folder.Text(), outside.Text())}));

    ScanRequest request = g.Request();
    request.addFolder = true;
    const ScanResult result = ScanFolder(request, g.fileSystem);
    const OtherEntry& entry =
        GuardFolder::Entry(result, test::WithFolder(c.guarded, g.folder.Text()));
    EXPECT_EQ(entry.GuardedBy(), "Alt.rpp");
    EXPECT_FALSE(IsGuarded(GuardFolder::Entry(result, "Free.wav")));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SiblingSpelling,
    testing::Values(SpellingCase{"BareName", "Take.wav", [](auto&, auto&) { return "Take.wav"; }},
                    SpellingCase{"FullPath", "Take.wav",
                                 [](auto& folder, auto&) { return folder + "Take.wav"; }},
                    SpellingCase{"BackslashedFullPath", "Take.wav",
                                 [](auto& folder, auto&) { return folder + "Sub\\..\\Take.wav"; }},
                    SpellingCase{"DotDotBelowTheFolder", "Take.wav",
                                 [](auto&, auto&) { return "Sub/../Take.wav"; }},
                    SpellingCase{"DotDotInAFullPath", "Take.wav",
                                 [](auto& folder, auto&) { return folder + "Sub/../Take.wav"; }},
                    SpellingCase{"DotInAFullPath", "Take.wav",
                                 [](auto& folder, auto&) { return folder + "./Take.wav"; }},
                    SpellingCase{"ALinkOutside", "Take.wav",
                                 [](auto&, auto& outside) { return outside + "Alias.wav"; }},
                    SpellingCase{"AFolderLinkOutside", "Take.wav",
                                 [](auto&, auto& outside) { return outside + "Project/Take.wav"; }},
                    SpellingCase{"TheRecordFolder", "{F}Rec/Late.wav",
                                 [](auto&, auto&) { return "Rec/Late.wav"; }},
                    SpellingCase{"TheRecordFolderInFull", "{F}Rec/Late.wav",
                                 [](auto& folder, auto&) { return folder + "Rec/Late.wav"; }}),
    [](const testing::TestParamInfo<SpellingCase>& param) { return param.param.label; });

// An Audition CS5.5 session moved from another machine: its absolute path names
// nothing here, and the path relative to the session names the file it uses. Where
// the absolute path names a file, that file is the one used.
TEST(SiblingGuard, ASesxSiblingUsesItsRelativePathWhereTheAbsoluteOneNamesNothing) {
    GuardFolder g;
    g.folder.Write("Moved.wav", "m");
    g.folder.Write("Here.wav", "h");
    g.folder.Write("Other.wav", "o");
    g.folder.Write(
        "Alt.sesx",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sesx version=\"1.4\">\n"
        "  <files>\n"
        "    <file absolutePath=\"/nowhere/at/all/Moved.wav\" relativePath=\"Moved.wav\" "
        "id=\"0\"/>\n"
        "    <file absolutePath=\"" +
            g.folder.Text() +
            "Here.wav\" relativePath=\"Other.wav\" id=\"1\"/>\n"
            "  </files>\n</sesx>\n");
    const ScanResult result = g.Scan();
    EXPECT_EQ(GuardFolder::Entry(result, "Moved.wav").GuardedBy(), "Alt.sesx");
    EXPECT_EQ(GuardFolder::Entry(result, "Here.wav").GuardedBy(), "Alt.sesx");
    EXPECT_FALSE(IsGuarded(GuardFolder::Entry(result, "Other.wav")));
}

// A file system that, as on Windows, opens a name in any letter case; with or
// without the device and file number of each file.
class CaseBlindFiles final : public test::ForwardingFileSystem {
  public:
    explicit CaseBlindFiles(bool identities) : identities_(identities) {}

    FileStatus Status(const std::string& path) const override {
        FileStatus status = real_.Status(path);
        if (status.type == FileStatus::Type::None) {
            status = StatusInAnyCase(path);
        }
        return WithIdentity(status);
    }
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override {
        auto entries = real_.ListFolder(folder);
        if (entries) {
            for (FolderEntry& entry : *entries) {
                entry.status = WithIdentity(entry.status);
            }
        }
        return entries;
    }

  private:
    FileStatus WithIdentity(FileStatus status) const {
        if (!identities_) {
            status.identity = {};
        }
        return status;
    }
    FileStatus StatusInAnyCase(const std::string& path) const {
        const std::filesystem::path native(path);
        const auto entries = real_.ListFolder(native.parent_path().string());
        const std::string name = UpperCase(native.filename().string());
        for (const FolderEntry& entry : entries.value_or(std::vector<FolderEntry>{})) {
            if (UpperCase(entry.name) == name) {
                return entry.status;
            }
        }
        return {};
    }
    bool identities_;
};

// On a case-blind disk a sibling that names a file in another letter case uses it.
TEST(SiblingGuard, AnotherLetterCaseOnACaseBlindDiskGuardsTheFile) {
    for (const bool identities : {true, false}) {
        for (const bool full : {false, true}) {
            GuardFolder g;
            g.folder.Write("take.wav", "take");
            g.folder.Write("Alt.rpp",
                           test::RppProject({full ? g.folder.Text() + "TAKE.WAV" : "Take.WAV"}));
            const CaseBlindFiles files(identities);
            const ScanResult result = ScanFolder(g.Request(), files);
            EXPECT_EQ(GuardFolder::Entry(result, "take.wav").GuardedBy(), "Alt.rpp")
                << "identities " << identities << ", full path " << full;
            EXPECT_FALSE(IsGuarded(GuardFolder::Entry(result, "Free.wav")));
        }
    }
}

// The folder listed before the scan (as the command line lists it): the siblings
// are parsed beside the scan's own session, and guard, tell and count as not read
// exactly as when the guard lists the folder itself.
// What a scan with the guard tells: each listed entry's marks, the diagnostics,
// the sessions not read and the siblings read.
std::vector<std::string> GuardMarks(const ScanResult& result) {
    std::vector<std::string> out;
    for (const OtherEntry& entry : result.other.Entries()) {
        out.push_back(std::string(entry.Text()) + "|" + entry.GuardedBy() + "|" +
                      std::to_string(entry.GuardedByMore()) + "|" + entry.BackupUse());
    }
    for (const ScanDiagnostic& diagnostic : result.diagnostics) {
        out.push_back(diagnostic.session + "|" + diagnostic.text);
    }
    for (const std::string& path : result.sessionsNotRead) {
        out.push_back("not read " + path);
    }
    for (const SessionRead& sibling : result.siblings) {
        out.push_back(sibling.path + "|" + std::to_string(static_cast<int>(sibling.status)));
    }
    return out;
}

TEST(SiblingGuard, SiblingsParsedBesideTheScanGuardAsBefore) {
    GuardFolder g;
    for (int i = 0; i < 12; ++i) {
        const std::string take = "Take" + std::to_string(i) + ".wav";
        g.folder.Write("Alt" + std::to_string(i) + ".rpp", test::RppProject({take, "Free.wav"}));
        g.folder.Write(take, "t");
    }
    g.folder.Write("Broken.rpp", "not a project\n");
    const std::string whole = test::RppProject({"Cut.wav"});
    g.folder.Write("Cut.rpp", whole.substr(0, whole.size() - 2));
    g.folder.Write("Cut.wav", "c");
    g.folder.Write("Other.sesx", test::SesxSession({g.folder.Text() + "Main.wav"}));
    g.folder.Write("Main.rpp-bak", test::RppProject({"Old.wav"}));
    g.folder.Write("Old.wav", "o");
    g.folder.Write("Backups/Main-1.rpp-bak", test::RppProject({"Older.wav"}));
    g.folder.Write("Older.wav", "o");

    const auto marks = GuardMarks;
    const std::vector<std::string> expected = marks(g.Scan());
    FolderListings listings(g.fileSystem);
    ASSERT_NE(listings.Listing(g.folder.Path().string()), nullptr);
    ScanProgress silent;
    EXPECT_EQ(marks(ScanFolder(g.Request(), listings, silent)), expected);
    EXPECT_EQ(GuardFolder::Entry(g.Scan(), "Free.wav").GuardedByMore(), 11);
}

// Marks made once and shared between entries say for each entry what marks made
// one by one say: the first user, the count of more, the backup; an entry marked
// already keeps what it had beside the new mark.
TEST(SiblingGuard, SharedMarksAreTheMarksMadeOneByOne) {
    auto fill = [](SessionGuard& guard) {
        guard.AddSessionUse({1, 10}, "", 0, "A.rpp");
        guard.AddSessionUse({1, 11}, "", 0, "A.rpp");
        guard.AddSessionUse({1, 10}, "", 1, "B.rpp");
        guard.AddSessionUse({1, 12}, "", 1, "B.rpp");
        guard.AddSessionUse({}, "/Folder/Gone.wav", 2, "C.rpp");
        guard.AddBackupUse({1, 13}, "", 3, "A.rpp-bak");
        guard.AddBackupUse({1, 10}, "", 3, "A.rpp-bak");
    };
    SessionGuard oneByOne;
    fill(oneByOne);
    SessionGuard shared;
    fill(shared);
    shared.ShareMarks();
    struct Case {
        FileIdentity identity;
        std::string path;
        bool markedBefore = false;
    };
    const std::vector<Case> cases{{{1, 10}, "/Folder/Ten.wav"},
                                  {{1, 11}, "/Folder/Eleven.wav"},
                                  {{1, 12}, "/Folder/Twelve.wav"},
                                  {{1, 13}, "/Folder/Thirteen.wav"},
                                  {{}, "/Folder/gone.wav"},
                                  {{1, 14}, "/Folder/Free.wav"},
                                  {{1, 13}, "/Folder/Thirteen.wav", true},
                                  {{1, 12}, "/Folder/Twelve.wav", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        OtherEntry first(FileNameOf(c.path), c.path, 1, false, c.identity);
        OtherEntry second = first;
        if (c.markedBefore) {
            first.SetGuardedBy("Earlier.rpp", 3);
            second.SetGuardedBy("Earlier.rpp", 3);
        }
        oneByOne.Mark(first, FileNameOf(c.path));
        shared.Mark(second, FileNameOf(c.path));
        EXPECT_EQ(second.GuardedBy(), first.GuardedBy());
        EXPECT_EQ(second.GuardedByMore(), first.GuardedByMore());
        EXPECT_EQ(second.BackupUse(), first.BackupUse());
        EXPECT_EQ(IsGuarded(second), IsGuarded(first));
    }
    OtherEntry ten("Ten.wav", "/Folder/Ten.wav", 1, false, {1, 10});
    shared.Mark(ten, "Ten.wav");
    EXPECT_EQ(ten.GuardedBy(), "A.rpp");
    EXPECT_EQ(ten.GuardedByMore(), 1);
}

}  // namespace
}  // namespace orphanix

namespace orphanix {
namespace {

// The real file system, whose listing of the session folder gives its names at
// once and its statuses only after the sibling `target` was read as a file it
// can name (the early read), and then changed by `change`; its whole reads are
// counted by path.
class ChangedAfterItsEarlyRead final : public test::ForwardingFileSystem {
  public:
    ChangedAfterItsEarlyRead(std::string folder, std::string target, std::function<void()> change)
        : folder_(std::move(folder)), target_(std::move(target)), change_(std::move(change)) {}

    bool ListFolderPackedAside(const std::string& folder, PackedFolder& out,
                               PendingStatuses& statuses) const override {
        if (!real_.ListFolderPacked(folder, out)) {
            return false;
        }
        if (folder != folder_) {
            return true;
        }
        std::vector<std::thread> readers;
        readers.emplace_back([this, &out] {
            {
                std::unique_lock<std::mutex> held(lock_);
                changed_.wait_for(held, std::chrono::seconds(10), [this] { return done_; });
            }
            for (std::size_t i = 0; i < out.Size(); ++i) {
                out.SetStatus(i, real_.Status(folder_ + "/" + std::string(out.NameAt(i))));
            }
        });
        statuses.Hold(std::move(readers));
        return true;
    }

    std::optional<std::string> ReadAllOpened(const std::string& path,
                                             std::optional<FileStatus>& opened,
                                             std::string* error = nullptr) const override {
        std::optional<std::string> bytes = real_.ReadAllOpened(path, opened, error);
        if (path == target_) {
            const std::lock_guard<std::mutex> held(lock_);
            EXPECT_TRUE(bytes && opened) << "read early as a plain file";
            change_();
            done_ = true;
            changed_.notify_all();
        }
        return bytes;
    }

    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override {
        {
            const std::lock_guard<std::mutex> held(lock_);
            ++reads_[path];
        }
        return real_.ReadAll(path, error);
    }

    int ReadsOf(const std::string& path) const {
        const std::lock_guard<std::mutex> held(lock_);
        const auto found = reads_.find(path);
        return found == reads_.end() ? 0 : found->second;
    }
    bool Changed() const {
        const std::lock_guard<std::mutex> held(lock_);
        return done_;
    }

  private:
    std::string folder_;
    std::string target_;
    std::function<void()> change_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    mutable bool done_ = false;
    mutable std::map<std::string, int> reads_;
};

struct ChangeCase {
    std::string label;
    // Changes Alt.rpp of the folder; gives the take that its new form guards, if any.
    std::function<std::string(const TempFolder&)> change;
};

class SiblingChangedAfterItsEarlyRead : public testing::TestWithParam<ChangeCase> {};

// A sibling read from the folder's names, before its status was in, is used only
// where the status shows the very file that was read: one replaced or rewritten is
// read again, one that became a folder or a link to one is no sibling, one that
// became a link to another project is read through the link; every result is the
// one a scan of the changed folder gives.
TEST_P(SiblingChangedAfterItsEarlyRead, IsReadAgainOrLeftOutAsTheFolderNowShows) {
    GuardFolder g;
    g.folder.Write("Alt.rpp", test::RppProject({"Before.wav"}));
    g.folder.Write("Kept.rpp", test::RppProject({"Kept.wav"}));
    for (const char* take : {"Before.wav", "After.wav", "Kept.wav", "Linked.wav"}) {
        g.folder.Write(take, "t");
    }
    std::string guarded;
    const std::string folder = g.folder.Path().string();
    ChangedAfterItsEarlyRead files(folder, folder + "/Alt.rpp",
                                   [&] { guarded = GetParam().change(g.folder); });
    const std::vector<std::string> found = GuardMarks(ScanFolder(g.Request(), files));
    ASSERT_TRUE(files.Changed());

    test::ForwardingFileSystem plain;  // reads nothing early
    EXPECT_EQ(found, GuardMarks(ScanFolder(g.Request(), plain)));
    const ScanResult again = ScanFolder(g.Request(), plain);
    EXPECT_EQ(GuardFolder::Entry(again, "Before.wav").GuardedBy(), "");
    EXPECT_EQ(GuardFolder::Entry(again, "Kept.wav").GuardedBy(), "Kept.rpp");
    if (!guarded.empty()) {
        EXPECT_EQ(GuardFolder::Entry(again, guarded).GuardedBy(), "Alt.rpp");
    }
    EXPECT_EQ(files.ReadsOf(folder + "/Alt.rpp"), guarded.empty() ? 0 : 1);
    EXPECT_EQ(files.ReadsOf(folder + "/Kept.rpp"), 0) << "the early read of an unchanged one";
}

// A sibling parsed early finds the files it names by name from the listing's names
// before their statuses are in; an entry that then is no plain file (a folder, a
// link to one, a dangling link) or that the listing lacks is resolved as the scan
// resolves it, so the marks are those of a scan that reads nothing early, with the
// folder listed first or not.
TEST(SiblingGuard, NamesFoundBeforeTheStatusesGuardAsAScanWithoutEarlyReads) {
    namespace fs = std::filesystem;
    GuardFolder g;
    g.folder.Write("Take.wav", "t");
    g.folder.Write("Dir.wav/Inside.wav", "i");
    fs::create_symlink(g.folder.Path() / "Take.wav", g.folder.Path() / "Link.wav");
    fs::create_symlink(g.folder.Path() / "Nowhere.wav", g.folder.Path() / "Gone.wav");
    fs::create_directory_symlink(g.folder.Path() / "Dir.wav", g.folder.Path() / "DirLink.wav");
    const std::vector<std::string> named = {
        "Take.wav",       "Dir.wav",     "Link.wav", "Gone.wav",
        "DirLink.wav",    "Missing.wav", "Free.wav", g.folder.Text() + "Take.wav",
        "Sub/../Take.wav"};
    g.folder.Write("Alt.rpp", test::RppProject(named));
    g.folder.Write("Other.rpp", test::RppProject({"Take.wav", "Gone.wav"}));

    test::ForwardingFileSystem plain;  // reads nothing early
    const std::vector<std::string> expected = GuardMarks(ScanFolder(g.Request(), plain));
    const ScanResult early = g.Scan();
    EXPECT_EQ(GuardMarks(early), expected);
    // Take.wav is listed once, under the link's name, which comes first.
    EXPECT_EQ(GuardFolder::Entry(early, "Link.wav").GuardedBy(), "Alt.rpp");
    EXPECT_EQ(GuardFolder::Entry(early, "Link.wav").GuardedByMore(), 1);
    EXPECT_EQ(GuardFolder::Entry(early, "Free.wav").GuardedBy(), "Alt.rpp");
    FolderListings listings(g.fileSystem);
    ASSERT_NE(listings.Listing(g.folder.Path().string()), nullptr);
    ScanProgress silent;
    EXPECT_EQ(GuardMarks(ScanFolder(g.Request(), listings, silent)), expected);
}

// The real file system, which reads the scan's own project only after a pause:
// with the folder listed first, every sibling is parsed, identified and folded
// into a guard of its own before the scan takes any.
class SlowOwnProject final : public test::ForwardingFileSystem {
  public:
    explicit SlowOwnProject(std::string own) : own_(std::move(own)) {}

    bool ListFolderPackedAside(const std::string& folder, PackedFolder& out,
                               PendingStatuses& statuses) const override {
        return real_.ListFolderPackedAside(folder, out, statuses);
    }
    std::optional<std::string> ReadAllOpened(const std::string& path,
                                             std::optional<FileStatus>& opened,
                                             std::string* error = nullptr) const override {
        return real_.ReadAllOpened(path, opened, error);
    }
    std::optional<std::string> ReadAll(const std::string& path,
                                       std::string* error = nullptr) const override {
        if (path == own_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return real_.ReadAll(path, error);
    }

  private:
    std::string own_;
};

// Siblings folded into a guard before the scan takes them give the marks a scan
// that reads nothing early gives: all of them, the first few where one needs the
// resolver (a path through a sub-folder), and none where a binary session comes
// between them (the guard's order is the listing's).
TEST(SiblingGuard, SiblingsFoldedAheadGuardAsAScanWithoutEarlyReads) {
    const std::vector<std::vector<std::pair<std::string, std::vector<std::string>>>> folders = {
        {{"A.rpp", {"Take.wav", "Free.wav"}}, {"B.rpp", {"Take.wav"}}, {"C.rpp-bak", {"Old.wav"}}},
        {{"A.rpp", {"Take.wav"}}, {"B.rpp", {"Sub/../Free.wav"}}, {"C.rpp", {"Old.wav"}}},
        {{"A.rpp", {"Take.wav"}}, {"B.ses", {"Free.wav"}}, {"C.rpp", {"Old.wav", "Take.wav"}}},
    };
    for (const auto& siblings : folders) {
        GuardFolder g;
        for (const char* take : {"Take.wav", "Old.wav"}) {
            g.folder.Write(take, "t");
        }
        std::filesystem::create_directory(g.folder.Path() / "Sub");
        for (const auto& [name, takes] : siblings) {
            g.folder.Write(
                name, name.ends_with(".ses") ? test::SesSession(takes) : test::RppProject(takes));
        }
        SCOPED_TRACE(siblings[1].first + " " + siblings[1].second.front());
        test::ForwardingFileSystem plain;  // reads nothing early
        const std::vector<std::string> expected = GuardMarks(ScanFolder(g.Request(), plain));
        SlowOwnProject slow(g.folder.Text() + "Main.rpp");
        FolderListings listings(slow);
        ASSERT_NE(listings.Listing(g.folder.Path().string()), nullptr);
        ScanProgress silent;
        EXPECT_EQ(GuardMarks(ScanFolder(g.Request(), listings, silent)), expected);
    }
}

void Replace(const TempFolder& folder, const std::string& bytes) {
    folder.Write("Alt.new", bytes);
    std::filesystem::rename(folder.Path() / "Alt.new", folder.Path() / "Alt.rpp");
}

INSTANTIATE_TEST_SUITE_P(
    SiblingGuard, SiblingChangedAfterItsEarlyRead,
    testing::Values(ChangeCase{"ReplacedUnderItsName",
                               [](const TempFolder& folder) {
                                   Replace(folder, test::RppProject({"After.wav"}));
                                   return std::string("After.wav");
                               }},
                    ChangeCase{
                        "RewrittenInPlace",
                        [](const TempFolder& folder) {
                            folder.Write("Alt.rpp", test::RppProject({"After.wav", "Free.wav"}));
                            return std::string("After.wav");
                        }},
                    ChangeCase{"BecameAFolder",
                               [](const TempFolder& folder) {
                                   std::filesystem::remove(folder.Path() / "Alt.rpp");
                                   std::filesystem::create_directory(folder.Path() / "Alt.rpp");
                                   return std::string();
                               }},
                    ChangeCase{"BecameALinkToAFolder",
                               [](const TempFolder& folder) {
                                   std::filesystem::create_directory(folder.Path() / "Inside");
                                   std::filesystem::remove(folder.Path() / "Alt.rpp");
                                   std::filesystem::create_directory_symlink(
                                       folder.Path() / "Inside", folder.Path() / "Alt.rpp");
                                   return std::string();
                               }},
                    ChangeCase{"BecameALinkToAnotherProject",
                               [](const TempFolder& folder) {
                                   const std::string elsewhere =
                                       folder
                                           .Write("Inside/Linked.rpp",
                                                  test::RppProject({folder.Text() + "Linked.wav"}))
                                           .string();
                                   std::filesystem::remove(folder.Path() / "Alt.rpp");
                                   std::filesystem::create_symlink(elsewhere,
                                                                   folder.Path() / "Alt.rpp");
                                   return std::string("Linked.wav");
                               }}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return param.param.label; });

}  // namespace
}  // namespace orphanix
