// SPDX-License-Identifier: GPL-3.0-or-later
// A move with its manifest, and the restore from it: each kind of outcome, the
// file that an overwrite replaces, and a round trip over the demo folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fileops/RestoreFixture.h"
#include "platform/FreedesktopTrash.h"

namespace orphanix::test {
namespace {

namespace fs = std::filesystem;

using RestoreRunTest = RestoreFixture;

// The real file system, copying as one that tells no hash of its copies.
class CopiesWithoutHash final : public ForwardingFileSystem {
  public:
    // Leaves copyHash as the caller set it and calls the real copy without it. The bytes are
    // copied as usual, but the caller gets no hash and the manifest has to read the copy back.
    FileOpResult CopyHeld(const HeldFile& from, const FolderHandle& to, const std::string& name,
                          bool overwrite, const std::function<FileOpResult()>& beforePlacing,
                          std::optional<ContentHash>* copyHash = nullptr) override {
        (void)copyHash;
        return real_.CopyHeld(from, to, name, overwrite, beforePlacing);
    }
};

// Looks at the manifest twice: from inside the trashing, while the source still exists, and after
// the run, when the entry also says where the source went.
TEST_F(RestoreRunTest, ManifestNamesEachFileBeforeItsSourceGoes) {
    AddFile("a.wav", "alpha");
    AddFile("b.wav", "bravo!");
    std::vector<std::string> seen;
    trash_.beforeTrash = [&](const std::string& path) {
        // The manifest is on the disk, naming the file, as the source is about to go.
        const std::string text = Read(manifest_->Path());
        // Searches for the path as plain text, which works because these names hold nothing that
        // JSON has to escape.
        EXPECT_NE(text.find("\"from\":\"" + path + "\""), std::string::npos) << text;
        seen.push_back(path);
    };
    const MoveResults& results = MoveWithManifest();
    ASSERT_EQ(results.filesMoved, 2);
    // Without this the test would pass even if the hook had never been called.
    EXPECT_EQ(seen.size(), 2u);
    const std::string name = fs::path(ManifestPath()).filename().string();
    // The fixture's clock stands still, so the name is known to the millisecond.
    EXPECT_EQ(name, "orphanix-move-20240615T103000.000Z.jsonl");
    EXPECT_EQ(fs::path(ManifestPath()).parent_path(), TargetPath());

    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(ManifestPath(), error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->format, 1);
    EXPECT_TRUE(manifest->ended);
    ASSERT_EQ(manifest->entries.size(), 2u);
    const ManifestEntry& first = manifest->entries[0];
    EXPECT_EQ(first.from, (SessionPath() / "a.wav").string());
    EXPECT_EQ(first.to, (TargetPath() / "a.wav").string());
    EXPECT_EQ(first.size, 5);
    EXPECT_EQ(first.hash, HashOfBytes("alpha"));
    // The entry was already on the disk when the hook ran, before the source had gone. That it
    // reads as trashed now shows that the state was added afterwards.
    EXPECT_EQ(first.source, SourceState::Trashed);
    EXPECT_TRUE(fs::exists(first.trash)) << first.trash;
    EXPECT_TRUE(fs::exists(first.trashInfo)) << first.trashInfo;
}

// The hash of each copy is the same whether the copy told it, hashing what it
// wrote, or the manifest read the copy back; a file of several pieces included.
TEST_F(RestoreRunTest, EachCopyIsHashedWhetherTheCopyTellsItsHashOrNot) {
    // 2097155 bytes. The 3 beyond the 2 MiB leave a short last piece when the file is read in
    // pieces of an even size.
    std::string large(2 * 1024 * 1024 + 3, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        // Makes bytes that keep changing: 0, then 7919 >> 5 = 247, then 494, which is 238 as a
        // byte. A piece that is lost, doubled or out of place changes the hash.
        large[i] = static_cast<char>((i * 7919) >> 5);
    }
    CopiesWithoutHash withoutHash;
    for (const bool tellsHash : {true, false}) {
        SCOPED_TRACE(tellsHash ? "the copy tells its hash" : "the copy is read back");
        // The second round uses the same names. Without this the entries of the first round would
        // still be listed. The restore at the end of each round takes the copies out of the
        // target, so no name is taken there either.
        state_.UnusedFiles.Clear();
        AddFile("a.wav", "alpha");
        AddFile("b.wav", large);
        AddFile("empty.wav", "");
        // The cast gives both arms the type FileSystem&, so the object itself is passed on and no
        // copy of it is made.
        ASSERT_EQ(
            MoveWithManifest(tellsHash ? static_cast<FileSystem&>(files_) : withoutHash).filesMoved,
            3);
        std::string error;
        const std::optional<Manifest> manifest = ReadManifest(ManifestPath(), error);
        ASSERT_TRUE(manifest) << error;
        ASSERT_EQ(manifest->entries.size(), 3u);
        EXPECT_EQ(manifest->entries[0].hash, HashOfBytes("alpha"));
        EXPECT_EQ(manifest->entries[1].hash, HashOfBytes(large));
        // An empty file has a hash too, the one of no bytes, and so goes through the same check as
        // the others.
        EXPECT_EQ(manifest->entries[2].hash, HashOfBytes(""));
        const RestoreResults& restored = Restore();
        ASSERT_EQ(restored.records.size(), 3u);
        for (const RestoreRecord& record : restored.records) {
            EXPECT_EQ(record.outcome, RestoreOutcome::Restored) << record.detail;
        }
        EXPECT_EQ(Read(SessionPath() / "b.wav"), large);
    }
}

// Bytes of a recording large enough that its copy is hashed while the next file
// is copied, each `seed` its own.
std::string LargeTake(int seed) {
    // The seed changes the length as well as the bytes: 614401 for seed 1 and 614402 for seed 2.
    // No two takes can be mixed up unnoticed.
    std::string bytes(600 * 1024 + static_cast<std::size_t>(seed), '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7919 + static_cast<std::size_t>(seed) * 31) >> 3);
    }
    return bytes;
}

// Large and small files in turn: each source goes only once the manifest names it
// with its copy's hash, the sources go in list order, and the records, the
// manifest and a restore come out as for one file after another.
TEST_F(RestoreRunTest, LargeCopiesAreWrittenDownInOrderEachBeforeItsSourceGoes) {
    // Two large files follow each other, then a small one comes after a large one and an empty one
    // lies between two large ones. A small file is ready sooner than the large one before it, yet
    // has to wait its turn.
    const std::vector<std::pair<std::string, std::string>> takes = {
        {"a.wav", LargeTake(1)}, {"b.wav", LargeTake(2)}, {"c.wav", "small"},
        {"d.wav", LargeTake(3)}, {"e.wav", ""},           {"f.wav", LargeTake(4)}};
    for (const auto& [name, bytes] : takes) {
        AddFile(name, bytes);
    }
    std::vector<std::string> trashed;
    trash_.beforeTrash = [&](const std::string& path) {
        const std::string name = fs::path(path).filename().string();
        const auto take = std::find_if(takes.begin(), takes.end(),
                                       [&](const auto& t) { return t.first == name; });
        // Leaves only the lambda, not the test, but that is enough to keep the end iterator from
        // being used below.
        ASSERT_NE(take, takes.end()) << path;
        const std::string text = Read(manifest_->Path());
        EXPECT_NE(text.find("\"from\":\"" + path + "\""), std::string::npos) << name;
        // Looks through the whole manifest for the hash, so it relies on each take having contents
        // of its own.
        EXPECT_NE(text.find(HashOfBytes(take->second).Hex()), std::string::npos) << name;
        EXPECT_EQ(Read(TargetPath() / name), take->second) << name;
        trashed.push_back(name);
    };
    const MoveResults& results = MoveWithManifest();
    EXPECT_EQ(results.filesMoved, 6);
    EXPECT_EQ(trashed,
              (std::vector<std::string>{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav", "f.wav"}));
    ASSERT_EQ(results.records.size(), takes.size());
    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(ManifestPath(), error);
    ASSERT_TRUE(manifest) << error;
    ASSERT_EQ(manifest->entries.size(), takes.size());
    for (std::size_t i = 0; i < takes.size(); ++i) {
        SCOPED_TRACE(takes[i].first);
        EXPECT_EQ(results.records[i].text, takes[i].first);
        EXPECT_EQ(results.records[i].outcome, MoveOutcome::MovedSourceTrashed);
        // Entries are numbered from 1 in the manifest, while the records are indexed from 0.
        EXPECT_EQ(manifest->entries[i].entry, static_cast<int>(i + 1));
        EXPECT_EQ(manifest->entries[i].to, (TargetPath() / takes[i].first).string());
        EXPECT_EQ(manifest->entries[i].hash, HashOfBytes(takes[i].second));
        EXPECT_EQ(manifest->entries[i].source, SourceState::Trashed);
    }
    const RestoreResults& restored = Restore();
    ASSERT_EQ(restored.records.size(), takes.size());
    for (const auto& [name, bytes] : takes) {
        EXPECT_EQ(Read(SessionPath() / name), bytes) << name;
    }
}

// A large file whose copy is in place is checked again before its source goes,
// after the next file is copied: replaced meanwhile, it stays and its copy goes,
// and the run goes on.
TEST_F(RestoreRunTest, ALargeFileReplacedWhileTheNextIsCopiedStaysAndItsCopyGoes) {
    AddFile("first.wav", "first");
    const fs::path take = AddFile("a.wav", LargeTake(1));
    AddFile("b.wav", LargeTake(2));
    ActingFileSystem acting;
    // Called with the name of the file being copied. While b.wav is copied, the copy of a.wav is
    // already in place but its source has not gone yet, and that is the gap this test is about.
    acting.duringCopy = [&](const std::string& name) {
        if (name == "b.wav") {
            ASSERT_EQ(Read(TargetPath() / "a.wav"), LargeTake(1)) << "the copy is in place";
            const fs::path beside = SessionPath() / ".saving";
            test::WriteFileBytes(beside, "the new version");
            // The rename puts another file under the old path in one step. The run has to notice
            // that the path no longer leads to the file it copied, or it would trash the new
            // version.
            fs::rename(beside, take);
        }
    };
    const MoveResults& results = MoveWithManifest(acting);
    ASSERT_EQ(results.records.size(), 3u);
    EXPECT_EQ(results.records[1].outcome, MoveOutcome::Failed);
    EXPECT_EQ(results.records[1].errorText, kFileChangedText);
    // The copy was made and then taken away again, so none of its bytes count as moved.
    EXPECT_EQ(results.records[1].bytes, 0);
    EXPECT_EQ(Read(take), "the new version");
    EXPECT_FALSE(fs::exists(TargetPath() / "a.wav"));
    EXPECT_EQ(results.records[2].outcome, MoveOutcome::MovedSourceTrashed) << "the run goes on";
    EXPECT_EQ(results.filesMoved, 2);
    // 5 bytes of first.wav and 614402 of b.wav make 614407. a.wav adds nothing.
    EXPECT_EQ(results.bytesMoved, static_cast<std::int64_t>(5 + LargeTake(2).size()));
    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(ManifestPath(), error);
    ASSERT_TRUE(manifest) << error;
    ASSERT_EQ(manifest->entries.size(), 3u);
    // The entry was written before the source was checked again, so it stays in the manifest and
    // is marked instead of vanishing from it.
    EXPECT_EQ(manifest->entries[1].source, SourceState::CopyRemoved);
    EXPECT_EQ(manifest->entries[2].source, SourceState::Trashed);
}

TEST_F(RestoreRunTest, ASecondRunOfTheSameMomentGetsAnotherName) {
    AddFile("a.wav", "alpha");
    MoveWithManifest();
    const std::string first = ManifestPath();
    // Puts the copy back by hand, which frees its name in the target for the second run. The first
    // manifest stays there, and with the clock standing still its name is the one the second run
    // would have chosen.
    fs::rename(TargetPath() / "a.wav", SessionPath() / "a.wav");
    state_.UnusedFiles.Clear();
    AddFile("a.wav", "alpha");
    MoveWithManifest();
    EXPECT_NE(ManifestPath(), first);
    EXPECT_EQ(fs::path(ManifestPath()).filename(), "orphanix-move-20240615T103000.000Z-2.jsonl");
    // The later manifest comes first, although both carry the same time. The names alone would not
    // give this when sorted downwards, because '-' comes before '.' in ASCII.
    EXPECT_EQ(ManifestsIn(Target()).front(), ManifestPath());
}

TEST_F(RestoreRunTest, NameNotUtf8IsKeptByteForByte) {
    // The bytes ff and fe do not occur in UTF-8, so this name cannot stand in a JSON string as it
    // is. The manifest keeps the path under a key of its own, in base64.
    const std::string name = std::string("take\xff\xfe") + ".wav";
    AddFile(name, "odd name");
    MoveWithManifest();
    const std::string text = Read(ManifestPath());
    EXPECT_NE(text.find("\"from_b64\":"), std::string::npos) << text;
    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(ManifestPath(), error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->entries.at(0).from, (SessionPath() / name).string());
    EXPECT_EQ(Restore().records.at(0).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Read(SessionPath() / name), "odd name");
}

// Quotes and control bytes, alone, in runs and at either end of a name, are
// escaped in the manifest's JSON and read back as the same bytes.
TEST_F(RestoreRunTest, NamesThatNeedEscapesAreWrittenAndReadBackExactly) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\"quoted\".wav", "\\\"quoted\\\".wav"},
        {"tab\there\x01.wav", "tab\\u0009here\\u0001.wav"},
        {"\x1f\"\".wav", "\\u001f\\\"\\\".wav"},
    };
    for (const auto& [name, written] : cases) {
        AddFile(name, "take");
    }
    MoveWithManifest();
    const std::string text = Read(ManifestPath());
    std::string error;
    const std::optional<Manifest> manifest = ReadManifest(ManifestPath(), error);
    ASSERT_TRUE(manifest) << error;
    ASSERT_EQ(manifest->entries.size(), cases.size());
    for (const auto& [name, written] : cases) {
        // The slash before and the quote after tie the search to the whole last name, so a name
        // that is escaped only in part does not match.
        EXPECT_NE(text.find("/" + written + "\""), std::string::npos) << written << "\n" << text;
        const bool found = std::any_of(manifest->entries.begin(), manifest->entries.end(),
                                       [&](const ManifestEntry& entry) {
                                           return entry.from == (SessionPath() / name).string() &&
                                                  entry.to == (TargetPath() / name).string();
                                       });
        EXPECT_TRUE(found) << name;
    }
}

// All three files have the name of a manifest, so what they hold has to decide. An empty file and
// one cut off within its first line count as a run that had no time to move a file. Other text is
// refused with an error.
TEST_F(RestoreRunTest, ManifestOfARunKilledAsItBeganHoldsNothingToRestore) {
    const fs::path empty = TargetPath() / "orphanix-move-20240615T103000.000Z.jsonl";
    const fs::path cut = TargetPath() / "orphanix-move-20240615T103000.000Z-2.jsonl";
    const fs::path other = TargetPath() / "orphanix-move-20240615T103000.000Z-3.jsonl";
    // The temporary stream creates the file and closes it at the end of the statement, with
    // nothing written.
    std::ofstream(empty, std::ios::binary).flush();
    std::ofstream(cut, std::ios::binary) << "{\"type\":\"run\",\"for";
    std::ofstream(other, std::ios::binary) << "some notes\n";
    std::string error;
    ASSERT_TRUE(ReadManifest(empty.string(), error)) << error;
    ASSERT_TRUE(ReadManifest(cut.string(), error)) << error;
    EXPECT_TRUE(ReadManifest(empty.string(), error)->entries.empty());
    EXPECT_FALSE(ReadManifest(other.string(), error));
    EXPECT_EQ(error, "This is no manifest of a move: " + other.string());
}

TEST_F(RestoreRunTest, SourceInTheTrashComesBackAndLeavesTheTrashEmpty) {
    const fs::path file = AddFile("a.wav", "alpha");
    // Taken before the move, to show below that the file comes back with its old time and not with
    // that of the restore.
    const auto time = fs::last_write_time(file);
    MoveWithManifest();
    ASSERT_FALSE(fs::exists(file));
    // The file and its information file.
    ASSERT_EQ(TrashCount(), 2u);
    const RestoreResults& results = Restore();
    ASSERT_EQ(results.records.size(), 1u);
    EXPECT_EQ(results.records[0].outcome, RestoreOutcome::Restored) << results.records[0].detail;
    EXPECT_EQ(Read(file), "alpha");
    EXPECT_EQ(fs::last_write_time(file), time);
    // The quarantine copy goes once the source is back, so one file remains and not two.
    EXPECT_FALSE(fs::exists(TargetPath() / "a.wav"));
    EXPECT_EQ(TrashCount(), 0u);
    const std::string log = RestoreLogText(results, locale_);
    EXPECT_NE(log.find("Restoring..." + file.string() + "...OK - 5 bytes restored.\r\n"),
              std::string::npos)
        << log;
    // The manifest holds the restore: another one does nothing.
    EXPECT_EQ(Restore().records.at(0).outcome, RestoreOutcome::AlreadyRestored);
    EXPECT_EQ(Read(file), "alpha");
}

TEST_F(RestoreRunTest, SourceDeletedForGoodIsSaidSoAndComesBack) {
    const fs::path file = AddFile("a.wav", "alpha");
    AddFile("b.wav", "bravo");
    // Only a.wav is refused, so the same run has one source that was deleted and one that was
    // trashed.
    trash_.refused = {"a.wav"};
    const MoveResults& moved = MoveWithManifest();
    ASSERT_EQ(moved.records.at(0).outcome, MoveOutcome::MovedSourceDeleted);
    EXPECT_EQ(moved.filesDeleted, 1);
    const std::string log = MoveLogText(moved, locale_);
    EXPECT_NE(log.find(Line("a.wav",
                            "...OK - 5 bytes moved.  The source could not go to the trash and "
                            "was deleted after its copy was checked.")),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(Line("b.wav", "...OK - 5 bytes moved.")), std::string::npos) << log;
    EXPECT_NE(log.find("Sources Deleted for Good: 1\r\n"), std::string::npos) << log;

    std::string error;
    EXPECT_EQ(ReadManifest(ManifestPath(), error)->entries.at(0).source, SourceState::Deleted);
    const RestoreResults& results = Restore();
    EXPECT_EQ(results.records.at(0).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(results.records.at(1).outcome, RestoreOutcome::Restored);
    // Nothing of a.wav went to the trash, so these bytes can only come from the quarantine copy.
    EXPECT_EQ(Read(file), "alpha");
    EXPECT_EQ(TrashCount(), 0u);
}

TEST_F(RestoreRunTest, CopyThatNoLongerMatchesItsHashIsNotRestored) {
    const fs::path file = AddFile("a.wav", "alpha");
    MoveWithManifest();
    {
        // The block closes the stream, so that the bytes are on the disk before the restore reads
        // them. With the length unchanged, a comparison of sizes would notice nothing.
        std::ofstream(TargetPath() / "a.wav", std::ios::binary) << "ALPHA";  // same size
    }
    const RestoreResults& results = Restore();
    EXPECT_EQ(results.records.at(0).outcome, RestoreOutcome::HashMismatch);
    // The source still lies whole in the trash, but the restore does not bring it back by itself
    // when the copy fails its check.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Read(TargetPath() / "a.wav"), "ALPHA");
    EXPECT_EQ(TrashCount(), 2u);  // the source stays in the trash
}

TEST_F(RestoreRunTest, FileInTheWayStaysUnlessAskedAndThenGoesToTheTrash) {
    const fs::path file = AddFile("a.wav", "alpha");
    MoveWithManifest();
    std::ofstream(file, std::ios::binary) << "new take";
    // The second argument asks for a dry run. Both dry runs tell what a restore would do with and
    // without replacing, and the checks below show that they changed nothing.
    EXPECT_EQ(Restore(false, true).records.at(0).outcome, RestoreOutcome::InTheWay);
    EXPECT_EQ(Restore(true, true).records.at(0).outcome, RestoreOutcome::WouldRestore);
    EXPECT_EQ(Restore().records.at(0).outcome, RestoreOutcome::InTheWay);
    EXPECT_EQ(Read(file), "new take");
    EXPECT_TRUE(fs::exists(TargetPath() / "a.wav"));

    const RestoreRecord record = Restore(true).records.at(0);
    EXPECT_EQ(record.outcome, RestoreOutcome::Restored) << record.detail;
    EXPECT_TRUE(record.inTheWayTrashed);
    EXPECT_EQ(Read(file), "alpha");
    // The one in the way is in the trash, with its information file.
    ASSERT_EQ(TrashCount(), 2u);
    // The count of 2 stands for a single file here. The source that the move trashed has left the
    // trash, so the first file found is the one that was in the way.
    EXPECT_EQ(Read(fs::directory_iterator(TrashFiles())->path()), "new take");
}

TEST_F(RestoreRunTest, FolderThatIsGoneIsMadeAgain) {
    const fs::path file = AddFile("Audio/Takes/a.wav", "alpha");
    MoveWithManifest();
    // Takes away both Audio and Takes, so the restore has to make two levels before it can place
    // the file.
    fs::remove_all(SessionPath() / "Audio");
    const RestoreRecord record = Restore().records.at(0);
    EXPECT_EQ(record.outcome, RestoreOutcome::Restored) << record.detail;
    EXPECT_EQ(Read(file), "alpha");
    EXPECT_EQ(TrashCount(), 0u);
}

TEST_F(RestoreRunTest, QuarantineCopyGoneIsReported) {
    AddFile("a.wav", "alpha");
    MoveWithManifest();
    // The source is still in the trash, but the restore goes by the quarantine copy and reports
    // that it is missing.
    fs::remove(TargetPath() / "a.wav");
    EXPECT_EQ(Restore().records.at(0).outcome, RestoreOutcome::CopyMissing);
}

TEST_F(RestoreRunTest, ReplacedFileGoesToTheTrashFirstAndComesBackOnRestore) {
    // Puts a file in the way at the destination. The move has to trash it before it places its
    // copy, and the restore has to undo both steps.
    temp_.Write("Moved/a.wav", "older copy");
    AddFile("a.wav", "alpha");
    asker_.answers = {OverwriteAnswer::Yes};
    const MoveResults& moved = MoveWithManifest();
    ASSERT_EQ(moved.records.at(0).outcome, MoveOutcome::MovedSourceTrashed);
    EXPECT_TRUE(moved.records.at(0).replaced);
    EXPECT_EQ(Read(TargetPath() / "a.wav"), "alpha");
    // The older copy is in the trash with its own information file, and recorded.
    ASSERT_FALSE(moved.records.at(0).replacedTrashPath.empty());
    EXPECT_EQ(Read(moved.records.at(0).replacedTrashPath), "older copy");
    // By the freedesktop rules the information file has the trashed file's name with ".trashinfo"
    // added. The name is taken from the record, because the source is called a.wav too and the two
    // cannot have the same name in the trash.
    EXPECT_EQ(TrashedOrigin((TrashInfo() /
                             (fs::path(moved.records.at(0).replacedTrashPath).filename().string() +
                              ".trashinfo"))
                                .string()),
              (TargetPath() / "a.wav").string());
    std::string error;
    const ManifestEntry entry = ReadManifest(ManifestPath(), error)->entries.at(0);
    EXPECT_TRUE(entry.replaced);
    EXPECT_EQ(entry.replacedTrash, moved.records.at(0).replacedTrashPath);

    EXPECT_EQ(Restore().records.at(0).outcome, RestoreOutcome::Restored);
    EXPECT_EQ(Read(SessionPath() / "a.wav"), "alpha");
    // The restored file leaves the target, and the file it had replaced takes its old place there
    // again.
    EXPECT_EQ(Read(TargetPath() / "a.wav"), "older copy");
    EXPECT_EQ(TrashCount(), 0u);
}

// The manifest names the information files where the trash says it wrote them,
// for the source and for the file it replaced; a trash that tells none gets the
// freedesktop place beside the file (the cases above).
TEST_F(RestoreRunTest, ManifestNamesTheInformationFilesTheTrashTells) {
    temp_.Write("Moved/a.wav", "older copy");
    AddFile("a.wav", "alpha");
    asker_.answers = {OverwriteAnswer::Yes};
    // A name that the freedesktop rule would not give, so finding it in the manifest shows that it
    // came from the trash. It has to be set before the move, which writes it down.
    trash_.tellsInfo = [](const TrashedEntry& entry) { return entry.file + ".told"; };
    const MoveResults& moved = MoveWithManifest();
    ASSERT_EQ(moved.records.at(0).outcome, MoveOutcome::MovedSourceTrashed);
    std::string error;
    const ManifestEntry entry = ReadManifest(ManifestPath(), error)->entries.at(0);
    EXPECT_EQ(entry.trashInfo, moved.records.at(0).trashPath + ".told");
    EXPECT_EQ(entry.replacedTrashInfo, moved.records.at(0).replacedTrashPath + ".told");
}

TEST_F(RestoreRunTest, ReplacedFileTheTrashRefusesIsKeptAndTheEntrySkipped) {
    temp_.Write("Moved/a.wav", "older copy");
    const fs::path file = AddFile("a.wav", "alpha");
    asker_.answers = {OverwriteAnswer::YesToAll};
    // Refusal goes by the last name, so it covers the older file in the target as well as the
    // source. For the file to be replaced there is no fallback to a delete: it stays, and the
    // entry is skipped before its source is touched.
    trash_.refused = {"a.wav"};
    const MoveResults& moved = MoveWithManifest();
    ASSERT_EQ(moved.records.at(0).outcome, MoveOutcome::Skipped);
    EXPECT_EQ(Read(TargetPath() / "a.wav"), "older copy");
    EXPECT_EQ(Read(file), "alpha");
    const std::string log = MoveLogText(moved, locale_);
    EXPECT_NE(log.find(Line("a.wav",
                            "...Skipped.  The file it would replace could not go to the "
                            "trash: The trash refused it")),
              std::string::npos)
        << log;
}

// Every file below `folder`: its relative name, bytes and modification time.
std::map<std::string, std::tuple<std::string, fs::file_time_type>> Snapshot(
    const fs::path& folder) {
    std::map<std::string, std::tuple<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out. A link to a file is followed and recorded with the bytes and time
        // of the file it leads to.
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = {
                RestoreFixture::Read(entry.path()), entry.last_write_time()};
        }
    }
    return files;
}

TEST_F(RestoreRunTest, MoveOfEveryOtherDemoFileThenRestoreLeavesTheFolderAsItWas) {
    const fs::path demo = temp_.Path() / "demo";
    // Works on a copy, so the examples themselves are not touched. Links are copied as links.
    fs::copy(fs::path(ORPHANIX_SOURCE_DIR) / "examples", demo,
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // Taken after the copying, because the copies may have other times than the examples.
    const auto before = Snapshot(demo);
    ASSERT_GT(before.size(), 4u);
    state_.SESFile.SetPath(demo.string());
    // Takes the first, third and fifth file and so on, in the sorted order of the map. With 5
    // files, the fewest allowed above, 3 are listed and 2 stay as neighbours that must not change.
    bool take = true;
    for (const auto& [relative, contents] : before) {
        if (take) {
            AddEntry(relative, (demo / relative).string());
        }
        take = !take;
    }
    const MoveResults& moved = MoveWithManifest();
    ASSERT_GT(moved.filesMoved, 1);
    // Shows that the move did change the folder. Without this, the comparison at the end would
    // also hold if nothing had happened.
    ASSERT_NE(Snapshot(demo), before);

    const RestoreResults& restored = Restore();
    for (const RestoreRecord& record : restored.records) {
        EXPECT_TRUE(RestoreDone(record.outcome)) << record.from << ": " << record.detail;
    }
    EXPECT_EQ(restored.filesRestored, moved.filesMoved);
    // Compares names, bytes and times at once, so a file that is missing, left over, changed or
    // given a new time makes it fail.
    EXPECT_EQ(Snapshot(demo), before);
    EXPECT_EQ(TrashCount(), 0u);
}

}  // namespace
}  // namespace orphanix::test
