// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportXML.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "readers/ReferenceTexts.h"
#include "support/ReaderBoxes.h"

namespace orphanix {
namespace {

// One wave entity as Audition writes it: the opening tag, 17 lines, the path line
// and 3 closing lines.
std::string Entity(int id, std::string_view pathLine) {
    // The reader finds a path by its position, not by its tag, so the number of lines matters more
    // than their content. Adding or dropping a field line here would make another line the path.
    std::string out = "      <EntityInfo_Wave_" + std::to_string(id) + ">\n";
    // Runs from 1 to 17, which makes the path line the 18th after the opening tag.
    for (int line = 1; line < 18; ++line) {
        out += "        <Field" + std::to_string(line) + ">0</Field" + std::to_string(line) + ">\n";
    }
    // The line goes in exactly as given, with its indentation and trailing blanks, because the
    // trimming cases depend on them.
    out.append(pathLine).push_back('\n');
    out += "        </FilePath>\n        <Peaks>1</Peaks>\n      </EntityInfo_Wave_" +
           std::to_string(id) + ">\n";
    return out;
}

// The tags are indented with spaces on purpose: a block or entity tag behind a tab is not
// recognised, as the two TabIndented cases show.
std::string Block(std::string_view entities) {
    return "    <EntityInfo_Wave>\n" + std::string(entities) + "    </EntityInfo_Wave>\n";
}

// Keeps the two rules for a session that reads without diagnostics: the unindented session tag is
// the second line, and the closing tag is the last.
std::string Session(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<AuditionSession>\n" + std::string(body) +
           "</AuditionSession>\n";
}

// Expects text with bare line feeds. A carriage return already present would stay, so converting
// "\r\n" to "\r\n" again would give "\r\r\n".
std::string WithLineEnds(std::string_view text, std::string_view end) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += end;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// An entity whose path line stands on its 18th line: 17 filler lines, then `line`.
std::string ShortEntity(int id, std::string_view line) {
    // Unlike `Entity`, this adds no closing lines, so a case decides for itself what follows the
    // path line, or ends the file there.
    std::string out = "      <EntityInfo_Wave_" + std::to_string(id) + ">\n";
    for (int n = 1; n < 18; ++n) {
        out += "        <F/>\n";
    }
    out.append(line).push_back('\n');
    return out;
}

// `name` becomes part of the test's name, so it must be unique within its suite and hold only
// letters and digits. `expected` lists the paths in file order.
struct XmlCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const XmlCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlReferences : public testing::TestWithParam<XmlCase> {};

// Compares the whole list, so a path too many, a repeated one or a changed order fails too. Each
// session here is complete and must give no diagnostic.
TEST_P(XmlReferences, FindsThePaths) {
    const XmlCase& c = GetParam();
    const ReaderResult result = ImportXML(c.bytes);
    EXPECT_EQ(Texts(result), c.expected);
    EXPECT_TRUE(result.diagnostics.empty());
}

// The blanks around both paths must be gone from the result. Several cases reuse this text with
// other line ends or leading blank lines and expect the same two paths.
const std::string kTwoEntities =
    Session(Block(Entity(1, "        C:\\Audio\\one.wav") + Entity(2, "        two.wav  ")));

// Some results follow from the order of steps. Trimming comes before decoding, so "take&#32;"
// keeps its space. After a path line three lines are passed over unread: in EntityLinesNotExamined
// these are the block's closing tag, "x" and "y", so the block is still open for b.wav. After a
// block's closing line one more line is read, and it may open a second block; the line after that
// second block is passed over. Three adjacent blocks therefore lose c.wav, while a line between
// the first two makes the second start afresh, and c.wav is found.
INSTANTIATE_TEST_SUITE_P(
    ImportXML, XmlReferences,
    testing::Values(
        XmlCase{"LineFeedLineEnds", kTwoEntities, {"C:\\Audio\\one.wav", "two.wav"}},
        XmlCase{"CarriageReturnLineFeedLineEnds",
                WithLineEnds(kTwoEntities, "\r\n"),
                {"C:\\Audio\\one.wav", "two.wav"}},
        XmlCase{"CarriageReturnLineEnds",
                WithLineEnds(kTwoEntities, "\r"),
                {"C:\\Audio\\one.wav", "two.wav"}},
        XmlCase{
            "LeadingBlankLines", "\n  \n\t\n" + kTwoEntities, {"C:\\Audio\\one.wav", "two.wav"}},
        XmlCase{"EntitiesDecoded",
                Session(Block(Entity(1, "  Rock &amp; Roll&apos;s.wav") +
                              Entity(2, "&lt;a&gt; &quot;b&quot;.wav"))),
                {"Rock & Roll's.wav", "<a> \"b\".wav"}},
        // An escaped entity is a name that holds the entity's text.
        XmlCase{"EntitiesDecodedOnce",
                Session(Block(Entity(1, "a&amp;amp;b&amp;apos;c&amp;amp;amp;d.wav"))),
                {"a&amp;b&apos;c&amp;amp;d.wav"}},
        XmlCase{"CharacterReferencesDecoded",
                Session(Block(Entity(1, "Caf&#233; &#x2013; &#X41;&#;&bogus;.wav"))),
                {"Caf\xC3\xA9 \xE2\x80\x93 &#X41;&#;&bogus;.wav"}},
        XmlCase{
            "ReferencedSpaceKeptByTheTrim", Session(Block(Entity(1, "    take&#32;"))), {"take "}},
        XmlCase{"PathTrimmedOfSpacesOnly",
                Session(Block(Entity(1, " \tC:\\a.wav\t "))),
                {"\tC:\\a.wav\t"}},
        XmlCase{"EachOnceCaseKept",
                Session(Block(Entity(1, "a.wav") + Entity(2, "A.wav") + Entity(3, "a.wav"))),
                {"a.wav", "A.wav"}},
        XmlCase{"TabIndentedBlockTagNotFound",
                Session("\t<EntityInfo_Wave>\n" + Entity(1, "a.wav") + "</EntityInfo_Wave>\n"),
                {}},
        XmlCase{"TabIndentedEntityTagNotFound",
                Session(Block("\t<EntityInfo_Wave_1>\n" + Entity(2, "b.wav"))),
                {"b.wav"}},
        XmlCase{"EntityLinesNotExamined",
                Session(Block(ShortEntity(1, "a.wav") + "    </EntityInfo_Wave>\n    x\n    y\n" +
                              Entity(2, "b.wav"))),
                {"a.wav", "b.wav"}},
        XmlCase{"EighteenthLineIsAClosingTag",
                Session(Block(ShortEntity(1, "      </EntityInfo_Wave_1>"))),
                {"</EntityInfo_Wave_1>"}},
        XmlCase{"SecondBlockRightAfterClosingLine",
                Session(Block(Entity(1, "a.wav")) + Block(Entity(2, "b.wav"))),
                {"a.wav", "b.wav"}},
        XmlCase{"LineAfterSecondBlockPassedOver",
                Session(Block(Entity(1, "a.wav")) + Block(Entity(2, "b.wav")) +
                        Block(Entity(3, "c.wav"))),
                {"a.wav", "b.wav"}},
        XmlCase{"FollowLineThenScanGoesOn",
                Session(Block(Entity(1, "a.wav")) + "    <Other/>\n" + Block(Entity(2, "b.wav")) +
                        Block(Entity(3, "c.wav"))),
                {"a.wav", "b.wav", "c.wav"}},
        XmlCase{"EntityOutsideBlockIgnored", Session(Entity(1, "a.wav")), {}},
        XmlCase{
            "Windows1252Decoded", Session(Block(Entity(1, "Caf\xE9.wav"))), {"Caf\xC3\xA9.wav"}},
        XmlCase{"ClosingTagIndentedAndFollowedByBlankLines",
                "<?xml?>\n<AuditionSession>\n" + Block(Entity(1, "a.wav")) +
                    " \t</AuditionSession>\t\r\n\r\n  \n",
                {"a.wav"}}),
    [](const testing::TestParamInfo<XmlCase>& testCase) { return testCase.param.name; });

// Shares `XmlCase` with the complete sessions but has its own suite, because here a diagnostic is
// required.
class XmlEndsEarly : public testing::TestWithParam<XmlCase> {};

// A session whose last line is not its closing tag may have named more wave files
// in the part that is gone: the read reports it (so the move asks first) and keeps
// what it found.
TEST_P(XmlEndsEarly, ReportsTheSessionAsCutShort) {
    const XmlCase& c = GetParam();
    const ReaderResult result = ImportXML(c.bytes);
    EXPECT_EQ(Texts(result), c.expected);
    // The text beside the problem stays empty: there is no line to quote when the end is what is
    // absent.
    const std::vector<ReaderDiagnostic> diagnostics = {
        {ReaderProblem::XmlEndsBeforeClosingTag, ""}};
    EXPECT_EQ(result.diagnostics, diagnostics);
    // The values are matched to the members of `Message` by position, so reordering that type
    // would change what is compared.
    const Message expected = {"Processing XML File",
                              "This Adobe Audition XML file ends before its closing line; media "
                              "it names after that point cannot be known.",
                              MessageIcon::Critical, MessageButtons::Ok, 1};
    EXPECT_EQ(MessagesFor(result.diagnostics), std::vector<Message>{expected});
}

// Each case stops at a later stage of the read. In InsideEntity the second entity has only two of
// its 17 filler lines, so it adds no path. In RightAfterPathLine the path must be kept although
// the lines to pass over never come. AfterTheBlock shows that a closed block is not enough, and
// InsideTheClosingTag that part of the closing tag is not either.
INSTANTIATE_TEST_SUITE_P(
    ImportXML, XmlEndsEarly,
    testing::Values(
        XmlCase{"InsideBlock",
                "<?xml?>\n<AuditionSession>\n<EntityInfo_Wave>\n" + Entity(1, "a.wav"),
                {"a.wav"}},
        XmlCase{"InsideEntity",
                "<?xml?>\n<AuditionSession>\n<EntityInfo_Wave>\n" + Entity(1, "a.wav") +
                    "<EntityInfo_Wave_2>\n<F/>\n<F/>\n",
                {"a.wav"}},
        XmlCase{"RightAfterPathLine",
                "<?xml?>\n<AuditionSession>\n<EntityInfo_Wave>\n" + ShortEntity(1, "a.wav"),
                {"a.wav"}},
        XmlCase{
            "AfterTheBlock", "<?xml?>\n<AuditionSession>\n" + Block(Entity(1, "a.wav")), {"a.wav"}},
        XmlCase{"InsideTheClosingTag",
                "<?xml?>\n<AuditionSession>\n" + Block(Entity(1, "a.wav")) + "</AuditionSess",
                {"a.wav"}}),
    [](const testing::TestParamInfo<XmlCase>& testCase) { return testCase.param.name; });

// `shownLine` is the second line as the user gets to see it: decoded, without its indentation and
// cut when long.
struct RejectCase {
    const char* name;
    std::string bytes;
    std::string shownLine;
};

// One case holds more than seven million bytes, so a failure prints only the name.
void PrintTo(const RejectCase& c, std::ostream* out) {
    *out << c.name;
}

class XmlRejects : public testing::TestWithParam<RejectCase> {};

// The same line is checked twice, in the diagnostic and at the end of the message text built from
// it.
TEST_P(XmlRejects, ReportsTheSecondLine) {
    const RejectCase& c = GetParam();
    const ReaderResult result = ImportXML(c.bytes);

    const std::vector<ReaderDiagnostic> diagnostics = {
        {ReaderProblem::NotAnAuditionXmlSession, c.shownLine}};
    EXPECT_EQ(result.diagnostics, diagnostics);
    Message expected;
    expected.title = "Processing XML File";
    expected.text = "This is not a properly formated Adobe Audition XML file.\n" + c.shownLine;
    expected.icon = MessageIcon::Information;
    expected.buttons = MessageButtons::Ok;
    EXPECT_EQ(MessagesFor(result.diagnostics), std::vector<Message>{expected});
    // Several inputs hold a well-formed block with a.wav. Nothing may be taken from it once the
    // second line is refused.
    EXPECT_TRUE(result.references.empty());
}

// Blank lines are skipped only before the first line with content, so one after the XML
// declaration counts as the second line and is shown empty. A session tag on the first line fails
// because the block tag is then second. In LineDecoded the byte 0xC4 is not valid UTF-8 there and
// is read as Windows-1252. The long line is shown as 197 characters plus three dots, 200 in all.
INSTANTIATE_TEST_SUITE_P(
    ImportXML, XmlRejects,
    testing::Values(RejectCase{"BlankLineBeforeSession",
                               "<?xml?>\n\n" + Session(Block(Entity(1, "a.wav"))), ""},
                    RejectCase{"IndentedSessionTag",
                               "<?xml?>\n \t<AuditionSession>\n" + Block(Entity(1, "a.wav")),
                               "<AuditionSession>"},
                    RejectCase{
                        "SessionTagOnFirstLine",
                        "<AuditionSession>\n" + Block(Entity(1, "a.wav")) + "</AuditionSession>\n",
                        "<EntityInfo_Wave>"},
                    RejectCase{"LineDecoded", "<?xml?>\n\xC4rger\n", "\xC3\x84rger"},
                    RejectCase{"LongLineQuotedCut", "<?xml?>\n" + std::string(7 << 20, 'z') + "\n",
                               std::string(197, 'z') + "..."}),
    [](const testing::TestParamInfo<RejectCase>& testCase) { return testCase.param.name; });

// With no second line there is nothing to judge or quote, so the read ends without a diagnostic.
// The third input has only one line that counts: the blank lines before it are skipped, and its
// line end does not begin another.
TEST(ImportXML, NoSecondLineEndsQuietly) {
    for (const std::string_view bytes : {"", "<?xml version=\"1.0\"?>", "\n \n<?xml?>\r\n"}) {
        const ReaderResult result = ImportXML(bytes);
        EXPECT_TRUE(result.references.empty()) << bytes;
        EXPECT_TRUE(result.diagnostics.empty()) << bytes;
    }
}

}  // namespace
}  // namespace orphanix
