// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutBox.h"

#include <array>
#include <string_view>

namespace orphanix {

namespace {

// The permissive-licence warranty disclaimer, in the pieces it is kept in.
constexpr std::array<std::string_view, 5> kDisclaimerPieces = {
    "THE SOFTWARE IS PROVIDED 'AS IS', WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, ",
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A PARTICULAR "
    "PURPOSE, TITLE AND NON-INFRINGEMENT.  ",
    "IN NO EVENT SHALL THE COPYRIGHT HOLDERS OR ANYONE DISTRIBUTING THE SOFTWARE BE LIABLE FOR "
    "ANY DAMAGES OR OTHER LIABILITY, ",
    "WHETHER IN CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE "
    "SOFTWARE ",
    "OR THE USE OF OR OTHER DEALINGS IN THE SOFTWARE.",
};

// The pieces are joined with nothing between them, so each one carries its own trailing spaces; a
// piece that loses them runs its last word into the next one's first.
std::string Disclaimer() {
    std::string text;
    for (const std::string_view piece : kDisclaimerPieces) {
        text += piece;
    }
    return text;
}

// Neither number is padded and no dot parts minor from revision, so 6.1.12 gives "Version 6.112".
std::string VersionText(int major, int minor, int revision) {
    return "Version " + std::to_string(major) + "." + std::to_string(minor) +
           std::to_string(revision);
}

// The space after the sign also ends the hex escape, which would otherwise take in hex digits that
// follow it directly.
std::string CopyrightText(int year) {
    // "\xC2\xA9" is the copyright sign in UTF-8, whatever the source's encoding.
    return "Copyright \xC2\xA9 " + std::to_string(year) + " Orphanix contributors";
}

}  // namespace

AboutTexts AboutBoxTexts(int major, int minor, int revision, int year,
                         const std::string& webAddress) {
    // Designated initialisers must follow the order in which AboutTexts declares its members, so
    // reordering the struct means reordering this list too.
    return AboutTexts{
        .name = "Orphanix",
        .version = VersionText(major, minor, revision),
        .copyright = CopyrightText(year),
        .disclaimer = Disclaimer(),
        .donatePrefix = "Please donate $10USD via ",
        .webAddress = webAddress,
    };
}

}  // namespace orphanix
