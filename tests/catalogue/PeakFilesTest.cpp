// SPDX-License-Identifier: GPL-3.0-or-later
// Peak files: each kind's own are left to the peak pass, which keeps those of used
// audio when asked; other kinds' peak files are ordinary files.
#include "catalogue/PeakFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/CatalogueFixture.h"
#include "readers/SessionKind.h"

namespace orphanix {
namespace {

using test::WindowOverFolder;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

// One peak file of every kind next to the used t.wav, the keep option off: the main
// pass lists the other kinds' peak files in name order, the peak pass adds the
// kind's own after them.
struct UncheckedCase {
    SessionKind kind;
    Texts listed;
    int yields;  // the Reaper and Vegas peak passes give the window a turn
};

class UncheckedPeakPassTest : public testing::TestWithParam<UncheckedCase> {};

TEST_P(UncheckedPeakPassTest, ListsEveryPeakFileTheKindsOwnLast) {
    const UncheckedCase& c = GetParam();
    WindowOverFolder session;
    for (const char* name : {"t.pk", "t.pkf", "t.wav", "t.wav.reapeaks", "t.wav.sfk"}) {
        session.Write(name);
    }
    auto& window = session.Open(c.kind);
    window.CheckKeepPeaks(false);
    session.SetUsed({"{dir}t.wav"});
    window.yield.count = 0;

    window.Catalogue().FillUnused(session.Dir(), "", "*.*", IgnoreRule{});

    EXPECT_EQ(window.UnusedTexts(), c.listed);
    EXPECT_EQ(window.yield.count, c.yields);
}

INSTANTIATE_TEST_SUITE_P(
    PeakFiles, UncheckedPeakPassTest,
    testing::Values(
        UncheckedCase{SessionKind::Ses, {"t.pkf", "t.wav.reapeaks", "t.wav.sfk", "t.pk"}, 0},
        UncheckedCase{SessionKind::Xml, {"t.pkf", "t.wav.reapeaks", "t.wav.sfk", "t.pk"}, 0},
        UncheckedCase{SessionKind::Sesx, {"t.pk", "t.wav.reapeaks", "t.wav.sfk", "t.pkf"}, 0},
        UncheckedCase{SessionKind::Rpp, {"t.pk", "t.pkf", "t.wav.sfk", "t.wav.reapeaks"}, 1},
        UncheckedCase{SessionKind::Veg, {"t.pk", "t.pkf", "t.wav.reapeaks", "t.wav.sfk"}, 1}),
    [](const auto& p) { return std::string(KindName(p.param.kind)); });

TEST(PeakFiles, NoPeakPassForAMediaTypeOtherThanAllFiles) {
    WindowOverFolder session;
    for (const char* name : {"t.wav", "t.wav.reapeaks", "u.wav.reapeaks"}) {
        session.Write(name);
    }
    auto& window = session.Open(SessionKind::Rpp);
    window.ChooseMediaType(1);
    ASSERT_FALSE(window.State().KeepPKCheck.enabled);
    window.yield.count = 0;

    window.Catalogue().FillUnused(session.Dir(), "", "*.wav", IgnoreRule{});

    EXPECT_THAT(window.UnusedTexts(), ElementsAre("t.wav"));
    EXPECT_EQ(window.yield.count, 0);
}

// The keep option on: a peak file is kept when a used entry with one of the kind's
// audio extensions has the peak file's stem as base name; folders play no part.
struct KeepCase {
    const char* name;
    SessionKind kind;
    Texts used;
    Texts peakFiles;
    Texts listed;
};

class KeptPeakFileTest : public testing::TestWithParam<KeepCase> {};

TEST_P(KeptPeakFileTest, KeepsThePeakFilesOfUsedAudio) {
    const KeepCase& c = GetParam();
    WindowOverFolder session;
    for (const auto& name : c.peakFiles) {
        session.Write(name);
    }
    auto& window = session.Open(c.kind);
    window.CheckKeepPeaks(true);
    session.SetUsed(c.used);

    window.Catalogue().FillUnused(session.Dir(), "", "*.*", IgnoreRule{});

    EXPECT_EQ(window.UnusedTexts(), c.listed);
}

INSTANTIATE_TEST_SUITE_P(
    PeakFiles, KeptPeakFileTest,
    testing::Values(
        KeepCase{"SesWaveElsewhere", SessionKind::Ses, {"D:\\S\\Take3.wav"}, {"Take3.pk"}, {}},
        KeepCase{"SesOtherAudio",
                 SessionKind::Ses,
                 {"D:\\S\\Take3.mp3", "Take3.aif"},
                 {"Take3.pk"},
                 {"Take3.pk"}},
        KeepCase{"XmlWaveInOtherCase", SessionKind::Xml, {"take3.WAV"}, {"Take3.pk"}, {}},
        KeepCase{"SesxStemLessOneExtension",
                 SessionKind::Sesx,
                 {"Take3.wav"},
                 {"Take3.pkf", "Take3.wav.pkf"},
                 {"Take3.wav.pkf"}},
        KeepCase{"RppFlac",
                 SessionKind::Rpp,
                 {"{dir}Take3.flac"},
                 {"Take3.flac.reapeaks", "Take4.flac.reapeaks"},
                 {"Take4.flac.reapeaks"}},
        KeepCase{"VegEveryAudioExtension",
                 SessionKind::Veg,
                 {"A.wv", "B.ape", "C.aif", "D.ogg", "E.mp3", "F.txt"},
                 {"A.wv.sfk", "B.ape.sfk", "C.aif.sfk", "D.ogg.sfk", "E.mp3.sfk", "F.txt.sfk"},
                 {"F.txt.sfk"}},
        KeepCase{"VegStemOnly", SessionKind::Veg, {"Take3.wav"}, {"Take3.mp3.sfk"}, {}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace orphanix
