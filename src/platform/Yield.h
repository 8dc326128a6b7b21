// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace orphanix {

// A long handler yields to the message loop at fixed points so that the window
// repaints; in tests and on the command line it does nothing.
class Yield {
  public:
    virtual ~Yield() = default;
    virtual void ToMessageLoop() = 0;

    // Runs `work` on a thread of its own and returns once it is done, rethrowing
    // what escaped it; meanwhile this thread gives the window its turns and runs
    // `turn` now and then. This form looks every few milliseconds; a window's loop
    // instead sleeps until the work says it is done.
    virtual void RunAside(const std::function<void()>& work, const std::function<void()>& turn) {
        std::future<void> done = std::async(std::launch::async, work);
        while (done.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            ToMessageLoop();
            if (turn) {
                turn();
            }
        }
        done.get();
    }
};

class NoYield final : public Yield {
  public:
    void ToMessageLoop() override {}
};

}  // namespace orphanix
