// SPDX-License-Identifier: GPL-3.0-or-later
// A file that a scanned session uses is never offered for moving, whatever
// spelling, link, folder, encoding or current folder reaches it. Each case is the
// smallest folder that showed a used file among the other files.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TextCase.h"
#include "fakes/FakeFolderPicker.h"
#include "fakes/FakeShell.h"
#include "fakes/ForwardingFileSystem.h"
#include "fakes/ScriptedDialogs.h"
#include "platform/StdFileSystem.h"
#include "platform/Yield.h"
#include "scan/ScanFixtures.h"
#include "shell/MainWindow.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using Texts = std::vector<std::string>;

// Every "{dir}" of `text` as `dir` (the session folder with its separator).
std::string Expand(std::string text, const std::string& dir) {
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at)) {
        text.replace(at, 5, dir);
        at += dir.size();
    }
    return text;
}

// The main window over a folder, driven by its commands only; the file system is
// the real one unless a test gives another.
struct Window {
    explicit Window(const std::string& folder,
                    std::unique_ptr<FileSystem> files = std::make_unique<StdFileSystem>())
        : fileSystem(std::move(files)),
          window({*fileSystem, dialogs, shell, yield, picker, {}, {}, QLocale(QLocale::English),
                  folder}) {
        StartSettings settings;
        settings.lastFolder = folder;
        window.Form_Load(settings);
    }

    Texts Unused() const {
        Texts texts;
        for (const auto& entry : window.State().UnusedFiles.Entries()) {
            texts.emplace_back(entry.Text());
        }
        return texts;
    }
    Texts UnusedPaths() const {
        Texts paths;
        for (const auto& entry : window.State().UnusedFiles.Entries()) {
            paths.push_back(entry.Path());
        }
        return paths;
    }
    const UsedFileList& Used() const { return window.State().UsedFiles; }
    const MainWindowState& State() const { return window.State(); }

    std::unique_ptr<FileSystem> fileSystem;
    test::ScriptedDialogs dialogs;
    test::FakeShell shell;
    NoYield yield;
    test::FakeFolderPicker picker;
    MainWindow window;
};

// No file of the other-files list is the file of an existing used entry.
void ExpectNothingUsedOffered(const Window& window) {
    for (const auto& other : window.State().UnusedFiles.Entries()) {
        for (const auto& used : window.Used().Entries()) {
            if (!used.exists) {
                continue;
            }
            std::error_code error;
            EXPECT_FALSE(fs::equivalent(other.Path(), used.path, error))
                << other.Text() << " is offered, yet the session uses it as " << used.text;
        }
    }
}

struct FolderCase {
    const char* name;
    SessionKind kind;
    Texts files;          // relative paths of the files in the session folder
    std::string session;  // the session file's name
    std::function<std::string()> sessionBytes;  // "{dir}" stands for the session folder
    bool addSubFolder;
    Texts expectedUnused;
};

std::string Rpp(Texts references, std::string recordPath = {}) {
    return test::RppProject(references, recordPath);
}

// An Audition CS5.5 session whose file list names `paths`.
std::string Sesx(const Texts& paths) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<sesx>\r\n  <files>\r\n";
    for (const auto& path : paths) {
        text += "    <file absolutePath=\"" + path + "\"/>\r\n";
    }
    return text + "  </files>\r\n</sesx>\r\n";
}

class FirstLaw : public testing::TestWithParam<FolderCase> {};

TEST_P(FirstLaw, OffersOnlyTheFilesNoSessionUses) {
    const FolderCase& c = GetParam();
    TempFolder folder;
    for (const auto& file : c.files) {
        folder.Write(file, "data");
    }
    folder.Write(c.session, Expand(c.sessionBytes(), folder.Text()));
    Window window(folder.Path().string());
    window.window.SelectKind(c.kind);
    ASSERT_TRUE(window.window.ClickSession(c.session));
    if (c.addSubFolder) {
        window.window.SetAddSubFolder(true);
    }
    EXPECT_EQ(window.Unused(), c.expectedUnused);
    ExpectNothingUsedOffered(window);
}

const FolderCase kCases[] = {
    {"DotAndDotDotInReferences", SessionKind::Rpp, {"x.wav", "y.wav", "sub/keep.txt", "u.wav"},
     "Song.rpp", [] { return Rpp({"./x.wav", "sub/../y.wav"}); }, false, {"u.wav"}},
    {"DoubledAndDotSeparatorsInAbsolutePaths", SessionKind::Rpp, {"z.wav", "w.wav", "u.wav"},
     "Song.rpp", [] { return Rpp({"{dir}/z.wav", "{dir}./w.wav"}); }, false, {"u.wav"}},
    {"RecordPathDotListsNothingTwice", SessionKind::Rpp, {"take.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"take.wav"}, "."); }, true, {"u.wav"}},
    {"EmptyRecordPathWithTheSubFolderOption", SessionKind::Rpp, {"take.wav", "u.wav", "v.wav"},
     "Song.rpp", [] { return Rpp({"take.wav"}); }, true, {"u.wav", "v.wav"}},
    {"RecordPathThatIsTheSessionFolder", SessionKind::Rpp, {"take.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"take.wav"}, "{dir}"); }, true, {"u.wav"}},
    {"TabInAReaperPath", SessionKind::Rpp, {"a\tb.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"a\tb.wav"}); }, false, {"u.wav"}},
    {"ReferenceBytesThatAreNotUtf8", SessionKind::Rpp, {"caf\xE9.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"caf\xE9.wav"}); }, false, {"u.wav"}},
    {"BothTheDecodedAndTheRawNameExist", SessionKind::Rpp, {"caf\xE9.wav", "caf\xC3\xA9.wav", "u.wav"},
     "Song.rpp", [] { return Rpp({"caf\xE9.wav"}); }, false, {"u.wav"}},
    {"BinaryNameWithAndWithoutItsBlank", SessionKind::Ses, {" lead.wav", "lead.wav", "u.wav"},
     "Song.ses", [] { return test::SesSession({" lead.wav"}); }, false, {"u.wav"}},
    {"SesxEntities", SessionKind::Sesx, {"Tom & Jerry & Co.wav", "it's \"<x>\".wav", "u.wav"},
     "Song.sesx",
     [] {
         return Sesx({"{dir}Tom &amp; Jerry &amp; Co.wav",
                                   "{dir}it&apos;s &quot;&lt;x&gt;&quot;.wav"});
     },
     false, {"u.wav"}},
    {"SessionNameWithHash", SessionKind::Rpp, {"u.wav"}, "Song#1.rpp", [] { return Rpp({}); },
     false, {"u.wav"}},
    {"SessionNameWithBracket", SessionKind::Sesx, {"u.wav"}, "[a].sesx",
     [] { return Sesx({}); }, false, {"u.wav"}},
    {"BinaryNameWithALeadingBlank", SessionKind::Ses, {" lead.wav", "u.wav"}, "Song.ses",
     [] { return test::SesSession({" lead.wav"}); }, false, {"u.wav"}},
    // A Reaper project on Linux or macOS may name a file whose name holds a '\': the
    // reader takes that for a separator, so the entry names a file in a folder "a"
    // that is not there, and the name after the '\' is no listed file's either. The
    // listed "a\b.wav" is the entry's text all the same ('\' and '/' alike).
    {"BackslashInAReaperFileName", SessionKind::Rpp, {"a\\b.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"{dir}a\\b.wav"}); }, false, {"u.wav"}},
    {"BackslashInARelativeReaperFileName", SessionKind::Rpp, {"a\\b.wav", "u.wav"},
     "Song.rpp", [] { return Rpp({"a\\b.wav"}); }, false, {"u.wav"}},
    // A listed file that a used text names in another letter case or Unicode form is
    // kept, though the entry found a file of its own under its exact spelling: the
    // editors' systems open either name as the same file.
    {"LetterCaseSiblingOfAFullPath", SessionKind::Sesx, {"Take.wav", "take.wav", "u.wav"},
     "Song.sesx", [] { return Sesx({"{dir}Take.wav"}); }, false, {"u.wav"}},
    {"UnicodeFormSiblingOfAFullPath", SessionKind::Rpp,
     {"Caf\xC3\xA9.wav", "Cafe\xCC\x81.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"{dir}Caf\xC3\xA9.wav"}); }, false, {"u.wav"}},
    {"MovedProjectFindsTheFileByName", SessionKind::Rpp, {"take.wav", "u.wav"}, "Song.rpp",
     [] { return Rpp({"D:\\Old\\Project\\take.wav"}); }, false, {"u.wav"}},
    {"MovedSesxProjectUsesItsRelativePath", SessionKind::Sesx, {"Bell.wav", "u.wav"}, "Song.sesx",
     [] {
         return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\r\n<sesx "
             "version=\"1.4\">\r\n  <files>\r\n    <file absolutePath=\"E:\\Old\\Bell.wav\" "
             "id=\"0\" relativePath=\"Bell.wav\"/>\r\n  </files>\r\n</sesx>\r\n");
     },
     false, {"u.wav"}},
};

INSTANTIATE_TEST_SUITE_P(Folders, FirstLaw, testing::ValuesIn(kCases), test::CaseName());

TEST(FirstLawMovedProject, TheUsedEntryNotesWhereItsFileWasFound) {
    TempFolder folder;
    folder.Write("take.wav", "data");
    folder.Write("Song.rpp", Rpp({"D:\\Old\\Project\\take.wav"}));
    Window window(folder.Path().string());
    window.window.SelectKind(SessionKind::Rpp);
    ASSERT_TRUE(window.window.ClickSession("Song.rpp"));
    ASSERT_EQ(window.Used().ListCount(), 1);
    EXPECT_FALSE(window.Used().Exists(0));
    EXPECT_EQ(window.Used().At(0).FoundAt(), folder.Text() + "take.wav");
}

TEST(FirstLawMovedProject, TheSesxEntryShowsItsRelativePathChecked) {
    TempFolder folder;
    folder.Write("Bell.wav", "data");
    folder.Write("Song.sesx",
                 "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<sesx>\r\n  <files>\r\n"
                 "    <file absolutePath=\"E:\\Old\\Bell.wav\" relativePath=\"Bell.wav\"/>\r\n"
                 "  </files>\r\n</sesx>\r\n");
    Window window(folder.Path().string());
    window.window.SelectKind(SessionKind::Sesx);
    ASSERT_TRUE(window.window.ClickSession("Song.sesx"));
    ASSERT_EQ(window.Used().ListCount(), 1);
    EXPECT_EQ(window.Used().List(0), folder.Text() + "Bell.wav");
    EXPECT_TRUE(window.Used().Exists(0));
}

// A reference names the file a person sees under its name: stored on disk in the
// other Unicode form (macOS writes names decomposed), or without the dots and
// spaces that end the reference (Windows drops them when it opens the file). The
// entry then counts as existing, names that file, and the file is not offered.
struct NameFormCase {
    const char* name;
    SessionKind kind;
    std::string onDisk;
    std::string session;
    std::function<std::string()> sessionBytes;  // "{dir}" stands for the session folder
};

class FirstLawNameForms : public testing::TestWithParam<NameFormCase> {};

TEST_P(FirstLawNameForms, TheUsedEntryIsTheFileOnDisk) {
    const NameFormCase& c = GetParam();
    TempFolder folder;
    folder.Write(c.onDisk, "data");
    folder.Write("u.wav", "data");
    folder.Write(c.session, Expand(c.sessionBytes(), folder.Text()));
    Window window(folder.Path().string());
    window.window.SelectKind(c.kind);
    ASSERT_TRUE(window.window.ClickSession(c.session));

    EXPECT_EQ(window.Unused(), Texts{"u.wav"});
    ASSERT_EQ(window.Used().ListCount(), 1);
    EXPECT_TRUE(window.Used().Exists(0));
    EXPECT_EQ(window.Used().At(0).path, folder.Text() + c.onDisk);
    ExpectNothingUsedOffered(window);
}

const std::string kComposed = "Caf\xC3\xA9.wav";
const std::string kDecomposed = "Cafe\xCC\x81.wav";

const NameFormCase kNameFormCases[] = {
    {"ComposedReferenceDecomposedFile", SessionKind::Rpp, kDecomposed, "Song.rpp",
     [] { return Rpp({kComposed}); }},
    {"DecomposedReferenceComposedFile", SessionKind::Rpp, kComposed, "Song.rpp",
     [] { return Rpp({kDecomposed}); }},
    {"ComposedFullPathDecomposedFile", SessionKind::Sesx, kDecomposed, "Song.sesx",
     [] { return Sesx({"{dir}" + kComposed}); }},
    {"DecomposedFolderPartAndName", SessionKind::Rpp, "Zo\xC3\xAB/" + kComposed, "Song.rpp",
     [] { return Rpp({"Zoe\xCC\x88/" + kDecomposed}); }},
    {"ReferenceEndingInADot", SessionKind::Rpp, "take.wav", "Song.rpp",
     [] { return Rpp({"take.wav."}); }},
    {"ReferenceEndingInASpace", SessionKind::Rpp, "take2.wav", "Song.rpp",
     [] { return Rpp({"take2.wav "}); }},
    {"FullPathEndingInDotsAndSpaces", SessionKind::Sesx, "take.wav", "Song.sesx",
     [] { return Sesx({"{dir}take.wav. ."}); }},
};

INSTANTIATE_TEST_SUITE_P(Names, FirstLawNameForms, testing::ValuesIn(kNameFormCases),
                         test::CaseName());

// Links and folders reached another way: same device and file number.
class FirstLawLinks : public testing::Test {
  protected:
    void SetUp() override {
        folder_.Write("real.wav", "data");
        folder_.Write("u.wav", "data");
    }
    TempFolder folder_;
};

TEST_F(FirstLawLinks, AHardLinkOfAUsedFileIsNotOffered) {
    fs::create_hard_link(folder_.Path() / "real.wav", folder_.Path() / "linked.wav");
    folder_.Write("Song.rpp", Rpp({"real.wav"}));
    Window window(folder_.Path().string());
    window.window.SelectKind(SessionKind::Rpp);
    ASSERT_TRUE(window.window.ClickSession("Song.rpp"));
    EXPECT_EQ(window.Unused(), Texts{"u.wav"});
}

TEST_F(FirstLawLinks, ASessionFolderOpenedThroughASymlink) {
    TempFolder other;
    const fs::path link = other.Path() / "project";
    fs::create_directory_symlink(folder_.Path(), link);
    folder_.Write("Song.rpp", Rpp({folder_.Text() + "real.wav"}));
    Window window(link.string());
    window.window.SelectKind(SessionKind::Rpp);
    ASSERT_TRUE(window.window.ClickSession("Song.rpp"));
    EXPECT_EQ(window.Unused(), Texts{"u.wav"});
    ExpectNothingUsedOffered(window);
}

TEST_F(FirstLawLinks, ARecordFolderThatLinksBackToTheSessionFolder) {
    fs::create_directory_symlink(".", folder_.Path() / "rec");
    folder_.Write("Song.rpp", Rpp({"rec/real.wav"}, "rec"));
    Window window(folder_.Path().string());
    window.window.SelectKind(SessionKind::Rpp);
    ASSERT_TRUE(window.window.ClickSession("Song.rpp"));
    window.window.SetAddSubFolder(true);
    EXPECT_EQ(window.Unused(), Texts{"u.wav"});
    EXPECT_EQ(window.State().UnusedFiles.TotalSize(), 4);
}

// A file system that, as on Windows, opens a name in any letter case and tells no
// device and file number.
class CaseBlindFilesWithoutIdentities final : public test::ForwardingFileSystem {
  public:
    FileStatus Status(const std::string& path) const override {
        FileStatus status = real_.Status(path);
        if (status.type == FileStatus::Type::None) {
            status = StatusInAnyCase(path);
        }
        status.identity = {};
        return status;
    }
    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) const override {
        auto entries = real_.ListFolder(folder);
        if (entries) {
            for (FolderEntry& entry : *entries) {
                entry.status.identity = {};
            }
        }
        return entries;
    }

  private:
    FileStatus StatusInAnyCase(const std::string& path) const {
        const fs::path native(path);
        const auto entries = real_.ListFolder(native.parent_path().string());
        const std::string name = UpperCase(native.filename().string());
        for (const FolderEntry& entry : entries.value_or(std::vector<FolderEntry>{})) {
            if (UpperCase(entry.name) == name) {
                return entry.status;
            }
        }
        return {};
    }
};

// Where no identity tells that a listed file is the used one, the entry's text still
// names it: a full path in another letter case finds the file (so no namesake is
// looked for), and the listed name, compared in any case, is that text.
TEST(FirstLawWithoutFileIdentities, AFullPathInAnotherLetterCaseKeepsItsFile) {
    for (const SessionKind kind : {SessionKind::Sesx, SessionKind::Rpp}) {
        TempFolder folder;
        folder.Write("take.wav", "data");
        folder.Write("u.wav", "data");
        const std::string reference = folder.Text() + "TAKE.WAV";
        const std::string session = kind == SessionKind::Sesx ? "Song.sesx" : "Song.rpp";
        folder.Write(session, kind == SessionKind::Sesx ? Sesx({reference}) : Rpp({reference}));
        Window window(folder.Path().string(), std::make_unique<CaseBlindFilesWithoutIdentities>());
        window.window.SelectKind(kind);
        ASSERT_TRUE(window.window.ClickSession(session)) << KindName(kind);
        ASSERT_EQ(window.Used().ListCount(), 1) << KindName(kind);
        EXPECT_TRUE(window.Used().Exists(0)) << KindName(kind);
        EXPECT_EQ(window.Unused(), Texts{"u.wav"}) << KindName(kind);
    }
}

// The process's current folder never changes a result.
class FirstLawCurrentFolder : public testing::Test {
  protected:
    void SetUp() override { saved_ = fs::current_path(); }
    void TearDown() override { fs::current_path(saved_); }

    struct Result {
        Texts used;
        std::vector<bool> exists;
        Texts unused;
        bool operator==(const Result&) const = default;
    };
    static Result ScanFrom(const fs::path& current, const std::string& folder) {
        fs::current_path(current);
        Window window(folder);
        window.window.SelectKind(SessionKind::Rpp);
        EXPECT_TRUE(window.window.ClickSession("Song.rpp"));
        window.window.SetAddSubFolder(true);
        Result result{{}, {}, window.Unused()};
        for (const auto& entry : window.Used().Entries()) {
            result.used.push_back(entry.text);
            result.exists.push_back(entry.exists);
        }
        ExpectNothingUsedOffered(window);
        return result;
    }

    fs::path saved_;
};

TEST_F(FirstLawCurrentFolder, ARelativeRecordPathIsTheSessionFolders) {
    TempFolder session;
    session.Write("Audio/take.wav", "data");
    session.Write("Audio/old.wav", "data");
    session.Write("Song.rpp", Rpp({"Audio/take.wav"}, "Audio"));
    // A folder that holds an unrelated Audio folder, and one that holds nothing.
    TempFolder decoy;
    decoy.Write("Audio/decoy.wav", "data");
    TempFolder empty;

    const Result fromDecoy = ScanFrom(decoy.Path(), session.Path().string());
    const Result fromSession = ScanFrom(session.Path(), session.Path().string());
    const Result fromEmpty = ScanFrom(empty.Path(), session.Path().string());
    EXPECT_EQ(fromDecoy, fromEmpty);
    EXPECT_EQ(fromSession, fromEmpty);
    EXPECT_EQ(fromEmpty.unused, Texts{session.Text() + "Audio/old.wav"});
    EXPECT_EQ(fromEmpty.exists, std::vector<bool>{true});
}

}  // namespace
}  // namespace orphanix
