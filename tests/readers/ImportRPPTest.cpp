// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportRPP.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "readers/ReferenceTexts.h"
#include "support/ReaderBoxes.h"

namespace orphanix {
namespace {

// Feeds short Reaper project texts, built in memory, to ImportRPP and checks the references,
// diagnostics and record folder it returns. Project() wraps the lines of a case in a valid header
// and closing line, while Context() supplies the session folder, the path separator and a folder
// test answered from a set of paths instead of the disk. The parameterized suites each pair a case
// struct with one test body: complete projects, texts refused at their first line, projects cut
// short, and record folder choices. Plain tests cover the long first line, the empty input and a
// context without a folder test.
constexpr std::string_view kSession = "/proj/";

// A project: the header, the line that follows it (never examined), the given
// lines, and the closing '>'; joined with line feeds as Reaper saves them.
std::string Project(std::initializer_list<std::string_view> body) {
    // The RIPPLE line is a filler: the reader takes nothing from the line after the header, so
    // without it the first body line of a case would fall into that place and be lost.
    std::string out = "<REAPER_PROJECT 0.1 \"7.27/linux64\" 1734537600\n  RIPPLE 0\n";
    for (const std::string_view line : body) {
        // Each body line gets its line feed here, so cases pass lines without one. An empty list
        // leaves just the header, the filler and the closing line.
        out.append(line).push_back('\n');
    }
    // The WithoutItsClosingLine case cuts exactly these two characters off again, so a longer
    // ending here needs a matching change there.
    out += ">\n";
    return out;
}

// Rewrites every line feed as the given line end and copies all other characters. With "\r\n",
// "a\nb\n" becomes "a\r\nb\r\n"; the input should hold bare line feeds, since a "\r\n" already in
// it would come out as "\r\r\n".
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

// By default no folder exists and paths use slashes. The record folder and checkAllFiles keep the
// defaults of TextReaderContext, so a test that depends on them sets them on the returned value.
TextReaderContext Context(std::set<std::string> existing = {}, char separator = '/') {
    TextReaderContext context;
    context.sessionFolder = std::string(kSession);
    context.separator = separator;
    // The set is moved into the lambda because the context outlives this call. Paths are compared
    // as exact strings, so a case also pins the spelling the reader asks for: with "/proj/Audio"
    // in the set, a question about "/proj/Audio/" is answered no.
    context.folderExists = [existing = std::move(existing)](const std::string& path) {
        return existing.count(path) > 0;
    };
    return context;
}

// One complete project and the reference texts it must yield. The separator comes last and has a
// default, so only cases that expect backslashes need to give it.
struct ReferenceCase {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique within the
    // suite and made of letters, digits and underscores only.
    const char* name;
    // Raw bytes rather than text in a known encoding: some cases hold Windows-1252 bytes that are
    // not valid UTF-8.
    std::string bytes;
    std::vector<std::string> expected;
    char separator = '/';
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out) {
    *out << c.name;
}

class RppReferences : public testing::TestWithParam<ReferenceCase> {};

TEST_P(RppReferences, FindsTheReferences) {
    const ReferenceCase& c = GetParam();
    const TextReaderResult result = ImportRPP(c.bytes, Context({}, c.separator));
    // Compares whole vectors, so order, spelling and the absence of duplicates all count, not just
    // membership.
    EXPECT_EQ(Texts(result), c.expected);
    // Holds for cases without references too: a complete project that names no media is not a
    // problem to report.
    EXPECT_TRUE(result.diagnostics.empty());
}

// Shared by the three line end cases, so they differ in nothing but the line ends. The second FILE
// line carries a trailing number, which must not end up in the reference.
const std::string kTwoSources =
    Project({"  <ITEM", "    <SOURCE WAVE", "      FILE \"one.wav\"", "    >", "  >", "  <ITEM",
             "    <SOURCE MP3", "      FILE \"two.mp3\" 1", "    >", "  >"});

// Some expectations are easy to misread. Names a.wav, A.wav, a.wav give two references, in the
// order first met. In 'half" 1 the double quote does not close the single one, so the text runs to
// the line end. The url:file form loses its prefix and host: /home/me/song.flac keeps its leading
// slash, but a drive path starts at its letter, as in D:/m/e.wav. Byte E9 becomes C3 A9 and byte
// 96 the three bytes of an en dash, while a name that is already UTF-8 passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    ImportRPP, RppReferences,
    testing::Values(
        ReferenceCase{
            "WaveSource", Project({"<SOURCE WAVE", "  FILE \"take.wav\"", ">"}), {"take.wav"}},
        ReferenceCase{
            "EverySourceKind",
            Project(
                {"<SOURCE WAVE", "FILE \"a.wav\"", ">", "<SOURCE VIDEO",   "FILE \"b.mp4\"",  ">",
                 "<SOURCE MIDI", "FILE \"c.mid\"", ">", "<SOURCE WAVPACK", "FILE \"d.wv\"",   ">",
                 "<SOURCE APE",  "FILE \"e.ape\"", ">", "<SOURCE FLAC",    "FILE \"f.flac\"", ">",
                 "<SOURCE MP3",  "FILE \"g.mp3\"", ">", "<SOURCE VORBIS",  "FILE \"h.ogg\"",  ">"}),
            {"a.wav", "b.mp4", "c.mid", "d.wv", "e.ape", "f.flac", "g.mp3", "h.ogg"}},
        ReferenceCase{"EverySourceTypeWithAFileLine",
                      Project({"<SOURCE CLICK",
                               "FILE \"click.wav\"",
                               ">",
                               "<SOURCE SECTION",
                               "  LENGTH 2",
                               "  <SOURCE WAVE",
                               "    FILE \"inner.wav\"",
                               "  >",
                               ">",
                               "<SOURCE OPUS",
                               "  FILE \"voice.opus\"",
                               ">",
                               "<SOURCE RPP_PROJECT",
                               "  FILE \"Sub/Song.rpp\"",
                               ">",
                               "<SOURCE EMPTY",
                               ">",
                               "<SOURCE",
                               "FILE \"bare-type.wav\"",
                               ">"}),
                      {"click.wav", "inner.wav", "voice.opus", "Sub/Song.rpp", "bare-type.wav"}},
        ReferenceCase{
            "SourceOfAnotherNameIsNoBlock", Project({"<SOURCES", "FILE \"a.wav\"", ">"}), {}},
        ReferenceCase{"FileLineAfterOtherLines",
                      Project({"<SOURCE VIDEO", "  FLIP 0 1", "  FILE \"clip.mp4\"", ">"}),
                      {"clip.mp4"}},
        ReferenceCase{"FileLineInsideNestedBlock",
                      Project({"<SOURCE MIDI", "  HASDATA 1 960 QN", "  <X 0 0", "    AAAA", "  >",
                               "  FILE \"late.mid\"", ">"}),
                      {"late.mid"}},
        ReferenceCase{"SearchEndsWithTheBlock",
                      Project({"<SOURCE MIDI", "  HASDATA 1 960 QN", "  E 0 90 3c 60", ">",
                               "FILE \"stray.wav\"", "<SOURCE WAVE", "FILE \"after.wav\"", ">"}),
                      {"after.wav"}},
        ReferenceCase{"SearchedLinesNotExamined",
                      Project({"<SOURCE VIDEO", "BANKPROGRAMFILE \"bank.reabank\"",
                               "FILE \"video.mp4\"", ">"}),
                      {"video.mp4"}},
        ReferenceCase{"LineAfterHeaderNotExamined",
                      "<REAPER_PROJECT 0.1\n<SOURCE WAVE\nFILE \"lost.wav\"\n>\n>\n",
                      {}},
        ReferenceCase{"BlankAndTabIndentedLines",
                      "\n  \n\t<REAPER_PROJECT 0.1\n\tRIPPLE 0\n\t<SOURCE\tWAVE\n"
                      "\t\tFILE\t\"tab.wav\"\t\n\t>\n>\n",
                      {"tab.wav"}},
        ReferenceCase{
            "DeepMixedIndentation",
            Project({"      \t  \t   <SOURCE\tWAVE", "                 ",
                     "\t \t \t \t \t FILE \"deep.wav\"", "            >", "          <SOURCEWAVE",
                     "          FILE \"not.wav\"", "          >"}),
            {"deep.wav"}},
        ReferenceCase{"EachOnceCaseKept",
                      Project({"<SOURCE WAVE", "FILE \"a.wav\"", ">", "<SOURCE WAVE",
                               "FILE \"A.wav\"", ">", "<SOURCE WAVE", "FILE \"a.wav\"", ">"}),
                      {"a.wav", "A.wav"}},
        ReferenceCase{"OnlyTheFirstQuotedText",
                      Project({"<SOURCE MP3", "FILE \"song.mp3\" 1 \"other.wav\"", ">"}),
                      {"song.mp3"}},
        // Reaper quotes a string with whichever quote it does not hold.
        ReferenceCase{"SingleQuotesAroundDoubleQuotes",
                      Project({"<SOURCE WAVE", "FILE 'my \"best\".wav' 1", ">"}),
                      {"my \"best\".wav"}},
        ReferenceCase{"BackticksAroundBothQuotes",
                      Project({"<SOURCE WAVE", "FILE `it's \"x\".wav`", ">"}),
                      {"it's \"x\".wav"}},
        ReferenceCase{"ClosedByTheSameQuoteOnly",
                      Project({"<SOURCE WAVE", "FILE \"a'b`c.wav\" 'd.wav'", ">"}),
                      {"a'b`c.wav"}},
        ReferenceCase{"BareUpToTheNextBlank",
                      Project({"<SOURCE WAVE", "FILE u.wav", ">", "<SOURCE WAVE",
                               "\tFILE\tv.wav\t1 \"w.wav\"", ">"}),
                      {"u.wav", "v.wav"}},
        ReferenceCase{"UnclosedQuoteRunsToTheLineEnd",
                      Project({"<SOURCE WAVE", "FILE \"open take.wav", ">", "<SOURCE WAVE",
                               "FILE 'half\" 1", ">"}),
                      {"open take.wav", "half\" 1"}},
        ReferenceCase{"FileLineWithoutAToken",
                      Project({"<SOURCE WAVE", "FILE", ">", "<SOURCE WAVE", "FILE   \t", ">",
                               "<SOURCE WAVE", "FILE \"ok.wav\"", ">"}),
                      {"ok.wav"}},
        ReferenceCase{
            "BankProgramFileQuotedAlike",
            Project({"BANKPROGRAMFILE 'gm \"x\".reabank' 0", "BANKPROGRAMFILE bare.reabank"}),
            {"gm \"x\".reabank", "bare.reabank"}},
        ReferenceCase{"BankProgramFile",
                      Project({"BANKPROGRAMFILE \"banks/gm.reabank\" 0", "<SOURCE WAVE",
                               "FILE \"w.wav\"", ">"}),
                      {"banks/gm.reabank", "w.wav"}},
        ReferenceCase{"SeparatorsBecomeSlashes",
                      Project({"<SOURCE WAVE", "FILE \"Audio\\Sub/take.wav\"", ">"}),
                      {"Audio/Sub/take.wav"}},
        ReferenceCase{"SeparatorsBecomeBackslashes",
                      Project({"<SOURCE WAVE", "FILE \"Audio/Sub\\take.wav\"", ">"}),
                      {"Audio\\Sub\\take.wav"},
                      '\\'},
        ReferenceCase{
            "UrlFormBackslashes",
            Project({"<SOURCE WAVE", "FILE \"url:file:\\\\localhost\\C:\\m\\a.wav\"", ">"}),
            {"C:\\m\\a.wav"},
            '\\'},
        ReferenceCase{"UrlFormSlashesUpperCase",
                      Project({"<SOURCE WAVE", "FILE \"URL:file://localhost/m/b.wav\"", ">"}),
                      {"/m/b.wav"}},
        ReferenceCase{"UrlFormSpelledTheOtherWay",
                      Project({"<SOURCE WAVE", "FILE \"url:file:\\\\localhost\\m\\c.wav\"", ">"}),
                      {"/m/c.wav"}},
        ReferenceCase{
            "UrlFormKeepsTheRootOfItsPath",
            Project({"<SOURCE FLAC", "FILE \"url:file://localhost/home/me/song.flac\"", ">"}),
            {"/home/me/song.flac"}},
        ReferenceCase{
            "UrlFormDriveLetterWithSlashes",
            Project({"<SOURCE WAVE", "FILE \"url:file:\\\\localhost\\D:\\m\\e.wav\"", ">"}),
            {"D:/m/e.wav"}},
        ReferenceCase{"UrlFormRootOnWindows",
                      Project({"<SOURCE WAVE", "FILE \"url:file://localhost/home/f.wav\"", ">"}),
                      {"\\home\\f.wav"},
                      '\\'},
        ReferenceCase{"UrlFormMixedCaseNotRecognised",
                      Project({"<SOURCE WAVE", "FILE \"Url:file://localhost/d.wav\"", ">"}),
                      {"Url:file://localhost/d.wav"}},
        ReferenceCase{
            "CarriageReturnLineEnds", WithLineEnds(kTwoSources, "\r"), {"one.wav", "two.mp3"}},
        ReferenceCase{"CarriageReturnLineFeedLineEnds",
                      WithLineEnds(kTwoSources, "\r\n"),
                      {"one.wav", "two.mp3"}},
        ReferenceCase{"LineFeedLineEnds", kTwoSources, {"one.wav", "two.mp3"}},
        ReferenceCase{"TabInsideFilePathKept",
                      Project({"\t<SOURCE WAVE", "\t\tFILE\t\"Take\t1.wav\"\t1", "\t>"}),
                      {"Take\t1.wav"}},
        ReferenceCase{"TabInsideBankProgramFileKept",
                      Project({"\tBANKPROGRAMFILE \"gm\tbank.reabank\" 0"}),
                      {"gm\tbank.reabank"}},
        ReferenceCase{"Windows1252Decoded",
                      Project({"<SOURCE WAVE", "FILE \"Caf\xE9 \x96 take.wav\"", ">"}),
                      {"Caf\xC3\xA9 \xE2\x80\x93 take.wav"}},
        ReferenceCase{"Utf8Kept",
                      Project({"<SOURCE WAVE", "FILE \"Caf\xC3\xA9.wav\"", ">"}),
                      {"Caf\xC3\xA9.wav"}},
        ReferenceCase{"ClosedAfterExtraLines", Project({}) + "\n\n", {}}),
    [](const testing::TestParamInfo<ReferenceCase>& testCase) { return testCase.param.name; });

// A text whose first non-blank line is not a project header, with the form in which that line must
// be quoted back to the user.
struct RejectCase {
    const char* name;
    std::string bytes;
    // The line after decoding, with outer blanks removed and inner tabs turned into spaces: "\tNot
    // a\tproject \t" is shown as "Not a project". It is empty when the text holds nothing but
    // blank lines.
    std::string shownLine;
};

// GoogleTest finds the printer by the type of the parameter, so each case struct needs its own
// overload in this namespace.
void PrintTo(const RejectCase& c, std::ostream* out) {
    *out << c.name;
}

class RppRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(RppRejects, ReportsTheFirstNonBlankLine) {
    const RejectCase& c = GetParam();
    TextReaderContext context = Context();
    // Preset to a value the reader would not produce by itself, so the last check can tell an
    // untouched folder from one that was reset.
    context.recordFolder = "/rec";
    const TextReaderResult result = ImportRPP(c.bytes, context);

    // Exactly one entry is expected; a rejected text must not also be reported as ending early,
    // although none of its blocks may be closed.
    const std::vector<ReaderDiagnostic> diagnostics = {
        {ReaderProblem::NotAReaperProject, c.shownLine}};
    EXPECT_EQ(result.diagnostics, diagnostics);
    // Fields not set here stay at their defaults and take part in the comparison as such.
    Message expected;
    expected.title = "Processing RPP File";
    expected.text = "This is not a properly formated Reaper Project file\n" + c.shownLine;
    expected.icon = MessageIcon::Critical;
    expected.buttons = MessageButtons::Ok;
    EXPECT_EQ(MessagesFor(result.diagnostics), std::vector<Message>{expected});
    EXPECT_TRUE(result.references.empty());
    EXPECT_EQ(result.recordFolder, "/rec");
}

// The lower-case header is followed by a well-formed source block, so the empty reference list
// shows that reading stops at the rejection. Blank lines alone count as a rejected text with an
// empty quote, unlike input of zero bytes, which EmptyFileYieldsNothing expects to pass without a
// diagnostic.
INSTANTIATE_TEST_SUITE_P(
    ImportRPP, RppRejects,
    testing::Values(
        RejectCase{"LowerCaseHeader",
                   "<reaper_project 0.1\nRIPPLE 0\n<SOURCE WAVE\nFILE \"a.wav\"\n>\n>\n",
                   "<reaper_project 0.1"},
        RejectCase{"NormalisedLineShown", "\r\n \t\r\n\tNot a\tproject \t\r\nmore\r\n",
                   "Not a project"},
        RejectCase{"OnlyBlankLines", "  \n\t\n", ""},
        RejectCase{"LineDecoded", "Caf\xE9\n", "Caf\xC3\xA9"}),
    [](const testing::TestParamInfo<RejectCase>& testCase) { return testCase.param.name; });

// A project that stops before its closing line, with the references found up to that point. The
// diagnostic is the same for all cases, so it is not a field.
struct EndsEarlyCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

void PrintTo(const EndsEarlyCase& c, std::ostream* out) {
    *out << c.name;
}

class RppEndsEarly : public testing::TestWithParam<EndsEarlyCase> {};

// A project without the '>' that closes it may have named media in the part that
// is gone: the read reports it (so the move asks first) and keeps what it found.
TEST_P(RppEndsEarly, ReportsTheProjectAsCutShort) {
    const EndsEarlyCase& c = GetParam();
    const TextReaderResult result = ImportRPP(c.bytes, Context());
    EXPECT_EQ(Texts(result), c.expected);
    // The detail is empty because, unlike a rejection, this problem quotes no line.
    const std::vector<ReaderDiagnostic> diagnostics = {{ReaderProblem::RppEndsInsideBlock, ""}};
    EXPECT_EQ(result.diagnostics, diagnostics);
    // Filled by position, so it depends on the order of the members of Message. The final 1 sets a
    // member that the rejection test leaves at its default.
    const Message expected = {"Processing RPP File",
                              "This Reaper Project file ends before its closing line; media it "
                              "names after that point cannot be known.",
                              MessageIcon::Critical, MessageButtons::Ok, 1};
    EXPECT_EQ(MessagesFor(result.diagnostics), std::vector<Message>{expected});
}

// The cuts fall after different kinds of line, and a last line without a line end must still be
// read: last.mp3 is found that way. In the final case the line after the header opens a block. It
// yields no reference, but it does count towards nesting, so the single '>' closes NOTES and the
// project itself stays open.
INSTANTIATE_TEST_SUITE_P(
    ImportRPP, RppEndsEarly,
    testing::Values(
        EndsEarlyCase{"WithoutItsClosingLine",
                      [] {
                          // Built in a lambda called on the spot, because the cut needs the length
                          // of the finished text.
                          std::string project =
                              Project({"<ITEM", "<SOURCE WAVE", "FILE \"kept.wav\"", ">", ">"});
                          // Drops the final '>' and its line feed. The two '>' lines before it
                          // stay, so the source and item blocks are closed and only the project is
                          // left open.
                          return project.substr(0, project.size() - 2);
                      }(),
                      {"kept.wav"}},
        EndsEarlyCase{"InsideSourceBlock",
                      "<REAPER_PROJECT 0.1\nRIPPLE 0\n<SOURCE WAVE\nFILE \"kept.wav\"\n>\n"
                      "<SOURCE WAVE\n  FLIP",
                      {"kept.wav"}},
        EndsEarlyCase{"RightAfterSourceLine", "<REAPER_PROJECT 0.1\nRIPPLE 0\n<SOURCE WAVE", {}},
        EndsEarlyCase{"RightAfterFileLine",
                      "<REAPER_PROJECT 0.1\r\nRIPPLE 0\r\n<ITEM\r\n<SOURCE MP3\r\n"
                      "FILE \"last.mp3\" 1",
                      {"last.mp3"}},
        EndsEarlyCase{"RightAfterHeader", "<REAPER_PROJECT 0.1", {}},
        EndsEarlyCase{
            "BlockOpenedOnTheLineAfterTheHeader", "<REAPER_PROJECT 0.1\n<NOTES\n>\n", {}}),
    [](const testing::TestParamInfo<EndsEarlyCase>& testCase) { return testCase.param.name; });

// A first line of megabytes is quoted cut to 200 characters, between characters;
// the read stays one pass over the line.
TEST(ImportRPP, LongFirstLineIsQuotedCut) {
    // 52,428,800 bytes on one line. No time is asserted; work that grew faster than the line would
    // show as a test that takes far too long.
    const std::string huge(50 * 1024 * 1024, 'x');
    std::string utf8;
    // 300 characters in 600 bytes. A cut that counted bytes would keep too few characters, and at
    // 197 bytes would split one in half.
    for (int i = 0; i < 300; ++i) {
        utf8 += "\xC3\xA9";
    }
    // The same 300 characters as single bytes. They must give the same quote as the UTF-8 line,
    // which shows that the limit applies to decoded characters.
    const std::string cp1252(300, '\xE9');
    std::string expectedUtf8;
    // 197 characters and the three dots make up the limit of 200.
    for (int i = 0; i < 197; ++i) {
        expectedUtf8 += "\xC3\xA9";
    }
    struct Case {
        const char* name;
        std::string line;
        std::string shown;
    };
    // The last two cases sit on either side of the limit: 200 characters are quoted whole, while
    // 201 are cut to 197 plus the dots.
    for (const Case& c :
         {Case{"50 MB", huge, std::string(197, 'x') + "..."},
          Case{"UTF-8", utf8, expectedUtf8 + "..."},
          Case{"Windows-1252", cp1252, expectedUtf8 + "..."},
          Case{"200 characters whole", std::string(200, 'y'), std::string(200, 'y')},
          Case{"201 characters cut", std::string(201, 'y'), std::string(197, 'y') + "..."}}) {
        // The second line must not appear in the quote, and its presence makes sure the first one
        // is ended by a line feed rather than by the end of the input.
        const TextReaderResult result = ImportRPP(c.line + "\nmore\n", Context());
        // A fatal check, because the lines below index the first diagnostic. A failure here also
        // skips the remaining cases.
        ASSERT_EQ(result.diagnostics.size(), 1u) << c.name;
        // The detail itself must already be cut, not just the message built from it.
        EXPECT_EQ(result.diagnostics[0].detail, c.shown) << c.name;
        EXPECT_EQ(MessageFor(result.diagnostics[0]).text,
                  "This is not a properly formated Reaper Project file\n" + c.shown)
            << c.name;
    }
}

// Input of zero bytes is neither rejected nor reported as cut short, and the record folder of the
// context comes back unchanged.
TEST(ImportRPP, EmptyFileYieldsNothing) {
    TextReaderContext context = Context();
    context.recordFolder = "/rec";
    const TextReaderResult result = ImportRPP("", context);
    EXPECT_TRUE(result.references.empty());
    EXPECT_TRUE(result.diagnostics.empty());
    EXPECT_EQ(result.recordFolder, "/rec");
}

// One project read with a given earlier record folder and a set of existing folders, and the
// record folder that must result.
struct RecordCase {
    const char* name;
    std::string bytes;
    // Passed on as checkAllFiles. When set, a folder chosen earlier takes precedence over the one
    // in the project.
    bool allSessions;
    std::string before;
    // The only paths for which the folder test answers yes. Some cases list a path that must not
    // be used, to show that the reader does not settle for it.
    std::set<std::string> existing;
    std::string after;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class RppRecordPath : public testing::TestWithParam<RecordCase> {};

TEST_P(RppRecordPath, SetsTheRecordFolder) {
    const RecordCase& c = GetParam();
    // The set is copied into the context, since the parameter is const and shared with the test
    // framework.
    TextReaderContext context = Context(c.existing);
    context.checkAllFiles = c.allSessions;
    context.recordFolder = c.before;
    const TextReaderResult result = ImportRPP(c.bytes, context);
    EXPECT_EQ(result.recordFolder, c.after);
    // A record folder that does not exist is handled by a fallback and is not reported.
    EXPECT_TRUE(result.diagnostics.empty());
}

constexpr bool kSingle = false;
constexpr bool kAll = true;
// A relative folder, which is looked for under the session folder: "/proj/" and "Audio" give
// "/proj/Audio".
const std::string kAudio = Project({"RECORD_PATH \"Audio\" \"\""});
// A rooted folder, which is tested as it stands and never joined to the session folder.
const std::string kAbsolute = Project({"RECORD_PATH \"/mnt/takes\" \"\""});

// For a single session, an existing folder replaces the earlier one and a missing one falls back
// to "/proj/". For all sessions, the project's folder is taken only if the earlier one is empty or
// the session folder; "/other" stays, though it gains a trailing slash when the project's folder
// exists. A line with fewer than two fields only fills an empty value. Paths are brought to normal
// form before the test: "Takes//../Audio/" becomes "/proj/Audio". Each line is applied in turn, so
// a missing "Gone" undoes the "Audio" found before it.
INSTANTIATE_TEST_SUITE_P(
    ImportRPP, RppRecordPath,
    testing::Values(
        RecordCase{"ShortLineFillsEmpty", Project({"RECORD_PATH"}), kSingle, "", {}, "/proj/"},
        RecordCase{"ShortLineKeepsSet", Project({"RECORD_PATH \"\""}), kSingle, "/rec", {}, "/rec"},
        RecordCase{"PrimaryFolder", kAudio, kSingle, "/rec", {"/proj/Audio"}, "/proj/Audio"},
        RecordCase{"SecondaryFolderIgnored",
                   Project({"RECORD_PATH \"Audio\" \"Backup\""}),
                   kSingle,
                   "",
                   {"/proj/Audio", "/proj/Backup"},
                   "/proj/Audio"},
        RecordCase{"BothFieldsEmpty",
                   Project({"RECORD_PATH \"\" \"\""}),
                   kSingle,
                   "/rec",
                   {"/proj/"},
                   "/proj/"},
        RecordCase{"TabsAndIndentationNormalised",
                   Project({"\t\t  RECORD_PATH\t\"Audio\"\t\"\"\t "}),
                   kSingle,
                   "/rec",
                   {"/proj/Audio"},
                   "/proj/Audio"},
        RecordCase{"MissingFolder", kAudio, kSingle, "/rec", {}, "/proj/"},
        RecordCase{"ExistingAsItStands", kAbsolute, kSingle, "/rec", {"/mnt/takes"}, "/mnt/takes"},
        RecordCase{
            "ExistingAsItStandsAllSessions", kAbsolute, kAll, "/rec", {"/mnt/takes"}, "/rec"},
        RecordCase{"AllSessionsFromEmpty", kAudio, kAll, "", {"/proj/Audio"}, "/proj/Audio"},
        RecordCase{
            "AllSessionsFromSessionFolder", kAudio, kAll, "/proj", {"/proj/Audio"}, "/proj/Audio"},
        RecordCase{
            "AllSessionsKeepsEarlierFolder", kAudio, kAll, "/other", {"/proj/Audio"}, "/other/"},
        RecordCase{"AllSessionsMissingFromEmpty", kAudio, kAll, "", {}, "/proj/"},
        RecordCase{"AllSessionsMissingKeeps", kAudio, kAll, "/other", {}, "/other"},
        RecordCase{"DecodedBeforeTheTest",
                   Project({"RECORD_PATH \"Aufnahme \xE4\" \"\""}),
                   kSingle,
                   "",
                   {"/proj/Aufnahme \xC3\xA4"},
                   "/proj/Aufnahme \xC3\xA4"},
        RecordCase{"RelativeNotTestedAsItStands", kAudio, kSingle, "/rec", {"Audio"}, "/proj/"},
        RecordCase{"AllSessionsRelativeNotTestedAsItStands", kAudio, kAll, "", {"Audio"}, "/proj/"},
        RecordCase{"DotIsTheSessionFolder",
                   Project({"RECORD_PATH \".\" \"\""}),
                   kSingle,
                   "/rec",
                   {"/proj", "/proj/."},
                   "/proj"},
        RecordCase{"JoinedFolderInNormalForm",
                   Project({"RECORD_PATH \"Takes//../Audio/\" \"\""}),
                   kSingle,
                   "",
                   {"/proj/Audio"},
                   "/proj/Audio"},
        RecordCase{"BackslashesOfAWindowsProjectJoined",
                   Project({"RECORD_PATH \"Audio\\Takes\" \"\""}),
                   kSingle,
                   "",
                   {"/proj/Audio/Takes"},
                   "/proj/Audio/Takes"},
        RecordCase{"RootedInNormalForm",
                   Project({"RECORD_PATH \"/mnt//takes/./\" \"\""}),
                   kSingle,
                   "/rec",
                   {"/mnt/takes"},
                   "/mnt/takes"},
        RecordCase{"RootedMissingNotJoined",
                   kAbsolute,
                   kSingle,
                   "/rec",
                   {"/proj/mnt/takes", "/proj//mnt/takes"},
                   "/proj/"},
        RecordCase{"LastLineWins",
                   Project({"RECORD_PATH \"Audio\" \"\"", "RECORD_PATH \"Gone\" \"\""}),
                   kSingle,
                   "",
                   {"/proj/Audio"},
                   "/proj/"},
        RecordCase{"LineAfterHeaderNotExamined",
                   "<REAPER_PROJECT 0.1\nRECORD_PATH \"Audio\" \"\"\n>\n",
                   kSingle,
                   "/rec",
                   {"/proj/Audio"},
                   "/rec"},
        RecordCase{"InsideSourceBlockNotExamined",
                   Project({"<SOURCE WAVE", "RECORD_PATH \"Audio\" \"\"", "FILE \"a.wav\"", ">"}),
                   kSingle,
                   "/rec",
                   {"/proj/Audio"},
                   "/rec"}),
    [](const testing::TestParamInfo<RecordCase>& testCase) { return testCase.param.name; });

// Builds the context by hand because Context() would install a folder test. With none assigned,
// "Audio" counts as missing, and the result is the same fallback to the session folder as in the
// MissingFolder case.
TEST(ImportRPP, WithoutAFolderTestNoFolderExists) {
    TextReaderContext context;
    context.sessionFolder = std::string(kSession);
    context.recordFolder = "/rec";
    EXPECT_EQ(ImportRPP(kAudio, context).recordFolder, "/proj/");
}

}  // namespace
}  // namespace orphanix
