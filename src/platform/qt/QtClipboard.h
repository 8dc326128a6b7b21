// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/Clipboard.h"

namespace orphanix {

// The system clipboard as plain text.
class QtClipboard final : public Clipboard {
  public:
    void SetText(const std::string& text) override;
    std::string Text() const override;
};

}  // namespace orphanix
