// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orphanix {

// A long handler yields to the message loop at fixed points so that the window
// repaints; in tests and on the command line it does nothing.
class Yield {
  public:
    virtual ~Yield() = default;
    virtual void ToMessageLoop() = 0;
};

class NoYield final : public Yield {
  public:
    void ToMessageLoop() override {}
};

}  // namespace orphanix
