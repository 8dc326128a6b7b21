// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/NameForms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace orphanix {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Checks how a file name turns into the other spellings it may have, by Unicode form and by
// trailing dots or spaces. The two constants are one name in two forms: the accented letter is a
// single code point here, and below a plain 'e' followed by a combining accent. The single
// conversions are tested first, then the lists of alternatives made for a reference.
const std::string kComposed = "Caf\xC3\xA9.wav";
const std::string kDecomposed = "Cafe\xCC\x81.wav";

TEST(NameFormsTest, ComposesAndDecomposesUtf8AndLeavesOtherBytesAlone) {
    EXPECT_EQ(ComposedForm(kDecomposed), kComposed);
    EXPECT_EQ(ComposedForm(kComposed), kComposed);
    EXPECT_EQ(DecomposedForm(kComposed), kDecomposed);
    EXPECT_EQ(ComposedForm("take.wav"), "take.wav");
    // Windows-1252 bytes name a file byte for byte; no form of theirs is guessed.
    EXPECT_EQ(ComposedForm("caf\xE9 e\xCC"), "caf\xE9 e\xCC");
    EXPECT_TRUE(IsAscii("Track 07 Take 0123.wav"));
    EXPECT_FALSE(IsAscii("Track 07 Take 0123.wa\x80"));
}

// An element made up of dots and spaces alone is kept whole, since cutting it would leave nothing
// or, for "..", another folder.
TEST(NameFormsTest, DropsTheDotsAndSpacesThatEndTheLastElementOnly) {
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"take.wav.", "take.wav"},
        {"take.wav . .", "take.wav"},
        {"C:\\Old\\take.wav ", "C:\\Old\\take.wav"},
        {"take.wav", "take.wav"},
        {"take..wav", "take..wav"},
        {"..", ".."},
        {"/audio/..", "/audio/.."},
        {"/audio/ .", "/audio/ ."},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithoutTrailingDotsAndSpaces(c.path), c.expected) << c.path;
    }
}

TEST(NameFormsTest, AReferenceHasOtherFormsOnlyWhereAPersonWouldSeeOne) {
    EXPECT_THAT(LooseFormsOfReference("take.wav"), IsEmpty());
    EXPECT_THAT(LooseFormsOfReference(kComposed), IsEmpty());
    EXPECT_THAT(LooseFormsOfReference("take.wav."), ElementsAre("take.wav"));
    // ElementsAre checks the order as well: first composed with the blank kept, then the blank
    // dropped, then both. The reference's own spelling is not in the list.
    EXPECT_THAT(LooseFormsOfReference(kDecomposed + " "),
                ElementsAre(kComposed + " ", kDecomposed, kComposed));
    EXPECT_THAT(DiskFormsOfReference("/a/" + kComposed), ElementsAre("/a/" + kDecomposed));
}

}  // namespace
}  // namespace orphanix
