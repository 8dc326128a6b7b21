// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "readers/SessionKind.h"

namespace orphanix {

// Walks command-line arguments: options with or without a value, then operands.
// "--name=value" is the option "--name" with its value attached (RequireValue and
// TakeValue hand it out). A lone "--" ends the options: it is passed over, and every
// argument after it is an operand as it stands, even one that begins with '-'
// (OptionsEnded() tells a command so), and it means what it would mean without
// "--": a SESSION name is a name in FOLDER.
class ArgumentList {
  public:
    explicit ArgumentList(std::vector<std::string> arguments) : arguments_(std::move(arguments)) {}

    bool AtEnd() const;
    // What Take() would return; empty at the end.
    std::string Peek() const { return Look().text.value_or(std::string()); }
    // The next option or operand. A usage error when the option before it was
    // given a value ("--all=yes") that it does not take.
    std::string Take();
    // Whether the argument taken last came after "--": an operand, whatever it holds.
    bool OptionsEnded() const { return optionsEnded_; }

    // The value of `option`: its attached value, or the argument that follows (taken
    // as it is, even when it begins with '-'); a usage error when there is none.
    std::string RequireValue(const std::string& option);

    // The value of the option just taken; std::nullopt when there is none.
    std::optional<std::string> TakeValue();

  private:
    struct Next {
        std::optional<std::string> text;  // std::nullopt at the end
        std::optional<std::string> attachedValue;
        std::size_t following = 0;  // the position after it
        bool optionsEnded = false;
    };
    Next Look() const;

    std::vector<std::string> arguments_;
    std::size_t next_ = 0;
    bool optionsEnded_ = false;
    std::string lastOption_;
    std::optional<std::string> attachedValue_;
};

// Thrown for a command line that cannot be run; the text names the fault.
struct UsageError {
    std::string text;
};

// The session kind that a --kind value names; a usage error for any other text.
SessionKind KindArgument(const std::string& name);

// A relative folder or file given on the command line, made absolute against the
// current folder (which is otherwise left alone), in lexical normal form.
std::string AbsolutePathText(const std::string& path);

// The process's current folder, absolute. The command line is the one place that
// asks for it: the window's start folder, and the base of relative operands.
std::string CurrentFolderText();

}  // namespace orphanix
