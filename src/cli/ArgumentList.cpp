// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentList.h"

#include <filesystem>
#include <system_error>

#include "platform/StdFileSystem.h"

namespace orphanix {

// Reads the command line one argument at a time. Look works out the next step without changing
// anything, and Take carries it out, so AtEnd can ask freely. A value attached with '=' waits in
// `attachedValue_` until TakeValue fetches it; the next Take throws if nobody did.
ArgumentList::Next ArgumentList::Look() const {
    Next next;
    next.optionsEnded = optionsEnded_;
    std::size_t position = next_;
    if (!next.optionsEnded && position < arguments_.size() && arguments_[position] == "--") {
        next.optionsEnded = true;
        ++position;
    }
    next.following = position + 1;
    if (position >= arguments_.size()) {
        next.following = position;
        return next;
    }
    const std::string& argument = arguments_[position];
    // After "--" nothing is split at '=': "--a=b" is then a plain argument.
    if (next.optionsEnded) {
        next.text = argument;
        return next;
    }
    const std::size_t equals = argument.find('=');
    // Only the first '=' splits: "--name=a=b" gives the option "--name" and the value "a=b".
    if (argument.starts_with("--") && equals != std::string::npos) {
        next.text = argument.substr(0, equals);
        next.attachedValue = argument.substr(equals + 1);
        return next;
    }
    next.text = argument;
    return next;
}

bool ArgumentList::AtEnd() const {
    // A value still waiting counts as not at the end, so that the following Take reports it.
    return !attachedValue_ && !Look().text;
}

std::string ArgumentList::Take() {
    if (attachedValue_) {
        throw UsageError{lastOption_ + " takes no value"};
    }
    Next next = Look();
    if (!next.text) {
        throw UsageError{"an argument is missing"};
    }
    next_ = next.following;
    optionsEnded_ = next.optionsEnded;
    attachedValue_ = std::move(next.attachedValue);
    if (!optionsEnded_) {
        lastOption_ = *next.text;
    }
    return std::move(*next.text);
}

std::optional<std::string> ArgumentList::TakeValue() {
    if (attachedValue_) {
        std::optional<std::string> value = std::move(attachedValue_);
        // Moving from an optional leaves it engaged, so without the reset the value would seem to
        // be waiting still.
        attachedValue_.reset();
        return value;
    }
    if (next_ >= arguments_.size()) {
        return std::nullopt;
    }
    // The argument is taken as it stands, even one that begins with "--".
    return arguments_[next_++];
}

std::string ArgumentList::RequireValue(const std::string& option) {
    auto value = TakeValue();
    if (!value) {
        throw UsageError{option + " needs a value"};
    }
    return *value;
}

SessionKind KindArgument(const std::string& name) {
    const auto kind = KindFromName(name);
    if (!kind) {
        throw UsageError{"unknown session kind \"" + name + "\" (use ses, sesx, xml, rpp or veg)"};
    }
    return *kind;
}

std::string AbsolutePathText(const std::string& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(ToNativePath(path), error);
    if (error) {
        return path;
    }
    // Normalising works on the text alone: ".." is resolved without following links.
    return FromNativePath(absolute.lexically_normal());
}

std::string CurrentFolderText() {
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return error ? std::string() : FromNativePath(current);
}

}  // namespace orphanix
