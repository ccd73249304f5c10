#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// The one exception type of the window-system layer: a missing resource, a bad bitmap, a
// backend that cannot start.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace platform
