#include "readers/ImportRPP.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>

#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/LineNormaliser.h"
#include "readers/UniquePaths.h"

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

Message NotAProjectMessage(std::string_view line) {
    return Message{"Processing RPP File",
                   "This is not a properly formated Reaper Project file\n" + DecodeText(line),
                   MessageIcon::Critical, MessageButtons::Ok};
}

class RppReader {
  public:
    RppReader(std::string_view bytes, const RppContext& context)
        : context_(context), lines_(bytes, LineEnds::CrOrLf) {
        // The URL form as it reads once every separator is the native one.
        const std::string tail = std::string("file:") + context.separator + context.separator +
                                 "localhost" + context.separator;
        urlPrefixes_ = {"url:" + tail, "URL:" + tail};
    }

    RppResult Read() {
        result_.recordFolder = context_.recordFolder;
        if (lines_.AtEnd()) {
            return Finish();
        }
        std::string_view first;
        do {
            first = NextLine();
        } while (first.empty() && !lines_.AtEnd());
        if (!StartsWith(first, kHeader)) {
            result_.messages.push_back(NotAProjectMessage(first));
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
                TakeReference(line);
            } else if (IsSourceBlock(line)) {
                if (const auto fileLine = FindFileLine()) {
                    TakeReference(*fileLine);
                }
            }
        }
        return Finish();
    }

  private:
    std::string_view NextLine() { return normalise_(lines_.ReadLine()); }

    RppResult Finish() {
        result_.paths = paths_.Take();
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

        if (FolderExists(recordPath)) {
            if (!allSessions) {
                folder = recordPath;
            }
            return;
        }
        if (!recordPath.empty()) {
            std::string joined = session + recordPath;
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

    // The file line of a source block: the first line inside it that begins with
    // FILE. Recent projects put other lines first (`FLIP 0 1` in video sources), and
    // MIDI sources with inline events have none; the search ends with the block.
    std::optional<std::string_view> FindFileLine() {
        std::size_t depth = 1;
        while (!lines_.AtEnd()) {
            const std::string_view line = NextLine();
            if (StartsWith(line, kFileLine)) {
                return line;
            }
            if (StartsWith(line, "<")) {
                ++depth;
            } else if (StartsWith(line, ">") && --depth == 0) {
                break;
            }
        }
        return std::nullopt;
    }

    void TakeReference(std::string_view fileLine) {
        const std::size_t open = fileLine.find('"');
        if (open == std::string_view::npos) {
            return;
        }
        const std::size_t close = fileLine.find('"', open + 1);
        if (close == std::string_view::npos) {
            return;
        }
        std::string path = DecodeText(fileLine.substr(open + 1, close - open - 1));
        std::replace_if(path.begin(), path.end(), IsSeparator, context_.separator);
        StripUrlPrefix(path);
        paths_.Add(std::move(path));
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

    const RppContext& context_;
    LineReader lines_;
    LineNormaliser normalise_;
    std::array<std::string, 2> urlPrefixes_;
    UniquePaths paths_;
    RppResult result_;
};

}  // namespace

RppResult ImportRPP(std::string_view bytes, const RppContext& context) {
    return RppReader(bytes, context).Read();
}

}  // namespace orphanix
