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

}  // namespace orphanix::bench
