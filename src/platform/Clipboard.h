// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace orphanix {

// The interface through which text is put on a clipboard and read back.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() const = 0;
};

}  // namespace orphanix
