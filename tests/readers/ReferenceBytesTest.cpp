// SPDX-License-Identifier: GPL-3.0-or-later
// Every text reader hands a reference that is not UTF-8 over with its bytes, worked
// on as its text is (separators, URL form, entities, the escaped colon), so that a
// file whose name is those bytes is found by them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "readers/ImportTextSession.h"
#include "readers/ReferenceTexts.h"

namespace orphanix {
namespace {

// Feeds small in-memory sessions of several kinds to ImportTextSession and compares the references
// that come back. Each table row holds a session's bytes, mostly built by the wrappers below, and
// the references expected from it. A reference with two strings expects the UTF-8 text and then
// the original bytes; one with a single string expects the text alone, because the name was valid
// UTF-8 or was decoded from another form.
struct BytesCase {
    const char* name;
    SessionKind kind;
    std::string bytes;
    std::vector<Reference> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of a dump of the struct.
void PrintTo(const BytesCase& c, std::ostream* out) {
    *out << c.name;
}

// The first closing ">" ends the SOURCE block and the second the project, so the line given stands
// inside a wave source.
std::string Project(std::string_view fileLine) {
    return "<REAPER_PROJECT 0.1\nRIPPLE 0\n<SOURCE WAVE\n" + std::string(fileLine) + "\n>\n>\n";
}

// The path has to be the 18th line of its entity: the loop runs from 1 to 17 and writes the filler
// lines ahead of it.
std::string XmlSession(std::string_view pathLine) {
    std::string out = "<?xml?>\n<AuditionSession>\n<EntityInfo_Wave>\n<EntityInfo_Wave_1>\n";
    for (int line = 1; line < 18; ++line) {
        out += "<F/>\n";
    }
    return out + std::string(pathLine) +
           "\n</a>\n</b>\n</EntityInfo_Wave_1>\n</EntityInfo_Wave>\n"
           "</AuditionSession>\n";
}

std::string SesxSession(std::string_view element) {
    return "<?xml?>\n<files>\n" + std::string(element) + "\n</files>\n";
}

class ReferenceBytes : public testing::TestWithParam<BytesCase> {};

// The expected names stay relative although a session folder is set: the reader does not join them
// to it. The separator is fixed to '/', so "Sub\Caf..." becomes "Sub/Caf..." on any platform, in
// the text and the bytes alike.
TEST_P(ReferenceBytes, ComeWithTheTextWhenTheyAreNotUtf8) {
    const BytesCase& c = GetParam();
    TextReaderContext context;
    context.sessionFolder = "/s/";
    context.separator = '/';
    const TextReaderResult result = ImportTextSession(c.kind, c.bytes, context);
    EXPECT_EQ(result.references, c.expected);
    EXPECT_TRUE(result.diagnostics.empty());
}

// In the Windows-1252 rows the byte E9 becomes C3 A9 in the text and stays E9 in the bytes. The
// row with "&#233;" has only ASCII in its file, so no separate bytes are expected. The Vegas row
// gives explicit lengths (4 and 10) because its literals hold zero bytes, at which a plain
// conversion to std::string would stop. The lambda's names become parts of test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Readers, ReferenceBytes,
    testing::Values(BytesCase{"ReaperWindows1252",
                              SessionKind::Rpp,
                              Project("FILE \"Sub\\Caf\xE9.wav\""),
                              {{"Sub/Caf\xC3\xA9.wav", "Sub/Caf\xE9.wav"}}},
                    BytesCase{"ReaperUrlForm",
                              SessionKind::Rpp,
                              Project("FILE \"url:file://localhost/m/\xC4rger.wav\""),
                              {{"/m/\xC3\x84rger.wav", "/m/\xC4rger.wav"}}},
                    BytesCase{"ReaperUtf8",
                              SessionKind::Rpp,
                              Project("FILE \"Caf\xC3\xA9.wav\""),
                              {{"Caf\xC3\xA9.wav"}}},
                    BytesCase{"AuditionXmlWindows1252",
                              SessionKind::Xml,
                              XmlSession("  Rock &amp; Caf\xE9.wav "),
                              {{"Rock & Caf\xC3\xA9.wav", "Rock & Caf\xE9.wav"}}},
                    BytesCase{"AuditionXmlReferenceIsUtf8",
                              SessionKind::Xml,
                              XmlSession("Caf&#233;.wav"),
                              {{"Caf\xC3\xA9.wav"}}},
                    BytesCase{"SesxWindows1252",
                              SessionKind::Sesx,
                              SesxSession("<file absolutePath=\"C%3a/Caf\xE9 &amp; co.wav\"/>"),
                              {{"C:/Caf\xC3\xA9 & co.wav", "C:/Caf\xE9 & co.wav"}}},
                    BytesCase{"SesxUtf8",
                              SessionKind::Sesx,
                              SesxSession("<file absolutePath=\"/m/Caf\xC3\xA9.wav\"/>"),
                              {{"/m/Caf\xC3\xA9.wav"}}},
                    BytesCase{"VegasNamesAreUtf16",
                              SessionKind::Veg,
                              std::string(24, '\x11') + std::string(4, '\xFF') +
                                  std::string(4, '\0') + std::string("\x01\0\0\0", 4) +
                                  std::string(36, '\0') + std::string("C\0a\0f\0\xE9\0\0\0", 10) +
                                  "list",
                              {{"Caf\xC3\xA9"}}}),
    [](const testing::TestParamInfo<BytesCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace orphanix
