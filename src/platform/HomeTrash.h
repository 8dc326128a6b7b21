#pragma once

#include <optional>
#include <string>

#include "platform/FileSystem.h"

namespace orphanix {

// Moves a file into the freedesktop home trash `trashFolder` (its files/ and info/
// exist) when both are on one disk: the information file, naming where the file
// was, is written first and the file is then renamed in, under its own name or the
// first free "name-0001" form. A move killed in between leaves at most an
// information file without its file, never a trashed file whose origin is lost.
// std::nullopt when this way does not apply (another disk, no such trash, a name
// too long for it): the caller then takes the platform's own way.
std::optional<FileOpResult> MoveToHomeTrash(const std::string& file,
                                            const std::string& trashFolder);

}  // namespace orphanix
