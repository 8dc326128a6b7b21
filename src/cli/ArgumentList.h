#pragma once

#include <optional>
#include <string>
#include <vector>

#include "readers/SessionKind.h"

namespace orphanix {

// Walks command-line arguments: options with or without a value, then operands.
class ArgumentList {
  public:
    explicit ArgumentList(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    bool AtEnd() const { return next_ >= arguments_.size(); }
    const std::string& Peek() const { return arguments_[next_]; }
    std::string Take() { return arguments_[next_++]; }

    // The value that follows `option`; a usage error when the arguments end first.
    std::string RequireValue(const std::string& option);

    // The value that follows an option; std::nullopt when the arguments end first.
    std::optional<std::string> TakeValue() {
        if (AtEnd()) {
            return std::nullopt;
        }
        return Take();
    }

  private:
    std::vector<std::string> arguments_;
    std::size_t next_ = 0;
};

// Thrown for a command line that cannot be run; the text names the fault.
struct UsageError {
    std::string text;
};

// The session kind that a --kind value names; a usage error for any other text.
SessionKind KindArgument(const std::string& name);

// A relative folder or file given on the command line, made absolute against the
// current folder (which is otherwise left alone).
std::string AbsolutePathText(const std::string& path);

}  // namespace orphanix
