// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace orphanix::bench {

// Generated session files of about `size` bytes, shaped like real ones: many media
// references among much larger runs of lines (or bytes) the readers pass over.
std::string ReaperProject(std::size_t size);
std::string SesxSession(std::size_t size);
std::string AuditionXmlSession(std::size_t size);
std::string VegasProject(std::size_t size);
std::string BinarySession(std::size_t size);

// Sessions whose one reference is a line of `count` "&amp;" entities (the
// absolutePath and relativePath of a SESX file element; an Audition XML path line).
std::string SesxSessionWithEntityLine(std::size_t count);
std::string AuditionXmlSessionWithEntityLine(std::size_t count);

// `count` "&amp;" entities in a row.
std::string EntityRun(std::size_t count);

}  // namespace orphanix::bench
