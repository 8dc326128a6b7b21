#pragma once

#include "platform/Yield.h"

namespace orphanix {

// Lets the window repaint and handle input in the middle of a long handler.
class QtYield final : public Yield {
  public:
    void ToMessageLoop() override;
};

}  // namespace orphanix
