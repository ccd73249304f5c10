/*
 * Owns the descriptors it opens: each stays listed until Close or the destructor releases it.
 */
#include "platform/backends/sdl/PadFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

PadFiles::~PadFiles() {
    for (int descriptor : descriptors_) {
        ::close(descriptor);
    }
}

int PadFiles::Open(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0) {
        descriptors_.push_back(descriptor);
    }
    return descriptor;
}

void PadFiles::Close(int descriptor) {
    // Closes only a descriptor found in the list, so the -1 of a failed Open is ignored.
    if (std::erase(descriptors_, descriptor) != 0) {
        ::close(descriptor);
    }
}

void PadFiles::Drain() {
    char buffer[1024];
    for (int descriptor : descriptors_) {
        // O_NONBLOCK makes read fail once a file is empty, which ends the loop instead of
        // blocking.
        while (::read(descriptor, buffer, sizeof buffer) > 0) {
        }
    }
}

} // namespace platform
