// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportSesx.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "readers/ReferenceTexts.h"
#include "support/ReaderBoxes.h"

namespace orphanix {
namespace {

// Checks the reader of XML session files on short texts, each read by a single call to ImportSesx.
// The helpers put an XML declaration before the given lines and join them with a chosen line end,
// because that choice decides how the reader works: if the first line ends in a carriage return it
// goes line by line, if it ends in a lone line feed it goes by pieces. The two modes differ in how
// they treat the first line, indentation and the closing lines. Three parameterized groups cover
// the absolute paths found, sessions that stop before a closing line, and the relative path taken
// from the same element.
constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// The XML declaration and the given lines, each ended by `end`, without a closing
// line: a session cut short.
std::string Unclosed(std::string_view end, std::initializer_list<std::string_view> lines) {
    // The declaration takes up the first line, which line mode does not examine, so the lines
    // given by a case are looked at in both modes. Cases about the first line itself write out
    // their bytes without this helper.
    std::string out(kDeclaration);
    out += end;
    for (const std::string_view line : lines) {
        out.append(line).append(end);
    }
    return out;
}

// A session of the given lines after the XML declaration, closed by "</sesx>".
std::string Session(std::string_view end, std::initializer_list<std::string_view> lines) {
    // The closing line keeps the session from being reported as cut short, so the cases built here
    // can expect no diagnostics.
    return Unclosed(end, lines) + "</sesx>" + std::string(end);
}

std::string Standard(std::string_view end) {
    // Two files in different forms: a self-closing element with backslashes, and one with a child
    // element and an escaped path. In the second, "C%3a" becomes "C:" and "&amp;" becomes "&"; the
    // lines of the child and the end tag add no path.
    return Session(end, {"<!DOCTYPE sesx>", "<sesx version=\"1.4\">", "  <files>",
                         "    <file absolutePath=\"C:\\Audio\\a.wav\" id=\"0\" "
                         "mediaHandler=\"AmioWav\" relativePath=\"a.wav\"/>",
                         "    <file absolutePath=\"C%3a/Audio/b &amp; c.wav\" id=\"1\">",
                         "      <child/>", "    </file>", "  </files>", "</sesx>"});
}

// The same list is expected for all three line ends and with a byte order mark in front, in the
// order of the elements.
const std::vector<std::string> kStandardPaths = {"C:\\Audio\\a.wav", "C:/Audio/b & c.wav"};

struct SesxCase {
    // Also becomes part of the test's name, so it has to be unique within its group and consist of
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const SesxCase& c, std::ostream* out) {
    *out << c.name;
}

// Covers both modes. Line mode skips the first line, accepts tabs and spaces as indentation and
// stops at "</files>" or "</sesx>", indented or not. Piece mode examines the first line, accepts
// spaces but not a tab before an element, and stops at a "</files>" without indentation, at an
// indented "</sesx>" or at a carriage return.
class SesxReferences : public testing::TestWithParam<SesxCase> {};

TEST_P(SesxReferences, FindsTheAbsolutePaths) {
    const SesxCase& c = GetParam();
    // The declaration in these texts names UTF-8, yet a byte that is not valid UTF-8 is decoded as
    // Windows-1252. The declared encoding therefore does not settle how a path is decoded.
    const ReaderResult result = ImportSesx(c.bytes);
    // Paths come in the order of their first appearance, and a repeated one is listed once. Letter
    // case counts, so "/m/a.wav" and "/m/A.wav" both stay.
    EXPECT_EQ(Texts(result), c.expected);
    // None of these inputs counts as cut short, not even the empty file or the one whose pieces
    // stop at a carriage return.
    EXPECT_TRUE(result.diagnostics.empty());
}

// The first "%3a" of a value becomes a colon and later ones stay, so "C%3a/x%3a/a" gives
// "C:/x%3a/a"; "%3A" is not decoded. The five predefined entities and valid character references
// are decoded. A surrogate, zero, 1114112 (one past the largest code point), an unknown name and a
// reference without its semicolon stay as written. A value that runs to the end of its line
// without a closing quote loses two characters: "C:\b.wav" comes out as "C:\b.w".
INSTANTIATE_TEST_SUITE_P(
    ImportSesx, SesxReferences,
    testing::Values(
        SesxCase{"PiecesOfLineFeedFile", Standard("\n"), kStandardPaths},
        SesxCase{"LinesOfCarriageReturnLineFeedFile", Standard("\r\n"), kStandardPaths},
        SesxCase{"LinesOfCarriageReturnFile", Standard("\r"), kStandardPaths},
        SesxCase{"WithByteOrderMark", "\xEF\xBB\xBF" + Standard("\n"), kStandardPaths},
        SesxCase{"TabIndentedPieceNotRecognised",
                 Session("\n", {"\t<file absolutePath=\"tab.wav\"/>",
                                "  <file absolutePath=\"space.wav\"/>"}),
                 {"space.wav"}},
        SesxCase{"TabIndentedLineRecognised",
                 Session("\r\n", {"\t<file absolutePath=\"tab.wav\"/>",
                                  "  <file absolutePath=\"space.wav\"/>"}),
                 {"tab.wav", "space.wav"}},
        SesxCase{"EveryEntityAndTheFirstColonDecoded",
                 Session("\n", {"<file absolutePath=\"C%3a/x%3a/a&amp;b&amp;c.wav\"/>",
                                "<file absolutePath=\"D%3A/upper.wav\"/>"}),
                 {"C:/x%3a/a&b&c.wav", "D%3A/upper.wav"}},
        SesxCase{"PredefinedEntitiesAndCharacterReferences",
                 Session("\r\n", {"<file absolutePath=\"/m/&lt;Mix&gt; &apos;B&apos; "
                                  "Caf&#xE9;&#233;&#x1F3B5;.wav\"/>"}),
                 {"/m/<Mix> 'B' Caf\xC3\xA9\xC3\xA9\xF0\x9F\x8E\xB5.wav"}},
        SesxCase{"EscapedQuoteInsideTheValue",
                 Session("\n", {"<file absolutePath=\"/m/say &quot;hi&quot;.wav\" id=\"0\"/>"}),
                 {"/m/say \"hi\".wav"}},
        SesxCase{"MalformedEntitiesKeptAsWritten",
                 Session("\n", {"<file absolutePath=\"/m/a&amp b&#xD800;&#1114112;&#0;"
                                "&unknown;&#x41&AMP;.wav\"/>"}),
                 {"/m/a&amp b&#xD800;&#1114112;&#0;&unknown;&#x41&AMP;.wav"}},

        SesxCase{
            "EachOnceCaseKept",
            Session("\n", {"<file absolutePath=\"/m/a.wav\"/>", "<file absolutePath=\"/m/A.wav\"/>",
                           "<file absolutePath=\"/m/a.wav\" id=\"2\"/>"}),
            {"/m/a.wav", "/m/A.wav"}},
        SesxCase{"LinesAfterFilesEndNotRead",
                 Session("\r\n", {"<file absolutePath=\"a.wav\"/>", "</files>",
                                  "<file absolutePath=\"b.wav\"/>"}),
                 {"a.wav"}},
        SesxCase{"IndentedFilesEndStopsLines",
                 Session("\r\n", {"<file absolutePath=\"a.wav\"/>", "\t </files>",
                                  "<file absolutePath=\"b.wav\"/>"}),
                 {"a.wav"}},
        SesxCase{"DocumentEndStopsLines",
                 Session("\r\n", {"<file absolutePath=\"a.wav\"/>", "  </sesx>",
                                  "<file absolutePath=\"b.wav\"/>"}),
                 {"a.wav"}},
        SesxCase{"IndentedFilesEndDoesNotStopPieces",
                 Session("\n", {"<file absolutePath=\"a.wav\"/>", "  </files>",
                                "<file absolutePath=\"b.wav\"/>", "</files>",
                                "<file absolutePath=\"c.wav\"/>"}),
                 {"a.wav", "b.wav"}},
        SesxCase{"IndentedDocumentEndStopsPieces",
                 Session("\n", {"<file absolutePath=\"a.wav\"/>", "  </sesx>  ",
                                "<file absolutePath=\"b.wav\"/>"}),
                 {"a.wav"}},
        SesxCase{"FirstLineNotExaminedInLineMode",
                 "<file absolutePath=\"first.wav\"/>\r\n<file absolutePath=\"second.wav\"/>\r\n"
                 "</sesx>",
                 {"second.wav"}},
        SesxCase{"FirstLineExaminedInPieceMode",
                 "<file absolutePath=\"first.wav\"/>\n<file absolutePath=\"second.wav\"/>\n"
                 "</sesx>",
                 {"first.wav", "second.wav"}},
        SesxCase{
            "PiecesEndAtFirstCarriageReturn",
            Session("\n", {"<file absolutePath=\"a.wav\"/>\r", "<file absolutePath=\"b.wav\"/>"}),
            {"a.wav"}},
        SesxCase{"ValueWithoutClosingQuote",
                 Session("\n", {"<file absolutePath=\"C:\\a.wav\">"}),
                 {"C:\\a.wav"}},
        // The last character of the text and then that of the value are cut off.
        SesxCase{
            "ValueRunsToTheEnd", Session("\r\n", {"<file absolutePath=\"C:\\b.wav"}), {"C:\\b.w"}},
        SesxCase{"NoAbsolutePath",
                 Session("\n", {"<file relativePath=\"a.wav\"/>", "<file ", "<file a",
                                "<file absolutePath="}),
                 {}},
        SesxCase{"AttributeNotFirst",
                 Session("\n", {"<file id=\"0\" absolutePath=\"/m/late.wav\" x=\"1\"/>"}),
                 {"/m/late.wav"}},
        SesxCase{
            "ElementNameTestedExactly",
            Session("\n", {"<files absolutePath=\"a.wav\"/>", "<File absolutePath=\"b.wav\"/>"}),
            {}},
        SesxCase{"Windows1252Decoded",
                 Session("\n", {"<file absolutePath=\"/m/M\xE9tronome.wav\"/>"}),
                 {"/m/M\xC3\xA9tronome.wav"}},
        SesxCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<SesxCase>& testCase) { return testCase.param.name; });

// Uses the same kind of case as the group above, but here a diagnostic is expected next to the
// paths.
class SesxEndsEarly : public testing::TestWithParam<SesxCase> {};

// A session that ends before "</files>" or "</sesx>" may have named more files in
// the part that is gone: the read reports it (so the move asks first) and keeps
// what it found.
TEST_P(SesxEndsEarly, ReportsTheSessionAsCutShort) {
    const SesxCase& c = GetParam();
    const ReaderResult result = ImportSesx(c.bytes);
    // The paths found before the end are still returned, so a caller has to look at the
    // diagnostics to learn that the list may be incomplete.
    EXPECT_EQ(Texts(result), c.expected);
    const std::vector<ReaderDiagnostic> diagnostics = {{ReaderProblem::SesxEndsInsideSession, ""}};
    EXPECT_EQ(result.diagnostics, diagnostics);
    // The message is the same for all cases; it does not say where the session ends or which paths
    // were found.
    const Message expected = {"Processing SESX File",
                              "This Adobe Audition Session file ends before its closing line; "
                              "media it names after that point cannot be known.",
                              MessageIcon::Critical, MessageButtons::Ok, 1};
    EXPECT_EQ(MessagesFor(result.diagnostics), std::vector<Message>{expected});
}

// Shows what does not count as an end: "</files" without its last character and, in piece mode, an
// indented "</files>" with no closing line after it. A file of nothing but line ends is reported
// too, while an empty file is not.
INSTANTIATE_TEST_SUITE_P(
    ImportSesx, SesxEndsEarly,
    testing::Values(
        SesxCase{"LinesInsideTheFileList",
                 Unclosed("\r\n", {"<sesx>", "  <files>", "    <file absolutePath=\"/m/a.wav\"/>"}),
                 {"/m/a.wav"}},
        SesxCase{"PiecesInsideTheFileList",
                 Unclosed("\n", {"<sesx>", "  <files>", "    <file absolutePath=\"/m/a.wav\"/>"}),
                 {"/m/a.wav"}},
        SesxCase{
            "LastPieceWithoutLineEnd",
            Unclosed("\n", {"<sesx>", "<files>", "<file absolutePath=\"/m/b.wav\"/>"}) + "</files",
            {"/m/b.wav"}},
        SesxCase{"OnlyAnIndentedFilesEndPiece",
                 Unclosed("\n", {"<files>", "<file absolutePath=\"/m/c.wav\"/>", "  </files>"}),
                 {"/m/c.wav"}},
        SesxCase{"BeforeTheFileList", Unclosed("\r\n", {"<!DOCTYPE sesx>", "<sesx"}), {}},
        SesxCase{"OnlyLineEnds", "\r\n\r\n", {}}),
    [](const testing::TestParamInfo<SesxCase>& testCase) { return testCase.param.name; });

struct RelativeCase {
    const char* name;
    std::string element;
    // Holds the decoded absolute path, its stored bytes if they are not valid UTF-8, and the
    // decoded relative path, in that order.
    Reference expected;
};

// GoogleTest finds this overload through the namespace of its argument, so it has to stay in the
// same namespace as RelativeCase.
void PrintTo(const RelativeCase& c, std::ostream* out) {
    *out << c.name;
}

class SesxRelativePaths : public testing::TestWithParam<RelativeCase> {};

TEST_P(SesxRelativePaths, ComeFromTheSameElement) {
    const RelativeCase& c = GetParam();
    // Runs each element once in piece mode and once in line mode. Both have to give the same
    // single reference, and the text added to a failure tells which of the two went wrong.
    for (const std::string_view end : {"\n", "\r\n"}) {
        const ReaderResult result = ImportSesx(Session(end, {c.element}));
        EXPECT_EQ(result.references, std::vector<Reference>{c.expected})
            << (end.size() == 1 ? "LF" : "CR LF");
    }
}

// The relative path may stand before or after the absolute one and is decoded by the same rules:
// "R&amp;B&#x2013;%3a.wav" gives "R&B", an en dash and ":.wav". It has to be a whole attribute
// name outside a quoted value, so "xrelativePath" and the same word inside the absolute path leave
// it empty, as does a missing attribute. For names in Windows-1252 the stored bytes are kept for
// the absolute path, while the relative one comes back only as decoded text.
INSTANTIATE_TEST_SUITE_P(
    ImportSesx, SesxRelativePaths,
    testing::Values(
        RelativeCase{
            "AfterTheAbsolutePath",
            "    <file absolutePath=\"C%3a/S/Sub/a.wav\" id=\"0\" mediaHandler=\"AmioWav\" "
            "relativePath=\"Sub/a.wav\"/>",
            {"C:/S/Sub/a.wav", "", "Sub/a.wav"}},
        RelativeCase{"ElementWithChildren",
                     "<file absolutePath=\"/S/a.wav\" relativePath=\"a.wav\">",
                     {"/S/a.wav", "", "a.wav"}},
        RelativeCase{"BeforeTheAbsolutePath",
                     "<file relativePath=\"b.wav\" absolutePath=\"/S/b.wav\"/>",
                     {"/S/b.wav", "", "b.wav"}},
        RelativeCase{
            "DecodedLikeTheAbsolutePath",
            "<file absolutePath=\"/S/R&amp;B.wav\" relativePath=\"R&amp;B&#x2013;%3a.wav\"/>",
            {"/S/R&B.wav", "", "R&B\xE2\x80\x93:.wav"}},
        RelativeCase{"Windows1252Decoded",
                     "<file absolutePath=\"/S/Caf\xE9.wav\" relativePath=\"Caf\xE9.wav\"/>",
                     {"/S/Caf\xC3\xA9.wav", "/S/Caf\xE9.wav", "Caf\xC3\xA9.wav"}},
        RelativeCase{"OnlyAWholeAttributeName",
                     "<file absolutePath=\"/S/c.wav\" xrelativePath=\"no.wav\"/>",
                     {"/S/c.wav", "", ""}},
        RelativeCase{"NotInsideTheAbsolutePathValue",
                     "<file absolutePath=\"/S/ relativePath=x/d.wav\"/>",
                     {"/S/ relativePath=x/d.wav", "", ""}},
        RelativeCase{
            "Missing", "<file absolutePath=\"/S/e.wav\" id=\"4\"/>", {"/S/e.wav", "", ""}}),
    [](const testing::TestParamInfo<RelativeCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace orphanix
