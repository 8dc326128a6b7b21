// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orphanix {

// What a command does with its large lists once its report is out: frees them
// before it returns (any caller that goes on afterwards), or leaves them to the
// end of the process (the program's own start, whose process ends right after:
// freeing a million entries one by one takes longer than the process's end).
enum class ListsAtEnd { Freed, LeftToExit };

}  // namespace orphanix
