#include "readers/ImportRPP.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "common/NormalPath.h"
#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/UniqueReferences.h"

namespace orphanix {

namespace {

constexpr std::string_view kHeader = "<REAPER_PROJECT";
constexpr std::string_view kRecordPath = "RECORD_PATH";
constexpr std::string_view kBankProgramFile = "BANKPROGRAMFILE";
constexpr std::string_view kFileLine = "FILE";
constexpr std::string_view kSourcePrefix = "<SOURCE ";
constexpr std::array<std::string_view, 8> kSourceBlocks = {
    "<SOURCE WAVE", "<SOURCE VIDEO", "<SOURCE MIDI", "<SOURCE WAVPACK",
    "<SOURCE APE",  "<SOURCE FLAC",  "<SOURCE MP3",  "<SOURCE VORBIS"};

// A RECORD_PATH line this short carries no folder at all.
constexpr std::size_t kShortRecordLine = 14;
// The folder text starts at the 14th character, just after `RECORD_PATH "`.
constexpr std::size_t kRecordFieldStart = 13;

bool IsSourceBlock(std::string_view line) {
    if (!StartsWith(line, kSourcePrefix)) {
        return false;
    }
    return std::any_of(kSourceBlocks.begin(), kSourceBlocks.end(),
                       [line](std::string_view prefix) { return StartsWith(line, prefix); });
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
            result_.diagnostics.push_back({ReaderProblem::NotAReaperProject, DecodeText(first)});
            return Finish();
        }
        // The line after the header is passed over unexamined; Reaper writes a
        // project setting there, not a source.
        lines_.ReadLine();
        while (!lines_.AtEnd()) {
            const std::string_view line = NextLine();
            if (StartsWith(line, kRecordPath)) {
                ApplyRecordPath(line);
            } else if (StartsWith(line, kBankProgramFile)) {
                TakeReference(rawLine_);
            } else if (IsSourceBlock(line)) {
                if (const auto fileLine = FindFileLine()) {
                    TakeReference(*fileLine);
                }
            }
        }
        return Finish();
    }

  private:
    // The next line, normalised for the tests on it; `rawLine_` holds it as written.
    std::string_view NextLine() {
        rawLine_ = lines_.ReadLine();
        return normalise_(rawLine_);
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
        std::size_t depth = 1;
        while (!lines_.AtEnd()) {
            const std::string_view line = NextLine();
            if (StartsWith(line, kFileLine)) {
                return rawLine_;
            }
            if (StartsWith(line, "<")) {
                ++depth;
            } else if (StartsWith(line, ">") && --depth == 0) {
                break;
            }
        }
        return std::nullopt;
    }

    // The path between the first two quotes of a file line, taken from the line as
    // written: a tab inside it is part of the name.
    void TakeReference(std::string_view fileLine) {
        const std::size_t open = fileLine.find('"');
        if (open == std::string_view::npos) {
            return;
        }
        const std::size_t close = fileLine.find('"', open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        std::string path(fileLine.substr(open + 1, close - open - 1));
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
        if (at != std::string::npos) {
            path.erase(0, at + length);
        }
    }

    const TextReaderContext& context_;
    LineReader lines_;
    LineNormaliser normalise_;
    std::string_view rawLine_;
    std::array<std::string, 2> urlPrefixes_;
    UniqueReferences references_;
    TextReaderResult result_;
};

}  // namespace

TextReaderResult ImportRPP(std::string_view bytes, const TextReaderContext& context) {
    return RppReader(bytes, context).Read();
}

}  // namespace orphanix
