#include "readers/ImportSesx.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace orphanix {
namespace {

constexpr std::string_view kDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>";

// A session of the given lines after the XML declaration, each ended by `end`.
std::string Session(std::string_view end, std::initializer_list<std::string_view> lines) {
    std::string out(kDeclaration);
    out += end;
    for (const std::string_view line : lines) {
        out.append(line).append(end);
    }
    return out;
}

std::string Standard(std::string_view end) {
    return Session(end, {"<!DOCTYPE sesx>", "<sesx version=\"1.4\">", "  <files>",
                         "    <file absolutePath=\"C:\\Audio\\a.wav\" id=\"0\" "
                         "mediaHandler=\"AmioWav\" relativePath=\"a.wav\"/>",
                         "    <file absolutePath=\"C%3a/Audio/b &amp; c.wav\" id=\"1\">",
                         "      <child/>", "    </file>", "  </files>", "</sesx>"});
}

const std::vector<std::string> kStandardPaths = {"C:\\Audio\\a.wav", "C:/Audio/b & c.wav"};

struct SesxCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const SesxCase& c, std::ostream* out) {
    *out << c.name;
}

class SesxReferences : public testing::TestWithParam<SesxCase> {};

TEST_P(SesxReferences, FindsTheAbsolutePaths) {
    const SesxCase& c = GetParam();
    const ReaderResult result = ImportSesx(c.bytes);
    EXPECT_EQ(result.paths, c.expected);
    EXPECT_TRUE(result.messages.empty());
}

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
        SesxCase{"FirstEscapeOfEachDecoded",
                 Session("\n", {"<file absolutePath=\"C%3a/x%3a/a&amp;b&amp;c.wav\"/>",
                                "<file absolutePath=\"D%3A/upper.wav\"/>"}),
                 {"C:/x%3a/a&b&amp;c.wav", "D%3A/upper.wav"}},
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
                 "<file absolutePath=\"first.wav\"/>\r\n<file absolutePath=\"second.wav\"/>\r\n",
                 {"second.wav"}},
        SesxCase{"FirstLineExaminedInPieceMode",
                 "<file absolutePath=\"first.wav\"/>\n<file absolutePath=\"second.wav\"/>\n",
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
        SesxCase{"EmptyFile", "", {}}, SesxCase{"OnlyLineEnds", "\r\n\r\n", {}}),
    [](const testing::TestParamInfo<SesxCase>& testCase) { return testCase.param.name; });

}  // namespace
}  // namespace orphanix
