// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// The answers to "overwrite an existing file?", numbered as the prompt's buttons.
enum class OverwriteAnswer { Yes = 0, YesToAll = 1, No = 2, Cancel = 3 };

// How the move run asks whether an existing destination file may be replaced; a
// test answers directly, the program through its prompt.
class OverwriteAsker {
  public:
    virtual ~OverwriteAsker() = default;
    virtual OverwriteAnswer Ask(const std::string& message) = 0;
};

}  // namespace orphanix
