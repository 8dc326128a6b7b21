// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/MessageBox.h"

namespace orphanix {

// Modal message boxes and the application-wide mouse pointer.
class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Shows the box modally and returns the button pressed (closing it without a
    // button gives the box's escape answer: Cancel, else No, else Abort, else Ok).
    virtual MessageAnswer ShowMessage(const Message& message) = 0;

    // The busy (hourglass) pointer while long work runs; the normal one otherwise.
    virtual void SetBusyPointer(bool busy) = 0;
};

}  // namespace orphanix
