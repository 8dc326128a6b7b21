// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportSES.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "support/ReaderBoxes.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

using test::Bytes;

// Checks the reader of binary session files by building small sessions byte by byte and comparing
// the status, version text, file entries and diagnostics that come back. The helpers nest: entries
// go into list chunks, chunks go into a session, and the walk bound is patched in last, once the
// size is known. The version text passed into a read stands until a version chunk replaces it, and
// it decides how file lists are laid out, so the data built for a test has to match the text in
// force at that point. Bad input is made by patching or cutting good sessions, which is why many
// expected messages hold computed offsets. The last two tests read an example session from the
// source tree and are skipped when it is absent.
constexpr std::string_view kFileError = "An error occurred accessing the selected SES file.  ";
// Eight bytes of magic and the four-byte walk bound. The first chunk starts at offset 12, and the
// chunk offsets computed in the tests build on it.
constexpr std::size_t kSessionHeader = 12;

// One file-list entry as the editors write it: identifier, size, index, a word
// that is not read, the name with its zero byte and, except for Cool Edit Pro 1.x,
// an eight-byte trailer.
std::string Entry(std::string_view name, std::int32_t index = 0, bool old = false,
                  std::string_view id = "FILE") {
    // Length of the name field with its zero byte. The size field of an entry counts what follows
    // it: 8 bytes of index and unread word, the name field and, in the newer layout, the 8-byte
    // trailer. "A.wav" gives a field of 6, so the size is 6 + 16 = 22, or 6 + 8 = 14 in the old
    // layout.
    const auto field = static_cast<std::int32_t>(name.size() + 1);
    Bytes entry;
    entry.Text(id).I32(field + (old ? 8 : 16)).I32(index).I32(0).Text(name).U8(0);
    // The trailer has to go together with the larger size above. The reader gets the name length
    // by subtracting 16 or 8 from the size, so a mismatch would count trailer bytes as part of the
    // name or cut the name short.
    if (!old) {
        entry.U8(0, 8);
    }
    return entry.Str();
}

// A "LIST" chunk whose next chunk starts `k` bytes past the end of the entry area
// less the length field (D + L + k).
std::string ListChunk(const std::vector<std::string>& entries, std::int32_t k = 4) {
    std::string area;
    for (const auto& entry : entries) {
        area += entry;
    }
    // This is L, the bytes of the entries alone. The reader takes the end of the entry area from
    // it, not from the chunk's size field.
    const auto length = static_cast<std::int32_t>(area.size());
    // The size field covers the length word, the area and the padding: 4 + L + (k - 4) = L + k.
    // One entry for "A.wav" with k = 28 gives L = 30, a size of 58 and 24 zero bytes before the
    // next chunk. k must be at least 4, since the padding count would otherwise be negative.
    return Bytes().Text("LIST").I32(length + k).I32(length).Append(area).U8(0, k - 4).Str();
}

// The size counts the data without the eight bytes of identifier and size, so n data bytes put the
// next chunk n + 8 bytes further on.
std::string Chunk(std::string_view id, std::string_view data) {
    return Bytes().Text(id).I32(static_cast<std::int32_t>(data.size())).Append(data).Str();
}

// The zero padding is counted in the chunk's size: "Audition 3.0" with the default padding has a
// size of 16 and takes 24 bytes in the session. Offsets of later chunks depend on that total.
std::string VersChunk(std::string_view text, std::size_t padding = 4) {
    return Chunk("vers", Bytes().Text(text).U8(0, padding).Str());
}

// The magic, the walk bound (the file's size) and the chunks.
Bytes Session(const std::vector<std::string>& chunks) {
    Bytes session;
    session.Text("COOLNESS").I32(0);
    for (const auto& chunk : chunks) {
        session.Append(chunk);
    }
    // The bound can be filled in only after the chunks are appended. Tests that need a bound
    // shorter or longer than the file overwrite the same four bytes at offset 8.
    session.PatchI32(8, static_cast<std::int32_t>(session.Size()));
    return session;
}

// Keeps the reading order and any duplicates, but drops index, identifier and raw bytes. Tests
// that depend on those compare the entries themselves.
std::vector<std::string> Names(const SesResult& read) {
    std::vector<std::string> names;
    for (const SessionFileEntry& entry : read.sessionFileList) {
        names.push_back(entry.FileName);
    }
    return names;
}

// The default version text selects the layout that Entry and ListChunk build by default, with a
// trailer and k = 4. A test with old entries has to pass its own text.
SesResult Read(std::string_view bytes, std::string_view carried = "Audition 3.0",
               bool checkOnly = false) {
    return ImportSES(bytes, carried, checkOnly);
}

using NameList = std::vector<std::string>;

// The carried text names an old version, whose entries have no trailer. The names come out right
// only if the version chunk takes over before the first list is read, since the old rule would
// make each name field eight bytes too long.
TEST(ImportSES, ReadsEveryFileListOfASession) {
    // The "WLST" data itself begins like a list chunk. It has to be stepped over by the outer
    // chunk's size of 12; a reader that searched for "LIST" would take it for a file list.
    const Bytes session = Session({
        Chunk("hdr ", std::string(20, '\x01')),
        VersChunk("Audition 3.0", 6),
        Chunk("WLST", Bytes().Text("LIST").I32(16).Text("FILE").Str()),
        ListChunk({Entry("Vocals.wav", 3), Entry("Song_Recorded\\Take 2.wav", 7),
                   Entry("Vocals.wav", 9)}),
        Chunk("trks", std::string(40, '\0')),
        ListChunk({Entry("C:\\Old Projects\\Gone.wav", -1, false, "WAVE")}),
    });
    const SesResult read = ImportSES(session, "Cool Edit Pro 1.2", false);

    EXPECT_EQ(read.status, SesStatus::Read);
    EXPECT_TRUE(read.diagnostics.empty());
    EXPECT_EQ(read.versionName, "Audition 3.0");
    // Entries keep their order across both lists. "Vocals.wav" stays twice, with indexes 3 and 9,
    // the negative index comes through unchanged, and the identifier is reported as stored,
    // whether it is "FILE" or "WAVE".
    const std::vector<SessionFileEntry> expected = {
        {3, "Vocals.wav", "FILE"},
        {7, "Song_Recorded\\Take 2.wav", "FILE"},
        {9, "Vocals.wav", "FILE"},
        {-1, "C:\\Old Projects\\Gone.wav", "WAVE"},
    };
    EXPECT_EQ(read.sessionFileList, expected);
}

TEST(ImportSES, VersionTextLeavesOutEveryZeroByte) {
    // The explicit count of 17 is needed because the literal holds zero bytes and would otherwise
    // end at the first one. Without its five zeros, 12 characters of text remain. The zeros before
    // and inside the text show that it is not simply cut at the first zero.
    const Bytes session = Session({Chunk("vers", std::string("\0Audi\0tion 3.0\0\0\0", 17))});
    const SesResult read = ImportSES(session, "Cool Edit Pro 2.1", true);
    EXPECT_EQ(read.versionName, "Audition 3.0");
}

// The layout of a file list follows the version text as it stands when the list is
// read; here it is carried in from a previous file, as for a session without a
// "vers" chunk.
struct LayoutCase {
    std::string version;
    // True for entries without the trailer, whose size field is 8 smaller for the same name.
    bool old;
    // Step past the entry area, as in ListChunk. The next chunk follows the last entry after k - 4
    // further bytes.
    std::int32_t k;
};

class SesListLayout : public testing::TestWithParam<LayoutCase> {};

// Two lists are needed because a wrong step after the first shows only in the second not being
// found. Two entries in the first list do the same for the trailer: a wrong choice would misplace
// the start of "Two.wav" by eight bytes.
TEST_P(SesListLayout, EntriesAndTheNextChunkFollowTheVersion) {
    const LayoutCase& c = GetParam();
    const Bytes session = Session({
        ListChunk({Entry("One.wav", 1, c.old), Entry("Two.wav", 2, c.old)}, c.k),
        ListChunk({Entry("Three.wav", 3, c.old)}, c.k),
    });
    const SesResult read = Read(session, c.version);
    EXPECT_EQ(read.status, SesStatus::Read);
    EXPECT_TRUE(read.diagnostics.empty());
    // Without a "vers" chunk the carried text goes on to the next read.
    EXPECT_EQ(read.versionName, c.version);
    EXPECT_EQ(Names(read), (NameList{"One.wav", "Two.wav", "Three.wav"}));
}

// A version counts by how its text begins, so "Cool Edit Pro 1.2a" is laid out like 1.2. A text
// that matches no version, such as the empty one, one in other letter case or "Cool Edit Pro 2.0"
// without its second zero, falls back to entries with a trailer and a step of 28, the same as for
// "Cool Edit Pro 2.00".
INSTANTIATE_TEST_SUITE_P(
    Versions, SesListLayout,
    testing::Values(
        LayoutCase{"Cool Edit Pro 1.0", true, 4}, LayoutCase{"Cool Edit Pro 1.2", true, 4},
        LayoutCase{"Cool Edit Pro 1.2a", true, 4}, LayoutCase{"Cool Edit Pro 2.00", false, 28},
        LayoutCase{"Cool Edit Pro 2.1", false, 16}, LayoutCase{"Audition 1.0", false, 16},
        LayoutCase{"Audition 1.5", false, 4}, LayoutCase{"Audition 2.0", false, 4},
        LayoutCase{"Audition 3.0", false, 4}, LayoutCase{"Cool Edit Pro 2.0", false, 28},
        LayoutCase{"", false, 28}, LayoutCase{"audition 3.0", false, 28}));

struct VersionCase {
    std::string version;
    // Whether a full read goes on past the version chunk. Check mode gives the same result for
    // both values.
    bool supported;
};

class SesVersionSupport : public testing::TestWithParam<VersionCase> {};

// Check mode stops at the version chunk, so it returns the names before it and never judges the
// version. Full mode goes on past a supported version and stops at any other. An unsupported
// version is not a failed read: the status stays Read, and the version text and the earlier names
// are kept.
TEST_P(SesVersionSupport, OnlyFullModeReportsAnUnsupportedVersion) {
    const VersionCase& c = GetParam();
    // The list before the version chunk is laid out for the carried "Audition 3.0", the one after
    // it for the case's own version. The last list can keep k = 4 even for "Cool Edit Pro 2.00",
    // which steps 28, because no chunk follows that could be missed.
    const Bytes session = Session({
        ListChunk({Entry("Before.wav")}),
        VersChunk(c.version),
        ListChunk({Entry("After.wav", 0, c.version.starts_with("Cool Edit Pro 1."))}),
    });

    const SesResult check = ImportSES(session, "Audition 3.0", true);
    EXPECT_EQ(check.status, SesStatus::Read);
    EXPECT_TRUE(check.diagnostics.empty());
    EXPECT_EQ(check.versionName, c.version);
    EXPECT_EQ(Names(check), NameList{"Before.wav"});

    const SesResult full = ImportSES(session, "Audition 3.0", false);
    EXPECT_EQ(full.status, SesStatus::Read);
    EXPECT_EQ(full.versionName, c.version);
    if (c.supported) {
        EXPECT_TRUE(full.diagnostics.empty());
        EXPECT_EQ(Names(full), (NameList{"Before.wav", "After.wav"}));
    } else {
        // The diagnostic holds the bare version text. The sentence around it and the information
        // icon come from MessagesFor, so both forms are compared.
        const std::vector<ReaderDiagnostic> diagnostics = {
            {ReaderProblem::UnsupportedSesVersion, c.version}};
        EXPECT_EQ(full.diagnostics, diagnostics);
        const std::vector<Message> expected = {{"Importing Audition Session file",
                                                c.version + " is not currently supported",
                                                MessageIcon::Information, MessageButtons::Ok, 1}};
        EXPECT_EQ(MessagesFor(full.diagnostics), expected);
        EXPECT_EQ(Names(full), NameList{"Before.wav"});
    }
}

// Text may follow a supported version, as in "Audition 1.5 build 4124", but not precede it, as in
// "Adobe Audition 3.0". Letter case counts, and "Cool Edit Pro 2.0" falls short of the "2.00" that
// is accepted.
INSTANTIATE_TEST_SUITE_P(Versions, SesVersionSupport,
                         testing::Values(VersionCase{"Cool Edit Pro 1.2a", true},
                                         VersionCase{"Cool Edit Pro 2.00", true},
                                         VersionCase{"Audition 1.5 build 4124", true},
                                         VersionCase{"Audition 3.0", true},
                                         VersionCase{"Cool Edit Pro 2.0", false},
                                         VersionCase{"Adobe Audition 3.0", false},
                                         VersionCase{"audition 3.0", false},
                                         VersionCase{"", false}));

// The scan driver reads each file in check mode first, so the full read lays out
// even the lists before the "vers" chunk by the file's own version.
TEST(ImportSES, FullReadAfterCheckModeUsesTheFilesOwnVersionThroughout) {
    // The check meets the first list while "Audition 3.0" is still in force. The size stored for
    // "Drums.wav" is 10 + 8 = 18, which that layout turns into a name field of 18 - 16 = 2 bytes.
    // The names from the check are therefore not compared, and the full read is given the version
    // that the check found.
    const Bytes session = Session({
        ListChunk({Entry("Drums.wav", 1, true)}),
        VersChunk("Cool Edit Pro 1.2a"),
        ListChunk({Entry("Bass.wav", 2, true)}),
    });
    const SesResult check = ImportSES(session, "Audition 3.0", true);
    EXPECT_EQ(check.status, SesStatus::Read);
    EXPECT_EQ(check.versionName, "Cool Edit Pro 1.2a");
    const SesResult full = ImportSES(session, check.versionName, false);
    EXPECT_EQ(full.status, SesStatus::Read);
    EXPECT_TRUE(full.diagnostics.empty());
    EXPECT_EQ(Names(full), (NameList{"Drums.wav", "Bass.wav"}));
}

TEST(ImportSES, FilesWithoutTheMagicAreNotSessions) {
    // A good session serves as the base, so that the lower-case copy differs from it in nothing
    // but the magic.
    const Bytes good = Session({VersChunk("Audition 3.0"), ListChunk({Entry("A.wav")})});
    std::string lowerCase = good.Str();
    lowerCase.replace(0, 8, "coolness");
    // "COOLNES" is one byte shorter than the magic, and the explicit length of 12 keeps the zero
    // bytes inside the last text.
    for (const std::string& bytes :
         {std::string(), std::string("COOLNES"), lowerCase, std::string("RIFF\0\0\0\0WAVE", 12)}) {
        const SesResult read = ImportSES(bytes, "Audition 2.0", false);
        EXPECT_EQ(read.status, SesStatus::NotASession);
        EXPECT_TRUE(read.diagnostics.empty());
        // The carried text comes back unchanged here, while a failed read returns an empty one. A
        // file of another kind thus does not disturb the version passed from read to read.
        EXPECT_EQ(read.versionName, "Audition 2.0");
        EXPECT_TRUE(read.sessionFileList.empty());
    }
}

// A list whose size field is zero or negative holds no entries, whatever bytes follow it.
class SesEmptyListSize : public testing::TestWithParam<std::int32_t> {};

TEST_P(SesEmptyListSize, StepsTwentyEightBytesPastTheHeader) {
    // 28 bytes that a reader ignoring the size field would take for a file list.
    const std::string looksLikeEntries =
        Bytes().I32(24).Text("FILE").I32(20).I32(1).I32(0).Text("Junk.wav").Str();
    ASSERT_EQ(looksLikeEntries.size(), 28u);
    // The first list starts at 12 and its header takes 8 bytes, so the next chunk is expected at
    // 12 + 8 + 28 = 48, just where the second list begins. The step is 28 although the version in
    // force, "Audition 3.0", steps 4 past an ordinary entry area.
    const Bytes session = Session({
        Bytes().Text("LIST").I32(GetParam()).Append(looksLikeEntries).Str(),
        ListChunk({Entry("Real.wav")}),
    });
    const SesResult read = Read(session);
    EXPECT_EQ(read.status, SesStatus::Read);
    EXPECT_TRUE(read.diagnostics.empty());
    EXPECT_EQ(Names(read), NameList{"Real.wav"});
}

// The lowest 32-bit value shows that the size plays no part in working out the step.
INSTANTIATE_TEST_SUITE_P(Sizes, SesEmptyListSize, testing::Values(0, -5, INT32_MIN));

TEST(ImportSES, NestedListHeaderEndsTheEntryArea) {
    // Sixteen bytes, as long as an entry's header. Read as an entry, the identifier would be
    // "LIST" and the size the letters "FILE" taken as a number, which is more than a billion.
    const std::string nested = Bytes().Text("LISTFILE").I32(0).I32(0).Str();
    struct Case {
        const char* fault;
        std::vector<std::string> entries;
        NameList names;
    };
    // A nested header makes the reader leave the rest of the area, but the walk still goes on at
    // the area's end as given by the list's length, so "Next.wav" is found and "Hidden.wav" is
    // not. The identifier "LIST" alone is not enough for this: with an ordinary size it is an
    // entry like any other.
    const std::vector<Case> cases = {
        {"nested header first", {nested, Entry("Hidden.wav")}, {"Next.wav"}},
        {"nested header after an entry",
         {Entry("A.wav"), nested, Entry("Hidden.wav")},
         {"A.wav", "Next.wav"}},
        {"LIST entry with an ordinary size",
         {Entry("A.wav"), Entry("B.wav", 0, false, "LIST")},
         {"A.wav", "B.wav", "Next.wav"}},
    };
    for (const Case& c : cases) {
        const SesResult read =
            Read(Session({ListChunk(c.entries), ListChunk({Entry("Next.wav")})}));
        EXPECT_EQ(read.status, SesStatus::Read) << c.fault;
        EXPECT_EQ(Names(read), c.names) << c.fault;
    }
    // Names does not show identifiers, so one session is read again to see that "LIST" is kept as
    // the entry's own.
    const SesResult read =
        Read(Session({ListChunk({Entry("A.wav"), Entry("B.wav", 0, false, "LIST")})}));
    EXPECT_EQ(read.sessionFileList.at(1).ChunkId, "LIST");
}

TEST(ImportSES, NamesAreDecodedAndCutTo255Characters) {
    // This accented letter takes two bytes in UTF-8, so 300 of them fill 600 bytes and the cut at
    // 255 characters leaves 510. A cut at 255 bytes would end in the middle of the 128th letter.
    std::string utf8Accents;
    for (int i = 0; i < 300; ++i) {
        utf8Accents += "\xC3\xA9";
    }
    std::string cutAccents;
    for (int i = 0; i < 255; ++i) {
        cutAccents += "\xC3\xA9";
    }
    struct Case {
        const char* what;
        std::string stored;
        std::string name;
    };
    // Bytes that form valid UTF-8 are taken as they are, others are decoded as Windows-1252. There
    // 0xE9 grows to two bytes and the curly quotes 0x93 and 0x94 to three bytes each, so the limit
    // has to be applied to characters and not to the stored or the decoded length.
    const std::vector<Case> cases = {
        {"ASCII", std::string(300, 'a'), std::string(255, 'a')},
        {"Windows-1252", std::string(300, '\xE9'), cutAccents},
        {"UTF-8", utf8Accents, cutAccents},
        {"Windows-1252 short", "Caf\xE9 \x93Live\x94.wav",
         "Caf\xC3\xA9 \xE2\x80\x9CLive\xE2\x80\x9D.wav"},
        {"exactly 255", std::string(255, 'b'), std::string(255, 'b')},
    };
    for (const Case& c : cases) {
        // The entry after the long name shows that the walk steps over the whole name.
        const SesResult read = Read(Session({ListChunk({Entry(c.stored), Entry("Next.wav")})}));
        EXPECT_EQ(Names(read), (NameList{c.name, "Next.wav"})) << c.what;
    }
}

// A name that is not UTF-8 names its file by its bytes on a system whose names are
// bytes: they come with the entry, cut like the name.
TEST(ImportSES, NamesThatAreNotUtf8KeepTheirBytes) {
    struct Case {
        const char* what;
        std::string stored;
        std::string raw;
    };
    // The stored bytes come back for names that are not valid UTF-8 and stay empty for the others,
    // where the decoded name already equals them. In Windows-1252 a character is one byte, so 255
    // raw bytes match the 255 characters of the cut name.
    const std::vector<Case> cases = {
        {"Windows-1252", "Caf\xE9.wav", "Caf\xE9.wav"},
        {"Windows-1252 cut", std::string(300, '\xE9'), std::string(255, '\xE9')},
        {"UTF-8", "Caf\xC3\xA9.wav", ""},
        {"ASCII", "Cafe.wav", ""},
    };
    for (const Case& c : cases) {
        const SesResult read = Read(Session({ListChunk({Entry(c.stored)})}));
        // An assertion that ends the test, because the next check indexes the list.
        ASSERT_EQ(read.sessionFileList.size(), 1u) << c.what;
        EXPECT_EQ(read.sessionFileList[0].RawFileName, c.raw) << c.what;
    }
}

// A file cut short, or a length that runs past the end, ends the walk quietly with
// the entries read so far.
// A file that ends before its header's end bound, or inside a chunk, is a read
// failure: what the lost part held cannot be known. The entries before the end stay.
TEST(ImportSES, FilesThatEndEarlyAreFileErrors) {
    // The offsets below follow from these three chunks. The first takes 16 bytes, which puts the
    // version chunk at 28 and, 24 bytes later, the list at 52. The entry for "A.wav" covers 64 to
    // 93, the one for "B.wav" 94 to 123, and the session is 124 bytes long.
    const std::string hdr = Chunk("hdr ", std::string(8, '\0'));
    const std::string vers = VersChunk("Audition 3.0");
    const std::string list = ListChunk({Entry("A.wav"), Entry("B.wav")});
    const Bytes good = Session({hdr, vers, list});
    const std::size_t versAt = kSessionHeader + hdr.size();
    const std::size_t listAt = versAt + vers.size();
    const std::string size = std::to_string(good.Size());

    struct Case {
        const char* fault;
        std::string bytes;
        NameList names;
        std::string description;
    };
    // Patches a copy, so that each case starts from the same good session.
    auto patched = [&](std::size_t offset, std::int32_t value) {
        Bytes copy = good;
        copy.PatchI32(offset, value);
        return copy.Str();
    };
    const std::string beyond = " bytes its header gives.";
    // The message names the bound if the file is shorter than it, and otherwise the chunk whose
    // length runs over. Cutting 12 bytes ends the file at 112, two bytes into the name field of
    // "B.wav"; cutting 20 ends it at 104, inside that entry's header. Offset 16 is the first
    // chunk's size field: 0x7FFF0000 added to 20 stays below the largest offset, so the walk
    // leaves the file but not the range of positions.
    const std::vector<Case> cases = {
        {"magic only", "COOLNESS", {}, "The file ends at byte 8, inside its header."},
        {"walk bound cut",
         std::string("COOLNESS\x10\0", 10),
         {},
         "The file ends at byte 10, inside its header."},
        {"chunk header cut",
         good.Str().substr(0, kSessionHeader + 6),
         {},
         "The file ends at byte 18, before the " + size + beyond},
        {"version text cut",
         good.Str().substr(0, versAt + 8 + 5),
         {},
         "The file ends at byte 41, before the " + size + beyond},
        {"walk bound beyond the file",
         patched(8, INT32_MAX),
         {"A.wav", "B.wav"},
         "The file ends at byte " + size + ", before the 2147483647" + beyond},
        {"chunk size past the end",
         Bytes().Append(patched(8, INT32_MAX)).PatchI32(16, 0x7FFF0000).Str(),
         {},
         "The file ends at byte " + size + ", before the 2147483647" + beyond},
        {"2 GB entry area length",
         patched(listAt + 8, 0x7FFFFFF0),
         {"A.wav", "B.wav"},
         "The file ends at byte " + size + ", inside the chunk at offset " +
             std::to_string(listAt) + "."},
        {"name field cut by the end",
         good.Str().substr(0, good.Size() - 12),
         {"A.wav"},
         "The file ends at byte " + std::to_string(good.Size() - 12) + ", before the " + size +
             beyond},
        {"entry header cut by the end",
         patched(8, INT32_MAX).substr(0, good.Size() - 20),
         {"A.wav"},
         "The file ends at byte " + std::to_string(good.Size() - 20) + ", before the 2147483647" +
             beyond},
    };
    for (const Case& c : cases) {
        const SesResult read = ImportSES(c.bytes, "Audition 3.0", false);
        EXPECT_EQ(read.status, SesStatus::Failed) << c.fault;
        const std::vector<ReaderDiagnostic> diagnostics = {
            {ReaderProblem::SesFileEndsEarly, c.description}};
        EXPECT_EQ(read.diagnostics, diagnostics) << c.fault;
        EXPECT_EQ(Names(read), c.names) << c.fault;
        // A failed read gives no version text, even where the version chunk was read before the
        // failure and despite the carried one.
        EXPECT_EQ(read.versionName, "") << c.fault;
    }
}

// A field that ends at the last byte of the file is read whole; one that would end a
// byte past it is the file ending early, never a field cut short.
TEST(ImportSES, FieldsEndingAtTheLastByteAreRead) {
    // None of these sessions has a byte after its last field: the version chunks have no padding,
    // and the old layout has no trailer after the name.
    const Bytes versAtEnd = Session({Chunk("vers", "Audition 3.0")});
    const Bytes emptyVersAtEnd = Session({Chunk("vers", "")});
    const Bytes nameAtEnd = Session({ListChunk({Entry("A.wav", 4, true)})});
    // Offset 28, the size field of the first entry: 12 bytes of session header, 12 of list header
    // and the 4 of the identifier.
    constexpr std::size_t kEntrySizeAt = kSessionHeader + 12 + 4;
    const auto size = [](const Bytes& bytes) { return std::to_string(bytes.Size()); };
    struct Case {
        const char* field;
        std::string bytes;
        bool checkOnly;
        SesStatus status;
        NameList names;
        std::string version;
        std::string failure;
    };
    // The version text and the name field are each tried with one byte more than the file holds: a
    // size of 13 for 12 characters, and 6 + 8 + 1 = 15 for a name field of 6. The bound still
    // equals the file's size there, so the message names the chunk at 12. The version cases use
    // check mode, because a full read would report the empty text as an unsupported version.
    const std::vector<Case> cases = {
        {"walk bound",
         Bytes().Text("COOLNESS").I32(12).Str(),
         false,
         SesStatus::Read,
         {},
         "Cool Edit Pro 1.0",
         ""},
        {"walk bound a byte short",
         Bytes().Text("COOLNESS").I32(11).Str().substr(0, 11),
         false,
         SesStatus::Failed,
         {},
         "",
         "The file ends at byte 11, inside its header."},
        {"version text", versAtEnd.Str(), true, SesStatus::Read, {}, "Audition 3.0", ""},
        {"version text a byte longer than the file",
         Bytes().Append(versAtEnd).PatchI32(kSessionHeader + 4, 13).Str(),
         true,
         SesStatus::Failed,
         {},
         "",
         "The file ends at byte " + size(versAtEnd) + ", inside the chunk at offset 12."},
        {"empty version text", emptyVersAtEnd.Str(), true, SesStatus::Read, {}, "", ""},
        {"name field", nameAtEnd.Str(), false, SesStatus::Read, {"A.wav"}, "Cool Edit Pro 1.0", ""},
        {"name field a byte longer than the file",
         Bytes().Append(nameAtEnd).PatchI32(kEntrySizeAt, 6 + 8 + 1).Str(),
         false,
         SesStatus::Failed,
         {},
         "",
         "The file ends at byte " + size(nameAtEnd) + ", inside the chunk at offset 12."},
    };
    for (const Case& c : cases) {
        // The carried text selects the layout without a trailer that the name cases need. It also
        // comes back as the version of the good sessions that have no version chunk.
        const SesResult read = ImportSES(c.bytes, "Cool Edit Pro 1.0", c.checkOnly);
        EXPECT_EQ(read.status, c.status) << c.field;
        EXPECT_EQ(Names(read), c.names) << c.field;
        EXPECT_EQ(read.versionName, c.version) << c.field;
        std::vector<ReaderDiagnostic> diagnostics;
        if (!c.failure.empty()) {
            diagnostics.push_back({ReaderProblem::SesFileEndsEarly, c.failure});
        }
        EXPECT_EQ(read.diagnostics, diagnostics) << c.field;
    }
}

TEST(ImportSES, WalkStopsQuietlyAtItsBound) {
    const Bytes good = Session({VersChunk("Audition 3.0"), ListChunk({Entry("A.wav")})});
    // The version chunk takes 24 bytes, so the list starts at 12 + 24 = 36.
    const std::size_t listAt = kSessionHeader + VersChunk("Audition 3.0").size();
    struct Case {
        const char* name;
        std::int32_t bound;
        NameList names;
    };
    // With the list at 36, a bound of 37 leaves it unread and a bound of 38 lets it be read: a
    // chunk's position has to be less than the bound minus one. The list runs on to byte 78 and is
    // still read whole under a bound of 38, so the bound limits where a chunk may start, not where
    // it ends.
    for (const Case& c : {Case{"chunk at the walk bound less one is not read",
                               static_cast<std::int32_t>(listAt + 1),
                               {}},
                          Case{"chunk at the walk bound less two is read",
                               static_cast<std::int32_t>(listAt + 2),
                               {"A.wav"}}}) {
        Bytes session = good;
        session.PatchI32(8, c.bound);
        const SesResult read = ImportSES(session, "", false);
        EXPECT_EQ(read.status, SesStatus::Read) << c.name;
        EXPECT_TRUE(read.diagnostics.empty()) << c.name;
        EXPECT_EQ(Names(read), c.names) << c.name;
        EXPECT_EQ(read.versionName, "Audition 3.0") << c.name;
    }
}

// Lengths out of range and size fields that would stop the walk from moving forward
// are read failures; the entries before them stay.
TEST(ImportSES, BadLengthsAndStuckWalksAreFileErrors) {
    // The good list takes 45 bytes, so the bad chunk starts at 12 + 45 = 57 and its first entry,
    // after the 12-byte list header, at 69.
    const std::string kept = ListChunk({Entry("Kept.wav")});
    const std::size_t at = kSessionHeader + kept.size();
    const std::size_t entryAt = at + 12;
    const std::string offset = std::to_string(at);
    const std::string entryOffset = std::to_string(entryAt);
    // The entry has the same 33 bytes whatever its size field says, so a case tests that field
    // alone. The reported name length is the size less 16: 32784 gives 32768, and 0 gives -16.
    auto withEntrySize = [](std::int32_t size) {
        Bytes entries;
        entries.Text("FILE").I32(size).I32(0).I32(0).Text("Name.wav").U8(0, 9);
        // The chunk size of 100 does not match the data. It only has to be above zero, or the list
        // would count as empty and its entry would not be looked at.
        return Bytes()
            .Text("LIST")
            .I32(100)
            .I32(static_cast<std::int32_t>(entries.Size()))
            .Append(entries)
            .Str();
    };
    struct Case {
        const char* fault;
        std::string chunk;
        ReaderProblem problem;
        std::string description;
    };
    constexpr ReaderProblem kVersionSize = ReaderProblem::SesVersionSizeInvalid;
    constexpr ReaderProblem kNameLength = ReaderProblem::SesNameLengthInvalid;
    constexpr ReaderProblem kStuck = ReaderProblem::SesWalkStuck;
    // Version sizes are valid from 0 to 32767, name lengths from 1 to 32767. The range is tested
    // before the file's end: 32768 would also run past the end but is reported as invalid. The
    // next position is the offset + 8 + the size, or + 8 + the length + 4 for a list. From 57, a
    // size of -8 leads back to 57, -100 to -35, and a list length of -1000 to -931. The casts to
    // int keep those sums signed, as an unsigned offset would wrap around.
    const std::vector<Case> cases = {
        {"version size below zero", Bytes().Text("vers").I32(-1).Text("Audition 3.0").Str(),
         kVersionSize, "The version chunk at offset " + offset + " has an invalid size (-1)."},
        {"version size beyond 32767", Bytes().Text("vers").I32(32768).Text("Audition 3.0").Str(),
         kVersionSize, "The version chunk at offset " + offset + " has an invalid size (32768)."},
        {"2 GB version size", Bytes().Text("vers").I32(INT32_MAX).Text("Audition 3.0").Str(),
         kVersionSize,
         "The version chunk at offset " + offset + " has an invalid size (2147483647)."},
        {"name field of length zero", withEntrySize(16), kNameLength,
         "The file entry at offset " + entryOffset + " has an invalid name length (0)."},
        {"name field below zero", withEntrySize(0), kNameLength,
         "The file entry at offset " + entryOffset + " has an invalid name length (-16)."},
        {"name field beyond 32767", withEntrySize(32784), kNameLength,
         "The file entry at offset " + entryOffset + " has an invalid name length (32768)."},
        {"2 GB name field", withEntrySize(INT32_MAX), kNameLength,
         "The file entry at offset " + entryOffset + " has an invalid name length (2147483631)."},
        {"chunk size leaving the walk in place", Bytes().Text("trks").I32(-8).Str(), kStuck,
         "The chunk at offset " + offset +
             " does not lead to a later chunk (its size field "
             "points to offset " +
             offset + ")."},
        {"chunk size pointing back", Bytes().Text("trks").I32(-100).Str(), kStuck,
         "The chunk at offset " + offset +
             " does not lead to a later chunk (its size field "
             "points to offset " +
             std::to_string(static_cast<int>(at) + 8 - 100) + ")."},
        {"entry area length pointing back",
         Bytes().Text("LIST").I32(40).I32(-1000).Append(Entry("Seen.wav")).Str(), kStuck,
         "The chunk at offset " + offset +
             " does not lead to a later chunk (its size field "
             "points to offset " +
             std::to_string(static_cast<int>(at) + 8 - 1000 + 4) + ")."},
        {"chunk size overflowing the position", Bytes().Text("trks").I32(INT32_MAX).Str(),
         ReaderProblem::SesPositionOutOfRange,
         "The position reached from offset " + offset +
             " lies beyond the largest offset of a session file (2147483647)."},
    };
    for (const Case& c : cases) {
        Bytes session = Session({kept, c.chunk, ListChunk({Entry("Never.wav")})});
        // With the bound at its largest value, the walk cannot end quietly at the bound instead of
        // reporting the bad field.
        session.PatchI32(8, INT32_MAX);
        const SesResult read = ImportSES(session, "Audition 3.0", false);
        EXPECT_EQ(read.status, SesStatus::Failed) << c.fault;
        EXPECT_EQ(read.versionName, "") << c.fault;
        const std::vector<ReaderDiagnostic> diagnostics = {{c.problem, c.description}};
        EXPECT_EQ(read.diagnostics, diagnostics) << c.fault;
        const std::vector<Message> messages = {{"File Error",
                                                std::string(kFileError) + c.description,
                                                MessageIcon::Critical, MessageButtons::Ok, 1}};
        EXPECT_EQ(MessagesFor(read.diagnostics), messages) << c.fault;
        // Only the first name and the absence of "Never.wav" are checked. Whether "Seen.wav" is
        // read before its list's length is refused is left open.
        const NameList names = Names(read);
        ASSERT_FALSE(names.empty()) << c.fault;
        EXPECT_EQ(names.front(), "Kept.wav") << c.fault;
        EXPECT_EQ(std::count(names.begin(), names.end(), "Never.wav"), 0) << c.fault;
    }
}

TEST(ImportSES, OldVersionEntrySizeOfEightIsAnEmptyNameField) {
    // The old layout takes 8 off the size, so a size of 8 leaves a name field of 0, which is below
    // the minimum of 1. The first entry fills 16 + 9 = 25 bytes from offset 24, which puts the
    // second one at 49, the offset in the message.
    const Bytes session = Session({ListChunk(
        {Entry("Kept.wav", 0, true), Bytes().Text("FILE").I32(8).I32(0).I32(0).U8(0, 4).Str()})});
    const SesResult read = ImportSES(session, "Cool Edit Pro 1.0", false);
    EXPECT_EQ(read.status, SesStatus::Failed);
    EXPECT_EQ(Names(read), NameList{"Kept.wav"});
    const std::vector<ReaderDiagnostic> diagnostics = {
        {ReaderProblem::SesNameLengthInvalid,
         "The file entry at offset 49 has an invalid name length (0)."}};
    EXPECT_EQ(read.diagnostics, diagnostics);
}

TEST(ImportSES, ReadFailureCarriesTheFileError) {
    // Covers failures that happen outside the walk, such as a file that cannot be opened.
    // SesReadFailure wraps the diagnostic made by SesFileError in a result that looks like any
    // other failed read, with no version and no entries.
    const SesResult failure = SesReadFailure("The file cannot be opened.");
    EXPECT_EQ(failure.status, SesStatus::Failed);
    EXPECT_EQ(failure.versionName, "");
    EXPECT_TRUE(failure.sessionFileList.empty());
    const ReaderDiagnostic fileError = SesFileError("The file cannot be opened.");
    EXPECT_EQ(fileError,
              (ReaderDiagnostic{ReaderProblem::SesReadFailed, "The file cannot be opened."}));
    EXPECT_EQ(failure.diagnostics, std::vector<ReaderDiagnostic>{fileError});
    const Message expected = {
        "File Error",
        "An error occurred accessing the selected SES file.  The file cannot be opened.",
        MessageIcon::Critical, MessageButtons::Ok, 1};
    EXPECT_EQ(MessageFor(fileError), expected);
}

TEST(ImportSES, ExampleSessionReadsBack) {
    // The build has to define ORPHANIX_SOURCE_DIR as a string literal, because it is joined to the
    // path by literal concatenation.
    const std::filesystem::path file = ORPHANIX_SOURCE_DIR "/examples/Demo.ses";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    // The empty carried text matches no version, so the right layout has to come from the version
    // chunk of the example itself.
    const SesResult read = ImportSES(test::ReadFileBytes(file), "", false);
    EXPECT_EQ(read.status, SesStatus::Read);
    EXPECT_TRUE(read.diagnostics.empty());
    EXPECT_EQ(read.versionName, "Audition 3.0");
    EXPECT_EQ(Names(read), (NameList{"Vocals.wav", "Song_Recorded\\Take 2.wav", "Vocals.wav",
                                     "C:\\Old Projects\\Gone.wav"}));
}

// The example cut inside its file list: the check finds the version, the full read
// keeps the names before the cut and reports the file as cut short.
TEST(ImportSES, ExampleSessionCutShortIsAFileError) {
    const std::filesystem::path file = ORPHANIX_SOURCE_DIR "/examples/Demo.ses";
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no " << file;
    }
    // The cut removes 72 of the 304 bytes. It lies behind the version chunk, where the check
    // stops, so the check succeeds on the same bytes that fail in the full read.
    const std::string bytes = test::ReadFileBytes(file).substr(0, 232);
    const SesResult check = ImportSES(bytes, "", true);
    EXPECT_EQ(check.status, SesStatus::Read);
    EXPECT_TRUE(check.diagnostics.empty());
    const SesResult read = ImportSES(bytes, check.versionName, false);
    EXPECT_EQ(read.status, SesStatus::Failed);
    EXPECT_EQ(Names(read), (NameList{"Vocals.wav", "Song_Recorded\\Take 2.wav", "Vocals.wav"}));
    const Message expected = {"File Error",
                              "An error occurred accessing the selected SES file.  The file ends "
                              "at byte 232, before the 304 bytes its header gives.",
                              MessageIcon::Critical, MessageButtons::Ok, 1};
    EXPECT_EQ(MessagesFor(read.diagnostics), std::vector<Message>{expected});
}

}  // namespace
}  // namespace orphanix
