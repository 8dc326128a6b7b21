// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace orphanix {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Every edge of the bounds test over six bytes: a read that ends at the last byte
// is inside, one that would end a byte later is not, and lengths read from a file
// as they stand (negative, huge) never pass.
TEST(LittleEndianBytes, ReadsLieWhollyInsideTheBytes) {
    const std::string six = "abcdef";
    const LittleEndianBytes bytes(six);
    struct Case {
        std::int64_t offset;
        std::int64_t length;
        bool holds;
    };
    const Case cases[] = {
        {0, 6, true},     {0, 7, false},    {5, 1, true},     {5, 2, false},    {6, 0, true},
        {6, 1, false},    {7, 0, false},    {0, 0, true},     {-1, 0, false},   {-1, 1, false},
        {0, -1, false},   {3, -1, false},   {6, -1, false},   {1, kMax, false}, {kMax, 1, false},
        {kMax, 0, false}, {kMin, 0, false}, {0, kMin, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytes.Holds(c.offset, c.length), c.holds) << c.offset << ", " << c.length;
        const auto span = bytes.Span(c.offset, c.length);
        ASSERT_EQ(span.has_value(), c.holds) << c.offset << ", " << c.length;
        if (span) {
            EXPECT_EQ(*span, six.substr(static_cast<std::size_t>(c.offset),
                                        static_cast<std::size_t>(c.length)));
        }
    }
}

TEST(LittleEndianBytes, ReadsAFieldThatEndsAtTheLastByte) {
    const std::string bytes("\x01\x02\x03\x04\x05\xFF", 6);
    const LittleEndianBytes fields(bytes);
    EXPECT_EQ(fields.I32(0), 0x04030201);
    EXPECT_EQ(fields.I32(2), static_cast<std::int32_t>(0xFF050403u));
    EXPECT_EQ(fields.I32(3), std::nullopt);
    EXPECT_EQ(fields.I32(-1), std::nullopt);
    EXPECT_EQ(LittleEndianBytes("").I32(0), std::nullopt);
    EXPECT_EQ(LittleEndianBytes("").Span(0, 0), std::string_view());
}

}  // namespace
}  // namespace orphanix
