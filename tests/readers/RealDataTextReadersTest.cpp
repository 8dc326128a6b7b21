// SPDX-License-Identifier: GPL-3.0-or-later
// The text readers over session files written by the editors themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/PathText.h"
#include "readers/ImportRPP.h"
#include "readers/ImportSesx.h"
#include "readers/ReferenceTexts.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

// Lets an expected path be written once with slashes and hold on every platform:
// "Recordings/temp.png" is compared with a backslash where that is the native separator.
std::string Native(std::string_view path) {
    return WithSeparators(path, kNativeSeparator);
}

// Returns an empty list when the data folder or the subfolder for `kind` is absent, which the
// fixtures turn into a skip. Folders below it are not searched.
std::vector<fs::path> FilesOf(const std::string& kind) {
    std::vector<fs::path> files;
    const auto dir = test::RealDataDir();
    std::error_code error;
    // `dir` may be empty and is tested before it is dereferenced. The overload with an error code
    // returns false for an absent folder instead of throwing.
    if (!dir || !fs::is_directory(*dir / kind, error)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(*dir / kind)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // A directory iterator gives no fixed order; sorting makes runs and their failure output
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// Reads a project as if opened from where it lies: its own folder is the session folder, and
// questions about folders are answered from the real disk. Results can therefore depend on what
// stands beside the file.
TextReaderResult ReadProject(const fs::path& file) {
    TextReaderContext context;
    context.sessionFolder = file.parent_path().string();
    AddBackslash(context.sessionFolder);
    context.folderExists = [](const std::string& path) {
        std::error_code error;
        return fs::is_directory(path, error);
    };
    return ImportRPP(test::ReadFileBytes(file), context);
}

class RealDataRpp : public testing::Test {
  protected:
    void SetUp() override {
        // GoogleTest builds a new fixture for each test, so the list is read anew every time. A
        // skip in `SetUp` keeps the test body from running.
        files_ = FilesOf("rpp");
        if (files_.empty()) {
            GTEST_SKIP() << "no real Reaper projects";
        }
    }

    std::vector<std::string> PathsOf(const std::string& name) const {
        for (const fs::path& file : files_) {
            if (file.filename() == name) {
                return Texts(ReadProject(file));
            }
        }
        // An absent project must fail here, because the empty list returned next would satisfy a
        // test that expects no paths. `ADD_FAILURE` is used since the fatal assertions cannot
        // stand in a function that returns a value.
        ADD_FAILURE() << name << " is missing";
        return {};
    }

    std::vector<fs::path> files_;
};

// One project was committed cut short: it ends inside the source block of its last
// item, four blocks deep, so what it names after that is lost.
TEST_F(RealDataRpp, EveryProjectReadsWithoutMessageButTheOneCutShort) {
    // Matched by the exact file name. Any other project that gives a diagnostic fails, and so does
    // this one if it gives none.
    const std::string cutShort = "LazyBone2017_tears_dont_fall__project.rpp";
    for (const fs::path& file : files_) {
        const TextReaderResult result = ReadProject(file);
        if (file.filename() == cutShort) {
            const std::vector<ReaderDiagnostic> diagnostics = {
                {ReaderProblem::RppEndsInsideBlock, ""}};
            EXPECT_EQ(result.diagnostics, diagnostics);
        } else {
            EXPECT_TRUE(result.diagnostics.empty()) << file;
        }
        // Project files may put names in quotes; none of these may remain in a path. A project
        // without paths passes.
        EXPECT_THAT(Texts(result), Each(Not(HasSubstr("\"")))) << file;
    }
}

TEST_F(RealDataRpp, BandRecordingUsesItsBareTakesAndOneDownload) {
    for (const char* name :
         {"LazyBone2017_tears_dont_fall__project.rpp",
          "LazyBone2017_tears_dont_fall__AutoSaves__project-2024-09-30_1324.rpp-bak"}) {
        // The checks below do not say which of the two projects they are about; the trace adds the
        // name to each failure.
        SCOPED_TRACE(name);
        const std::vector<std::string> paths = PathsOf(name);
        // Bare means without either kind of separator, so the count does not depend on the
        // platform. With 49 bare takes out of 50 paths, the download is the only one that names a
        // folder.
        const auto bare = std::count_if(paths.begin(), paths.end(), [](const std::string& path) {
            return path.find_first_of("\\/") == std::string::npos;
        });
        EXPECT_EQ(bare, 49);
        EXPECT_EQ(paths.size(), 50u);
        EXPECT_THAT(paths, Contains(Native("D:/Downloads/tears dont fall complete.mp3")));
        EXPECT_THAT(paths, Contains("01-240929_1306.wav"));
        EXPECT_THAT(paths, Contains("07-leon relativ high-240929_1415.wav"));
        EXPECT_THAT(paths, Not(Contains(HasSubstr("Reaper Exports"))));
    }
    // The takes keep the order of the project file, so the first path is fixed as well.
    EXPECT_EQ(PathsOf("LazyBone2017_tears_dont_fall__project.rpp").front(),
              "01-Cajon-240929_1515.wav");
}

// The list is compared whole, so a file named in a plug-in parameter would show up as an extra
// entry.
TEST_F(RealDataRpp, ImpulseResponseParameterIsNoMedia) {
    EXPECT_EQ(PathsOf("noisefarm_201205_1424__test.RPP"),
              (std::vector<std::string>{"01-201205_1424.wav", "01-201205_1454.wav",
                                        "01-201205_2139.wav", "01-201205_2144.wav"}));
}

// These are exact lists too: a path given twice would fail. The backup also names a picture, which
// counts as a reference like any sound file.
TEST_F(RealDataRpp, SubFolderReferencesGetNativeSeparators) {
    EXPECT_EQ(PathsOf("Ultraschall_portable__test.rpp"),
              std::vector<std::string>{Native("Recordings/trss-mr-death.mp3")});
    EXPECT_EQ(PathsOf("Ultraschall_portable__backup__test.rpp-bak"),
              (std::vector<std::string>{Native("Recordings/trss-mr-death.mp3"),
                                        Native("Recordings/temp.png")}));
    EXPECT_EQ(PathsOf("Ultraschall_portable__US_Notification_Sound.RPP"),
              std::vector<std::string>{Native("Recordings/01-US_Notification_Sound.flac")});
    EXPECT_EQ(PathsOf("CharlesHolbrow_rppp__audio-file-x4.RPP"),
              std::vector<std::string>{Native("media/909-kick.wav")});
    EXPECT_EQ(PathsOf("CharlesHolbrow_rppp__audio-file-with-take-fx.RPP"),
              std::vector<std::string>{Native("media/909-kick.wav")});
}

// The expected empty lists mean something only because `PathsOf` reports a project it cannot find.
TEST_F(RealDataRpp, ProjectsWithoutFileSourcesUseNothing) {
    for (const char* name :
         {"CharlesHolbrow_rppp__midi-item.RPP", "CharlesHolbrow_rppp__tricky-strings.RPP",
          "CharlesHolbrow_rppp__vst-line-endings.RPP", "Perlence_rpp__empty.RPP",
          "Perlence_rpp__vst.RPP", "Perlence_rpp__with_empty_lines.RPP",
          "Ultraschall_portable__tempproject.RPP", "Ultraschall_portable__Win__StudioLink.RPP",
          "Ultraschall_portable__Linux__StudioLink.RPP",
          "Ultraschall_portable__Ultraschall Soundboard.RPP"}) {
        EXPECT_THAT(PathsOf(name), testing::IsEmpty()) << name;
    }
}

// Has no lookup by name: the tests walk the sessions that are there and look up what each should
// give.
class RealDataSesx : public testing::Test {
  protected:
    void SetUp() override {
        files_ = FilesOf("sesx");
        if (files_.empty()) {
            GTEST_SKIP() << "no real Audition sessions";
        }
    }

    std::vector<fs::path> files_;
};

TEST_F(RealDataSesx, EverySessionYieldsItsAbsolutePaths) {
    // Both prefixes are compared as written, without `Native`: session paths keep the separators
    // of the system they were saved on.
    const std::string duik = "E:\\DEV SRC\\Duik\\Tests\\IO\\Audition\\";
    const std::string thesis = "/Users/ericaremmele/ReadyDROP/NAS104REM/Thesis/Imported Files/";
    const std::map<std::string, std::vector<std::string>> expected = {
        {"RxLaboratory_Duik__Test light one clip Multitrack CC2017.sesx",
         {duik + "Test Multitrack CC2017\\Conformed Files\\Felindra 48000 1.wav"}},
        {"RxLaboratory_Duik__Test light Multitrack CC2017.sesx", {}},
        {"RxLaboratory_Duik__Test Multitrack CC2017.sesx", {}},
        {"RxLaboratory_Duik__test_export.sesx",
         {duik + "Bell.wav", duik + "Conformed Files\\Felindra 48000 3.wav"}},
        {"eremmele_Thesis__Untitled Session 2.sesx",
         {thesis + "Radiohead - Up On The Ladder.mp3", thesis + "Juno Audio.mp4",
          thesis + "Juno Audio_audio.wav"}},
    };
    for (const fs::path& file : files_) {
        const std::string name = file.filename().string();
        const ReaderResult result = ImportSesx(test::ReadFileBytes(file));
        EXPECT_TRUE(result.diagnostics.empty()) << name;
        const auto known = expected.find(name);
        if (known != expected.end()) {
            EXPECT_EQ(Texts(result), known->second) << name;
        } else {
            EXPECT_THAT(Texts(result), Each(Not(HasSubstr("\"")))) << name;
        }
    }
}

// The relative paths must come in the order of the references. They use slashes even where the
// absolute path of the same element has backslashes, as with "Conformed Files/Felindra 48000
// 3.wav", and are not converted.
TEST_F(RealDataSesx, EachPathComesWithTheRelativePathOfItsElement) {
    const std::map<std::string, std::vector<std::string>> expected = {
        {"RxLaboratory_Duik__test_export.sesx",
         {"Bell.wav", "Conformed Files/Felindra 48000 3.wav"}},
        {"eremmele_Thesis__Untitled Session 2.sesx",
         {"Imported Files/Radiohead - Up On The Ladder.mp3", "Imported Files/Juno Audio.mp4",
          "Imported Files/Juno Audio_audio.wav"}},
    };
    for (const fs::path& file : files_) {
        const auto known = expected.find(file.filename().string());
        if (known == expected.end()) {
            continue;
        }
        std::vector<std::string> relatives;
        // The loop binds to a data member of the temporary result, which keeps the whole result
        // alive until the loop ends. An accessor function that returns a reference would not do
        // so.
        for (const Reference& reference : ImportSesx(test::ReadFileBytes(file)).references) {
            relatives.push_back(reference.relative);
        }
        EXPECT_EQ(relatives, known->second) << known->first;
    }
}

}  // namespace
}  // namespace orphanix
