// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileops/MoveManifest.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <utility>
#include <system_error>

#include "common/TextDecoding.h"
#include "fileops/MoveRun.h"
#include "platform/HeldFiles.h"

namespace orphanix {

namespace {

// Keeps a record of a move run as JSON Lines and reads it back. The first Replaced or Copied makes
// the file through Open, and later calls append a line each through Write. SourceDone only queues
// its line in pending_, which leaves with the next write, in BeforeDeleteForGood or in RunEnded.
// The entry number ties the lines of one file together: ReadManifest passes each parsed line to
// TakeLine, which gathers them into one ManifestEntry. Field and state names are shared between
// the writing and the reading half, so a change to one needs the same change in the other.
constexpr int kMostNameSuffixes = 1000;

// One JSON object, written as it goes: strings escaped as JSON asks, a text that
// is not UTF-8 written lossily with its exact bytes in base64 beside it.
class Line {
  public:
    explicit Line(std::string_view type) {
        // Room for a line with two paths, so that it is not grown piece by piece.
        text_.reserve(512);
        // The type goes in without a leading comma, which is why Key can start each later field
        // with one. Line("restored").Number("entry", 3) holds {"type":"restored","entry":3 until
        // End closes it.
        text_ = "{\"type\":";
        Quoted(type);
    }
    Line& Text(std::string_view key, std::string_view value) {
        Key(key);
        Quoted(value);
        return *this;
    }
    Line& Path(std::string_view key, std::string_view value) {
        if (IsValidUtf8(value)) {
            return Text(key, value);
        }
        const QByteArray bytes(value.data(), static_cast<qsizetype>(value.size()));
        // fromUtf8 puts replacement characters where the bytes are not valid, so this text is for
        // reading and may not name the file. PathField prefers the base64 field for that reason.
        Text(key, QString::fromUtf8(bytes).toStdString());
        return Text(std::string(key) + "_b64", bytes.toBase64().toStdString());
    }
    Line& Number(std::string_view key, std::int64_t value) {
        Key(key);
        text_ += std::to_string(value);
        return *this;
    }
    // Device and inode numbers are unsigned; through Number a value above the signed 64-bit
    // maximum would be written as negative.
    Line& Unsigned(std::string_view key, std::uint64_t value) {
        Key(key);
        text_ += std::to_string(value);
        return *this;
    }
    Line& Bool(std::string_view key, bool value) {
        Key(key);
        text_ += value ? "true" : "false";
        return *this;
    }
    // The finished line; the object is spent.
    std::string End() {
        // The line feed is what marks a line as complete: ReadManifest treats a first line without
        // one as cut short.
        text_ += "}\n";
        return std::move(text_);
    }

  private:
    // Keys are this file's own names, of letters, digits and '_': none needs an
    // escape.
    void Key(std::string_view key) {
        text_ += ",\"";
        text_ += key;
        text_ += "\":";
    }
    void Quoted(std::string_view value) {
        text_ += '"';
        // Runs of bytes that need no escape go in whole.
        std::size_t plain = 0;
        for (std::size_t at = 0; at < value.size(); ++at) {
            const char c = value[at];
            // Plain char may be signed. Without the cast the bytes of a non-ASCII character could
            // compare as less than 0x20 and be escaped one by one, which would break the UTF-8.
            const auto byte = static_cast<unsigned char>(c);
            if (c != '"' && c != '\\' && byte >= 0x20) {
                continue;
            }
            // Writes the run that ended just before this byte, and the next run starts after it.
            // For a"b the quote is at 1: "a" goes out, plain becomes 2, the escaped quote follows,
            // and the append after the loop adds "b".
            text_.append(value.substr(plain, at - plain));
            plain = at + 1;
            if (byte >= 0x20) {
                text_ += '\\';
                text_ += c;
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                text_ += escape;
            }
        }
        text_.append(value.substr(plain));
        text_ += '"';
    }

    std::string text_;
};

// The information file of a file in the trash: the one the trash told, else
// info/NAME.trashinfo beside the trash's files/NAME.
std::string InfoOf(const std::string& trashed, const std::string& told) {
    if (!told.empty()) {
        return told;
    }
    const std::filesystem::path file(trashed);
    // For /t/files/a.wav the two parent steps give /t, and the result is /t/info/a.wav.trashinfo.
    // The ending is added to the whole name, so the file's own extension stays.
    return (file.parent_path().parent_path() / "info" / file.filename()).string() + ".trashinfo";
}

// These names are stored in manifests and read back by SourceStateOf. A name changed or added here
// alone would come back as Unknown, and renaming one in both places would do the same to manifests
// already on disk.
const char* SourceStateName(MoveOutcome outcome) {
    switch (outcome) {
        case MoveOutcome::MovedSourceTrashed:
            return "trashed";
        case MoveOutcome::MovedSourceDeleted:
            return "deleted";
        case MoveOutcome::CopiedNotRemoved:
            return "kept";
        default:
            return "copy-removed";
    }
}

SourceState SourceStateOf(const QString& name) {
    if (name == u"trashed") {
        return SourceState::Trashed;
    }
    if (name == u"deleted") {
        return SourceState::Deleted;
    }
    if (name == u"kept") {
        return SourceState::Kept;
    }
    if (name == u"copy-removed") {
        return SourceState::CopyRemoved;
    }
    return SourceState::Unknown;
}

// A path field: its exact bytes from "KEY_b64" when there is one, else its text.
std::string PathField(const QJsonObject& line, const char* key) {
    const QString encoded =
        line.value(QString::fromLatin1(key) + QStringLiteral("_b64")).toString();
    // Path writes the base64 field only for a path that is not UTF-8, so it is normally absent and
    // the text is exact. A field missing in both forms gives an empty path.
    if (!encoded.isEmpty()) {
        return QByteArray::fromBase64(encoded.toLatin1()).toStdString();
    }
    return line.value(QLatin1String(key)).toString().toStdString();
}

std::int64_t IntegerField(const QJsonObject& line, const char* key) {
    // Nanosecond times and inode numbers need all 64 bits: they are read from
    // their digits, not through a double.
    const QJsonValue value = line.value(QLatin1String(key));
    // A nanosecond time of today is about 1.7e18, far above 2^53 (about 9.0e15), past which a
    // double can no longer hold every whole number. A missing field reads as 0.
    return value.toInteger();
}

// The returned reference points into the vector, and adding another entry may move its elements.
// Use it up before the next call, as TakeLine does.
ManifestEntry& EntryFor(Manifest& manifest, int entry) {
    auto found = std::find_if(manifest.entries.begin(), manifest.entries.end(),
                              [entry](const ManifestEntry& e) { return e.entry == entry; });
    if (found != manifest.entries.end()) {
        return *found;
    }
    ManifestEntry& made = manifest.entries.emplace_back();
    made.entry = entry;
    return made;
}

void TakeLine(Manifest& manifest, const QJsonObject& line) {
    const QString type = line.value(u"type").toString();
    const int entry = line.value(u"entry").toInt();
    // The end line carries no entry number, so it has to be handled before the test that rejects
    // lines without one. Reading does not stop here, and lines a restore appends after it still
    // count.
    if (type == u"end") {
        manifest.ended = true;
        return;
    }
    // toInt gives 0 for a missing or non-numeric field, so entry numbers must start at 1.
    if (entry <= 0) {
        ++manifest.unreadLines;
        return;
    }
    // The lines of one entry need not be adjacent and may come in separate runs of the program, so
    // each type sets just its own fields. A second line of the same type overwrites the first.
    ManifestEntry& e = EntryFor(manifest, entry);
    if (type == u"moved") {
        e.moved = true;
        e.from = PathField(line, "from");
        e.to = PathField(line, "to");
        e.size = IntegerField(line, "size");
        e.modified = IntegerField(line, "modified");
        e.identity = {static_cast<std::uint64_t>(IntegerField(line, "device")),
                      static_cast<std::uint64_t>(IntegerField(line, "inode"))};
        e.link = line.value(u"link").toBool();
        e.hash = ContentHash::FromHex(line.value(u"xxh3_128").toString().toStdString());
    } else if (type == u"source") {
        e.source = SourceStateOf(line.value(u"state").toString());
        // SourceDone writes the trash fields only for a trashed source whose place is known;
        // otherwise both paths are left empty here.
        e.trash = PathField(line, "trash");
        e.trashInfo = PathField(line, "trash_info");
    } else if (type == u"replaced") {
        e.replaced = true;
        e.replacedPath = PathField(line, "path");
        e.replacedTrash = PathField(line, "trash");
        e.replacedTrashInfo = PathField(line, "trash_info");
    } else if (type == u"restored") {
        e.restored = true;
    } else {
        ++manifest.unreadLines;
    }
}

}  // namespace

std::string UtcText(std::chrono::system_clock::time_point moment) {
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    // std::tm goes no finer than seconds, so the milliseconds are split off and printed from the
    // remainder: 1500 gives second 1 and ".500".
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &seconds);
#else
    gmtime_r(&seconds, &utc);
#endif
    char text[96];
    // tm_year counts from 1900 and tm_mon from 0, so December 2026 is held as 126 and 11. The
    // zero-padded, fixed-width fields make the text sort in order of time, which ManifestsIn
    // relies on.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(milliseconds % 1000));
    return text;
}

std::string ManifestName(std::chrono::system_clock::time_point moment) {
    std::string stamp = UtcText(moment);
    // Windows allows no ':' in a file name. The 'T', the dot and the 'Z' stay, and the order of
    // the digits still sorts by time.
    stamp.erase(
        std::remove_if(stamp.begin(), stamp.end(), [](char c) { return c == '-' || c == ':'; }),
        stamp.end());
    return std::string(kManifestPrefix) + stamp + std::string(kManifestSuffix);
}

// Only builds the line; the caller appends it to the manifest. The entry number must be the one
// the move wrote, since TakeLine sets the restored flag by that number alone.
std::string RestoredLine(int entry, std::chrono::system_clock::time_point moment) {
    return Line("restored").Number("entry", entry).Text("at", UtcText(moment)).End();
}

// The start is taken when the object is made, not when the file is, so the name and the "started"
// field agree even if the first file moves much later. The clock is held by reference and must
// outlive the manifest.
MoveManifest::MoveManifest(const Clock& clock) : clock_(clock), started_(clock.Now()) {}

FileOpResult MoveManifest::Open(const FolderHandle& target) {
    if (file_.IsOpen()) {
        return FileOpResult::Success();
    }
    // A failure to make the file is remembered, so later entries of the run are refused at once
    // and no second manifest is tried.
    if (failed_) {
        return FileOpResult::Failure(static_cast<int>(std::errc::io_error),
                                     "The move's manifest could not be written");
    }
    const std::string base = ManifestName(started_);
    // Cutting the ending off lets the number go before it: the second name tried ends in
    // "-2.jsonl", the last in "-1000.jsonl".
    const std::string stem = base.substr(0, base.size() - kManifestSuffix.size());
    FileOpResult made;
    for (int suffix = 1; suffix <= kMostNameSuffixes; ++suffix) {
        const std::string name =
            suffix == 1 ? base : stem + "-" + std::to_string(suffix) + std::string(kManifestSuffix);
        made = file_.CreateIn(target, name);
        if (made.ok) {
            path_ = target.PathOf(name);
            break;
        }
        // Only a name already taken is worth another try. Any other error, such as a folder that
        // cannot be written to, would meet the next name as well.
        if (made.errorNumber != static_cast<int>(std::errc::file_exists)) {
            break;
        }
    }
    if (!made.ok) {
        failed_ = true;
        made.errorText = "The move's manifest could not be made: " + made.errorText;
        return made;
    }
    return Write(Line("run")
                     .Number("format", kManifestFormat)
                     .Text("program", std::string("orphanix ") + ORPHANIX_VERSION)
                     .Text("started", UtcText(started_))
                     .Path("target", target.Path())
                     .End());
}

FileOpResult MoveManifest::Write(const std::string& line) {
    // Lines kept back go first, in one write with this one.
    FileOpResult written;
    if (pending_.empty()) {
        written = file_.Append(line);
    } else {
        // The kept lines belong to earlier entries, so they stay ahead of the new one. Joining
        // them first makes it a single append.
        pending_ += line;
        written = file_.Append(pending_);
        pending_.clear();
    }
    if (!written.ok) {
        written.errorText = "The move's manifest could not be written: " + written.errorText;
    }
    return written;
}

FileOpResult MoveManifest::Replaced(int entry, const MoveRecord& record,
                                    const FolderHandle& target) {
    if (FileOpResult opened = Open(target); !opened.ok) {
        return opened;
    }
    Line line("replaced");
    line.Number("entry", entry).Path("path", record.destinationPath);
    // Without a known place in the trash the line still records that a file was replaced, and the
    // reader finds empty trash paths.
    if (!record.replacedTrashPath.empty()) {
        line.Path("trash", record.replacedTrashPath)
            .Path("trash_info", InfoOf(record.replacedTrashPath, record.replacedTrashInfoPath));
    }
    return Write(line.End());
}

FileOpResult MoveManifest::Copied(int entry, const MoveRecord& record, const HeldFile& source,
                                  const FolderHandle& target, const std::string& name,
                                  const std::optional<ContentHash>& copyHash) {
    // For an entry that replaces nothing this may be the call that makes the manifest, so a
    // failure must reach the caller before anything is recorded.
    if (FileOpResult opened = Open(target); !opened.ok) {
        return opened;
    }
    Line line("moved");
    line.Number("entry", entry)
        .Path("from", source.Path())
        .Path("to", target.PathOf(name))
        .Number("size", source.link ? 0 : source.status.size)
        .Number("modified", source.status.modified)
        .Unsigned("device", source.entry.device)
        .Unsigned("inode", source.entry.inode)
        .Bool("link", source.link);
    // A link has no content of its own to check, so its line has size 0 and no hash.
    if (!source.link) {
        // The hash the copy made of what it wrote, else the copy read back once.
        const std::optional<ContentHash> hash = copyHash ? copyHash : hasher_.HashIn(target, name);
        // Returning before Write leaves no "moved" line for a file whose hash is unknown.
        if (!hash) {
            return FileOpResult::Failure(static_cast<int>(std::errc::io_error),
                                         "The copy could not be read back for the manifest");
        }
        line.Text("xxh3_128", hash->Hex());
    }
    (void)record;
    return Write(line.End());
}

FileOpResult MoveManifest::WritePending() {
    if (pending_.empty()) {
        return FileOpResult::Success();
    }
    // The lines must leave pending_ before Write is called. Write puts pending_ in front of what
    // it is given, so lines still there would be written twice.
    const std::string lines = std::move(pending_);
    // A moved-from string has no specified content, so it is emptied explicitly.
    pending_.clear();
    return Write(lines);
}

// Deleting for good cannot be undone, so what the manifest says of the copy has to be on the disk
// first. The kept lines go out before the sync so that it covers them too. An error from either
// step is handed back, and the caller must not delete after one.
FileOpResult MoveManifest::BeforeDeleteForGood() {
    if (FileOpResult written = WritePending(); !written.ok) {
        return written;
    }
    FileOpResult synced = file_.Sync();
    if (!synced.ok) {
        synced.errorText = "The move's manifest could not be synced: " + synced.errorText;
    }
    return synced;
}

void MoveManifest::SourceDone(int entry, const MoveRecord& record) {
    // The file is open only once Replaced or Copied has made it; without it there is no entry that
    // this line could complete.
    if (!file_.IsOpen()) {
        return;
    }
    Line line("source");
    line.Number("entry", entry).Text("state", SourceStateName(record.outcome));
    if (record.outcome == MoveOutcome::MovedSourceTrashed && !record.trashPath.empty()) {
        line.Path("trash", record.trashPath)
            .Path("trash_info", InfoOf(record.trashPath, record.trashInfoPath));
    }
    // Goes out with the next entry's line, or at the end: a run killed before that
    // leaves the source where this line would say, which a restore looks up.
    pending_ += line.End();
}

void MoveManifest::RunEnded(const MoveResults& results) {
    // A run that recorded no file has made no manifest, and none is made just to say that it
    // ended.
    if (!file_.IsOpen()) {
        return;
    }
    // Write sends the kept lines along, so the last entry's source line lands before the end line.
    // The sync has to follow it and come before the close.
    Write(Line("end")
              .Text("finished", UtcText(clock_.Now()))
              .Number("files_moved", results.filesMoved)
              .Number("files_deleted", results.filesDeleted)
              .End());
    file_.Sync();
    file_.Close();
}

std::optional<Manifest> ReadManifest(const std::string& path, std::string& error) {
    // Binary mode keeps Windows from translating line ends or stopping at a control character, so
    // the parser gets the bytes as written.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "The manifest cannot be opened: " +
                std::error_code(errno, std::generic_category()).message();
        return std::nullopt;
    }
    Manifest manifest;
    manifest.path = path;
    std::string text;
    bool first = true;
    bool cutShort = false;  // the first line has no end: a run killed as it began
    bool anyLine = false;
    while (std::getline(in, text)) {
        anyLine = true;
        // getline reaches the end of the file here only if no line feed followed the text. End
        // always writes one, so the first line was not written whole and is not parsed, even if it
        // looks complete.
        if (first && in.eof()) {
            cutShort = true;
            break;
        }
        QJsonParseError parsed{};
        const QJsonDocument document = QJsonDocument::fromJson(
            QByteArray(text.data(), static_cast<qsizetype>(text.size())), &parsed);
        if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
            // A first line that is no JSON object leaves format at 0, and the tests after the loop
            // turn that into the error.
            if (first) {
                break;
            }
            ++manifest.unreadLines;  // a line cut short when a run was killed
            continue;
        }
        const QJsonObject line = document.object();
        if (first) {
            first = false;
            // A missing format reads as 0 and is refused with the wrong type. format therefore
            // stays 0 unless a valid first line was taken, which the tests after the loop depend
            // on.
            if (line.value(u"type").toString() != u"run" || line.value(u"format").toInt() < 1) {
                break;
            }
            manifest.format = line.value(u"format").toInt();
            manifest.started = line.value(u"started").toString().toStdString();
            manifest.target = PathField(line, "target");
            continue;
        }
        TakeLine(manifest, line);
    }
    // A run killed between making its manifest and writing its first line moved
    // nothing yet: an empty manifest.
    if (manifest.format == 0 && (!anyLine || cutShort)) {
        manifest.format = kManifestFormat;
        return manifest;
    }
    if (manifest.format == 0) {
        error = "This is no manifest of a move: " + path;
        return std::nullopt;
    }
    // A newer format may give the fields another meaning, so nothing of what was read is returned.
    if (manifest.format > kManifestFormat) {
        error = "The manifest is of a newer format (" + std::to_string(manifest.format) +
                ") than this program reads";
        return std::nullopt;
    }
    // EntryFor adds entries in the order their first lines appear; the sort gives the order by
    // number that Manifest promises.
    std::sort(manifest.entries.begin(), manifest.entries.end(),
              [](const ManifestEntry& a, const ManifestEntry& b) { return a.entry < b.entry; });
    return manifest;
}

std::vector<std::string> ManifestsIn(const std::string& folder) {
    std::vector<std::string> stems;
    std::error_code error;
    // With the error code a folder that is missing or cannot be opened gives an empty list instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kManifestPrefix) && name.ends_with(kManifestSuffix) &&
            entry.is_regular_file(error)) {
            // The ending is cut off for the sort. '-' comes before '.', so with it "...Z-2.jsonl"
            // would count as older than "...Z.jsonl"; as stems, "...Z" is a prefix of "...Z-2" and
            // so the smaller one.
            stems.push_back(name.substr(0, name.size() - kManifestSuffix.size()));
        }
    }
    // The names hold the start times: a later name is a later run, and a name
    // with a suffix came after the one without.
    std::sort(stems.begin(), stems.end(), std::greater<>());
    std::vector<std::string> paths;
    for (const std::string& stem : stems) {
        paths.push_back(
            (std::filesystem::path(folder) / (stem + std::string(kManifestSuffix))).string());
    }
    return paths;
}

}  // namespace orphanix
