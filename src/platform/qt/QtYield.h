// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

#include "platform/Yield.h"

namespace orphanix {

// Lets the window repaint and handle input in the middle of a long handler. Long
// loops yield often; the events are handled at most every few tens of
// milliseconds, so that yielding costs the loop next to nothing.
class QtYield final : public Yield {
  public:
    void ToMessageLoop() override;

  private:
    QElapsedTimer sinceLast_;
};

}  // namespace orphanix
