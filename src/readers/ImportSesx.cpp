#include "readers/ImportSesx.h"

#include <string>
#include <utility>

#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/LineNormaliser.h"
#include "readers/UniquePaths.h"

namespace orphanix {

namespace {

constexpr std::string_view kFileElement = "<file ";
constexpr std::string_view kAbsolutePath = "absolutePath=";
constexpr std::string_view kFilesEnd = "</files>";
constexpr std::string_view kSessionEnd = "</sesx>";

void ReplaceFirst(std::string& text, std::string_view find, std::string_view replacement) {
    const std::size_t at = text.find(find);
    if (at != std::string::npos) {
        text.replace(at, find.size(), replacement);
    }
}

// The absolutePath value of a "<file " element. The text is taken less its element
// name and its last character (the element's closing '>'), the value less the last
// character of that, up to its closing quote.
void ExtractPath(std::string_view text, UniquePaths& paths) {
    if (text.size() <= kFileElement.size() + 1) {
        return;
    }
    const std::string_view rest =
        text.substr(kFileElement.size(), text.size() - kFileElement.size() - 1);
    const std::size_t attribute = rest.find(kAbsolutePath);
    if (attribute == std::string_view::npos) {
        return;
    }
    // Past the equals sign and the opening quote.
    const std::size_t start = attribute + kAbsolutePath.size() + 1;
    const std::size_t end = rest.size() - 1;
    std::string_view value = start < end ? rest.substr(start, end - start) : std::string_view();
    // A value that runs to the end of the text has lost its closing quote: it is
    // taken as it stands.
    value = value.substr(0, value.find('"'));
    std::string path(value);
    ReplaceFirst(path, "&amp;", "&");
    ReplaceFirst(path, "%3a", ":");
    paths.Add(DecodeText(path));
}

// Files saved with line feeds alone come as one text line: its pieces are the
// lines. Pieces keep their tabs, and only an unindented "</files>" ends the list.
void ReadPieces(std::string_view text, UniquePaths& paths) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view piece =
            end == std::string_view::npos ? text.substr(start) : text.substr(start, end - start);
        const std::string_view trimmed = TrimSpaces(piece);
        if (StartsWith(trimmed, kFileElement)) {
            ExtractPath(piece, paths);
        } else if (piece == kFilesEnd || trimmed == kSessionEnd) {
            return;
        }
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

void ReadLines(LineReader& lines, UniquePaths& paths) {
    LineNormaliser normalise;
    while (!lines.AtEnd()) {
        const std::string_view line = normalise(lines.ReadLine());
        if (StartsWith(line, kFileElement)) {
            ExtractPath(line, paths);
        } else if (line == kFilesEnd || line == kSessionEnd) {
            return;
        }
    }
}

}  // namespace

ReaderResult ImportSesx(std::string_view bytes) {
    LineReader lines(bytes, LineEnds::CrOnly);
    const std::string_view first = lines.ReadLine();
    UniquePaths paths;
    if (first.find('\n') != std::string_view::npos) {
        // Whatever follows the first carriage return is not read in this mode.
        ReadPieces(first, paths);
    } else {
        // The first line (the XML declaration) is not examined.
        ReadLines(lines, paths);
    }
    ReaderResult result;
    result.paths = paths.Take();
    return result;
}

}  // namespace orphanix
