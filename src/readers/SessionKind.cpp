// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/SessionKind.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "common/FilePattern.h"
#include "common/PathText.h"
#include "common/TextCase.h"
#include "readers/ImportSesx.h"
#include "readers/ImportVeg.h"
#include "readers/ImportXML.h"

namespace orphanix {

namespace {

constexpr std::array<std::string_view, 1> kWaveOnly = {"wav"};
constexpr std::array<std::string_view, 7> kCommonAudio = {"wav",  "wv",  "ape", "aif",
                                                          "flac", "mp3", "ogg"};
constexpr PeakRule kAuditionPeaks{"pk", "*.pk", 1, kWaveOnly};
constexpr PeakRule kSesxPeaks{"pkf", "*.pkf", 1, kWaveOnly};
constexpr PeakRule kReaperPeaks{"reapeaks", "*.reapeaks", 2, kCommonAudio};
constexpr PeakRule kVegasPeaks{"sfk", "*.sfk", 2, kCommonAudio};

// The readers that take no context hand the record folder back as it came.
template <ReaderResult (*Read)(std::string_view)>
TextReaderResult WithoutContext(std::string_view bytes, const TextReaderContext& context) {
    ReaderResult read = Read(bytes);
    TextReaderResult result;
    result.references = std::move(read.references);
    result.diagnostics = std::move(read.diagnostics);
    result.recordFolder = context.recordFolder;
    return result;
}

const std::array<SessionKindRow, 5> kRows = {{
    {SessionKind::Ses, "ses", "SESFiles", "SES", "Audition/CEP Session Files", "*.ses",
     "Check All &SES files", "&Keep Used PK Files", kAuditionPeaks, true, 1, nullptr},
    {SessionKind::Sesx, "sesx", "SESXFiles", "SESX", "Audition CS5.5 Session Files", "*.sesx",
     "Check All &SESX files", "&Keep Used PKF Files", kSesxPeaks, true, 2,
     WithoutContext<ImportSesx>},
    {SessionKind::Xml, "xml", "XMLFiles", "XML", "Audition v3 XML Session Files", "*.xml",
     "Check All &XML files", "&Keep Used PK Files", kAuditionPeaks, true, 3,
     WithoutContext<ImportXML>},
    {SessionKind::Rpp, "rpp", "RPPFiles", "RPP", "Reaper Session Files", "*.rpp",
     "Check All &RPP files", "&Keep Used Reapeaks Files", kReaperPeaks, false, 4, ImportRPP},
    {SessionKind::Veg, "veg", "VEGFiles", "VEG", "Vegas Session Files", "*.veg",
     "Check All &VEG files", "&Keep Used sfk Files", kVegasPeaks, false, 5,
     WithoutContext<ImportVeg>},
}};

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace

std::span<const SessionKindRow> SessionKindRows() {
    return kRows;
}

const SessionKindRow& KindRow(SessionKind kind) {
    for (const auto& row : kRows) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kRows.back();
}

const SessionKindRow* KindRowForTabKey(std::string_view key) {
    for (const auto& row : kRows) {
        if (row.tabKey == key) {
            return &row;
        }
    }
    return nullptr;
}

const SessionKindRow* KindRowForSettingsTab(int position) {
    for (const auto& row : kRows) {
        if (row.settingsTab == position) {
            return &row;
        }
    }
    return nullptr;
}

std::string_view KindName(SessionKind kind) {
    return KindRow(kind).name;
}

std::optional<SessionKind> KindFromName(std::string_view name) {
    const std::string lower = AsciiLower(name);
    for (const auto& row : kRows) {
        if (row.name == lower) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::optional<SessionKind> KindFromPath(std::string_view path) {
    return KindFromName(ExtensionOf(path));
}

const PeakRule& PeakRuleFor(SessionKind kind) {
    return KindRow(kind).peaks;
}

namespace {

// What the pattern "*.ext" (a star and a plain ASCII ending) gives for an ASCII
// name: whether the name ends in that ending, letters in any case. The guard asks
// this of every listed file.
bool EndsInPlainPattern(std::string_view name, std::string_view pattern) {
    const std::string_view ending = pattern.substr(1);
    if (name.size() < ending.size()) {
        return false;
    }
    const std::string_view tail = name.substr(name.size() - ending.size());
    return std::equal(tail.begin(), tail.end(), ending.begin(), [](char a, char b) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(a) == lower(b);
    });
}

bool IsPlainPattern(std::string_view pattern) {
    return pattern.size() > 1 && pattern.front() == '*' && IsAscii(pattern) &&
           pattern.find_first_of("*?;", 1) == std::string_view::npos;
}

// The last letters, in lower case, that a name must end in to match a session
// pattern, where every pattern is plain; empty where one is not (any name may
// match it then). A name that ends in an ASCII byte ends in that very letter under
// any folding of case, so it matches no pattern whose ending differs.
const std::string& PlainPatternLastLetters() {
    static const std::string letters = [] {
        std::string last;
        for (const SessionKindRow& row : SessionKindRows()) {
            if (!IsPlainPattern(row.sessionPattern)) {
                return std::string();
            }
            last.push_back(AsciiLower(row.sessionPattern.substr(row.sessionPattern.size() - 1))[0]);
        }
        return last;
    }();
    return letters;
}

}  // namespace

bool IsSessionFileName(std::string_view name) {
    static const std::vector<bool> plain = [] {
        std::vector<bool> rows;
        for (const SessionKindRow& row : SessionKindRows()) {
            rows.push_back(IsPlainPattern(row.sessionPattern));
        }
        return rows;
    }();
    // Most names are media: passed by on their last byte.
    const std::string& lastLetters = PlainPatternLastLetters();
    if (!lastLetters.empty() && !name.empty()) {
        const char last = name.back();
        const char lower = last >= 'A' && last <= 'Z' ? static_cast<char>(last + 32) : last;
        if (static_cast<unsigned char>(last) < 0x80 &&
            lastLetters.find(lower) == std::string::npos) {
            return false;
        }
    }
    const bool asciiName = IsAscii(name);
    std::size_t at = 0;
    for (const SessionKindRow& row : SessionKindRows()) {
        const bool plainPattern = plain[at++];
        if (asciiName && plainPattern) {
            if (EndsInPlainPattern(name, row.sessionPattern)) {
                return true;
            }
        } else if (MatchesFilePattern(name, row.sessionPattern)) {
            return true;
        }
    }
    return false;
}

}  // namespace orphanix
