// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportXML.h"

#include <string>
#include <utility>

#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/QuotedText.h"
#include "readers/UniqueReferences.h"

namespace orphanix {

namespace {

constexpr std::string_view kSessionTag = "<AuditionSession>";
constexpr std::string_view kBlockOpen = "<EntityInfo_Wave>";
constexpr std::string_view kEntityOpen = "<EntityInfo_Wave_";
constexpr std::string_view kBlockClose = "</EntityInfo_Wave>";
constexpr std::string_view kSessionClose = "</AuditionSession>";

// The path of a wave entity stands alone on this line after the entity's opening tag,
// and the entity ends this many lines further on.
constexpr int kPathLine = 18;
constexpr int kLinesAfterPath = 3;

// Whether the last line that holds more than blanks is the session's closing tag.
bool EndsWithClosingTag(std::string_view bytes) {
    const std::size_t last = bytes.find_last_not_of(" \t\r\n");
    if (last == std::string_view::npos) {
        return false;
    }
    const std::size_t lineEnd = bytes.find_last_of("\r\n", last);
    const std::size_t lineStart = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    const std::string_view line = bytes.substr(lineStart, last + 1 - lineStart);
    return line.substr(line.find_first_not_of(" \t")) == kSessionClose;
}

class XmlReader {
  public:
    explicit XmlReader(std::string_view bytes) : bytes_(bytes), lines_(bytes, LineEnds::CrOrLf) {}

    ReaderResult Read() {
        if (lines_.AtEnd()) {
            return Finish();
        }
        LineNormaliser normalise;
        std::string_view first;
        do {
            first = normalise(lines_.ReadLine());
        } while (first.empty() && !lines_.AtEnd());
        if (lines_.AtEnd()) {
            return Finish();  // no second line to test
        }
        const std::string_view second = lines_.ReadLine();
        if (!StartsWith(second, kSessionTag)) {
            result_.diagnostics.push_back(
                {ReaderProblem::NotAnAuditionXmlSession, QuotedBytes(normalise(second))});
            return Finish();
        }
        while (!lines_.AtEnd()) {
            if (TrimSpaces(lines_.ReadLine()) != kBlockOpen) {
                continue;
            }
            if (!ReadBlock() || lines_.AtEnd()) {
                break;
            }
            // A block that follows right after the closing line is read at once; the
            // line after that second block is passed over unexamined.
            if (TrimSpaces(lines_.ReadLine()) != kBlockOpen) {
                continue;
            }
            if (!ReadBlock()) {
                break;
            }
            lines_.ReadLine();
        }
        // A session cut short (a crash while saving, a copy that stopped) may have
        // named more wave files in the part that is gone.
        if (!EndsWithClosingTag(bytes_)) {
            result_.diagnostics.push_back({ReaderProblem::XmlEndsBeforeClosingTag, {}});
        }
        return Finish();
    }

  private:
    ReaderResult Finish() {
        result_.references = references_.Take();
        return std::move(result_);
    }

    // False when the file ends inside the block.
    bool ReadBlock() {
        while (!lines_.AtEnd()) {
            const std::string_view line = TrimSpaces(lines_.ReadLine());
            if (StartsWith(line, kEntityOpen)) {
                ReadWaveEntry();
            } else if (line == kBlockClose) {
                return true;
            }
        }
        return false;
    }

    void ReadWaveEntry() {
        std::string_view pathLine;
        for (int n = 0; n < kPathLine; ++n) {
            if (lines_.AtEnd()) {
                return;  // a truncated entity yields nothing
            }
            pathLine = lines_.ReadLine();
        }
        // The indentation is layout; a space written as a character reference is
        // part of the name.
        Reference path = ReferenceFromBytes(DecodeXmlEntities(TrimSpaces(pathLine)));
        for (int n = 0; n < kLinesAfterPath && !lines_.AtEnd(); ++n) {
            lines_.ReadLine();
        }
        references_.Add(std::move(path));
    }

    std::string_view bytes_;
    LineReader lines_;
    UniqueReferences references_;
    ReaderResult result_;
};

}  // namespace

ReaderResult ImportXML(std::string_view bytes) {
    return XmlReader(bytes).Read();
}

}  // namespace orphanix
