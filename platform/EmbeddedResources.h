#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// A file compiled into the executable, found by its resource name.
struct EmbeddedResource {
    const char* Name;
    const unsigned char* Data;
    std::size_t Size;
};

// Defined by the generated table of the assets library.
extern const EmbeddedResource kEmbeddedResources[];
extern const std::size_t kEmbeddedResourceCount;

// The resource of that name, or nullptr.
const EmbeddedResource* FindResource(std::string_view name);

} // namespace platform
