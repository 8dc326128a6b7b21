// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportRPP.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "common/NormalPath.h"
#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/QuotedText.h"
#include "readers/UniqueReferences.h"

namespace orphanix {

namespace {

constexpr std::string_view kHeader = "<REAPER_PROJECT";
constexpr std::string_view kRecordPath = "RECORD_PATH";
constexpr std::string_view kBankProgramFile = "BANKPROGRAMFILE";
constexpr std::string_view kFileLine = "FILE";
constexpr std::string_view kSourceBlock = "<SOURCE";

// A RECORD_PATH line this short carries no folder at all.
constexpr std::size_t kShortRecordLine = 14;
// The folder text starts at the 14th character, just after `RECORD_PATH "`.
constexpr std::size_t kRecordFieldStart = 13;

// A source block of any type: besides the media types, sub-projects (RPP_PROJECT),
// newer codecs (OPUS) and sections (whose inner source holds the file) name their
// file on a FILE line too.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// `line` is a line without its leading blanks.
bool IsSourceBlock(std::string_view line) {
    return StartsWith(line, kSourceBlock) &&
           (line.size() == kSourceBlock.size() || IsBlank(line[kSourceBlock.size()]));
}

// The line from its first character that is not a blank. The keyword tests look
// at the start of a line as it reads once tabs are spaces and the spaces trimmed
// (none of the keywords holds a blank), so only the lines that are read further
// (RECORD_PATH, a foreign first line) are normalised whole.
// The indentation of a project is a run of spaces, eight of them are looked at a
// time.
std::string_view WithoutLeadingBlanks(std::string_view line) {
    std::size_t at = 0;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Full;
        // The high bit of each byte of `v` that is not zero, and of no other.
        const auto nonZeroBytes = [](std::uint64_t v) {
            return (((v & kLowBits) + kLowBits) | v) & ~kLowBits;
        };
        constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
        while (line.size() - at >= sizeof(std::uint64_t)) {
            std::uint64_t word = 0;
            std::memcpy(&word, line.data() + at, sizeof word);
            const std::uint64_t others =
                nonZeroBytes(word ^ (kEachByte * ' ')) & nonZeroBytes(word ^ (kEachByte * '\t'));
            if (others != 0) {
                return line.substr(at + static_cast<std::size_t>(std::countr_zero(others)) / 8);
            }
            at += sizeof word;
        }
    }
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return line.substr(at);
}

bool IsReaperQuote(char c) {
    return c == '"' || c == '\'' || c == '`';
}

bool IsDriveLetterPath(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// The first token after the keyword that begins a line as written (blanks before
// the keyword allowed). Reaper quotes a string with whichever of " ' ` it does not
// hold, and closes it with the same character; a string without blanks or quotes
// may stand bare, up to the next blank. A quote that is never closed runs to the
// end of the line, so that no part of a name is lost. Tabs inside a quoted string
// are part of it.
std::optional<std::string_view> FirstToken(std::string_view line, std::size_t keywordLength) {
    std::size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    at += keywordLength;
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    if (at >= line.size()) {
        return std::nullopt;
    }
    if (IsReaperQuote(line[at])) {
        const std::size_t start = at + 1;
        const std::size_t close = line.find(line[at], start);
        return close == std::string_view::npos ? line.substr(start)
                                               : line.substr(start, close - start);
    }
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) {
        ++end;
    }
    return line.substr(at, end - at);
}

class RppReader {
  public:
    RppReader(std::string_view bytes, const TextReaderContext& context)
        : context_(context), lines_(bytes, LineEnds::CrOrLf) {
        // The URL form as it reads once every separator is the native one.
        const std::string tail = std::string("file:") + context.separator + context.separator +
                                 "localhost" + context.separator;
        urlPrefixes_ = {"url:" + tail, "URL:" + tail};
    }

    TextReaderResult Read() {
        result_.recordFolder = context_.recordFolder;
        if (lines_.AtEnd()) {
            return Finish();
        }
        std::string_view first;
        do {
            first = NextLine();
        } while (first.empty() && !lines_.AtEnd());
        if (!StartsWith(first, kHeader)) {
            result_.diagnostics.push_back(
                {ReaderProblem::NotAReaperProject, QuotedBytes(normalise_(rawLine_))});
            return Finish();
        }
        // The line after the header is passed over unexamined; Reaper writes a
        // project setting there, not a source.
        NextLine();
        while (!lines_.AtEnd()) {
            const std::string_view line = NextLine();
            if (StartsWith(line, kRecordPath)) {
                ApplyRecordPath(normalise_(rawLine_));
            } else if (StartsWith(line, kBankProgramFile)) {
                TakeReference(rawLine_, kBankProgramFile.size());
            } else if (IsSourceBlock(line)) {
                if (const auto fileLine = FindFileLine()) {
                    TakeReference(*fileLine, kFileLine.size());
                }
            }
        }
        // A project cut short (a crash while saving, a copy that stopped) may have
        // named media in the part that is gone.
        if (depth_ > 0) {
            result_.diagnostics.push_back({ReaderProblem::RppEndsInsideBlock, {}});
        }
        return Finish();
    }

  private:
    // The next line without its leading blanks, for the tests on its start;
    // `rawLine_` holds it as written. Every line read counts towards the depth of
    // the blocks it opens and closes.
    std::string_view NextLine() {
        rawLine_ = lines_.ReadLine();
        const std::string_view line = WithoutLeadingBlanks(rawLine_);
        if (StartsWith(line, "<")) {
            ++depth_;
        } else if (StartsWith(line, ">")) {
            --depth_;
        }
        return line;
    }

    TextReaderResult Finish() {
        result_.references = references_.Take();
        return std::move(result_);
    }

    bool FolderExists(const std::string& path) const {
        // An empty text names no folder, whatever the file system makes of it.
        return !path.empty() && context_.folderExists && context_.folderExists(path);
    }

    void ApplyRecordPath(std::string_view line) {
        std::string& folder = result_.recordFolder;
        const std::string& session = context_.sessionFolder;
        const bool allSessions = context_.checkAllFiles;
        if (line.size() <= kShortRecordLine) {
            if (folder.empty()) {
                folder = session;
            }
            return;
        }
        // `RECORD_PATH "primary" "secondary"`: the primary folder, up to its quote.
        std::string_view field =
            line.substr(kRecordFieldStart, line.size() - 2 - kRecordFieldStart);
        field = TrimSpaces(field.substr(0, field.find('"')));
        const std::string recordPath = DecodeText(field);

        // A rooted folder is tested as it stands; any other names a folder below the
        // session folder, never one below the process's current folder.
        if (IsRootedPath(recordPath)) {
            std::string rooted = LexicallyNormal(recordPath);
            if (FolderExists(rooted)) {
                if (!allSessions) {
                    folder = std::move(rooted);
                }
                return;
            }
        } else if (!recordPath.empty()) {
            std::string joined = LexicallyNormal(session + recordPath);
            if (FolderExists(joined)) {
                if (!allSessions) {
                    folder = std::move(joined);
                    return;
                }
                // Across all sessions the folder only moves away from the bare
                // session folder, to the first recording folder that exists.
                const bool wasEmpty = folder.empty();
                AddBackslash(folder);
                if (wasEmpty || folder == session) {
                    folder = std::move(joined);
                }
                return;
            }
        }
        if (!allSessions || folder.empty()) {
            folder = session;
        }
    }

    // The file line of a source block, as written: the first line inside it that
    // begins with FILE. Recent projects put other lines first (`FLIP 0 1` in video
    // sources), and MIDI sources with inline events have none; the search ends with
    // the block.
    std::optional<std::string_view> FindFileLine() {
        const std::int64_t blockDepth = depth_;
        while (!lines_.AtEnd()) {
            const std::string_view line = NextLine();
            if (StartsWith(line, kFileLine)) {
                return rawLine_;
            }
            if (depth_ < blockDepth) {
                break;
            }
        }
        return std::nullopt;
    }

    // The path of a file line: its first token after the keyword.
    void TakeReference(std::string_view fileLine, std::size_t keywordLength) {
        const auto token = FirstToken(fileLine, keywordLength);
        if (!token) {
            return;
        }
        std::string path(*token);
        std::replace_if(path.begin(), path.end(), IsSeparator, context_.separator);
        StripUrlPrefix(path);
        references_.Add(ReferenceFromBytes(std::move(path)));
    }

    void StripUrlPrefix(std::string& path) const {
        std::size_t at = std::string::npos;
        std::size_t length = 0;
        for (const std::string& prefix : urlPrefixes_) {
            const std::size_t found = path.find(prefix);
            if (found < at) {
                at = found;
                length = prefix.size();
            }
        }
        if (at == std::string::npos) {
            return;
        }
        // `url:file://localhost/home/me/a.flac` names /home/me/a.flac: the separator
        // that ends the prefix begins the path, unless a drive letter follows it
        // (`url:file:\\localhost\C:\...`).
        const std::string_view rest = std::string_view(path).substr(at + length);
        path.erase(0, IsDriveLetterPath(rest) || rest.empty() ? at + length : at + length - 1);
    }

    const TextReaderContext& context_;
    LineReader lines_;
    LineNormaliser normalise_;
    std::string_view rawLine_;
    std::array<std::string, 2> urlPrefixes_;
    std::int64_t depth_ = 0;
    UniqueReferences references_;
    TextReaderResult result_;
};

}  // namespace

TextReaderResult ImportRPP(std::string_view bytes, const TextReaderContext& context) {
    return RppReader(bytes, context).Read();
}

}  // namespace orphanix
