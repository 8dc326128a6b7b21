// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "readers/SessionKind.h"

namespace orphanix {

// The stem of a peak file name under `rule`: Take3.pk -> Take3, Take3.wav.reapeaks
// -> Take3.
std::string PeakStem(std::string_view peakFileName, const PeakRule& rule);

}  // namespace orphanix
