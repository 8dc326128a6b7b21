// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "readers/SessionKind.h"

namespace orphanix {

// Each session kind's peak files: companions of the audio file of the same stem,
// kept out of the ordinary listing and handled by a pass of their own.
struct PeakRule {
    std::string_view extension;  // skipped by the main pass
    std::string_view pattern;    // listed by the peak pass
    int extensionsInName;        // extensions to remove for the stem (Take3.wav.sfk: 2)
    std::span<const std::string_view> audioExtensions;  // lower case
};

const PeakRule& PeakRuleFor(SessionKind kind);

// The stem of a peak file name under `rule`: Take3.pk -> Take3, Take3.wav.reapeaks
// -> Take3.
std::string PeakStem(std::string_view peakFileName, const PeakRule& rule);

}  // namespace orphanix
