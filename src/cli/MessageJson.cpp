// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MessageJson.h"

namespace orphanix {

// Writes the messages, in their order, as one complete array value, so the caller can put it right
// after a Key; an empty list gives [].
void WriteMessages(JsonWriter& json, const std::vector<Message>& messages) {
    json.BeginArray();
    for (const auto& message : messages) {
        json.BeginObject();
        json.Key("title").String(message.title);
        json.Key("text").String(message.text);
        json.Key("icon").String(IconName(message.icon));
        json.Key("buttons").String(ButtonsName(message.buttons));
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace orphanix
