// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orphanix {

// Row-level changes of a list, in the order an item model announces them: a
// reset, rows about to be appended and appended, rows changed in place.
class ListObserver {
  public:
    virtual ~ListObserver() = default;
    virtual void AboutToReset() {}
    virtual void WasReset() {}
    virtual void AboutToInsert(int /*first*/, int /*last*/) {}
    virtual void WereInserted() {}
    virtual void Changed(int /*first*/, int /*last*/) {}
};

}  // namespace orphanix
