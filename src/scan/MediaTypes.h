// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace orphanix {

// A media type the other-files list can be limited to: "Wave Form", "*.wav".
struct MediaType {
    std::string_view name;
    std::string_view pattern;
};

inline constexpr int kMediaTypeCount = 24;

// The media types in the order the window offers them, "All Files" first.
std::span<const MediaType> MediaTypes();

// The pattern of media type `index`; every file ("*.*") for an index out of range.
std::string MediaTypePattern(int index);

// Whether the peak files get their own pass: only while every file is listed.
inline bool PeakPassRuns(int mediaType) {
    return mediaType == 0;
}

}  // namespace orphanix
