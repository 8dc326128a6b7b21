// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "readers/ImportRPP.h"

namespace orphanix {

// The five kinds of session file Orphanix reads.
enum class SessionKind { Ses, Sesx, Xml, Rpp, Veg };

// Each session kind's peak files: companions of the audio file of the same stem,
// kept out of the ordinary listing and handled by a pass of their own.
struct PeakRule {
    std::string_view extension;  // skipped by the main pass
    std::string_view pattern;    // listed by the peak pass
    int extensionsInName;        // extensions to remove for the stem (Take3.wav.sfk: 2)
    std::span<const std::string_view> audioExtensions;  // lower case
};

// A text reader: a session's bytes and its context in, references and
// diagnostics out.
using TextSessionReader = TextReaderResult (*)(std::string_view bytes,
                                               const TextReaderContext& context);

// Everything a session kind is. A new kind is one row of the table and its reader.
struct SessionKindRow {
    SessionKind kind;
    std::string_view name;        // "ses": --kind, the JSON, the extension
    std::string_view tabKey;      // "SESFiles"
    std::string_view tabCaption;  // "SES"
    std::string_view tabToolTip;
    std::string_view sessionPattern;  // the session-file list's pattern
    std::string_view scanAllCaption;
    std::string_view keepPeaksCaption;
    const PeakRule& peaks;
    // The Audition kinds look into "_Recorded" folders and hide the sub-folder row;
    // Reaper and Vegas take the session folder as record folder and show the row.
    bool auditionKind;
    int settingsTab;  // the tab's position as the stored settings name it (1 to 5)
    // nullptr for the binary kind, which has a reader of its own (ImportSES).
    TextSessionReader readText;
};

// The rows in tab order.
std::span<const SessionKindRow> SessionKindRows();

// Whether a file of this name is a session file of one of the five kinds (any
// letter case).
bool IsSessionFileName(std::string_view name);
const SessionKindRow& KindRow(SessionKind kind);
// The row with this tab key, or nullptr for an unknown key.
const SessionKindRow* KindRowForTabKey(std::string_view key);
// The row stored under this settings tab position, or nullptr.
const SessionKindRow* KindRowForSettingsTab(int position);

// The Audition kinds' record folder ending.
inline constexpr std::string_view kAuditionRecordFolder = "_Recorded";

// "ses", "sesx", "xml", "rpp", "veg".
std::string_view KindName(SessionKind kind);

// The kind named by `name` (as KindName gives it, any letter case).
std::optional<SessionKind> KindFromName(std::string_view name);

// The kind that a session file's extension names, if any.
std::optional<SessionKind> KindFromPath(std::string_view path);

const PeakRule& PeakRuleFor(SessionKind kind);

}  // namespace orphanix
