// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/PeakFiles.h"

#include <array>

#include "common/PathText.h"

namespace orphanix {

namespace {

constexpr std::array<std::string_view, 1> kWaveOnly = {"wav"};
constexpr std::array<std::string_view, 7> kCommonAudio = {"wav",  "wv",  "ape", "aif",
                                                          "flac", "mp3", "ogg"};

constexpr PeakRule kAuditionPeaks{"pk", "*.pk", 1, kWaveOnly};
constexpr PeakRule kSesxPeaks{"pkf", "*.pkf", 1, kWaveOnly};
constexpr PeakRule kReaperPeaks{"reapeaks", "*.reapeaks", 2, kCommonAudio};
constexpr PeakRule kVegasPeaks{"sfk", "*.sfk", 2, kCommonAudio};

}  // namespace

const PeakRule& PeakRuleFor(SessionKind kind) {
    switch (kind) {
        case SessionKind::Ses:
        case SessionKind::Xml:
            return kAuditionPeaks;
        case SessionKind::Sesx:
            return kSesxPeaks;
        case SessionKind::Rpp:
            return kReaperPeaks;
        case SessionKind::Veg:
            break;
    }
    return kVegasPeaks;
}

std::string PeakStem(std::string_view peakFileName, const PeakRule& rule) {
    std::string stem = BaseNameOf(peakFileName);
    for (int removed = 1; removed < rule.extensionsInName; ++removed) {
        stem = BaseNameOf(stem);
    }
    return stem;
}

}  // namespace orphanix
