// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportSES.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

#include "common/TextDecoding.h"
#include "readers/LittleEndianBytes.h"

namespace orphanix {

namespace {

constexpr std::string_view kMagic = "COOLNESS";
constexpr std::int64_t kWalkBoundOffset = 8;
constexpr std::int64_t kFirstChunkOffset = 12;
constexpr std::int64_t kHeaderLength = 8;
// Version and name fields are counted in 16 bits by the editors that write them.
constexpr std::int64_t kMaxFieldLength = 32767;
constexpr std::size_t kMaxNameLength = 255;
// The distance from the header's end to the next chunk for a file list without a size.
constexpr std::int64_t kEmptyListStep = 28;
constexpr std::int64_t kMaxPosition = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinPosition = std::numeric_limits<std::int32_t>::min();

// The file list's entry identifier and size bytes that mark the start of a further
// file list inside the entry area.
constexpr std::string_view kListId = "LIST";
constexpr std::string_view kNestedListTag = "FILE";

constexpr std::array<std::string_view, 2> kOldVersions = {"Cool Edit Pro 1.0", "Cool Edit Pro 1.2"};
constexpr std::array<std::string_view, 9> kSupportedVersions = {
    "Cool Edit Pro 1.0",  "Cool Edit Pro 1.2", "Cool Edit Pro 1.2a",
    "Cool Edit Pro 2.00", "Cool Edit Pro 2.1", "Audition 1.0",
    "Audition 1.5",       "Audition 2.0",      "Audition 3.0"};
constexpr std::array<std::string_view, 6> kShortListTrailer = {
    "Cool Edit Pro 1.0", "Cool Edit Pro 1.2", "Cool Edit Pro 1.2a",
    "Audition 1.5",      "Audition 2.0",      "Audition 3.0"};
constexpr std::array<std::string_view, 2> kMediumListTrailer = {"Audition 1.0",
                                                                "Cool Edit Pro 2.1"};

template <std::size_t Count>
bool StartsWithAny(std::string_view text, const std::array<std::string_view, Count>& prefixes) {
    for (const std::string_view prefix : prefixes) {
        if (text.starts_with(prefix)) {
            return true;
        }
    }
    return false;
}

// Cool Edit Pro 1.x entries have no trailer, and their size field counts 8 bytes less.
bool IsOldVersion(std::string_view version) {
    return StartsWithAny(version, kOldVersions);
}

bool IsSupportedVersion(std::string_view version) {
    return StartsWithAny(version, kSupportedVersions);
}

// How far past the entry area the next chunk starts.
std::int64_t ListTrailerLength(std::string_view version) {
    if (StartsWithAny(version, kShortListTrailer)) {
        return 4;
    }
    if (StartsWithAny(version, kMediumListTrailer)) {
        return 16;
    }
    return 28;
}

// The bytes of `field` other than zero bytes, in order. `scratch` holds them when
// zero bytes sit between others; a field that is a text and its zero padding (the
// usual case) needs no copy.
std::string_view NonZeroBytes(std::string_view field, std::string& scratch) {
    const std::size_t firstZero = field.find('\0');
    if (firstZero == std::string_view::npos) {
        return field;
    }
    if (field.find_first_not_of('\0', firstZero) == std::string_view::npos) {
        return field.substr(0, firstZero);
    }
    scratch.clear();
    for (const char c : field) {
        if (c != '\0') {
            scratch.push_back(c);
        }
    }
    return scratch;
}

// The number of bytes of `field` other than zero bytes: the length of what
// NonZeroBytes gives, found without a copy.
std::size_t NonZeroCount(std::string_view field) {
    const std::size_t firstZero = field.find('\0');
    if (firstZero == std::string_view::npos) {
        return field.size();
    }
    if (field.find_first_not_of('\0', firstZero) == std::string_view::npos) {
        return firstZero;
    }
    return field.size() - static_cast<std::size_t>(std::count(field.begin(), field.end(), '\0'));
}

// An entry identifier decoded as DecodeText does; the usual one is four ASCII
// letters, which need no test beyond that.
std::string DecodedId(std::string_view id) {
    std::uint32_t bits = 0;
    if (id.size() == sizeof bits) {
        std::memcpy(&bits, id.data(), sizeof bits);
        if ((bits & 0x80808080u) == 0) {
            return std::string(id);
        }
    }
    return DecodeText(id);
}

// The entry of a stored name: the name decoded and cut to its first 255
// characters, with its bytes (cut alike) when they are not valid UTF-8. A list
// that emplaces it constructs its element from the conversion's result in place:
// each field is written once where it stays, and no blank entry is zero-filled
// first, as emplacing an empty entry and assigning its fields would do.
struct StoredName {
    std::int32_t index;
    std::string_view name;
    std::string_view id;

    operator SessionFileEntry() const {
        if (IsValidUtf8(name)) {
            return {index, std::string(FirstCodePoints(name, kMaxNameLength)), DecodedId(id)};
        }
        // Windows-1252 gives one character per byte.
        const std::string_view kept = name.substr(0, kMaxNameLength);
        return {index, Windows1252ToUtf8(kept), DecodedId(id), std::string(kept)};
    }
};

std::string OffsetText(std::int64_t offset) {
    return std::to_string(offset);
}

class SesWalk {
  public:
    SesWalk(std::string_view bytes, std::string_view carriedVersion, bool checkOnly)
        : bytes_(bytes), checkOnly_(checkOnly) {
        result_.versionName = carriedVersion;
    }

    SesResult Run();

  private:
    // Each step returns true while the walk goes on; false once `result_` holds the
    // outcome (a quiet end, a return after the version chunk, or a failure).
    bool ReadVersion(std::int64_t position, std::int64_t data, std::int32_t size,
                     std::int64_t& next);
    bool ReadFileList(std::int64_t position, std::int32_t size, std::int64_t& next);
    std::size_t CountEntries(std::int64_t entry, std::int64_t entriesLength,
                             std::int64_t nameFieldAdjust, std::int64_t trailerLength) const;
    bool Position(std::int64_t value, std::int64_t from, std::int64_t& out);
    bool NextChunk(std::int64_t position, std::int64_t value, std::int64_t& next);
    bool Fail(ReaderProblem problem, std::string description);
    bool EndsEarly(std::int64_t at);

    LittleEndianBytes bytes_;
    // The end bound that the header gives; -1 until it is read.
    std::int64_t end_ = -1;
    bool checkOnly_;
    // Its versionName is the version text in force: the carried one until a "vers"
    // chunk is read.
    SesResult result_;
};

SesResult SesWalk::Run() {
    const auto magic = bytes_.Span(0, static_cast<std::int64_t>(kMagic.size()));
    if (!magic || *magic != kMagic) {
        result_.status = SesStatus::NotASession;
        return std::move(result_);
    }
    const auto bound = bytes_.I32(kWalkBoundOffset);
    if (!bound) {
        EndsEarly(kWalkBoundOffset);
        return std::move(result_);
    }
    const std::int64_t end = *bound;
    end_ = end;
    std::int64_t position = kFirstChunkOffset;
    // Every step moves the position forward by at least one byte (a step that would
    // not is a failure), so the walk ends after at most 2^31 steps; in practice the
    // bytes run out long before that.
    while (position + 1 < end) {
        const auto header = bytes_.Span(position, kHeaderLength);
        if (!header) {
            EndsEarly(position);
            return std::move(result_);
        }
        const std::string_view id = header->substr(0, 4);
        const std::int32_t size = *bytes_.I32(position + 4);
        std::int64_t data = 0;
        if (!Position(position + kHeaderLength, position, data)) {
            return std::move(result_);
        }
        std::int64_t next = 0;
        bool goOn = false;
        if (id == "vers") {
            goOn = ReadVersion(position, data, size, next);
        } else if (id == kListId) {
            goOn = ReadFileList(position, size, next);
        } else {
            goOn = NextChunk(position, data + size, next);
        }
        if (!goOn) {
            return std::move(result_);
        }
        position = next;
    }
    // A walk may step past the end bound of a file that is shorter than its
    // header says: the part that is gone may have held file lists.
    if (end > bytes_.Size()) {
        EndsEarly(position);
    }
    return std::move(result_);
}

bool SesWalk::ReadVersion(std::int64_t position, std::int64_t data, std::int32_t size,
                          std::int64_t& next) {
    if (size < 0 || size > kMaxFieldLength) {
        return Fail(ReaderProblem::SesVersionSizeInvalid,
                    "The version chunk at offset " + OffsetText(position) +
                        " has an invalid size (" + std::to_string(size) + ").");
    }
    const auto field = bytes_.Span(data, size);
    if (!field) {
        return EndsEarly(position);
    }
    std::string scratch;
    result_.versionName = DecodeText(NonZeroBytes(*field, scratch));
    if (checkOnly_) {
        return false;
    }
    if (!IsSupportedVersion(result_.versionName)) {
        result_.diagnostics.push_back({ReaderProblem::UnsupportedSesVersion, result_.versionName});
        return false;
    }
    return NextChunk(position, data + size, next);
}

// The file-list step: appends the entries of the "LIST" chunk at `position` and
// works out where the next chunk starts.
bool SesWalk::ReadFileList(std::int64_t position, std::int32_t size, std::int64_t& next) {
    const std::int64_t data = position + kHeaderLength;
    if (size <= 0) {
        return NextChunk(position, data + kEmptyListStep, next);
    }
    const auto entriesLength = bytes_.I32(data);
    if (!entriesLength) {
        return EndsEarly(position);
    }
    const bool old = IsOldVersion(result_.versionName);
    const std::int64_t nameFieldAdjust = old ? 8 : 16;
    const std::int64_t trailerLength = old ? 0 : 8;
    std::int64_t entry = data + 4;
    std::int64_t consumed = 0;
    std::string scratch;
    // Room for the entries at once: no growth by copies, and no second array.
    result_.sessionFileList.reserve(
        result_.sessionFileList.size() +
        CountEntries(entry, *entriesLength, nameFieldAdjust, trailerLength));
    // `entry` grows by at least 17 bytes a round and every round reads at `entry`,
    // so the loop ends once the bytes run out whatever the length fields say.
    for (;;) {
        const auto header = bytes_.Span(entry, kHeaderLength);
        if (!header) {
            return EndsEarly(position);
        }
        const std::string_view id = header->substr(0, 4);
        if (id == kListId && header->substr(4, 4) == kNestedListTag) {
            break;
        }
        const auto index = bytes_.I32(entry + 8);
        if (!index) {
            return EndsEarly(position);
        }
        const std::int64_t fieldLength = std::int64_t{*bytes_.I32(entry + 4)} - nameFieldAdjust;
        if (fieldLength < 1 || fieldLength > kMaxFieldLength) {
            return Fail(ReaderProblem::SesNameLengthInvalid,
                        "The file entry at offset " + OffsetText(entry) +
                            " has an invalid name length (" + std::to_string(fieldLength) + ").");
        }
        const auto field = bytes_.Span(entry + 16, fieldLength);
        if (!field) {
            return EndsEarly(position);
        }
        const std::string_view kept = NonZeroBytes(*field, scratch);
        const auto keptLength = static_cast<std::int64_t>(kept.size());
        result_.sessionFileList.emplace_back(StoredName{*index, kept, id});
        // The editors write the name, one zero byte and nothing else into the field;
        // the next entry is found from the name, whatever the field length said.
        const std::int64_t step = 16 + keptLength + 1 + trailerLength;
        if (!Position(entry + step, entry, entry)) {
            return false;
        }
        consumed += step;
        if (consumed >= *entriesLength) {
            break;
        }
    }
    return NextChunk(position, data + *entriesLength + ListTrailerLength(result_.versionName),
                     next);
}

// The number of entries the loop of ReadFileList will take from the entry area at
// `entry`, found by the same steps without decoding a name; it stops where that
// loop would stop or fail. Every counted entry spans bytes of the file, so the
// count never exceeds what the file holds.
std::size_t SesWalk::CountEntries(std::int64_t entry, std::int64_t entriesLength,
                                  std::int64_t nameFieldAdjust, std::int64_t trailerLength) const {
    std::size_t count = 0;
    std::int64_t consumed = 0;
    for (;;) {
        const auto header = bytes_.Span(entry, kHeaderLength);
        if (!header ||
            (header->substr(0, 4) == kListId && header->substr(4, 4) == kNestedListTag) ||
            !bytes_.I32(entry + 8)) {
            return count;
        }
        const std::int64_t fieldLength = std::int64_t{*bytes_.I32(entry + 4)} - nameFieldAdjust;
        if (fieldLength < 1 || fieldLength > kMaxFieldLength) {
            return count;
        }
        const auto field = bytes_.Span(entry + 16, fieldLength);
        if (!field) {
            return count;
        }
        ++count;
        const std::int64_t step =
            16 + static_cast<std::int64_t>(NonZeroCount(*field)) + 1 + trailerLength;
        if (entry + step > kMaxPosition) {
            return count;
        }
        entry += step;
        consumed += step;
        if (consumed >= entriesLength) {
            return count;
        }
    }
}

bool SesWalk::Position(std::int64_t value, std::int64_t from, std::int64_t& out) {
    if (value > kMaxPosition || value < kMinPosition) {
        return Fail(ReaderProblem::SesPositionOutOfRange,
                    "The position reached from offset " + OffsetText(from) +
                        " lies beyond the largest offset of a session file (" +
                        OffsetText(kMaxPosition) + ").");
    }
    out = value;
    return true;
}

// A size field that points back or leaves the walk in place would repeat the same
// chunks forever.
bool SesWalk::NextChunk(std::int64_t position, std::int64_t value, std::int64_t& next) {
    if (!Position(value, position, next)) {
        return false;
    }
    if (next <= position) {
        return Fail(ReaderProblem::SesWalkStuck,
                    "The chunk at offset " + OffsetText(position) +
                        " does not lead to a later chunk (its size field points to offset " +
                        OffsetText(next) + ").");
    }
    return true;
}

// The bytes ran out before the header's end bound, or inside the chunk at `at`:
// the session is not read whole, whatever was found before.
bool SesWalk::EndsEarly(std::int64_t at) {
    const std::string ends = "The file ends at byte " + OffsetText(bytes_.Size());
    if (end_ < 0) {
        return Fail(ReaderProblem::SesFileEndsEarly, ends + ", inside its header.");
    }
    if (end_ > bytes_.Size()) {
        return Fail(ReaderProblem::SesFileEndsEarly,
                    ends + ", before the " + OffsetText(end_) + " bytes its header gives.");
    }
    return Fail(ReaderProblem::SesFileEndsEarly,
                ends + ", inside the chunk at offset " + OffsetText(at) + ".");
}

bool SesWalk::Fail(ReaderProblem problem, std::string description) {
    result_.status = SesStatus::Failed;
    result_.versionName.clear();
    result_.diagnostics.push_back({problem, std::move(description)});
    return false;
}

}  // namespace

SesResult ImportSES(std::string_view bytes, std::string_view carriedVersion, bool checkOnly) {
    return SesWalk(bytes, carriedVersion, checkOnly).Run();
}

SesResult SesReadFailure(std::string description) {
    SesResult failure;
    failure.status = SesStatus::Failed;
    failure.diagnostics.push_back(SesFileError(std::move(description)));
    return failure;
}

ReaderDiagnostic SesFileError(std::string description) {
    return {ReaderProblem::SesReadFailed, std::move(description)};
}

}  // namespace orphanix
