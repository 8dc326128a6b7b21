// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "cli/JsonWriter.h"
#include "common/MessageBox.h"

namespace orphanix {

// Message boxes as the command line reports them: [{"title","text","icon","buttons"}].
void WriteMessages(JsonWriter& json, const std::vector<Message>& messages);

}  // namespace orphanix
