// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/SessionKinds.h"

#include <algorithm>
#include <array>

#include "common/PathText.h"

namespace orphanix {

namespace {

// Maps each session kind to its tab key, file pattern and captions, and each media type to its
// file pattern, and derives the scan settings from the window state. The selected tab's key leads
// to a row and so to the kind; an unknown key falls back to Vegas for scanning. SetScanParams
// stores the scan range in the state, and ForEachScannedSession later walks it, so the first has
// to run before the second. The Vegas row must stay last, because RowForKind falls back to the
// last row.
constexpr std::array<SessionKindRow, 5> kRows = {{
    {SessionKind::Ses, "SESFiles", "*.ses", "Check All &SES files", "&Keep Used PK Files", true},
    {SessionKind::Sesx, "SESXFiles", "*.sesx", "Check All &SESX files", "&Keep Used PKF Files",
     true},
    {SessionKind::Xml, "XMLFiles", "*.xml", "Check All &XML files", "&Keep Used PK Files", true},
    {SessionKind::Rpp, "RPPFiles", "*.rpp", "Check All &RPP files", "&Keep Used Reapeaks Files",
     false},
    {SessionKind::Veg, "VEGFiles", "*.veg", "Check All &VEG files", "&Keep Used sfk Files", false},
}};

struct MediaType {
    std::string_view name;
    std::string_view pattern;
};

// Row 14 repeats row 11, as it always has; the combo lists it twice.
constexpr std::array<MediaType, kMediaTypeCount> kMediaTypes = {{
    {"All Files", "*.*"},
    {"Wave Form", "*.wav"},
    {"MP3 Compression", "*.mp3"},
    {"Midi Sequence", "*.mid; *.rmi"},
    {"8-bit Signed", "*.sam"},
    {"64-bit Doubles [RAW]", "*.dbl"},
    {"Amiga IFF-8SVX", "*.iff; *.svx"},
    {"Apple AIFF", "*.aif; *.snd"},
    {"ASCII Text Data", "*.txt"},
    {"Audition Loop", "*.cel"},
    {"CD Digital Audio", "*.cda"},
    {"Creative Sound Blaster", "*.voc"},
    {"Dialogic ADPCM", "*.vox"},
    {"DiamondWare Digitized", "*.dwd"},
    {"Creative Sound Blaster", "*.voc"},
    {"NeXT/Sun", "*.au; *.snd"},
    {"Ogg Vorbis", "*.ogg"},
    {"SampleVision", "*.smp"},
    {"Windows Media Audio", "*.wma"},
    {"Windows PCM", "*.wav; *.bwf"},
    {"PCM Raw Data", "*.pcm; *.raw"},
    {"AVI Video", "*.avi"},
    {"WMV/ASF Video", "*.wmv; *.asf"},
    {"QuickTime Video", "*.mov"},
}};

}  // namespace

// The pointer leads into a constant table, so it stays valid for the whole run; callers must check
// it for nullptr.
const SessionKindRow* RowForKey(std::string_view key) {
    for (const auto& row : kRows) {
        if (row.key == key) {
            return &row;
        }
    }
    return nullptr;
}

const SessionKindRow& RowForKind(SessionKind kind) {
    for (const auto& row : kRows) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kRows.back();
}

std::optional<SessionKind> SelectedKind(const MainWindowState& state) {
    const SessionKindRow* row = RowForKey(state.FileTypeTab.SelectedKey());
    return row ? std::optional(row->kind) : std::nullopt;
}

SessionKind ScanKind(const MainWindowState& state) {
    return SelectedKind(state).value_or(SessionKind::Veg);
}

void SetFileTypeArrays(MainWindowState& state) {
    // The two tables are replaced, but the combo items are appended. The combo must be empty
    // beforehand for its indexes to match the table rows, which MediaTypePattern relies on.
    state.FileTypeNames.assign(kMediaTypes.size(), std::string());
    state.FileTypePatterns.assign(kMediaTypes.size(), std::string());
    for (std::size_t i = 0; i < kMediaTypes.size(); ++i) {
        state.FileTypeNames[i] = kMediaTypes[i].name;
        state.FileTypePatterns[i] = kMediaTypes[i].pattern;
        // Row 3 gives "Midi Sequence (*.mid; *.rmi)".
        state.FileTypesCombo.items.push_back(state.FileTypeNames[i] + " (" +
                                             state.FileTypePatterns[i] + ")");
    }
}

std::string MediaTypePattern(const MainWindowState& state) {
    const int index = state.FileTypesCombo.listIndex;
    if (index < 0 || index >= static_cast<int>(state.FileTypePatterns.size())) {
        return "*.*";
    }
    return state.FileTypePatterns[index];
}

void SetScanParams(MainWindowState& state) {
    if (state.ScanAll.checked) {
        state.CheckAllFiles = true;
        state.ScanFirstIndex = 0;
        // An empty list gives the range 0 to -1, which visits nothing.
        state.ScanLastIndex = state.SESFile.ListCount() - 1;
    } else {
        state.CheckAllFiles = false;
        // With no current item both ends become -1.
        state.ScanFirstIndex = state.SESFile.ListIndex();
        state.ScanLastIndex = state.ScanFirstIndex;
    }
}

void ForEachScannedSession(const MainWindowState& state,
                           const std::function<void(const std::string&)>& visit) {
    // Both ends are clamped to the list as it is now, which may be shorter than when the range was
    // set. A range of -1 to -1 starts at 0 and ends at -1, so nothing is visited.
    const int last = std::min(state.ScanLastIndex, state.SESFile.ListCount() - 1);
    for (int i = std::max(state.ScanFirstIndex, 0); i <= last; ++i) {
        visit(state.SESFile.List(i));
    }
}

std::string SessionFolder(const MainWindowState& state) {
    // A copy, so that the added separator does not change SESFile's own path.
    std::string folder = state.SESFile.Path();
    return AddBackslash(folder);
}

std::string DirectoryFolder(const MainWindowState& state) {
    std::string folder = state.SESDir.path;
    return AddBackslash(folder);
}

}  // namespace orphanix
