// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportSesx.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/UniqueReferences.h"

namespace orphanix {

namespace {

constexpr std::string_view kFileElement = "<file ";
constexpr std::string_view kAbsolutePath = "absolutePath=";
constexpr std::string_view kRelativePath = "relativePath=";
constexpr std::string_view kFilesEnd = "</files>";
constexpr std::string_view kSessionEnd = "</sesx>";

// The editor writes the colon after a drive letter as "%3a"; the first one is
// decoded.
void DecodeFirstEscapedColon(std::string& text) {
    constexpr std::string_view kEscapedColon = "%3a";
    const std::size_t at = text.find(kEscapedColon);
    if (at != std::string::npos) {
        text[at] = ':';
        text.erase(at + 1, kEscapedColon.size() - 1);
    }
}

// The value of the attribute whose name (with its equals sign, `nameLength` long)
// stands at `at` of the element text `rest`: past the equals sign and the opening
// quote, up to the closing quote. The last character of `rest` is never part of it,
// and a value that runs to there has lost its closing quote: it is taken as it stands.
std::string_view ValueAt(std::string_view rest, std::size_t at, std::size_t nameLength) {
    const std::size_t start = at + nameLength + 1;
    const std::size_t end = rest.size() - 1;
    const std::string_view value =
        start < end ? rest.substr(start, end - start) : std::string_view();
    return value.substr(0, value.find('"'));
}

// Where an attribute `name` begins in `rest`, from `from` up to `limit`: the name at
// the start of the text or after a blank, so that no other attribute's value is
// taken for it.
std::size_t FindAttribute(std::string_view rest, std::string_view name, std::size_t from,
                          std::size_t limit) {
    for (std::size_t at = rest.find(name, from); at != std::string_view::npos && at < limit;
         at = rest.find(name, at + 1)) {
        if (at == 0 || rest[at - 1] == ' ' || rest[at - 1] == '\t') {
            return at;
        }
    }
    return std::string_view::npos;
}

// A path value's bytes: its entities decoded, then its escaped colon.
std::string ValueBytes(std::string_view value) {
    std::string bytes = DecodeXmlEntities(value);
    DecodeFirstEscapedColon(bytes);
    return bytes;
}

// The absolutePath value of a "<file " element, with the relativePath value of the
// same element. The text is taken less its element name and its last character
// (the element's closing '>').
void ExtractPath(std::string_view text, UniqueReferences& references) {
    if (text.size() <= kFileElement.size() + 1) {
        return;
    }
    const std::string_view rest =
        text.substr(kFileElement.size(), text.size() - kFileElement.size() - 1);
    const std::size_t absolute = rest.find(kAbsolutePath);
    if (absolute == std::string_view::npos) {
        return;
    }
    const std::string_view value = ValueAt(rest, absolute, kAbsolutePath.size());
    Reference reference = ReferenceFromBytes(ValueBytes(value));
    // The editor writes relativePath after absolutePath; an element that has it
    // before is looked into too.
    const std::size_t valueEnd =
        std::min(absolute + kAbsolutePath.size() + 1 + value.size(), rest.size());
    std::size_t relative = FindAttribute(rest, kRelativePath, valueEnd, rest.size());
    if (relative == std::string_view::npos) {
        relative = FindAttribute(rest, kRelativePath, 0, absolute);
    }
    if (relative != std::string_view::npos) {
        reference.relative =
            ReferenceFromBytes(ValueBytes(ValueAt(rest, relative, kRelativePath.size()))).text;
    }
    references.Add(std::move(reference));
}

// Files saved with line feeds alone come as one text line: its pieces are the
// lines. Pieces keep their tabs, and only an unindented "</files>" ends the list.
// True when a closing line ended the reading.
bool ReadPieces(std::string_view text, UniqueReferences& references) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view piece =
            end == std::string_view::npos ? text.substr(start) : text.substr(start, end - start);
        const std::string_view trimmed = TrimSpaces(piece);
        if (StartsWith(trimmed, kFileElement)) {
            ExtractPath(piece, references);
        } else if (piece == kFilesEnd || trimmed == kSessionEnd) {
            return true;
        }
        if (end == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
}

// True when a closing line ended the reading.
bool ReadLines(LineReader& lines, UniqueReferences& references) {
    LineNormaliser normalise;
    while (!lines.AtEnd()) {
        const std::string_view line = normalise(lines.ReadLine());
        if (StartsWith(line, kFileElement)) {
            ExtractPath(line, references);
        } else if (line == kFilesEnd || line == kSessionEnd) {
            return true;
        }
    }
    return false;
}

}  // namespace

ReaderResult ImportSesx(std::string_view bytes) {
    LineReader lines(bytes, LineEnds::CrOnly);
    const std::string_view first = lines.ReadLine();
    UniqueReferences references;
    bool closed = false;
    if (first.find('\n') != std::string_view::npos) {
        // Whatever follows the first carriage return is not read in this mode.
        closed = ReadPieces(first, references);
    } else {
        // The first line (the XML declaration) is not examined.
        closed = ReadLines(lines, references);
    }
    ReaderResult result;
    result.references = references.Take();
    // A session cut short before the end of its file list may have named more
    // files in the part that is gone. An empty file names none.
    if (!closed && lines.AtEnd() && !bytes.empty()) {
        result.diagnostics.push_back({ReaderProblem::SesxEndsInsideSession, {}});
    }
    return result;
}

}  // namespace orphanix
