// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// The texts of the About box, ready to show.
struct AboutTexts {
    std::string name;
    std::string version;
    std::string copyright;
    std::string disclaimer;
    std::string donatePrefix;
    std::string webAddress;
};

// The About box's texts for the program's version, the year of the day the box
// opens and the product's web page. The version reads "Version " major "." then
// minor and revision written one after the other (6.0.0 reads "Version 6.00").
AboutTexts AboutBoxTexts(int major, int minor, int revision, int year,
                         const std::string& webAddress);

}  // namespace orphanix
