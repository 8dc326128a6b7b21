// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SessionScan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/FolderScan.h"
#include "common/PathText.h"
#include "platform/StdFileSystem.h"
#include "readers/ImportRPP.h"
#include "scan/ScanFixtures.h"
#include "support/TestSupport.h"
#include "support/TestWindow.h"

namespace orphanix {
namespace {

using test::kUsedCaption;
using test::RppProject;
using test::SesSession;
using test::TempFolder;
using test::TestWindow;
using test::WithFolder;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

StartSettings Trimmed(bool on) {
    StartSettings settings;
    settings.trimFolders = on;
    return settings;
}

// A scan of every Reaper project of `folder`, p100.rpp selected.
ScanRequest AllProjectsOf(const TempFolder& folder) {
    ScanRequest request;
    request.folder = folder.Path().string();
    request.kind = SessionKind::Rpp;
    request.allSessions = true;
    request.session = "p100.rpp";
    return request;
}

// One session naming one media reference ("{F}" stands for the session folder),
// and the entry and check mark the scan must list for it.
struct ReferenceCase {
    const char* name;
    SessionKind kind;
    bool trimFolders;
    const char* reference;
    const char* entry;
    bool checked;
};

class ScanReference : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ScanReference, IsResolvedListedAndCheckedWhenItExists) {
    const ReferenceCase& c = GetParam();
    TempFolder folder;
    for (const char* media : {"Audio/take1.wav", "take2.wav", "Sess_Recorded/t.wav",
                              // What a network or bare reference would wrongly name when
                              // joined to the session folder.
                              "srv/x.wav"}) {
        folder.Write(media, "RIFF");
    }
    const std::string reference = WithFolder(c.reference, folder.Text());
    const bool binary = c.kind == SessionKind::Ses;
    const std::string session = binary ? "s.ses" : "s.rpp";
    folder.Write(session, binary ? SesSession({reference}) : RppProject({reference}));

    TestWindow window(folder.Path().string(), Trimmed(c.trimFolders));
    window.SelectKind(c.kind);
    window.Click(session);
    EXPECT_THAT(window.UsedTexts(), ElementsAre(WithFolder(c.entry, folder.Text())));
    EXPECT_THAT(window.UsedChecks(), ElementsAre(c.checked));
    EXPECT_THAT(window.dialogs.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    ScanDriver, ScanReference,
    testing::Values(
        // Text kinds: a relative path is joined to the session folder, a bare name is
        // looked up there, anything else is taken as it stands.
        ReferenceCase{"RelativeExists", SessionKind::Rpp, false, "Audio/take1.wav",
                      "{F}Audio/take1.wav", true},
        ReferenceCase{"RelativeWindowsSeparators", SessionKind::Rpp, false, "Audio\\take1.wav",
                      "{F}Audio/take1.wav", true},
        ReferenceCase{"RelativeMissing", SessionKind::Rpp, false, "Audio/gone.wav",
                      "{F}Audio/gone.wav", false},
        ReferenceCase{"BareExists", SessionKind::Rpp, false, "take2.wav", "take2.wav", true},
        ReferenceCase{"BareMissing", SessionKind::Rpp, false, "gone.wav", "gone.wav", false},
        ReferenceCase{"AbsoluteExists", SessionKind::Rpp, false, "{F}take2.wav", "{F}take2.wav",
                      true},
        ReferenceCase{"LeadingSeparatorNotJoined", SessionKind::Rpp, false, "\\take2.wav",
                      "/take2.wav", false},
        ReferenceCase{"DriveLetter", SessionKind::Rpp, false, "D:\\x.wav", "D:/x.wav", false},
        ReferenceCase{"NetworkServer", SessionKind::Rpp, false, "\\\\srv\\x.wav", "//srv/x.wav",
                      false},
        ReferenceCase{"NetworkShare", SessionKind::Rpp, false, "\\\\srv\\share\\x.wav",
                      "//srv/share/x.wav", false},
        // Binary kind: names are trimmed of spaces and resolved like the text kinds'
        // references, separators kept as written.
        ReferenceCase{"BinaryAbsoluteExists", SessionKind::Ses, false, "{F}take2.wav",
                      "{F}take2.wav", true},
        ReferenceCase{"BinarySpacesTrimmed", SessionKind::Ses, false, "  {F}take2.wav  ",
                      "{F}take2.wav", true},
        ReferenceCase{"BinaryRelativeJoined", SessionKind::Ses, false, "Audio\\take1.wav",
                      "{F}Audio\\take1.wav", true},
        ReferenceCase{"BinaryBare", SessionKind::Ses, false, "take2.wav", "take2.wav", true},
        ReferenceCase{"BinaryDriveLetter", SessionKind::Ses, false, "D:\\x.wav", "D:\\x.wav",
                      false},
        ReferenceCase{"BinaryNetwork", SessionKind::Ses, false, "\\\\srv\\x.wav", "\\\\srv\\x.wav",
                      false},
        // Ignoring leading folders: the rest is looked up below the session folder,
        // whatever drive or server the session named.
        ReferenceCase{"TrimmedRecordFolderKept", SessionKind::Ses, true,
                      "E:\\Old\\Sess_Recorded\\t.wav", "Sess_Recorded\\t.wav", true},
        ReferenceCase{"TrimmedMissing", SessionKind::Ses, true, "E:\\Old\\u.wav", "u.wav", false},
        ReferenceCase{"TrimmedNetwork", SessionKind::Ses, true, "\\\\srv\\share\\take2.wav",
                      "take2.wav", true},
        ReferenceCase{"TrimmedReaper", SessionKind::Rpp, true, "D:\\Elsewhere\\take2.wav",
                      "take2.wav", true},
        ReferenceCase{"TrimmedReaperRelative", SessionKind::Rpp, true, "Audio/take1.wav",
                      "take1.wav", false}),
    test::CaseName());

TEST(ScanDriver, DropsExactDuplicatesAndKeepsCaseVariants) {
    TempFolder folder;
    folder.Write("Audio/t.wav");
    // The reader passes both on; resolved, they are the same entry.
    folder.Write("p.rpp",
                 RppProject({"Audio/t.wav", folder.Text() + "Audio/t.wav", "Audio/T.wav"}));
    // The binary reader keeps repeats; the scan drops them.
    folder.Write("s.ses", SesSession({"C:\\a.wav", "C:\\A.wav", "C:\\a.wav"}));
    TestWindow window(folder.Path().string());

    window.SelectKind(SessionKind::Rpp);
    window.Click("p.rpp");
    EXPECT_THAT(window.UsedTexts(),
                ElementsAre(folder.Text() + "Audio/t.wav", folder.Text() + "Audio/T.wav"));
    EXPECT_THAT(window.UsedChecks(), ElementsAre(true, false));

    window.SelectKind(SessionKind::Ses);
    window.Click("s.ses");
    EXPECT_THAT(window.UsedTexts(), ElementsAre("C:\\a.wav", "C:\\A.wav"));
}

TEST(ScanDriver, AllSessionsAccumulateInOneListWithoutNoMediaText) {
    TempFolder folder;
    folder.Write("a.rpp", RppProject({"x.wav", "shared.wav"}));
    folder.Write("b.rpp", RppProject({"shared.wav", "X.wav", "y.wav"}));
    folder.Write("c.rpp", RppProject({}));
    folder.Write("shared.wav");
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.CheckScanAll();
    window.Click("c.rpp");

    EXPECT_THAT(window.UsedTexts(), ElementsAre("x.wav", "shared.wav", "X.wav", "y.wav"));
    EXPECT_THAT(window.UsedChecks(), ElementsAre(false, true, false, false));
    EXPECT_EQ(window.State().UsedFiles.ListIndex(), -1);
    EXPECT_FALSE(window.State().UsedFiles.NoMedia());
}

TEST(ScanDriver, AllSessionsWithoutMediaLeaveTheListEmpty) {
    TempFolder folder;
    folder.Write("a.rpp", RppProject({}));
    folder.Write("b.ses", SesSession({}));
    TestWindow window(folder.Path().string());
    for (const SessionKind kind : {SessionKind::Rpp, SessionKind::Ses}) {
        window.SelectKind(kind);
        window.CheckScanAll();
        window.Click(kind == SessionKind::Rpp ? "a.rpp" : "b.ses");
        EXPECT_THAT(window.UsedTexts(), IsEmpty()) << KindName(kind);
        EXPECT_FALSE(window.State().UsedFiles.NoMedia()) << KindName(kind);
        window.CheckScanAll(false);
    }
}

class NoMedia : public testing::TestWithParam<SessionKind> {};

TEST_P(NoMedia, ASingleSessionWithoutMediaShowsTheNoMediaState) {
    const bool binary = GetParam() == SessionKind::Ses;
    const std::string session = binary ? "s.ses" : "s.rpp";
    TempFolder folder;
    folder.Write(session, binary ? SesSession({}) : RppProject({}));
    folder.Write("loose.wav");
    TestWindow window(folder.Path().string());
    window.SelectKind(GetParam());
    window.Click(session);

    EXPECT_TRUE(window.State().UsedFiles.NoMedia());
    EXPECT_THAT(window.UsedTexts(), IsEmpty());
    EXPECT_EQ(window.State().UsedFrame.caption, "0 " + std::string(kUsedCaption));
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));
}

INSTANTIATE_TEST_SUITE_P(ScanDriver, NoMedia, testing::Values(SessionKind::Rpp, SessionKind::Ses),
                         test::KindCaseName());

TEST(ScanDriver, NonSessionBinaryFileIsReportedOnlyInSingleMode) {
    TempFolder folder;
    folder.Write("bad.ses", "RIFF....WAVE");
    folder.Write("good.ses", SesSession({"C:\\used.wav"}));
    folder.Write("loose.wav");
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Ses);
    window.State().SESVersionLabel.caption = "stale";

    window.Click("bad.ses");
    const Message expected{"SES File Error",
                           "\"bad.ses\" does not appear to be a valid session file.",
                           MessageIcon::Critical, MessageButtons::Ok, 1};
    EXPECT_THAT(window.dialogs.messages, ElementsAre(expected));
    EXPECT_THAT(window.dialogs.busyWhenShown, ElementsAre(false));
    EXPECT_THAT(window.UsedTexts(), IsEmpty());
    EXPECT_FALSE(window.State().UsedFiles.NoMedia());
    EXPECT_EQ(window.State().SESVersionLabel.caption, "");
    // The other files are still listed, with no used files to leave out.
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("good.ses", "loose.wav"));

    window.dialogs.messages.clear();
    window.CheckScanAll();
    EXPECT_THAT(window.dialogs.messages, IsEmpty());
    EXPECT_THAT(window.UsedTexts(), ElementsAre("C:\\used.wav"));
}

TEST(ScanDriver, VersionLabelOnlyAfterASingleBinaryScan) {
    TempFolder folder;
    folder.Write("s.ses", SesSession({"C:\\a.wav"}, "Audition 2.0"));
    folder.Write("p.rpp", RppProject({"a.wav"}));
    TestWindow window(folder.Path().string());
    MainWindowState& state = window.State();

    window.SelectKind(SessionKind::Ses);
    window.Click("s.ses");
    EXPECT_EQ(state.SESVersionLabel.caption, "Audition 2.0");

    window.CheckScanAll();
    EXPECT_EQ(state.SESVersionLabel.caption, "");
    EXPECT_EQ(state.SesVersionName, "");

    window.CheckScanAll(false);
    ASSERT_EQ(state.SESVersionLabel.caption, "Audition 2.0");
    window.SelectKind(SessionKind::Rpp);
    window.Click("p.rpp");
    EXPECT_EQ(state.SESVersionLabel.caption, "");
}

TEST(ScanDriver, RestoresTheWindowTitleAndThePointer) {
    TempFolder folder;
    folder.Write("bad.ses", "not a session");
    folder.Write("good.ses", SesSession({"C:\\a.wav"}));
    folder.Write("p.rpp", RppProject({"a.wav"}));
    TestWindow window(folder.Path().string());
    window.State().windowTitle = "Orphanix";

    window.SelectKind(SessionKind::Ses);
    for (const char* session : {"bad.ses", "good.ses"}) {
        window.Click(session);
        EXPECT_EQ(window.State().windowTitle, "Orphanix") << session;
        EXPECT_FALSE(window.dialogs.busy) << session;
    }
    window.SelectKind(SessionKind::Rpp);
    window.Click("p.rpp");
    EXPECT_EQ(window.State().windowTitle, "Orphanix");
    EXPECT_FALSE(window.dialogs.busy);
}

// A session file that cannot be read at all is reported, and the scan goes on. The
// listing leaves folders out, so the folder's name is put into the session list by
// hand.
TEST(ScanDriver, UnreadableSessionFileIsReported) {
    TempFolder folder;
    folder.Write("dir.rpp/inside.txt");
    folder.Write("dir.ses/inside.txt");
    folder.Write("loose.wav");
    TestWindow window(folder.Path().string());
    MainWindowState& state = window.State();

    window.SelectKind(SessionKind::Rpp);
    state.SESFile.SetItems({"dir.rpp"});
    window.Click("dir.rpp");
    ASSERT_EQ(window.dialogs.messages.size(), 1u);
    EXPECT_EQ(window.dialogs.messages[0].title, "File Error");
    EXPECT_THAT(window.dialogs.messages[0].text,
                StartsWith("An error occurred accessing the selected session file.  "));
    EXPECT_GT(window.dialogs.messages[0].text.size(),
              std::string("An error occurred accessing the selected session file.  ").size());
    EXPECT_TRUE(state.UsedFiles.NoMedia());
    EXPECT_THAT(window.UsedTexts(), IsEmpty());
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));

    window.dialogs.messages.clear();
    window.SelectKind(SessionKind::Ses);
    state.SESFile.SetItems({"dir.ses"});
    window.Click("dir.ses");
    ASSERT_EQ(window.dialogs.messages.size(), 2u);
    EXPECT_EQ(window.dialogs.messages[0].title, "File Error");
    EXPECT_THAT(window.dialogs.messages[0].text,
                StartsWith("An error occurred accessing the selected SES file.  "));
    EXPECT_EQ(window.dialogs.messages[1].title, "SES File Error");
    EXPECT_EQ(window.dialogs.messages[1].text,
              "\"dir.ses\" does not appear to be a valid session file.");
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("loose.wav"));
}

// A session file whose extension does not have the kind's length is not read. The
// folder listing matches whole names, so such a name is put into the list by hand,
// as a listing of short names on Windows could give it.
struct ExtensionCase {
    const char* name;
    SessionKind kind;
    const char* sessionFile;
    bool allSessions;
    bool read;
    bool otherFilesListed;
};

class ExtensionLength : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionLength, DecidesWhetherTheFileIsReadAndTheOtherFilesListed) {
    const ExtensionCase& c = GetParam();
    TempFolder folder;
    folder.Write(c.sessionFile, RppProject({"used.wav"}));
    folder.Write("used.wav");
    folder.Write("loose.txt");
    TestWindow window(folder.Path().string());
    window.SelectKind(c.kind);
    MainWindowState& state = window.State();
    state.UnusedFiles.Stage({"left over", folder.Text() + "left over", 0, false, {}});
    state.UnusedFiles.Commit();
    window.CheckScanAll(c.allSessions);
    state.SESFile.SetItems({c.sessionFile});

    window.Click(c.sessionFile);
    if (c.read) {
        EXPECT_THAT(window.UsedTexts(), ElementsAre("used.wav"));
    } else {
        // Not read: no message, and not even the no-media state.
        EXPECT_THAT(window.UsedTexts(), IsEmpty());
        EXPECT_FALSE(state.UsedFiles.NoMedia());
        EXPECT_THAT(window.dialogs.messages, IsEmpty());
    }
    if (c.otherFilesListed) {
        EXPECT_THAT(window.UnusedTexts(), testing::Contains("loose.txt"));
    } else {
        EXPECT_THAT(window.UnusedTexts(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    ScanDriver, ExtensionLength,
    testing::Values(
        ExtensionCase{"ReaperLongerSingle", SessionKind::Rpp, "p.rppx", false, false, false},
        ExtensionCase{"ReaperLongerAllSessions", SessionKind::Rpp, "p.rppx", true, false, true},
        ExtensionCase{"ReaperShorter", SessionKind::Rpp, "p.rp", false, false, true},
        ExtensionCase{"VegasLongerSingle", SessionKind::Veg, "v.vegx", false, false, false},
        ExtensionCase{"XmlLongerSingle", SessionKind::Xml, "x.xmlx", false, false, false},
        ExtensionCase{"SesxLongerSingle", SessionKind::Sesx, "s.sesxx", false, false, false},
        ExtensionCase{"SesxThreeLetters", SessionKind::Sesx, "s.ses", false, false, true}),
    test::CaseName());

// The Reaper record folder after a single scan: the record path as it stands or
// below the session folder when either exists, else the session folder.
struct RecordCase {
    const char* name;
    const char* recordPath;
    const char* expected;
};

class ReaperRecordFolder : public testing::TestWithParam<RecordCase> {};

TEST_P(ReaperRecordFolder, FollowsTheProjectsRecordPath) {
    const RecordCase& c = GetParam();
    TempFolder folder;
    folder.Write("Audio/take.wav");
    folder.Write("p.rpp", RppProject({"a.wav"}, WithFolder(c.recordPath, folder.Text())));
    TestWindow window(folder.Path().string());
    window.SelectKind(SessionKind::Rpp);
    window.Click("p.rpp");
    EXPECT_EQ(window.State().RecordFolder, WithFolder(c.expected, folder.Text()));
}

INSTANTIATE_TEST_SUITE_P(ScanDriver, ReaperRecordFolder,
                         testing::Values(RecordCase{"BelowTheSessionFolder", "Audio", "{F}Audio"},
                                         RecordCase{"Absolute", "{F}Audio", "{F}Audio"},
                                         RecordCase{"Missing", "Gone", "{F}"}),
                         test::CaseName());

// Across all the projects of a folder, parsed several at once: the used media, the
// messages and the record folder come in the order of the projects, as one project
// after another gives them, where a project's record path changes the record folder
// that the ones after it start from.
TEST(ScanDriver, AllProjectsParsedTogetherGiveWhatOneAfterAnotherGives) {
    TempFolder folder;
    folder.Write("Audio/take.wav");
    folder.Write("Other/take.wav");
    std::vector<std::string> projects;
    for (int i = 0; i < 14; ++i) {
        const std::string take = "take " + std::to_string(100 + i) + ".wav";
        std::string project = RppProject({take, "shared.wav"}, i == 3  ? "Audio"
                                                               : i > 3 ? "Other"
                                                                       : "");
        if (i == 6) {
            project.pop_back();
            project.pop_back();  // cut short inside the project
        }
        if (i == 9) {
            project = "not a project";
        }
        const std::string name = "p" + std::to_string(100 + i) + ".rpp";
        folder.Write(name, project);
        folder.Write(take);
        projects.push_back(project);
    }
    const StdFileSystem files;
    const ScanRequest request = AllProjectsOf(folder);
    const ScanResult result = ScanFolder(request, files);

    std::string sessionFolder = request.folder;
    AddBackslash(sessionFolder);
    TextReaderContext context;
    context.sessionFolder = sessionFolder;
    context.checkAllFiles = true;
    context.folderExists = [](const std::string& path) {
        return std::filesystem::is_directory(path);
    };
    std::vector<std::string> texts;
    std::vector<std::string> troubled;
    for (std::size_t i = 0; i < projects.size(); ++i) {
        const TextReaderResult read = ImportRPP(projects[i], context);
        context.recordFolder = read.recordFolder;
        for (const Reference& reference : read.references) {
            if (std::find(texts.begin(), texts.end(), reference.text) == texts.end()) {
                texts.push_back(reference.text);
            }
        }
        if (!read.diagnostics.empty()) {
            troubled.push_back(sessionFolder + "p" + std::to_string(100 + i) + ".rpp");
        }
    }
    ASSERT_NE(context.recordFolder, sessionFolder);  // the record folder moved on the way
    EXPECT_EQ(result.recordFolder, context.recordFolder);
    std::vector<std::string> used;
    for (const UsedEntry& entry : result.used.Entries()) {
        used.push_back(entry.text);
    }
    EXPECT_EQ(used, texts);
    std::vector<std::string> told;
    for (const ScanDiagnostic& diagnostic : result.diagnostics) {
        told.push_back(diagnostic.session);
    }
    EXPECT_EQ(told, troubled);
    ASSERT_EQ(result.sessions.size(), projects.size());
    EXPECT_EQ(result.sessions[13].path, sessionFolder + "p113.rpp");
}

// Projects read ahead on threads of their own are resolved there: an entry that an
// earlier project lists under another spelling of its reference is listed once, at
// its first place, and existence is told by the file as the scan itself tells it.
TEST(ScanDriver, AllProjectsResolvedAheadListEachFileOnceInTheirOrder) {
    TempFolder folder;
    for (const char* media : {"Audio/a0.wav", "Audio/a1.wav", "Audio/a2.wav"}) {
        folder.Write(media, "RIFF");
    }
    for (int i = 0; i < 20; ++i) {
        const std::string relative = "Audio/a" + std::to_string(i % 3) + ".wav";
        const std::string absolute =
            WithFolder("{F}Audio/a" + std::to_string((i + 1) % 3) + ".wav", folder.Text());
        const std::string missing = "gone" + std::to_string(i % 2) + ".wav";
        folder.Write("p" + std::to_string(100 + i) + ".rpp",
                     RppProject({relative, absolute, missing}));
    }
    const StdFileSystem files;
    const ScanRequest request = AllProjectsOf(folder);
    const ScanResult result = ScanFolder(request, files);

    std::vector<std::string> texts;
    std::vector<bool> found;
    for (const UsedEntry& entry : result.used.Entries()) {
        texts.push_back(entry.text);
        found.push_back(entry.exists && entry.identity.Known());
    }
    EXPECT_THAT(texts, ElementsAre(WithFolder("{F}Audio/a0.wav", folder.Text()),
                                   WithFolder("{F}Audio/a1.wav", folder.Text()), "gone0.wav",
                                   WithFolder("{F}Audio/a2.wav", folder.Text()), "gone1.wav"));
    EXPECT_THAT(found, ElementsAre(true, true, false, true, false));
    EXPECT_THAT(result.diagnostics, IsEmpty());
    EXPECT_EQ(result.sessions.size(), 20U);
}

// With folder names ignored the record folder decides each entry; it moves to the
// first record folder that exists after some projects were read ahead with the
// session folder. Each project's entries are those that resolving the projects one
// after another gives.
TEST(ScanDriver, AllProjectsResolvedAheadFollowTheRecordFolderWithFoldersIgnored) {
    TempFolder folder;
    for (int i = 0; i < 4; ++i) {
        folder.Write("take" + std::to_string(i) + ".wav", "RIFF");
        folder.Write("Audio/take" + std::to_string(i) + ".wav", "RIFF");
    }
    folder.Write("Audio/own6.wav", "RIFF");
    std::vector<std::string> projects;
    for (int i = 0; i < 16; ++i) {
        const std::string take = "take" + std::to_string(i % 4) + ".wav";
        // Named by its full path, a file keeps the record folder's name in its entry.
        const std::string own =
            WithFolder("{F}Audio/own" + std::to_string(i) + ".wav", folder.Text());
        projects.push_back(
            RppProject({take, "Audio/" + take, "Elsewhere/" + take, own}, i == 6 ? "Audio" : ""));
        folder.Write("p" + std::to_string(100 + i) + ".rpp", projects.back());
    }
    const StdFileSystem files;
    ScanRequest request = AllProjectsOf(folder);
    request.trimFolders = true;
    const ScanResult result = ScanFolder(request, files);

    FolderListings listings(files);
    listings.Listing(request.folder);
    std::string sessionFolder = request.folder;
    AddBackslash(sessionFolder);
    TextReaderContext context;
    context.sessionFolder = sessionFolder;
    context.checkAllFiles = true;
    context.folderExists = [&listings](const std::string& path) {
        return listings.FolderExists(path);
    };
    UsedFileList expected;
    for (const std::string& project : projects) {
        TextReaderResult read = ImportRPP(project, context);
        context.recordFolder = read.recordFolder;
        const ReferenceResolver resolver(request.folder, true, read.recordFolder, expected,
                                         listings);
        for (Reference& reference : read.references) {
            if (std::optional<UsedEntry> entry = resolver.Resolve(FormsOf(std::move(reference)))) {
                expected.Add(std::move(*entry));
            }
        }
    }
    ASSERT_EQ(context.recordFolder, sessionFolder + "Audio");  // it moved on the way
    const auto described = [](const UsedFileList& list) {
        std::vector<std::string> entries;
        for (const UsedEntry& entry : list.Entries()) {
            entries.push_back(entry.text + (entry.exists ? " found at " + entry.path : " missing"));
        }
        return entries;
    };
    EXPECT_EQ(described(result.used), described(expected));
    EXPECT_EQ(result.recordFolder, context.recordFolder);
}

}  // namespace
}  // namespace orphanix
