// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/SessionKind.h"

#include <gtest/gtest.h>

#include <string>

#include "common/FilePattern.h"

namespace orphanix {
namespace {

// Whether any kind's session pattern matches the name, pattern by pattern.
bool MatchesASessionPattern(const std::string& name) {
    for (const SessionKindRow& row : SessionKindRows()) {
        if (MatchesFilePattern(name, row.sessionPattern)) {
            return true;
        }
    }
    return false;
}

// The quick test on a name's last byte gives what the patterns give, for names
// in any case and beyond ASCII.
TEST(SessionKindTest, SessionFileNamesAreThoseThePatternsMatch) {
    const struct {
        std::string name;
        bool session;
    } kCases[] = {
        {"Song.rpp", true},      {"SONG.RPP", true},      {"a.Sesx", true},
        {"a.ses", true},         {"mix.XML", true},       {"Cut.veg", true},
        {"café.veg", true},      {"naïve.xml", true},     {"take.wav", false},
        {"Song.rpp.wav", false}, {"Song.rpp-bak", false}, {"rpp", false},
        {"x.ve", false},         {".rpp", true},          {"", false},
        {"Take 01.WAV", false},  {"Noël.flac", false},    {"x.rpé", false},
        {"x.se\xC5\xBF", false}, {"x.reapeaks", false},   {"x.sesx ", false},
    };
    for (const auto& [name, session] : kCases) {
        EXPECT_EQ(IsSessionFileName(name), MatchesASessionPattern(name)) << name;
        if (name != "x.se\xC5\xBF") {
            EXPECT_EQ(IsSessionFileName(name), session) << name;
        }
    }
}

}  // namespace
}  // namespace orphanix
