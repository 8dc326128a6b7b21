#include "readers/ImportXML.h"

#include <string>
#include <utility>

#include "common/PathText.h"
#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/LineNormaliser.h"
#include "readers/UniquePaths.h"

namespace orphanix {

namespace {

constexpr std::string_view kSessionTag = "<AuditionSession>";
constexpr std::string_view kBlockOpen = "<EntityInfo_Wave>";
constexpr std::string_view kEntityOpen = "<EntityInfo_Wave_";
constexpr std::string_view kBlockClose = "</EntityInfo_Wave>";

// The path of a wave entity stands alone on this line after the entity's opening tag,
// and the entity ends this many lines further on.
constexpr int kPathLine = 18;
constexpr int kLinesAfterPath = 3;

Message NotASessionMessage(std::string_view line) {
    return Message{"Processing XML File",
                   "This is not a properly formated Adobe Audition XML file.\n" + DecodeText(line),
                   MessageIcon::Information, MessageButtons::Ok};
}

class XmlReader {
  public:
    explicit XmlReader(std::string_view bytes) : lines_(bytes, LineEnds::CrOrLf) {}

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
            result_.messages.push_back(NotASessionMessage(normalise(second)));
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
        return Finish();
    }

  private:
    ReaderResult Finish() {
        result_.paths = paths_.Take();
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
        std::string path(pathLine);
        ReplaceAll("&amp;", path, "&");
        ReplaceAll("&apos;", path, "'");
        path = DecodeText(TrimSpaces(path));
        for (int n = 0; n < kLinesAfterPath && !lines_.AtEnd(); ++n) {
            lines_.ReadLine();
        }
        paths_.Add(std::move(path));
    }

    LineReader lines_;
    UniquePaths paths_;
    ReaderResult result_;
};

}  // namespace

ReaderResult ImportXML(std::string_view bytes) {
    return XmlReader(bytes).Read();
}

}  // namespace orphanix
