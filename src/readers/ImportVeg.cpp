// SPDX-License-Identifier: GPL-3.0-or-later
#include "readers/ImportVeg.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>

#include "common/TextDecoding.h"
#include "common/TextLines.h"
#include "readers/LittleEndianBytes.h"
#include "readers/UniqueReferences.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orphanix {

namespace {

constexpr char kMarkerByte = '\xFF';
constexpr std::string_view kMarker = "\xFF\xFF\xFF\xFF";
constexpr std::string_view kListTag = "list";
constexpr std::size_t kTagLength = 4;
// From the fourth marker on, the scan moves through the media records and stops at
// the end tag.
constexpr int kMarkersBeforeRecords = 4;
constexpr std::size_t kRecordKindOffset = 8;
constexpr std::size_t kRecordNameOffset = 48;

// The next offset at or after `from` that can change the scan (the end of the bytes
// or beyond when none): a 0xFF byte, and once `withTag` is set also an "l".
class ScanStops {
  public:
#if defined(__SSE2__)
    explicit ScanStops(std::string_view bytes) : bytes_(bytes), markerByte_(bytes, kMarkerByte) {}
#else
    explicit ScanStops(std::string_view bytes)
        : bytes_(bytes), markerByte_(bytes, kMarkerByte), tagByte_(bytes, kListTag.front()) {}
#endif

    std::size_t Next(std::size_t from, bool withTag) {
        if (!withTag) {
            return markerByte_.From(from);
        }
#if defined(__SSE2__)
        // One pass that looks for both bytes, 64 at a time.
        const std::size_t size = bytes_.size();
        std::size_t at = from;
        for (; at < size && size - at >= 64; at += 64) {
            const std::uint64_t hits = StopMask(at) | StopMask(at + 16) << 16 |
                                       StopMask(at + 32) << 32 | StopMask(at + 48) << 48;
            if (hits != 0) {
                return at + static_cast<std::size_t>(std::countr_zero(hits));
            }
        }
        for (; at < size; ++at) {
            if (bytes_[at] == kMarkerByte || bytes_[at] == kListTag.front()) {
                return at;
            }
        }
        return size;
#else
        return std::min(markerByte_.From(from), tagByte_.From(from));
#endif
    }

  private:
#if defined(__SSE2__)
    // One bit per byte of the 16 at `at` that is 0xFF or "l".
    std::uint64_t StopMask(std::size_t at) const {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_.data() + at));
        const __m128i stops = _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kMarkerByte)),
                                           _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kListTag.front())));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(stops));
    }
#endif

    std::string_view bytes_;
    NextByte markerByte_;
#if !defined(__SSE2__)
    NextByte tagByte_;
#endif
};

class VegScan {
  public:
    explicit VegScan(std::string_view bytes) : bytes_(bytes) {}

    ReaderResult Run();

  private:
    std::optional<std::int32_t> KindAt(std::size_t marker) const;
    std::size_t ReadName(std::size_t marker, std::string& name) const;

    std::string_view bytes_;
    UniqueReferences references_;
};

bool IsMediaKind(std::optional<std::int32_t> kind) {
    return kind && (*kind == 1 || *kind == 2);
}

// Only two bytes can change the scan: 0xFF (a marker may start there) and, from the
// fourth marker on, "l" (which takes the three bytes after it with it); the bytes in
// between are passed over by a memchr-like search.
ReaderResult VegScan::Run() {
    const std::size_t size = bytes_.size();
    ScanStops stops(bytes_);
    int markers = 0;
    std::size_t position = 0;
    while (position < size) {
        const std::size_t next = stops.Next(position, markers >= kMarkersBeforeRecords);
        if (next >= size) {
            break;
        }
        position = next;
        if (bytes_[position] != kMarkerByte) {
            if (bytes_.substr(position, kTagLength) == kListTag) {
                break;
            }
            position += kTagLength;
            continue;
        }
        if (bytes_.substr(position, kMarker.size()) != kMarker) {
            ++position;
            continue;
        }
        const std::size_t marker = position;
        position += kMarker.size();
        if (markers < kMarkersBeforeRecords) {
            ++markers;
        }
        const auto kind = KindAt(marker);
        if (markers < kMarkersBeforeRecords) {
            // Vegas 13 projects put their first media record behind the third marker
            // (the two before it are media-kind records with empty names), so a named
            // media record behind an early marker is taken too; the scan itself goes on
            // right behind the marker as before.
            if (IsMediaKind(kind)) {
                std::string name;
                ReadName(marker, name);
                if (!name.empty()) {
                    references_.Add(Reference{std::move(name)});
                }
            }
            continue;
        }
        if (!kind) {
            break;
        }
        if (!IsMediaKind(kind)) {
            position = marker + kRecordKindOffset;
            continue;
        }
        std::string name;
        position = ReadName(marker, name);
        references_.Add(Reference{std::move(name)});
    }
    ReaderResult result;
    result.references = references_.Take();
    return result;
}

// The record kind behind the marker at `marker`; nothing when the bytes end first.
std::optional<std::int32_t> VegScan::KindAt(std::size_t marker) const {
    return LittleEndianBytes(bytes_).I32(static_cast<std::int64_t>(marker + kRecordKindOffset));
}

// The record's name is UTF-16LE up to a zero unit, or to the end of the bytes (a lone
// last byte is a unit with a zero high byte). Returns the offset behind the zero unit.
std::size_t VegScan::ReadName(std::size_t marker, std::string& name) const {
    const std::size_t size = bytes_.size();
    const std::size_t start = std::min(marker + kRecordNameOffset, size);
    std::size_t end = start;
    bool ascii = true;
    while (end < size) {
        const auto low = static_cast<unsigned char>(bytes_[end]);
        const auto high = end + 1 < size ? static_cast<unsigned char>(bytes_[end + 1]) : 0;
        if (low == 0 && high == 0) {
            break;
        }
        ascii = ascii && high == 0 && low < 0x80;
        end += 2;
    }
    end = std::min(end, size);
    const std::string_view units = bytes_.substr(start, end - start);
    // Names are nearly always plain ASCII, and a project holds thousands of them.
    if (ascii) {
        name.resize((units.size() + 1) / 2);
        for (std::size_t i = 0; i < name.size(); ++i) {
            name[i] = units[2 * i];
        }
    } else {
        name = Utf16LeToUtf8(units);
    }
    return std::min(end + 2, size);
}

}  // namespace

ReaderResult ImportVeg(std::string_view bytes) {
    return VegScan(bytes).Run();
}

}  // namespace orphanix
