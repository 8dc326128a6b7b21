// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/Clipboard.h"

namespace orphanix::test {

// Holds the clipboard as one public string, so a test can preset what Text returns or read what
// SetText stored.
class FakeClipboard final : public Clipboard {
  public:
    void SetText(const std::string& value) override { text = value; }
    std::string Text() const override { return text; }

    std::string text;
};

}  // namespace orphanix::test
