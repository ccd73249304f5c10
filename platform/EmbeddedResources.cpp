/*
 * Finds an embedded file by exact, case-sensitive name in a linear scan; the first match wins.
 */
#include "platform/EmbeddedResources.h"

namespace platform {

const EmbeddedResource* FindResource(std::string_view name) {
    for (std::size_t i = 0; i < kEmbeddedResourceCount; ++i) {
        if (name == kEmbeddedResources[i].Name) {
            return &kEmbeddedResources[i];
        }
    }
    return nullptr;
}

} // namespace platform
