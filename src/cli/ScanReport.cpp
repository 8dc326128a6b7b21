// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ScanReport.h"

#include <string_view>

#include "cli/Base64.h"
#include "cli/JsonWriter.h"
#include "cli/MessageJson.h"
#include "common/ListTip.h"
#include "common/TextDecoding.h"

namespace orphanix {

namespace {

constexpr int kFormat = 2;

// A name that is not UTF-8 stands in its string as decoded for display; its exact
// bytes follow under `key` so that a script can act on the file itself.
void ExactBytesWhereNeeded(JsonWriter& json, std::string_view key, std::string_view text) {
    // Valid text adds no key at all, so a script can take the plain string as exact whenever the
    // bytes key is absent. An empty text counts as valid too.
    if (!IsValidUtf8(text)) {
        json.Key(key).String(Base64(text));
    }
}

// Here "checked" and "exists" carry the same flag: a used row is ticked because its file is there,
// not because someone chose it. "found_at" appears only when there is such a path; its bytes key
// needs no test of its own, since empty text writes none.
void WriteUsedEntry(JsonWriter& json, const UsedEntry& entry) {
    json.BeginObject();
    json.Key("text").String(entry.text);
    json.Key("checked").Bool(entry.exists);
    json.Key("path").String(entry.path);
    json.Key("exists").Bool(entry.exists);
    if (!entry.FoundAt().empty()) {
        json.Key("found_at").String(entry.FoundAt());
    }
    ExactBytesWhereNeeded(json, "text_bytes", entry.text);
    ExactBytesWhereNeeded(json, "path_bytes", entry.path);
    ExactBytesWhereNeeded(json, "found_at_bytes", entry.FoundAt());
    json.EndObject();
}

// The used list; in its no-media state the one row the window shows, so that the
// array reads as it always did.
void WriteUsedList(JsonWriter& json, const MainWindowState& state) {
    json.BeginArray();
    if (state.UsedFiles.NoMedia()) {
        // Only the text of this row is filled in; its other fields keep the defaults of a new
        // entry.
        UsedEntry row;
        row.text = state.NoMediaText;
        WriteUsedEntry(json, row);
    }
    for (const UsedEntry& entry : state.UsedFiles.Entries()) {
        WriteUsedEntry(json, entry);
    }
    json.EndArray();
}

// Each row's path goes to the writer as its folder part and its end, so that a long list does not
// need a joined string for every row. "checked" and "selected" repeat one flag, while the guard
// and backup keys are left out where they do not apply.
void WriteOtherList(JsonWriter& json, const OtherFileList& list) {
    json.BeginArray();
    for (const OtherEntry& entry : list.Entries()) {
        const std::string_view pathFolder = entry.PathFolderPart();
        const std::string_view pathEnd = entry.PathEnd();
        json.BeginObject();
        json.Key("text").String(entry.Text());
        json.Key("checked").Bool(entry.selected);
        json.Key("path").String(pathFolder, pathEnd);
        json.Key("selected").Bool(entry.selected);
        json.Key("size").Number(entry.size);
        if (IsGuarded(entry)) {
            json.Key("guarded_by").String(entry.GuardedBy());
            json.Key("guarded_by_more").Number(entry.GuardedByMore());
        }
        if (!entry.BackupUse().empty()) {
            json.Key("backup_use").String(entry.BackupUse());
        }
        ExactBytesWhereNeeded(json, "text_bytes", entry.Text());
        // Two valid texts make a valid one; only a path that may not be is joined.
        if (!IsValidUtf8(pathFolder) || !IsValidUtf8(pathEnd)) {
            // The joined path is tested again: a multi-byte character split between the two parts
            // makes each part invalid but the whole valid, and then no bytes are written.
            ExactBytesWhereNeeded(json, "path_bytes", entry.Path());
        }
        json.EndObject();
    }
    json.EndArray();
}

void WriteTextLine(std::ostream& out, bool checked, std::string_view text) {
    out << "  [" << (checked ? 'x' : ' ') << "] " << text << '\n';
}

// Rows are built here and not by WriteTextLine, because a file that is not there gets a suffix, as
// in "  [ ] a.wav [missing]". A found path follows on a line of its own, indented below the name.
void WriteUsedText(std::ostream& out, const MainWindowState& state) {
    if (state.UsedFiles.NoMedia()) {
        WriteTextLine(out, false, state.NoMediaText);
    }
    for (const UsedEntry& entry : state.UsedFiles.Entries()) {
        out << "  [" << (entry.exists ? 'x' : ' ') << "] " << entry.text
            << (entry.exists ? "" : " [missing]") << '\n';
        if (!entry.FoundAt().empty()) {
            out << "      found at: " << entry.FoundAt() << '\n';
        }
    }
}

}  // namespace

// Keys come out in the order of the calls, and a bare Key must be followed at once by its value,
// which for the two lists and the messages is what the helper writes. Captions and labels are
// written even when empty, so these keys can be relied on.
void WriteScanReportJson(std::ostream& out, const MainWindowState& state,
                         const std::vector<Message>& messages) {
    const OtherFileList& others = state.UnusedFiles;
    JsonWriter json(out);
    json.BeginObject();
    json.Key("format").Number(kFormat);
    json.Key("used");
    WriteUsedList(json, state);
    json.Key("unused");
    WriteOtherList(json, others);
    json.Key("used_caption").String(state.UsedFrame.caption);
    json.Key("unused_caption").String(state.UnusedFrame.caption);
    json.Key("info").String(state.InfoLabel.caption);
    json.Key("version_label").String(state.SESVersionLabel.caption);
    json.Key("record_folder").String(state.RecordFolder);
    json.Key("subfolder_name").String(state.SubFolderName.text);
    json.Key("store_in_subfolder_caption").String(state.StoreInSubFolderCheck.caption);
    json.Key("messages");
    WriteMessages(json, messages);
    json.Key("used_count").Number(state.UsedFiles.ListCount());
    json.Key("unused_count").Number(others.ListCount());
    json.Key("selected_count").Number(others.SelectedCount());
    // The sum over all rows listed, ticked or not; "selected_bytes" counts the ticked ones.
    json.Key("listed_bytes").Number(others.TotalSize());
    json.Key("selected_bytes").Number(others.SelectedSize());
    json.Key("no_media").Bool(state.UsedFiles.NoMedia());
    json.Key("sessions_not_read").StringArray(state.SessionsNotRead);
    json.EndObject();
    // The line end below goes straight to the stream, past the writer, so whatever the writer
    // still holds has to go out first.
    json.Flush();
    out << '\n';
}

// Names are printed as the bytes they are stored as, with no counterpart to the JSON's bytes keys.
// The version and sub-folder lines are left out when there is nothing to show, where the JSON
// keeps its keys.
void WriteScanReportText(std::ostream& out, const MainWindowState& state,
                         const std::vector<Message>& messages) {
    out << state.UsedFrame.caption << '\n';
    WriteUsedText(out, state);
    out << '\n' << state.UnusedFrame.caption << '\n';
    for (const OtherEntry& entry : state.UnusedFiles.Entries()) {
        WriteTextLine(out, entry.selected, entry.Text());
        if (const std::string mark = GuardMarkText(entry); !mark.empty()) {
            out << "      " << mark << '\n';
        }
    }
    out << '\n' << state.InfoLabel.caption << '\n';
    if (!state.SESVersionLabel.caption.empty()) {
        out << "Session version: " << state.SESVersionLabel.caption << '\n';
    }
    if (state.SubFolderName.visible) {
        out << "Sub-folder: " << state.SubFolderName.text << '\n';
    }
    out << "Record folder: " << state.RecordFolder << '\n';
    // Message texts keep their line breaks, so one message may take several lines.
    for (const auto& message : messages) {
        out << "Message \"" << message.title << "\": " << message.text << '\n';
    }
}

}  // namespace orphanix
