// SPDX-License-Identifier: GPL-3.0-or-later
// The packed listing keeps every name's bytes and every entry's status as the
// owning form holds them, whoever fills it: the real file system directly, or a
// fake's entries packed by the default.
#include "platform/PackedFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fakes/ForwardingFileSystem.h"
#include "platform/FolderListings.h"
#include "platform/StdFileSystem.h"
#include "support/TestSupport.h"

namespace orphanix {
namespace {

// Checks that a folder listing in packed form says the same as the owning vector of FolderEntry it
// stands for. The entries come from hand-made vectors, from fake file systems or from real files
// in a temporary folder. They pass through PackedFolder::From, ListFolderPacked or FolderListing,
// and ExpectSame then compares the outcome position by position, so the order counts too. EntryOf
// derives the hidden flag from the name, and the identity and the time from the size, so a status
// taken from an entry of another size shows up.
FolderEntry EntryOf(std::string name, FileStatus::Type type, std::int64_t size = 0,
                    bool link = false) {
    FolderEntry entry;
    // The empty name is tested first, because front() may not be called on an empty string.
    entry.hidden = !name.empty() && name.front() == '.';
    // Moved only after the hidden flag has been taken from it, since a moved-from string need not
    // hold its text any more.
    entry.name = std::move(name);
    entry.status.type = type;
    entry.status.size = size;
    // The size gives the second half of the identity, plus one so that it is not zero: size 3
    // gives {7, 4}. Entries of one size therefore share an identity.
    entry.status.identity = {7, static_cast<std::uint64_t>(size) + 1};
    // Below zero for a size above zero, so a time that loses its sign on the way is caught: size 3
    // gives -3000.
    entry.status.modified = -size * 1000;
    entry.status.link = link;
    return entry;
}

void ExpectSame(const std::vector<FolderEntry>& expected, const PackedFolder& packed) {
    // The loop indexes packed by the count of expected, so the sizes must agree first. A failed
    // ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(packed.Size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ListedEntry listed = packed.At(i);
        const FolderEntry& want = expected[i];
        EXPECT_EQ(listed.name, want.name) << i;
        // NameText ends at the first zero byte, even where the name itself goes on: for the three
        // bytes a, zero, b the text is 1 long and the name 3. For a name without a zero byte, the
        // equal length shows that the terminator stands right behind its last byte.
        EXPECT_EQ(std::string(packed.NameText(i)).size(), want.name.find('\0') == std::string::npos
                                                              ? want.name.size()
                                                              : want.name.find('\0'))
            << "zero byte after name " << i;
        // The hidden flag and the type are read both from the whole entry and through accessors of
        // their own, and the two ways must agree.
        EXPECT_EQ(listed.hidden, want.hidden) << i;
        EXPECT_EQ(packed.HiddenAt(i), want.hidden) << i;
        EXPECT_EQ(packed.TypeAt(i), want.status.type) << i;
        EXPECT_EQ(listed.status.type, want.status.type) << i;
        EXPECT_EQ(listed.status.size, want.status.size) << i;
        EXPECT_EQ(listed.status.identity, want.status.identity) << i;
        EXPECT_EQ(listed.status.modified, want.status.modified) << i;
        EXPECT_EQ(listed.status.link, want.status.link) << i;
    }
}

// Names of every length (the longest kept apart in the block), bytes that are not
// UTF-8, hidden entries and every type, packed and unpacked again unchanged.
TEST(PackedFolderTest, KeepsEveryNameAndStatus) {
    std::vector<FolderEntry> entries;
    // 65535 is the largest number that 16 bits hold: a length cut to 16 bits would come back as 0
    // for 65536 and as 4464 for 70000.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{255},
          std::size_t{65534}, std::size_t{65535}, std::size_t{65536}, std::size_t{70000}}) {
        entries.push_back(EntryOf(std::string(length, 'n'), FileStatus::Type::File,
                                  static_cast<std::int64_t>(length)));
    }
    entries.push_back(EntryOf("\xFF\xFE take\x80.wav", FileStatus::Type::File, 3));
    entries.push_back(EntryOf(".hidden.wav", FileStatus::Type::File, 4));
    entries.push_back(EntryOf(".Trash", FileStatus::Type::Folder));
    entries.push_back(EntryOf("Sub", FileStatus::Type::Folder));
    entries.push_back(EntryOf("gone", FileStatus::Type::Other, 0, true));
    entries.push_back(EntryOf("unread", FileStatus::Type::None));
    // The length is given because a string made from the literal alone would end at its zero byte.
    entries.push_back(EntryOf(std::string("a\0b", 3), FileStatus::Type::File, 5));

    const PackedFolder packed = PackedFolder::From(entries);
    ExpectSame(entries, packed);
    const std::vector<FolderEntry> back = packed.Unpacked();
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].name, entries[i].name);
        EXPECT_EQ(back[i].hidden, entries[i].hidden);
    }

    // A reversal is its own inverse, so it does not matter whether a position in order is read as
    // the old place or the new one. With the 16 entries here, order[0] is 15 and order[15] is 0.
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = order.size() - 1 - i;
    }
    PackedFolder reversed = packed;
    reversed.Reorder(order);
    ExpectSame(std::vector<FolderEntry>(entries.rbegin(), entries.rend()), reversed);
    EXPECT_TRUE(PackedFolder::From({}).Empty());
}

// A fake that knows only the owning form is listed through the default packing:
// the listing finds its entries, by name and by pattern, as the fake gave them.
TEST(PackedFolderTest, AFakesListingIsPackedByTheDefault) {
    class Fake final : public test::ForwardingFileSystem {
      public:
        std::optional<std::vector<FolderEntry>> ListFolder(
            const std::string& folder) const override {
            if (folder != "/songs") {
                // No value means that the folder cannot be listed, which is not the same as an
                // empty list; the listing asked for "/none" below is a null pointer for this
                // reason.
                return std::nullopt;
            }
            return std::vector<FolderEntry>{EntryOf(".a.wav", FileStatus::Type::File, 1),
                                            EntryOf("b\xE9.wav", FileStatus::Type::File, 2),
                                            EntryOf("c.wav", FileStatus::Type::Folder)};
        }
    };
    const Fake fake;
    FolderListings listings(fake);
    const FolderListing* listing = listings.Listing("/songs");
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(listings.Listing("/none"), nullptr);
    // The hidden file and the folder are counted too, though the pattern below leaves both out.
    EXPECT_EQ(listing->Count(), 3u);
    // Names are matched by their bytes: 0xE9 alone is not UTF-8, and the same name without it is
    // not found.
    const std::optional<ListedEntry> found = listing->Find("b\xE9.wav");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->status.size, 2);
    EXPECT_FALSE(listing->Find("b.wav"));
    // All three names end in .wav, but .a.wav is hidden and c.wav is a folder, so one is left.
    EXPECT_EQ(listings.FileNames("/songs", "*.wav"), std::vector<std::string>{"b\xE9.wav"});
    EXPECT_EQ(listings.Status("/songs/.a.wav").size, 1);
    EXPECT_TRUE(listings.FolderExists("/songs/c.wav"));
}

// The real file system fills the packed form itself: the same entries, order and
// statuses as its owning form, for an empty folder too.
TEST(PackedFolderTest, TheRealListingMatchesItsOwningForm) {
    const test::TempFolder folder;
    const StdFileSystem files;
    // An empty folder succeeds without entries and a missing one fails, so it is the result and
    // not the count that tells them apart.
    PackedFolder empty;
    ASSERT_TRUE(files.ListFolderPacked(folder.Path().string(), empty));
    EXPECT_TRUE(empty.Empty());
    PackedFolder none;
    EXPECT_FALSE(files.ListFolderPacked((folder.Path() / "none").string(), none));

    // The five files of this folder hold 1 to 5 bytes, each a different number, so a status given
    // to the wrong name shows in its size. They are not written in name order.
    folder.Write("b.wav", "12");
    folder.Write("A.wav", "1");
    folder.Write(".hidden", "123");
    folder.Write("take\xFF.wav", "1234");
    folder.Write(std::string(255, 'x'), "12345");
    folder.Write("Sub/inner.wav");
    const std::string path = folder.Path().string();
    PackedFolder packed;
    ASSERT_TRUE(files.ListFolderPacked(path, packed));
    const std::optional<std::vector<FolderEntry>> owning = files.ListFolder(path);
    ASSERT_TRUE(owning);
    ExpectSame(*owning, packed);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < packed.Size(); ++i) {
        names.emplace_back(packed.NameAt(i));
        // Status looks the path up afresh, so an identity that both forms of the listing got wrong
        // in the same way is still noticed.
        EXPECT_EQ(packed.At(i).status.identity, files.Status(path + "/" + names.back()).identity);
    }
    // The order ignores case: by plain bytes Sub would stand before b.wav. Of Sub only the folder
    // is listed, not the file inside it.
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "A.wav", "b.wav", "Sub", "take\xFF.wav",
                                               std::string(255, 'x')}));
    EXPECT_TRUE(packed.HiddenAt(0));
    EXPECT_EQ(packed.At(2).status.size, 2);
}

#if defined(__linux__)
// A folder on Linux's memory file system is listed into room that its size tells:
// names far longer than the room guessed for them still come out whole, each with
// its own status.
TEST(PackedFolderTest, AMemoryFolderListsNamesLongerThanItsRoom) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory("/dev/shm", error)) {
        GTEST_SKIP() << "no /dev/shm";
    }
    std::string made = "/dev/shm/orphanix-packed-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs a writable buffer, and made holds the real
    // path afterwards.
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    // Removes the folder however the test ends, as a failed ASSERT returns early. The error code
    // keeps a failed removal from throwing out of the destructor.
    const struct Removed {
        fs::path path;
        ~Removed() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } removed{made};
    std::map<std::string, std::int64_t> written;
    // Every third name is just its number; the others are 40 to 239 letters, the number and .wav.
    // i = 1 gives 41 times b and then 1.wav, and the longest name has 239 + 3 + 4 = 246 bytes,
    // within the 255 that Linux allows.
    for (int i = 0; i < 600; ++i) {
        const std::string name = i % 3 == 0
                                     ? std::to_string(i)
                                     : std::string(40 + i % 200, static_cast<char>('a' + i % 26)) +
                                           std::to_string(i) + ".wav";
        std::ofstream(removed.path / name) << std::string(i % 5, 'x');
        written[name] = i % 5;
    }
    const StdFileSystem files;
    PackedFolder packed;
    ASSERT_TRUE(files.ListFolderPacked(removed.path.string(), packed));
    std::map<std::string, std::int64_t> listed;
    for (std::size_t i = 0; i < packed.Size(); ++i) {
        EXPECT_EQ(std::string(packed.NameText(i)), packed.NameAt(i));
        listed[std::string(packed.NameAt(i))] = packed.At(i).status.size;
    }
    EXPECT_EQ(listed, written);
}
#endif

// A listing whose statuses are read on threads of their own while its names are
// indexed: every reader sees the same entries and statuses as the whole listing,
// from several threads at once, and a fake's listing is whole at once.
TEST(PackedFolderTest, AListingReadAsideMatchesTheWholeOne) {
    const test::TempFolder folder;
    for (int i = 0; i < 9'000; ++i) {
        folder.Write("Take " + std::to_string(i) + ".wav", std::string(i % 7, 'x'));
    }
    folder.Write("Sub/inner.wav");
    const std::string path = folder.Path().string();
    const StdFileSystem files;
    PackedFolder whole;
    ASSERT_TRUE(files.ListFolderPacked(path, whole));
    const std::unique_ptr<FolderListing> aside = FolderListing::Read(files, path);
    ASSERT_NE(aside, nullptr);
    EXPECT_EQ(aside->Count(), whole.Size());
    std::vector<std::thread> readers;
    // A counter for each reader: one int raised by several threads without a lock would be a data
    // race.
    std::vector<int> mismatches(4, 0);
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        // t is taken by value because the loop goes on changing it while the threads run. The
        // other variables outlive the threads, which are joined below.
        readers.emplace_back([&, t] {
            // Reader 1 looks up the entries 1, 5, 9 and so on; the four together cover each entry
            // once.
            for (std::size_t i = t; i < whole.Size(); i += mismatches.size()) {
                const std::optional<ListedEntry> found = aside->Find(whole.NameAt(i));
                const ListedEntry expected = whole.At(i);
                if (!found || found->status.size != expected.status.size ||
                    found->status.identity != expected.status.identity ||
                    found->status.type != expected.status.type) {
                    ++mismatches[t];
                }
            }
        });
    }
    // The counters may be read only after the joins, and a thread destroyed without one would end
    // the program.
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    std::vector<FolderEntry> listed;
    for (const ListedEntry& entry : aside->Entries()) {
        listed.push_back({std::string(entry.name), entry.hidden, entry.status});
    }
    ExpectSame(listed, whole);
    EXPECT_EQ(FolderListing::Read(files, path + "/none"), nullptr);

    class Fake final : public test::ForwardingFileSystem {
      public:
        std::optional<std::vector<FolderEntry>> ListFolder(
            const std::string& asked) const override {
            if (asked != "/songs") {
                return std::nullopt;
            }
            return std::vector<FolderEntry>{EntryOf("b.wav", FileStatus::Type::File, 2),
                                            EntryOf("a.wav", FileStatus::Type::File, 1)};
        }
    };
    const Fake fake;
    const std::unique_ptr<FolderListing> faked = FolderListing::Read(fake, "/songs");
    ASSERT_NE(faked, nullptr);
    EXPECT_EQ(faked->Entries()[0].name, "b.wav");  // in the fake's order, as before
    // Found though the entries are not sorted: a.wav stands second here.
    EXPECT_EQ(faked->Find("a.wav")->status.size, 1);
}

}  // namespace
}  // namespace orphanix
