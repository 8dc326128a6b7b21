// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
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

// Points XDG_DATA_HOME at `folder` for the life of the object, so that a move's
// trash is a test's own and never the user's.
class ScopedDataHome {
  public:
    // Saves the old value before overwriting it. qgetenv() returns an empty array for an unset
    // variable, hence the separate check whether it is set. The environment belongs to the whole
    // process, so two of these objects must not overlap unless they are nested.
    explicit ScopedDataHome(const fs::path& folder) {
        if (qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
            old_ = qgetenv("XDG_DATA_HOME");
        }
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(folder.string()));
    }
    // An unset variable is unset again rather than left empty, so later tests in the same process
    // see the environment as it was.
    ~ScopedDataHome() {
        if (old_) {
            qputenv("XDG_DATA_HOME", *old_);
        } else {
            qunsetenv("XDG_DATA_HOME");
        }
    }
    // A copy would restore the variable a second time, possibly while another object still relies
    // on its own value.
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;

  private:
    // Without a value when the variable was unset at construction; an empty array means it was set
    // but empty.
    std::optional<QByteArray> old_;
};

// A parse error is recorded but does not stop the test: the caller gets an empty object, and its
// own checks then fail on the absent values.
QJsonObject ParseObject(const std::string& out) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out;
    return document.object();
}

// The `key` of each object of an array, in order.
std::vector<std::string> Field(const QJsonArray& array, const QString& key) {
    std::vector<std::string> values;
    for (const auto& value : array) {
        // Going through QVariant turns numbers and booleans into text as well. An object without
        // the key adds an empty string, so the result is as long as the array.
        values.push_back(value.toObject().value(key).toVariant().toString().toStdString());
    }
    return values;
}

// A Reaper session that uses Used.wav, beside three files it does not use, and an
// empty target folder outside the session folder.
class MoveCommand : public testing::Test {
  protected:
    // The lengths matter to later checks: Old.wav has 6 bytes and Notes.txt 5, which gives the
    // byte counts in the log and in the JSON.
    void SetUp() override {
        temp_.Write("Song/Song.rpp", test::RppProject({"Used.wav"}));
        temp_.Write("Song/Used.wav", "RIFF-used");
        temp_.Write("Song/Old.wav", "RIFF..");
        temp_.Write("Song/Old.wav.reapeaks", "peaks");
        temp_.Write("Song/Notes.txt", "notes");
        fs::create_directory(Target());
    }

    fs::path Song() const { return temp_.Path() / "Song"; }
    fs::path Target() const { return temp_.Path() / "Target"; }
    // Follows the freedesktop.org trash layout, in which trashed files lie in Trash/files below
    // XDG_DATA_HOME. The path must match the folder given to dataHome_.
    fs::path Trash() const { return temp_.Path() / "share" / "Trash" / "files"; }
    std::string Session() const { return (Song() / "Song.rpp").string(); }

    // Puts `options` behind the session and --to. A test that must leave out --to calls RunCli
    // itself.
    CliRun Move(std::vector<std::string> options) const {
        std::vector<std::string> arguments{"move", Session(), "--to", Target().string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunCli(arguments);
    }

    test::TempFolder temp_;
    // Must be declared after temp_: members are built in order of declaration, and this one reads
    // temp_.Path(). Destruction runs the other way, so the environment is put back before the
    // folder object goes.
    ScopedDataHome dataHome_{temp_.Path() / "share"};
};

// The bytes end up in two places, the target and the trash, while the session folder loses the
// file. Old.wav.reapeaks stays, because selecting a file does not bring along the one named after
// it.
TEST_F(MoveCommand, MovesTheSelectedFileAndSendsItsSourceToTheTrash) {
    const CliRun run = Move({"--select", "Old.wav"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(Target() / "Old.wav"), "RIFF..");
    EXPECT_FALSE(fs::exists(Song() / "Old.wav"));
    EXPECT_EQ(ReadFileBytes(Trash() / "Old.wav"), "RIFF..");
    EXPECT_TRUE(fs::exists(Song() / "Old.wav.reapeaks"));
    EXPECT_EQ(ReadFileBytes(Song() / "Used.wav"), "RIFF-used");

    // The results log as the window shows it, its lines ended with LF alone.
    EXPECT_TRUE(run.out.starts_with("Moving selected files to..." + Target().string() + "\n"))
        << run.out;
    EXPECT_NE(run.out.find("Moving..." + Song().string() + "/Old.wav...OK - 6 bytes moved.\n"),
              std::string::npos)
        << run.out;
    // The match stops before the rest of the totals line, which is left open.
    EXPECT_NE(run.out.find("Files Moved: 1 - "), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("\n"));
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
    EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST_F(MoveCommand, DryRunPrintsWhereEachFileWouldGoAndTouchesNothing) {
    const CliRun run = Move({"--select", "all", "--store-in-subfolder", "--dry-run"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Here "Song" is both the session's folder and its base name, so the expected sub-folder is
    // the same by either.
    const std::string sub = (Target() / "Song").string();
    // The whole output is compared: "all" covers the three files that Song.rpp does not use, in
    // name order, and leaves out Used.wav and the session itself.
    EXPECT_EQ(run.out, "Would move " + Song().string() + "/Notes.txt -> " + sub +
                           "/Notes.txt\n"
                           "Would move " +
                           Song().string() + "/Old.wav -> " + sub +
                           "/Old.wav\n"
                           "Would move " +
                           Song().string() + "/Old.wav.reapeaks -> " + sub + "/Old.wav.reapeaks\n");
    EXPECT_TRUE(fs::is_empty(Target())) << "no sub-folder made";
    EXPECT_TRUE(fs::exists(Song() / "Old.wav"));
    EXPECT_TRUE(fs::exists(Song() / "Notes.txt"));
    // Not even the trash folder may be created, since a dry run trashes nothing.
    EXPECT_FALSE(fs::exists(Trash()));
}

#ifndef _WIN32
// A name that holds a backslash is one name in the target too: the dry run finds
// the file of that very name, never a file in a folder named by its first part.
TEST_F(MoveCommand, DryRunFindsAnExistingFileByItsOwnName) {
    // Two names with a backslash, one for each answer. The first has a file of exactly that name
    // in the target, so "exists" is true. The second has just old/take.wav there, which would be
    // found if the backslash were treated as a separator, so "exists" must be false. Windows does
    // treat it as one, hence the #ifndef.
    temp_.Write("Song/back\\slash.wav", "take");
    temp_.Write("Song/old\\take.wav", "take");
    temp_.Write("Target/back\\slash.wav", "earlier");
    temp_.Write("Target/old/take.wav", "another folder's file");
    // The pattern is star, backslash, star: the backslash stands for itself and does not escape
    // the star, so it picks the two files written above and none from SetUp.
    const CliRun run = Move({"--select", "*\\*", "--dry-run", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonArray entries = ParseObject(run.out).value("entries").toArray();
    // An assertion, because the checks below index both entries.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject().value("text").toString(), "back\\slash.wav");
    EXPECT_TRUE(entries[0].toObject().value("exists").toBool());
    EXPECT_EQ(entries[1].toObject().value("text").toString(), "old\\take.wav");
    EXPECT_FALSE(entries[1].toObject().value("exists").toBool());
}
#endif

TEST_F(MoveCommand, SelectPatternsMatchTheEntryTextInAnyCaseAndAddUp) {
    // Runs a dry run and returns the texts of the chosen entries. As nothing is moved, the calls
    // below all see the same folder.
    const auto selected = [this](std::vector<std::string> options) {
        options.insert(options.end(), {"--dry-run", "--json"});
        const CliRun run = Move(options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return Field(ParseObject(run.out).value("entries").toArray(), "text");
    };
    // A pattern has to match the whole text: "*.WAV" takes Old.wav but not Old.wav.reapeaks, which
    // goes on after the extension.
    EXPECT_EQ(selected({"--select", "*.WAV"}), std::vector<std::string>{"Old.wav"});
    // The result follows the order of the list and not that of the options: Notes.txt comes first
    // although its pattern is given second.
    EXPECT_EQ(selected({"--select", "*.WAV", "--select=notes.*"}),
              (std::vector<std::string>{"Notes.txt", "Old.wav"}));
    EXPECT_EQ(selected({"--select", "Old.wav*"}),
              (std::vector<std::string>{"Old.wav", "Old.wav.reapeaks"}));
}

// A file of the record folder (listed with "Add Files from Folder...") is listed by
// its full path; a pattern of its name alone checks it too.
TEST_F(MoveCommand, SelectPatternsMatchTheFileNameAloneToo) {
    // Replaces the session from SetUp with one that also names a record folder outside Song.
    temp_.Write("Song/Song.rpp",
                test::RppProject({"Used.wav"}, (temp_.Path() / "Record").string()));
    temp_.Write("Record/take 1.wav", "t1");
    temp_.Write("Record/Used take.txt", "u");
    // "take*" cannot match the full path, which begins with the temporary folder, so "take 1.wav"
    // is found by its name. "Used take.txt" is the counter-example: it holds the word, but does
    // not start with it.
    const CliRun run = Move({"--subfolder", "--select", "take*", "--dry-run", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Field(ParseObject(run.out).value("entries").toArray(), "text"),
              std::vector<std::string>{(temp_.Path() / "Record" / "take 1.wav").string()})
        << run.out;
}

TEST_F(MoveCommand, NothingSelectedIsTheWindowsMessageAndExitOne) {
    // No --select at all and a pattern that matches nothing must end alike. Both command lines are
    // well formed, so the exit code is 1 and not the 2 of a usage error.
    for (const auto& options :
         {std::vector<std::string>{}, std::vector<std::string>{"--select", "*.mp3"}}) {
        const CliRun run = Move(options);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "orphanix-cli: You haven't selected any Other Files to move.\n");
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_TRUE(fs::is_empty(Target()));
}

// One answer to --on-exists. targetBytes tells which file won: "theirs" was in the target
// beforehand, "RIFF.." is the content of the moved one. sourceStays says whether Old.wav is still
// in the session folder afterwards.
struct OnExistsCase {
    std::string name;
    std::vector<std::string> options;
    int exitCode;
    std::string targetBytes;
    bool sourceStays;
    std::string outcome;
};

void PrintTo(const OnExistsCase& c, std::ostream* out) {
    *out << c.name;
}

// Built on MoveCommand, so each case starts from a fresh session folder, target and trash.
class MoveOnExists : public MoveCommand, public testing::WithParamInterface<OnExistsCase> {};

TEST_P(MoveOnExists, AnswersTheOverwriteQuestionAsTold) {
    // A file of the same name must be there before the run, or no overwrite question arises. Its
    // content differs from the source's, so a replacement can be told from a file left alone.
    test::WriteFileBytes(Target() / "Old.wav", "theirs");
    std::vector<std::string> options{"--select", "Old.wav", "--json"};
    options.insert(options.end(), GetParam().options.begin(), GetParam().options.end());
    const CliRun run = Move(options);
    // An expectation and not an assertion, since three of the four cases exit with 1 and still
    // print a JSON report for the checks below.
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err;
    EXPECT_EQ(ReadFileBytes(Target() / "Old.wav"), GetParam().targetBytes);
    EXPECT_EQ(fs::exists(Song() / "Old.wav"), GetParam().sourceStays);
    const QJsonArray entries = ParseObject(run.out).value("entries").toArray();
    EXPECT_EQ(Field(entries, "outcome"), std::vector<std::string>{GetParam().outcome});
}

// Without the option the result is that of "no". Cancel leaves the same files behind and the same
// exit code, and differs in the outcome alone, "cancelled" instead of "skipped".
INSTANTIATE_TEST_SUITE_P(
    Answers, MoveOnExists,
    testing::Values(OnExistsCase{"DefaultNoKeepsWhatIsThere", {}, 1, "theirs", true, "skipped"},
                    OnExistsCase{"No", {"--on-exists", "no"}, 1, "theirs", true, "skipped"},
                    OnExistsCase{"Cancel", {"--on-exists=cancel"}, 1, "theirs", true, "cancelled"},
                    OnExistsCase{
                        "YesToAll", {"--on-exists", "yes-to-all"}, 0, "RIFF..", false, "moved"}),
    test::CaseName());

TEST_F(MoveCommand, UnreadSessionIsRefusedUnlessForced) {
    test::RefusingFileSystem fileSystem;
    // Refuses just the session file. Its folder can still be listed, so Old.wav is found and can
    // be selected even though nothing is known about what the session uses.
    fileSystem.refused.insert(Session());
    const std::vector<std::string> arguments{"move",     Session(), "--to",  Target().string(),
                                             "--select", "Old.wav", "--json"};
    const CliRun refused = RunCli(arguments, fileSystem);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "orphanix-cli: could not read the session " + Session() +
                               "; nothing moved (--force moves all the same)\n");
    EXPECT_TRUE(fs::exists(Song() / "Old.wav"));
    EXPECT_TRUE(fs::is_empty(Target()));

    // The same command line plus --force, over the same refusing file system, so the difference in
    // result comes from that option.
    std::vector<std::string> forced = arguments;
    forced.push_back("--force");
    const CliRun run = RunCli(forced, fileSystem);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(Target() / "Old.wav"), "RIFF..");
    // The window's second question was asked, and answered Yes.
    const std::vector<std::string> texts =
        Field(ParseObject(run.out).value("messages").toArray(), "text");
    // The message text keeps CR LF line ends inside the JSON, unlike the plain text output, which
    // has LF alone.
    const std::string question = "The last scan could not read:\r\n" + Session() + "\r\n";
    // Looks at all messages, because the position of this question among them is not part of the
    // check.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&question](const std::string& text) {
        return text.starts_with(question);
    })) << run.out;
}

TEST_F(MoveCommand, JsonHoldsTheLogEveryEntryAndTheTotals) {
    const CliRun run = Move({"--select", "all", "--exclude", "*.reapeaks", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject report = ParseObject(run.out);
    // keys() sorts the names, so the list is alphabetical; a field added to the report fails here
    // until it is added too.
    EXPECT_EQ(report.keys(), (QStringList{"bytes_moved", "entries", "files_deleted", "files_moved",
                                          "format", "log", "manifest", "messages"}));
    EXPECT_EQ(report.value("format").toInt(), 1);
    EXPECT_TRUE(report.value("log").toString().startsWith("Moving selected files to..."));
    // Notes.txt with 5 bytes and Old.wav with 6 are moved, 2 files and 11 bytes. The excluded file
    // counts in neither total.
    EXPECT_EQ(report.value("files_moved").toInt(), 2);
    EXPECT_EQ(report.value("bytes_moved").toInt(), 11);

    const QJsonArray entries = report.value("entries").toArray();
    // An excluded file keeps its entry, so the array has three entries where two files were moved.
    EXPECT_EQ(Field(entries, "outcome"), (std::vector<std::string>{"moved", "moved", "excluded"}));
    const QJsonObject first = entries.at(0).toObject();
    EXPECT_EQ(first.keys(), (QStringList{"bytes", "destination", "error", "outcome", "replaced",
                                         "result", "source", "text", "trash"}));
    EXPECT_EQ(first.value("text").toString(), "Notes.txt");
    EXPECT_EQ(first.value("source").toString().toStdString(), (Song() / "Notes.txt").string());
    EXPECT_EQ(first.value("destination").toString().toStdString(),
              (Target() / "Notes.txt").string());
    EXPECT_EQ(first.value("bytes").toInt(), 5);
    EXPECT_EQ(first.value("error").toInt(), 0);
    EXPECT_EQ(entries.at(2).toObject().value("result").toString(), "...File Excluded");
    EXPECT_TRUE(fs::exists(Song() / "Old.wav.reapeaks"));
}

// One unusable command line. The folder of a test does not exist yet when the cases are built,
// hence the placeholder in the options.
struct BadMoveCase {
    std::string name;
    std::vector<std::string> options;  // after the session; "{F}" is the test's folder
    std::string said;                  // part of the reason on standard error
};

void PrintTo(const BadMoveCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveUsage : public MoveCommand, public testing::WithParamInterface<BadMoveCase> {};

TEST_P(MoveUsage, BadArgumentsExitWithTwoAndTouchNothing) {
    // Does not go through Move(), which adds --to itself: NoTarget needs it absent, and other
    // cases point it elsewhere.
    std::vector<std::string> arguments{"move", Session()};
    for (const std::string& option : GetParam().options) {
        arguments.push_back(test::WithFolder(option, temp_.Path().string()));
    }
    const CliRun run = RunCli(arguments);
    // 2 marks a command line that cannot be used, against the 1 of a run that was refused or left
    // files behind.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_TRUE(fs::exists(Song() / "Old.wav"));
}

// The target cases differ in what is on disk: Notes.txt exists but is a file, while for
// Missing/Out the parent folder is absent as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveUsage,
    testing::Values(
        BadMoveCase{"NoTarget", {"--select", "all"}, "move needs --to DIR"},
        BadMoveCase{"UnknownOnExists", {"--to", "{F}/Target", "--on-exists", "maybe"}, "\"maybe\""},
        BadMoveCase{
            "SelectWithoutValue", {"--to", "{F}/Target", "--select"}, "--select needs a value"},
        BadMoveCase{"UnknownOption", {"--to", "{F}/Target", "--quick"}, "unknown option --quick"},
        BadMoveCase{
            "TargetIsAFile", {"--to", "{F}/Song/Notes.txt", "--select", "all"}, "is a file"},
        BadMoveCase{"TargetParentMissing",
                    {"--to", "{F}/Missing/Out", "--select", "all"},
                    "folder not found"},
        BadMoveCase{"ForceTakesNoValue", {"--to", "{F}/Target", "--force=yes"}, "takes no value"}),
    test::CaseName());

TEST(MoveHelp, CommandAndTopLevelHelpNameMoveAndCopy) {
    const CliRun move = RunCli({"move", "--help"});
    EXPECT_EQ(move.exitCode, 0);
    EXPECT_TRUE(move.out.starts_with("orphanix-cli move ")) << move.out;
    EXPECT_NE(move.out.find("--on-exists"), std::string::npos);

    const CliRun top = RunCli({"--help"});
    EXPECT_EQ(top.exitCode, 0);
    // The leading line break ties the match to the start of a line, so a mention within a sentence
    // does not count.
    EXPECT_NE(top.out.find("\norphanix-cli move "), std::string::npos) << top.out;
    EXPECT_NE(top.out.find("\norphanix-cli copy "), std::string::npos) << top.out;
}

// The move's manifest, then `restore` of it: the files back, the trash empty, a
// second restore with nothing to do; a file in the way is an exit code 1.
TEST_F(MoveCommand, RestorePutsTheMovedFilesBackFromTheManifest) {
    // Read before the move, to be compared at the end: a restored file must come back with its old
    // modification time and not that of the restore.
    const auto time = fs::last_write_time(Song() / "Old.wav");
    const CliRun moved = Move({"--select", "all", "--exclude", "*.reapeaks", "--json"});
    ASSERT_EQ(moved.exitCode, 0) << moved.err;
    const std::string manifest = ParseObject(moved.out).value("manifest").toString().toStdString();
    ASSERT_TRUE(fs::exists(manifest)) << moved.out;
    // The manifest lies directly in the target folder, and restore accepts either one: the folder
    // in the dry run below, the manifest's own path in the real run.
    EXPECT_EQ(fs::path(manifest).parent_path(), Target());

    const CliRun dry = RunCli({"restore", Target().string(), "--dry-run", "--json"});
    ASSERT_EQ(dry.exitCode, 0) << dry.err;
    EXPECT_EQ(Field(ParseObject(dry.out).value("entries").toArray(), "outcome"),
              (std::vector<std::string>{"would_restore", "would_restore"}));
    EXPECT_FALSE(fs::exists(Song() / "Old.wav"));

    // With its trashed source gone, Notes.txt can still be restored from the moved file in the
    // target. The log mentions the absence, but the outcome stays "restored" and the exit code 0.
    fs::remove(Trash() / "Notes.txt");  // emptied from the trash meanwhile: said so
    const CliRun restored = RunCli({"restore", manifest, "--json"});
    ASSERT_EQ(restored.exitCode, 0) << restored.err;
    const QJsonObject report = ParseObject(restored.out);
    EXPECT_EQ(Field(report.value("entries").toArray(), "outcome"),
              (std::vector<std::string>{"restored", "restored"}));
    EXPECT_NE(
        report.value("log").toString().indexOf("The trashed source was no longer in the trash"),
        -1);
    EXPECT_EQ(ReadFileBytes(Song() / "Old.wav"), "RIFF..");
    EXPECT_EQ(ReadFileBytes(Song() / "Notes.txt"), "notes");
    EXPECT_EQ(fs::last_write_time(Song() / "Old.wav"), time);
    EXPECT_TRUE(fs::is_empty(Trash()));
    // The trash keeps a record in "info" beside each file in "files", so a restore has to clear
    // both.
    EXPECT_TRUE(fs::is_empty(Trash().parent_path() / "info"));

    // The first restore leaves enough behind in the target to know what was done: the second one
    // reports the files as restored before, counts 0 and succeeds.
    const CliRun again = RunCli({"restore", Target().string()});
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_NE(again.out.find("...Restored before."), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("Files Restored: 0 - "), std::string::npos) << again.out;
}

TEST_F(MoveCommand, RestoreLeavesAFileInTheWayUnlessToldToReplaceIt) {
    ASSERT_EQ(Move({"--select", "Old.wav"}).exitCode, 0);
    // Must follow the move, which frees this path; the new file then stands where the old one has
    // to return.
    temp_.Write("Song/Old.wav", "a new take");
    const CliRun skipped = RunCli({"restore", Target().string()});
    EXPECT_EQ(skipped.exitCode, 1);
    EXPECT_NE(skipped.err.find("not restored: " + (Song() / "Old.wav").string()), std::string::npos)
        << skipped.err;
    // The skipped restore leaves the new take untouched, so the second restore below meets the
    // same conflict, this time with an answer.
    EXPECT_EQ(ReadFileBytes(Song() / "Old.wav"), "a new take");
    const CliRun replaced = RunCli({"restore", Target().string(), "--on-exists", "replace"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(ReadFileBytes(Song() / "Old.wav"), "RIFF..");
    // The replaced take is not lost but goes to the trash under a numbered name; the move had
    // already put an Old.wav there.
    EXPECT_EQ(ReadFileBytes(Trash() / "Old-0001.wav"), "a new take");
    EXPECT_EQ(RunCli({"restore", Target().string(), "--on-exists", "maybe"}).exitCode, 2);
    // The session folder holds no manifest, which counts as a usage error, like the unknown answer
    // above.
    EXPECT_EQ(RunCli({"restore", Song().string()}).exitCode, 2);
}

}  // namespace
}  // namespace orphanix
