// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/KeyOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace orphanix {
namespace {

struct Keyed {
    std::string keys;
    std::vector<std::size_t> starts{0};
    std::vector<std::string> list;

    explicit Keyed(const std::vector<std::string>& texts) : list(texts) {
        for (const std::string& text : texts) {
            keys += text;
            starts.push_back(keys.size());
        }
    }
};

// The order a plain sort gives: whole keys byte by byte, ties by position from last.
std::vector<std::size_t> PlainOrder(const std::vector<std::string>& texts) {
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int byKey = texts[a].compare(texts[b]);
        return byKey != 0 ? byKey < 0 : a > b;
    });
    return order;
}

std::vector<std::size_t> ChunkedOrder(const std::vector<std::string>& texts) {
    const Keyed keyed(texts);
    return OrderByKeys(keyed.keys, keyed.starts,
                       [](std::size_t a, std::size_t b) { return a > b; });
}

TEST(KeyOrder, OrdersAsAWholeKeySortDoes) {
    using namespace std::string_literals;
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"only"},
        {"b", "a", "", "c", ""},
        // Shared leading bytes longer than one, two and three chunks.
        {"take 0000002.wav", "take 0000001.wav", "take 000000.wav", "take 0000001.wav",
         "take 00000010.wav"},
        {"abcdefgh", "abcdefg", "abcdefghi", "abcdefgh", "abcdefgg"},
        {std::string(40, 'x') + "b", std::string(40, 'x') + "a", std::string(40, 'x'),
         std::string(39, 'x')},
        // Zero bytes inside keys sort below every other byte but above the end.
        {"ab\0"s, "ab"s, "ab\0\0"s, "ab\1"s, "a\0b"s},
        // Bytes above 0x7f order as unsigned.
        {"\xc3\xa9t\xc3\xa9", "ete", "\xff", "\x80"},
        // More than the deepest chunk: the rest goes by whole keys.
        {std::string(600, 'q') + "b", std::string(600, 'q') + "a", std::string(600, 'q') + "a"},
    };
    for (const std::vector<std::string>& texts : cases) {
        EXPECT_EQ(ChunkedOrder(texts), PlainOrder(texts)) << texts.size() << " keys";
    }
}

TEST(KeyOrder, OrdersRandomKeysFromASmallAlphabetAsAWholeKeySortDoes) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> texts(std::uniform_int_distribution<int>(0, 300)(random));
        for (std::string& text : texts) {
            text.resize(std::uniform_int_distribution<std::size_t>(0, 30)(random));
            for (char& c : text) {
                c = "\0ab\xfe"[std::uniform_int_distribution<int>(0, 3)(random)];
            }
        }
        ASSERT_EQ(ChunkedOrder(texts), PlainOrder(texts)) << "round " << round;
    }
}

}  // namespace
}  // namespace orphanix
