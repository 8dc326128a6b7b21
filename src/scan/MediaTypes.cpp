// SPDX-License-Identifier: GPL-3.0-or-later
#include "scan/MediaTypes.h"

#include <array>

namespace orphanix {

namespace {

// Row 14 repeats row 11, as it always has; the window lists it twice.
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

// The span views a constant table with static storage, so it stays valid for the whole run of the
// program.
std::span<const MediaType> MediaTypes() {
    return kMediaTypes;
}

// Indexes count from 0 in table order, so 3 gives "*.mid; *.rmi": a row with several patterns
// returns them together in one string.
std::string MediaTypePattern(int index) {
    // The check must come before the cast below, which would turn a negative index into a huge
    // one. The last valid index is 23; both -1 and 24 give "*.*".
    if (index < 0 || index >= kMediaTypeCount) {
        return "*.*";
    }
    return std::string(kMediaTypes[static_cast<std::size_t>(index)].pattern);
}

}  // namespace orphanix
