// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportVeg.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "readers/ReferenceTexts.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::Bytes;
using NameList = std::vector<std::string>;

// A media record: marker, an unused word, the record kind, 36 unused bytes, then the
// name in UTF-16LE with its zero unit.
std::string Record(std::string_view name, std::int32_t kind = 1) {
    // The kind stands 8 bytes after the start of the marker and the name 48 bytes after it (4 + 4
    // + 4 + 36). Cases that build a record by hand must keep these distances, or the name is read
    // from the wrong place.
    return Bytes().U8(0xFF, 4).I32(0).I32(kind).U8(0, 36).Utf16(name).U8(0, 2).Str();
}

// A marker that starts no media record.
std::string Plain() {
    // Twelve bytes with kind 0. The two zero words also keep the 0xFF runs of successive markers
    // apart, so that each one counts.
    return Bytes().U8(0xFF, 4).I32(0).I32(0).Str();
}

// Puts the next bytes at a chosen place in the marker count: after `Markers(3)` a record's own
// marker is the fourth, after `Markers(4)` it is the fifth.
std::string Markers(int count) {
    std::string markers;
    for (int i = 0; i < count; ++i) {
        markers += Plain();
    }
    return markers;
}

// The start of a project: a tag, header bytes and the four markers that come before
// the media records.
std::string Header() {
    // The tag and the 0x11 filler hold neither an 0xFF byte nor an "l", so only the four markers
    // affect the scan. Whatever a case appends stands behind the fourth marker, where "list" ends
    // the scan.
    return "riff" + std::string(12, '\x11') + Markers(4);
}

// `names` is the whole expected result in the order of first appearance; an empty list means that
// the scan must find nothing.
struct VegCase {
    const char* fault;
    std::string bytes;
    NameList names;
};

// GoogleTest finds this function through the namespace of `VegCase`, so the two must stay
// together. Without it a failure would dump the binary input.
void PrintTo(const VegCase& c, std::ostream* out) {
    *out << c.fault;
}

class VegScan : public testing::TestWithParam<VegCase> {};

// Damaged and truncated inputs run through here as well: a scan that finds nothing, or half a
// name, still reports no diagnostic.
TEST_P(VegScan, FindsTheRecordNames) {
    const ReaderResult read = ImportVeg(GetParam().bytes);
    EXPECT_EQ(Texts(read), GetParam().names);
    EXPECT_TRUE(read.diagnostics.empty());
    // A name from a project fills `text` alone. The loop checks nothing when the scan found no
    // record.
    for (const Reference& reference : read.references) {
        EXPECT_TRUE(reference.raw.empty() && reference.relative.empty()) << reference.text;
    }
}

// No name generator is given, so the tests are numbered and the phrases in `fault` may hold
// spaces. In the early record case the embedded marker takes 12 of the 36 unused bytes and 24
// zeros fill the rest, which keeps the name at its usual distance. The last two cases mark the
// border for a cut record: with a whole kind field it counts and gives an empty name, with half of
// one it gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Markers, VegScan,
    testing::Values(
        VegCase{"records behind the fourth marker",
                Header() + Record("Vocals.wav") + Record("Guitar.wav", 2) + "list",
                {"Vocals.wav", "Guitar.wav"}},
        VegCase{"the fourth marker itself can be a record",
                Markers(3) + Record("Fourth.wav") + Record("Fifth.wav"),
                {"Fourth.wav", "Fifth.wav"}},
        // As in Vegas 13 projects: two empty header records, then the media.
        VegCase{"named records behind the first three markers are taken",
                Record("") + Record("", 2) + Record("Trailer.mp4", 2) + Record("Take.wav"),
                {"Trailer.mp4", "Take.wav"}},
        VegCase{"other kinds behind the first three markers are not",
                Record("Peaks.sfk", 0) + Record("Tempo", 3) + Record("Mix", 7),
                {}},
        // The early record's bytes hold the fourth marker, which makes "list" the end.
        VegCase{"an early record leaves the scan right behind its marker",
                Markers(2) +
                    Bytes()
                        .U8(0xFF, 4)
                        .I32(0)
                        .I32(1)
                        .Append(Plain())
                        .U8(0, 24)
                        .Utf16("Intro.mp4")
                        .U8(0, 2)
                        .Str() +
                    "list" + Record("Late.wav"),
                {"Intro.mp4"}},
        VegCase{"no markers", "riff" + Bytes().Utf16("C:\\Media\\Take 1.wav").Str(), {}},
        VegCase{"empty file", "", {}},
        VegCase{"kind 3 is no media record",
                Header() + Record("Peaks.sfk", 3) + Record("Take.wav", 0) + Record("Real.wav"),
                {"Real.wav"}},
        // The kind field here is a marker, and the scan goes on from it.
        VegCase{"scan goes on at the kind field",
                Header() + Bytes().U8(0xFF, 4).I32(0).Str() + Record("Behind.wav"),
                {"Behind.wav"}},
        // Counted as two markers, the run would make "list" come after the fourth.
        VegCase{"five 0xFF bytes before the fourth marker are one marker",
                Bytes().U8(0xFF, 5).U8(0).Str() + Markers(2) + "list" + Record("After.wav"),
                {"After.wav"}},
        // A scan that went on right behind the fourth marker would see a record at
        // the second run of 0xFF bytes.
        VegCase{"0xFF bytes right behind the fourth marker are passed over",
                Markers(3) +
                    Bytes().U8(0xFF, 8).I32(0).I32(1).U8(0, 36).Utf16("Wrong.wav").U8(0, 2).Str(),
                {}},
        VegCase{"list before the fourth marker does not end the scan",
                Markers(3) + "list" + Record("After.wav"),
                {"After.wav"}},
        VegCase{"list after the fourth marker ends the scan",
                Header() + Record("Before.wav") + "list" + Record("After.wav"),
                {"Before.wav"}},
        VegCase{"l takes the three bytes after it",
                Header() + "l" + Record("Hidden.wav") + Record("Seen.wav"),
                {"Seen.wav"}},
        VegCase{"l before the fourth marker is an ordinary byte",
                Markers(3) + "l" + Record("Seen.wav"),
                {"Seen.wav"}},
        VegCase{"names are kept once, compared exactly",
                Header() + Record("A.wav") + Record("B.wav") + Record("A.wav") + Record("a.wav"),
                {"A.wav", "B.wav", "a.wav"}},
        VegCase{"an empty name is kept once",
                Header() + Record("") + Record("A.wav") + Record(""),
                {"", "A.wav"}},
        VegCase{"a zero byte inside a unit does not end the name",
                Header() +
                    Record("A\xC4\x80"
                           "B.wav") +
                    Record("Next.wav"),
                {"A\xC4\x80"
                 "B.wav",
                 "Next.wav"}},
        VegCase{
            "name cut by the end, lone last byte",
            Header() + Bytes().U8(0xFF, 4).I32(0).I32(1).U8(0, 36).Utf16("Cut.wa").Text("v").Str(),
            {"Cut.wav"}},
        VegCase{"record cut before its name",
                Header() + Bytes().U8(0xFF, 4).I32(0).I32(1).U8(0, 10).Str(),
                {""}},
        VegCase{"record cut in its kind field",
                Header() + Bytes().U8(0xFF, 4).I32(0).U8(1, 2).Str(),
                {}}));

TEST(ImportVeg, NamesAreDecodedFromUtf16) {
    // Beside plain ASCII the names hold Cyrillic, a typographic apostrophe with a no-break space,
    // Arabic, and a character that needs two UTF-16 units. The literal is split before "Bandit"
    // because B and a are hex digits and would otherwise be read as part of the \xA0 escape.
    const NameList names = {
        "C:\\Media\\Take 1.wav",
        "C:\\Users\\Me\\Documents\\records\\\xD0\x94\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB6\xD0\xBA"
        "\xD0\xB0 3 - 1.wav",
        "ost\\Slaine - Devil\xE2\x80\x99s\xC2\xA0"
        "Bandit.mp3",
        "C:\\Music\\\xD9\x81\xD8\xA5\xD9\x86\xD9\x87.mp3",
        "Take \xF0\x9F\x8E\xB8.wav",
    };
    // All names go into one project, so a misjudged name length could also spoil the records after
    // it. They differ from each other, hence dropping duplicates cannot shorten the list.
    std::string project = Header();
    for (const auto& name : names) {
        project += Record(name);
    }
    EXPECT_EQ(Texts(ImportVeg(project + "list")), names);
}

TEST(ImportVeg, ExampleProjectReadsBack) {
    // The path is joined by literal concatenation, so `ORPHANIX_SOURCE_DIR` must expand to a
    // string literal.
    const std::filesystem::path file = ORPHANIX_SOURCE_DIR "/examples/Demo.veg";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    const ReaderResult read = ImportVeg(test::ReadFileBytes(file));
    EXPECT_TRUE(read.diagnostics.empty());
    // The result mixes bare names, a name with a folder and an absolute path. Backslashes are
    // expected on every platform, since the reader hands on the names as the project spells them.
    EXPECT_EQ(Texts(read), (NameList{"Vocals.wav", "Guitar.wav", "Song_Recorded\\Take 1.wav",
                                     "D:\\Video\\Intro.mp4"}));
}

}  // namespace
}  // namespace orphanix
