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
    // The window's loop runs while the work does, and leaves when the work's thread
    // posts that it is done: no timed wait, so a loaded machine wakes it no later
    // than any other event.
    void RunAside(const std::function<void()>& work, const std::function<void()>& turn) override;

  private:
    QElapsedTimer sinceLast_;
};

}  // namespace orphanix
