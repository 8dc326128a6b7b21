// SPDX-License-Identifier: GPL-3.0-or-later
// The other-files list: which files of the session folder and its recorded-files
// folders are listed, and which are kept out as used or as session files.
#include "catalogue/UnusedCatalogue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "catalogue/CatalogueFixture.h"
#include "common/PathText.h"
#include "readers/SessionKind.h"
#include "shell/WindowKinds.h"

namespace orphanix {
namespace {

using test::RppProject;
using test::SesxSession;
using test::WindowOverFolder;
using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

constexpr SessionKind kAllKinds[] = {SessionKind::Ses, SessionKind::Sesx, SessionKind::Xml,
                                     SessionKind::Rpp, SessionKind::Veg};

std::string KindLabel(SessionKind kind) {
    return std::string(KindName(kind));
}

// The used test, on the session folder's own files Other.wav and Take.wav, with the
// used-media list filled by hand. Every kind answers alike.
struct UsedCase {
    const char* name;
    bool trimFolders;
    Texts used;  // placeholders as WindowOverFolder::Expand reads them
    Texts listed;
};

class UsedTest : public testing::TestWithParam<std::tuple<SessionKind, UsedCase>> {};

TEST_P(UsedTest, KeepsOutTheFilesThatTheUsedListNames) {
    const auto& [kind, c] = GetParam();
    WindowOverFolder session;
    session.Write("Take.wav");
    session.Write("Other.wav");
    session.Write("Elsewhere/Take.wav");
    auto& window = session.Open(kind);
    if (!KindRow(kind).auditionKind) {
        // As a Reaper project with the record folder Audio leaves it.
        window.State().RecordFolder = session.Dir() + "Audio";
    }
    window.State().TrimFolders = c.trimFolders;
    session.SetUsed(c.used);

    window.Catalogue().FillUnused(session.Dir(), "", "*.*", IgnoreRule{});

    EXPECT_EQ(window.UnusedTexts(), c.listed);
}

const UsedCase kUsedCases[] = {
    {"FullPath", false, {"{dir}Take.wav"}, {"Other.wav"}},
    {"FullPathInOtherLetterCase", false, {"{DIR}TAKE.WAV"}, {"Other.wav"}},
    {"FullPathWithBackslashes", false, {"{win}Take.wav"}, {"Other.wav"}},
    // A bare used name names a file of the session folder, for every kind.
    {"BareName", false, {"take.WAV"}, {"Other.wav"}},
    // An existing file of the same name elsewhere is another file.
    {"SameNameInAnotherFolder", false, {"{dir}Elsewhere/Take.wav"}, {"Other.wav", "Take.wav"}},
    // A missing used file is found by its name, as the editor finds it when a
    // project has moved: its namesake is used.
    {"MissingFileFoundByName", false, {"/elsewhere/Take.wav", "C:\\Proj\\Take.wav"}, {"Other.wav"}},
    {"TrimmedName", true, {"TAKE.wav"}, {"Other.wav"}},
    {"NothingUsed", false, {}, {"Other.wav", "Take.wav"}},
};

INSTANTIATE_TEST_SUITE_P(UnusedCatalogue, UsedTest,
                         testing::Combine(testing::ValuesIn(kAllKinds),
                                          testing::ValuesIn(kUsedCases)),
                         [](const auto& p) {
                             return KindLabel(std::get<0>(p.param)) + "_" +
                                    std::get<1>(p.param).name;
                         });

// Names as a person reads them: a used text in the other Unicode form than the
// file's name on disk, or ending in dots or spaces that Windows drops, names that
// file, whether the entry's path names it or it is found by its name (a moved
// project). The used-media list is filled by hand, its entries missing on disk.
struct NameFormCase {
    const char* name;
    std::string onDisk;
    std::string used;  // placeholders as WindowOverFolder::Expand reads them
    Texts listed;
};

class NameFormTest : public testing::TestWithParam<std::tuple<SessionKind, NameFormCase>> {};

TEST_P(NameFormTest, KeepsOutTheFileThatAUsedNameNames) {
    const auto& [kind, c] = GetParam();
    WindowOverFolder session;
    session.Write(c.onDisk);
    session.Write("Other.wav");
    auto& window = session.Open(kind);
    session.SetUsed({c.used});

    window.Catalogue().FillUnused(session.Dir(), "", "*.*", IgnoreRule{});

    EXPECT_EQ(window.UnusedTexts(), c.listed);
}

const std::string kComposed = "Caf\xC3\xA9.wav";
const std::string kDecomposed = "Cafe\xCC\x81.wav";

const NameFormCase kNameFormCases[] = {
    {"ComposedPathDecomposedFile", kDecomposed, "{dir}" + kComposed, {"Other.wav"}},
    {"DecomposedPathComposedFile", kComposed, "{dir}" + kDecomposed, {"Other.wav"}},
    {"ComposedBareNameDecomposedFile", kDecomposed, kComposed, {"Other.wav"}},
    {"DecomposedNameInOtherLetterCase", "caf\xC3\xA9.wav", "{dir}CAFE\xCC\x81.WAV",
     {"Other.wav"}},
    {"MovedComposedFoundByName", kDecomposed, "D:\\Old\\" + kComposed, {"Other.wav"}},
    {"MovedDecomposedFoundByName", kComposed, "/elsewhere/" + kDecomposed, {"Other.wav"}},
    {"PathEndingInADot", "take.wav", "{dir}take.wav.", {"Other.wav"}},
    {"BareNameEndingInASpace", "take2.wav", "take2.wav ", {"Other.wav"}},
    {"MovedNameEndingInDotsAndSpaces", "take.wav", "C:\\Old\\take.wav. .", {"Other.wav"}},
    // The forms are the same letters: an accent is not dropped, nor a dot inside.
    {"AccentedNameIsNotThePlainOne", "Cafe.wav", "{dir}" + kComposed, {"Cafe.wav", "Other.wav"}},
    {"DotInsideTheNameStays", "take.wav", "{dir}take..wav", {"Other.wav", "take.wav"}},
};

INSTANTIATE_TEST_SUITE_P(UnusedCatalogue, NameFormTest,
                         testing::Combine(testing::ValuesIn(kAllKinds),
                                          testing::ValuesIn(kNameFormCases)),
                         [](const auto& p) {
                             return KindLabel(std::get<0>(p.param)) + "_" +
                                    std::get<1>(p.param).name;
                         });

// A file is listed once, whatever text or name it is reached by, so that it is never
// moved twice.
TEST(UnusedCatalogue, ListsAFileOnceUnderEveryTextAndName) {
    WindowOverFolder session;
    session.Write("Sub/Take.wav");
    session.Write("Loose.wav");
    auto& window = session.Open(SessionKind::Ses);
    auto catalogue = window.Catalogue();

    catalogue.FillUnused(session.Dir(), "Sub/", "*.*", IgnoreRule{});
    catalogue.FillUnused(session.Dir(), "Sub/", "*.*", IgnoreRule{});
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Sub/Take.wav"));

    catalogue.FillUnused(session.Dir() + "Sub/", "", "*.*", IgnoreRule{});
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Sub/Take.wav"));

    std::error_code error;
    std::filesystem::create_hard_link(session.folder.Path() / "Sub" / "Take.wav",
                                      session.folder.Path() / "Link.wav", error);
    if (error) {
        GTEST_SKIP() << "no hard links here: " << error.message();
    }
    catalogue.FillUnused(session.Dir(), "", "*.*", IgnoreRule{});
    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Sub/Take.wav", "Loose.wav"));
}

// Session files in the folder: a.<kind> and b.<kind> of every kind, and take.wav.
// Single mode keeps out the clicked session only; all mode every session file of
// the kind, and no other kind's.
struct PatternCase {
    SessionKind kind;
    bool allSessions;
};

class SessionPatternTest : public testing::TestWithParam<PatternCase> {};

TEST_P(SessionPatternTest, KeepsOutTheScannedKindsSessionFiles) {
    const auto [kind, allSessions] = GetParam();
    WindowOverFolder session;
    Texts everyFile;
    for (const char* stem : {"a.", "b."}) {
        for (const SessionKind each : kAllKinds) {
            everyFile.push_back(stem + KindLabel(each));
        }
    }
    everyFile.push_back("take.wav");
    for (const auto& name : everyFile) {
        session.Write(name);
    }
    auto& window = session.Open(kind);

    window.Click("a." + KindLabel(kind));
    if (allSessions) {
        window.CheckScanAll();
    }

    Texts expected;
    for (const auto& name : everyFile) {
        const bool ofKind = ExtensionOf(name) == KindName(kind);
        if (!(ofKind && (allSessions || name.starts_with("a.")))) {
            expected.push_back(name);
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(window.UnusedTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    UnusedCatalogue, SessionPatternTest,
    testing::Values(PatternCase{SessionKind::Ses, false}, PatternCase{SessionKind::Ses, true},
                    PatternCase{SessionKind::Sesx, false}, PatternCase{SessionKind::Sesx, true},
                    PatternCase{SessionKind::Xml, false}, PatternCase{SessionKind::Xml, true},
                    PatternCase{SessionKind::Rpp, false}, PatternCase{SessionKind::Rpp, true},
                    PatternCase{SessionKind::Veg, false}, PatternCase{SessionKind::Veg, true}),
    [](const auto& p) {
        return KindLabel(p.param.kind) + (p.param.allSessions ? "_AllSessions" : "_Single");
    });

// The selected session is kept out by its name, never read as a wildcard pattern:
// with '[' or '#' in it, it keeps itself out, and not another session that the
// pattern would match.
struct SpecialNameCase {
    const char* name;
    const char* selected;
    const char* matchedByIt;
};

class SpecialSessionNameTest : public testing::TestWithParam<SpecialNameCase> {};

TEST_P(SpecialSessionNameTest, KeepsOutTheSelectedSessionItself) {
    const SpecialNameCase& c = GetParam();
    WindowOverFolder session;
    session.Write(c.selected, RppProject({}, std::nullopt));
    session.Write(c.matchedByIt, RppProject({}, std::nullopt));
    auto& window = session.Open(SessionKind::Rpp);

    window.Click(c.selected);

    EXPECT_THAT(window.UnusedTexts(), ElementsAre(c.matchedByIt));
}

INSTANTIATE_TEST_SUITE_P(UnusedCatalogue, SpecialSessionNameTest,
                         testing::Values(SpecialNameCase{"Bracket", "Mix[1].rpp", "Mix1.rpp"},
                                         SpecialNameCase{"Hash", "Take#.rpp", "Take5.rpp"}),
                         [](const auto& p) { return std::string(p.param.name); });

// Recorded-files folders of the Audition kinds: Song.sesx uses Song_Recorded's Take1
// (written from Windows), Other.sesx uses nothing; each has its folder of takes.
struct RecordedCase {
    const char* name;
    bool trimFolders;
    const char* usedPath;
};

class RecordedFolderTest : public testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedFolderTest, ListsTheTakesOfTheScannedSessionsFolders) {
    const RecordedCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Song.sesx", SesxSession({c.usedPath}));
    session.Write("Song_Recorded/Take1.wav");
    session.Write("Song_Recorded/Take1.pkf");
    session.Write("Song_Recorded/Take2.wav");
    session.Write("Song_Recorded/Take2.pkf");
    session.Write("Other.sesx", SesxSession({}));
    session.Write("Other_Recorded/Take9.wav");
    StartSettings settings;
    settings.trimFolders = c.trimFolders;
    settings.keepPKFiles = true;
    auto& window = session.Open(SessionKind::Sesx, settings);

    window.Click("Song.sesx");
    EXPECT_THAT(window.UnusedTexts(),
                ElementsAre("Other.sesx", "Song_Recorded/Take2.wav", "Song_Recorded/Take2.pkf"));

    window.CheckScanAll();
    EXPECT_THAT(window.UnusedTexts(),
                ElementsAre("Other_Recorded/Take9.wav", "Song_Recorded/Take2.wav",
                            "Song_Recorded/Take2.pkf"));
}

INSTANTIATE_TEST_SUITE_P(
    UnusedCatalogue, RecordedFolderTest,
    testing::Values(RecordedCase{"RelativePath", false, "Song_Recorded\\Take1.wav"},
                    RecordedCase{"TrimmedPath", true, "C:\\Old\\Song_Recorded\\Take1.wav"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(UnusedCatalogue, BinarySessionsAcrossTheFolderListEveryRecordedFolder) {
    WindowOverFolder session;
    session.Write("A.ses", "not a session");
    session.Write("A_Recorded/Take.wav");
    session.Write("B.ses", "not a session");
    session.Write("B_Recorded/Take.wav");
    StartSettings settings;
    settings.checkAllFiles = true;
    auto& window = session.Open(SessionKind::Ses, settings);

    window.Click("B.ses");

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("A_Recorded/Take.wav", "B_Recorded/Take.wav"));
    EXPECT_THAT(window.dialogs.messages, IsEmpty());
}

struct MediaTypeCase {
    int index;
    Texts listed;
};

class MediaTypeTest : public testing::TestWithParam<MediaTypeCase> {};

TEST_P(MediaTypeTest, ListsTheFilesOfTheChosenType) {
    const MediaTypeCase& c = GetParam();
    WindowOverFolder session;
    session.Write("Mix.rpp", RppProject({"used.wav"}));
    for (const char* name : {"a.wav", "b.BWF", "c.mp3", "d.txt", "e.snd", "used.wav"}) {
        session.Write(name);
    }
    auto& window = session.Open(SessionKind::Rpp);
    window.Click("Mix.rpp");

    window.ChooseMediaType(c.index);

    EXPECT_EQ(window.UnusedTexts(), c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    UnusedCatalogue, MediaTypeTest,
    testing::Values(MediaTypeCase{0, {"a.wav", "b.BWF", "c.mp3", "d.txt", "e.snd"}},
                    MediaTypeCase{1, {"a.wav"}}, MediaTypeCase{19, {"a.wav", "b.BWF"}},
                    MediaTypeCase{7, {"e.snd"}}, MediaTypeCase{15, {"e.snd"}},
                    MediaTypeCase{21, {}}),
    [](const auto& p) { return "Row" + std::to_string(p.param.index); });

TEST(UnusedCatalogue, AMissingFolderAddsNothingAndShowsNoBusyPointer) {
    WindowOverFolder session;
    session.Write("Take.wav");
    auto& window = session.Open(SessionKind::Ses);
    window.Catalogue().FillUnused(session.Dir(), "", "*.*", IgnoreRule{});
    window.dialogs.pointerChanges.clear();

    window.Catalogue().FillUnused(session.Dir() + "Gone/", "", "*.*", IgnoreRule{});
    window.Catalogue().FillUnused(session.Dir(), "Gone/", "*.*", IgnoreRule{});

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Take.wav"));
    EXPECT_THAT(window.dialogs.pointerChanges, IsEmpty());

    window.window.OpenFolder(session.Dir() + "Gone");
    window.Catalogue().UpdateUnusedFileSpec();
    EXPECT_THAT(window.UnusedTexts(), IsEmpty());
}

TEST(UnusedCatalogue, ShowsTheBusyPointerWhileListingAndTheNormalOneAfter) {
    WindowOverFolder session;
    session.Write("Take.wav");
    session.Write("s.ses", test::SesSession({"Used.wav"}));
    auto& window = session.Open(SessionKind::Ses);
    window.Click("s.ses");
    window.dialogs.pointerChanges.clear();

    window.ChooseMediaType(0);  // the other files listed again

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("Take.wav"));
    EXPECT_THAT(window.dialogs.pointerChanges, ElementsAre(true, false));
}

// The Vegas tab, and a Reaper project without a record path, leave the session
// folder itself as the record folder: a used bare name must still keep its file
// out of the list.
TEST(UnusedCatalogue, BareUsedNameIsKeptOutWhenTheRecordFolderIsTheSessionFolder) {
    WindowOverFolder session;
    session.Write("take.wav");
    session.Write("other.wav");
    session.Write("p.rpp", RppProject({"take.wav"}, std::nullopt));
    auto& reaper = session.Open(SessionKind::Rpp);
    reaper.Click("p.rpp");
    EXPECT_EQ(reaper.State().RecordFolder, session.Folder());
    EXPECT_THAT(reaper.UnusedTexts(), ElementsAre("other.wav"));

    auto& vegas = session.Open(SessionKind::Veg);
    session.SetUsed({"take.wav"});
    vegas.Catalogue().UpdateUnusedFileSpec();
    EXPECT_THAT(vegas.UnusedTexts(), ElementsAre("other.wav", "p.rpp"));
}

}  // namespace
}  // namespace orphanix
