// SPDX-License-Identifier: GPL-3.0-or-later
// A file's own text in a message is cut to what a person can read, between
// characters, whatever the text's size or encoding.
#include "readers/QuotedText.h"

#include <gtest/gtest.h>

#include <string>

#include "common/TextDecoding.h"
#include "support/ReaderBoxes.h"

namespace orphanix {
namespace {

std::string Repeated(std::string_view piece, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

TEST(QuotedText, CutsAfter197CharactersBetweenCharacters) {
    const std::string note = "\xF0\x9F\x8E\xB5";  // four bytes, one character
    struct Case {
        const char* name;
        std::string text;
        std::string quoted;
    };
    for (const Case& c : {
             Case{"empty", "", ""},
             Case{"200 characters whole", std::string(200, 'a'), std::string(200, 'a')},
             Case{"201 characters cut", std::string(201, 'a'), std::string(197, 'a') + "..."},
             Case{"four-byte characters", Repeated(note, 250), Repeated(note, 197) + "..."},
             Case{"200 four-byte characters whole", Repeated(note, 200), Repeated(note, 200)},
         }) {
        const std::string quoted = QuotedText(c.text);
        EXPECT_EQ(quoted, c.quoted) << c.name;
        EXPECT_LE(CodePointCount(quoted), kMaxQuotedCharacters) << c.name;
        EXPECT_TRUE(IsValidUtf8(quoted)) << c.name;
    }
}

TEST(QuotedText, BytesAreDecodedAsTheReadersDecodeThem) {
    EXPECT_EQ(QuotedBytes("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(QuotedBytes(std::string(300, '\xE9')), Repeated("\xC3\xA9", 197) + "...");
    EXPECT_EQ(QuotedBytes(Repeated("\xC3\xA9", 300)), Repeated("\xC3\xA9", 197) + "...");
    // One byte that is not UTF-8 makes the whole line Windows-1252, also in the
    // part that is shown.
    EXPECT_EQ(QuotedBytes("\xC3\xA9" + std::string(300, 'x') + "\xFF"),
              "\xC3\x83\xC2\xA9" + std::string(195, 'x') + "...");
}

TEST(QuotedText, VersionTextOfAnUnsupportedSessionIsCut) {
    const Message message =
        MessageFor({ReaderProblem::UnsupportedSesVersion, "Audition 9 " + std::string(32756, 'v')});
    EXPECT_EQ(message.text,
              "Audition 9 " + std::string(186, 'v') + "... is not currently supported");
}

}  // namespace
}  // namespace orphanix
