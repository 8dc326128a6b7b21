// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "readers/ImportRPP.h"
#include "readers/SessionKind.h"

namespace orphanix {

// Runs the text reader of `kind` over a session's bytes. The context is the Reaper
// reader's; for the other kinds the record folder comes back as it went in. The
// binary kind has a reader of its own (ImportSES) and is read as a Vegas project
// here, as an unknown kind is.
TextReaderResult ImportTextSession(SessionKind kind, std::string_view bytes,
                                   const TextReaderContext& context);

}  // namespace orphanix
