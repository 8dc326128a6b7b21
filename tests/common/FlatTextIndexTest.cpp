// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FlatTextIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/FileIdentity.h"
#include "common/FileIdentitySet.h"
#include "common/FlatTextSet.h"
#include "common/TextHash.h"

namespace orphanix {
namespace {

// A caller's list with its index, hashed by `hash` (the index's own by default), so
// that tests can force colliding hashes.
class IndexedList {
  public:
    // The hash is fixed for the life of the list, since Add and Find must hash a text alike for it
    // to be found.
    explicit IndexedList(std::function<std::size_t(std::string_view)> hash = FlatTextIndex::Hash)
        : hash_(std::move(hash)) {}

    // Hashing comes before the move, which may leave `text` empty. Both members grow by one entry
    // in each call, so a position in the index is also the position in texts_.
    void Add(std::string text) {
        index_.Append(hash_(text));
        texts_.push_back(std::move(text));
    }

    // Gives the position of the first equal text, or -1. Append hands the index a hash only, so it
    // reads the texts to compare through this callback. The spelled-out return type matters:
    // without it the lambda would return a copy of the string at each call.
    std::int64_t Find(std::string_view text) const {
        return index_.Find(text, hash_(text),
                           [this](std::size_t i) -> const std::string& { return texts_[i]; });
    }

    // Both must be emptied together, or the positions of later texts would no longer agree with
    // texts_.
    void Clear() {
        texts_.clear();
        index_.Clear();
    }

    std::size_t Count() const { return index_.Count(); }
    void Reserve(std::size_t count) { index_.Reserve(count); }

  private:
    std::function<std::size_t(std::string_view)> hash_;
    std::vector<std::string> texts_;
    FlatTextIndex index_;
};

// Different numbers give different names, so a test can work out the expected position from n
// alone.
std::string Name(int n) {
    return "Take " + std::to_string(n) + ".wav";
}

// Each list holds 2,000 names, then every name again, growing the table many times
// over; the hashes are the index's own, all equal in their low 20 bits, or all equal.
struct HashCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores and must differ between the cases.
    const char* name;
    std::function<std::size_t(std::string_view)> hash;
};

class FlatTextIndexTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(FlatTextIndexTest, FindsTheFirstOfEqualTextsAndMissesTheRest) {
    IndexedList list(GetParam().hash);
    EXPECT_EQ(list.Find(Name(0)), -1);
    constexpr int kNames = 2'000;
    // The second pass puts each name in again 2,000 places later: Name(5) stands at 5 and at 2005,
    // and Find must answer 5.
    for (int pass = 0; pass < 2; ++pass) {
        for (int n = 0; n < kNames; ++n) {
            list.Add(Name(n));
        }
    }
    // Count is the number of texts added, repeats included, not of different texts.
    EXPECT_EQ(list.Count(), 2u * kNames);
    for (int n = 0; n < kNames; ++n) {
        ASSERT_EQ(list.Find(Name(n)), n) << Name(n);
        // One blank more makes a text that was never added. Where all hashes are equal, only
        // comparing the texts themselves can tell the two apart.
        ASSERT_EQ(list.Find(Name(n) + " "), -1) << Name(n);
    }
    EXPECT_EQ(list.Find(""), -1);
    EXPECT_EQ(list.Find(Name(kNames)), -1);
}

TEST_P(FlatTextIndexTest, ClearEmptiesTheIndex) {
    IndexedList list(GetParam().hash);
    for (int n = 0; n < 100; ++n) {
        list.Add(Name(n));
    }
    list.Clear();
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Find(Name(1)), -1);
    list.Add(Name(7));
    // Positions start again at 0 after Clear: this name stood at 7 before and is now the first.
    EXPECT_EQ(list.Find(Name(7)), 0);
    EXPECT_EQ(list.Find(Name(1)), -1);
}

// Room made at the start and again in the middle of a list (the rings of equal
// texts must survive the new table), for more than the list then holds.
TEST_P(FlatTextIndexTest, ReserveKeepsEveryTextFound) {
    IndexedList list(GetParam().hash);
    // Fewer than the 500 names that follow, so the index must also grow past what was reserved.
    list.Reserve(300);
    for (int n = 0; n < 500; ++n) {
        list.Add(Name(n));
    }
    list.Reserve(5'000);
    // Names 0 to 499 are repeats and land at 500 to 999, while names 500 to 999 are new and land
    // at 1000 to 1499. The first place of Name(499) is therefore still 499, and that of Name(500)
    // is 1000, which is n + 500.
    for (int n = 0; n < 1'000; ++n) {
        list.Add(Name(n));
    }
    EXPECT_EQ(list.Count(), 1'500u);
    for (int n = 0; n < 1'000; ++n) {
        ASSERT_EQ(list.Find(Name(n)), n < 500 ? n : n + 500) << Name(n);
    }
    EXPECT_EQ(list.Find(Name(1'000)), -1);
}

// The shift by 20 leaves the low 20 bits zero and keeps differences in the higher ones, so those
// names collide wherever only low bits are looked at. The constant hash leaves no difference at
// all.
INSTANTIATE_TEST_SUITE_P(
    Hashes, FlatTextIndexTest,
    ::testing::Values(HashCase{"Keyed", FlatTextIndex::Hash},
                      HashCase{
                          "SameLowBits",
                          [](std::string_view text) { return FlatTextIndex::Hash(text) << 20; }},
                      HashCase{"AllEqual", [](std::string_view) { return std::size_t{0x5EED}; }}),
    [](const ::testing::TestParamInfo<HashCase>& param) { return param.param.name; });

// With a single hash for everything, "b" stands at 0 and 3, "" at 1 and 4, "a" at 2 and 6, and "c"
// at 5. Each lookup must give the first place of its own text, and "d" must pass all of them and
// miss.
TEST(FlatTextIndexRingTest, EmptyAndRepeatedTextsAmongCollidingOnes) {
    IndexedList list([](std::string_view) { return std::size_t{1}; });
    const std::vector<std::string> texts = {"b", "", "a", "b", "", "c", "a"};
    for (const auto& text : texts) {
        list.Add(text);
    }
    EXPECT_EQ(list.Find("b"), 0);
    EXPECT_EQ(list.Find(""), 1);
    EXPECT_EQ(list.Find("a"), 2);
    EXPECT_EQ(list.Find("c"), 5);
    EXPECT_EQ(list.Find("d"), -1);
}

// Reference outputs of SipHash-1-3 under the all-zero key for the messages
// 00 01 02 ... of each length: empty, a part word, one word, a word and a part.
TEST(TextHashTest, MatchesSipHash13) {
    const HashKey zero;
    // Built from a list of values because the first byte is zero: a string made from a plain
    // literal would end there. The substr calls below take the first 0, 7, 8 and 15 of these
    // bytes.
    const std::string bytes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    EXPECT_EQ(SipHash13(bytes.substr(0, 0), zero), 0xd1fba762150c532cULL);
    EXPECT_EQ(SipHash13(bytes.substr(0, 7), zero), 0x2f098ab0c751325aULL);
    EXPECT_EQ(SipHash13(bytes.substr(0, 8), zero), 0xead411e67ebe2eeaULL);
    EXPECT_EQ(SipHash13(bytes.substr(0, 15), zero), 0xf30eb725bb91c9eaULL);
}

TEST(TextHashTest, DependsOnTheKey) {
    // The keys differ in their second number alone, so a hash that left it out would fail the
    // inequality below.
    const HashKey one{1, 2};
    const HashKey other{1, 3};
    for (const std::string_view text : {"", "Take 1.wav", "Audio/Guitar-240929_1306 00001.wav"}) {
        EXPECT_EQ(TextHash(text, one), TextHash(text, HashKey{1, 2})) << text;
        EXPECT_NE(TextHash(text, one), TextHash(text, other)) << text;
        EXPECT_EQ(TextHash(text), TextHash(text, ProcessHashKey())) << text;
    }
    // Comparing addresses shows that each call returns the same object. A key that changed between
    // calls would make hashes stored earlier useless for lookups.
    EXPECT_EQ(&ProcessHashKey(), &ProcessHashKey());
    EXPECT_EQ(FlatTextIndex::Hash("Take 1.wav"), TextHash("Take 1.wav"));
}

// A prefix hashed once and each rest after it: the very hash of the whole, for
// every split of every length around the word boundaries, and bytes of any value.
TEST(TextHashTest, PrefixGoesOnToTheHashOfTheWhole) {
    std::string bytes;
    for (int i = 0; i < 40; ++i) {
        // The values wrap at 256, giving 200, 237, 18 and so on, so bytes above 0x7F are mixed
        // with low ones and a sign-extended char would change the hash.
        bytes.push_back(static_cast<char>(i * 37 + 200));
    }
    const HashKey key{0x0123456789abcdefULL, 0xfedcba9876543210ULL};
    // SipHash reads words of 8 bytes, so prefixes of 0 to 19 bytes end before, on and after the
    // first two word boundaries. For each, the rest runs from nothing up to the end of the 40
    // bytes.
    for (std::size_t prefixSize = 0; prefixSize <= 19; ++prefixSize) {
        const std::string_view prefix = std::string_view(bytes).substr(0, prefixSize);
        const TextHashPrefix keyed(prefix, key);
        const TextHashPrefix ofProcess(prefix);
        for (std::size_t restSize = 0; restSize + prefixSize <= bytes.size(); ++restSize) {
            const std::string_view whole = std::string_view(bytes).substr(0, prefixSize + restSize);
            const std::string_view rest = whole.substr(prefixSize);
            ASSERT_EQ(keyed.With(rest), TextHash(whole, key)) << prefixSize << " " << restSize;
            ASSERT_EQ(ofProcess.With(rest), TextHash(whole)) << prefixSize << " " << restSize;
        }
    }
}

TEST(FlatTextSetTest, FindsAJoinedTextByItsHash) {
    FlatTextSet set;
    set.Reserve(3, 40);
    for (const std::string_view text : {"/SONGS/TAKE 1.WAV", "TAKE 1.WAV", ""}) {
        set.Insert(text);
    }
    const TextHashPrefix folder("/SONGS/");
    // The hash passed in must be that of the two parts joined. Here it comes from the prefix
    // hashed once above, so the parts need not be put together in a new string.
    EXPECT_TRUE(set.ContainsJoined("/SONGS/", "TAKE 1.WAV", folder.With("TAKE 1.WAV")));
    EXPECT_TRUE(set.Contains("TAKE 1.WAV", TextHash("TAKE 1.WAV")));
    EXPECT_TRUE(set.ContainsJoined("", "", TextHash("")));
    // Texts that the same parts make, split elsewhere or one part short.
    EXPECT_TRUE(set.ContainsJoined("/SONGS", "/TAKE 1.WAV", folder.With("TAKE 1.WAV")));
    // Here too the hash is the right one for the text asked about, so these must miss because no
    // such text is in the set, not because of a mismatched hash.
    EXPECT_FALSE(set.ContainsJoined("/SONGS/", "TAKE 1.WA", folder.With("TAKE 1.WA")));
    EXPECT_FALSE(set.ContainsJoined("/SONGS/", "TAKE 1.WAVE", folder.With("TAKE 1.WAVE")));
    EXPECT_FALSE(set.ContainsJoined("/SONGS/", "", folder.With("")));
}

// The transparent std::equal_to<>, together with TextHasher, lets find take a string_view without
// building a std::string.
TEST(TextHashTest, TextHasherLooksUpByView) {
    const std::unordered_set<std::string, TextHasher, std::equal_to<>> names = {"Take 1.wav",
                                                                                "Take 2.wav"};
    // The first 10 characters are "Take 2.wav", and no zero byte ends that view. Hashing or
    // comparing beyond its length would miss the name.
    const std::string_view wanted = "Take 2.wav and more";
    EXPECT_NE(names.find(wanted.substr(0, 10)), names.end());
    EXPECT_EQ(names.find(wanted), names.end());
}

TEST(FileIdentityTest, HashIsKeyedOverBothNumbers) {
    const FileIdentity file{2049, 131'077};
    const FileIdentityHasher hasher;
    EXPECT_EQ(hasher(file), hasher(FileIdentity{2049, 131'077}));
    EXPECT_EQ(hasher(file), FileIdentityHasher::Hash(file, ProcessHashKey()));
    // The same two numbers swapped must hash differently, which a plain sum or XOR of them would
    // not manage.
    EXPECT_NE(hasher(file), hasher(FileIdentity{131'077, 2049}));
    EXPECT_NE(FileIdentityHasher::Hash(file, HashKey{1, 2}),
              FileIdentityHasher::Hash(file, HashKey{2, 1}));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_NE(file, (FileIdentity{2049, 131'078}));
    EXPECT_TRUE(file.Known());
    EXPECT_FALSE(FileIdentity{}.Known());

    const std::unordered_set<FileIdentity, FileIdentityHasher> seen = {file, {1, 1}};
    EXPECT_EQ(seen.count(FileIdentity{2049, 131'077}), 1u);
    EXPECT_EQ(seen.count(FileIdentity{1, 2}), 0u);
}

TEST(FileIdentitySetTest, ReserveKeepsTheMembers) {
    FileIdentitySet set;
    set.Reserve(10);
    for (std::uint64_t inode = 1; inode <= 100; ++inode) {
        set.Insert({7, inode});
    }
    set.Reserve(10'000);
    // 50 to 100 are inserted a second time, so the count below is 200 and not 251.
    for (std::uint64_t inode = 50; inode <= 200; ++inode) {
        set.Insert({7, inode});
    }
    EXPECT_EQ(set.Count(), 200u);
    for (std::uint64_t inode = 1; inode <= 200; ++inode) {
        ASSERT_TRUE(set.Contains({7, inode})) << inode;
    }
    EXPECT_FALSE(set.Contains({7, 201}));
    // Number 1 is in the set together with 7 only, so both numbers must take part in the
    // comparison.
    EXPECT_FALSE(set.Contains({8, 1}));
}

TEST(FlatTextSetTest, HoldsEachTextOnceAndTellsPrefixesApart) {
    FlatTextSet set;
    EXPECT_TRUE(set.Empty());
    // An empty set does not hold the empty text; it is found only once it has been inserted like
    // any other.
    EXPECT_FALSE(set.Contains(""));
    for (const char* text : {"AB", "A", "", "ABC", "AB", "B\\A"}) {
        set.Insert(text);
    }
    for (const char* text : {"AB", "A", "", "ABC", "B\\A"}) {
        EXPECT_TRUE(set.Contains(text)) << text;
    }
    // Near misses: a longer text, the same letters in another order, a part of a member, and a
    // member in other letter case.
    for (const char* text : {"ABCD", "BA", "B", "ab"}) {
        EXPECT_FALSE(set.Contains(text)) << text;
    }
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains("AB"));
    set.Insert("AB");
    EXPECT_TRUE(set.Contains("AB"));
}

}  // namespace
}  // namespace orphanix
