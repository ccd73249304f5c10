#pragma once

#include <span>
#include <string>
#include <vector>

namespace platform {

// Device files of pads opened a second time, only to wake a wait: the kernel gives every open
// file of an input device its own copy of the device's events, so readiness here means the pad
// did something, and SDL still reads its own copy.
class PadFiles {
public:
    PadFiles() = default;
    ~PadFiles();
    PadFiles(const PadFiles&) = delete;
    PadFiles& operator=(const PadFiles&) = delete;

    // Opens `path` for reading without blocking; returns the descriptor, or -1.
    int Open(const std::string& path);
    void Close(int descriptor);
    std::span<const int> Descriptors() const { return descriptors_; }
    // Reads away what the files hold, so that they wake the next wait only for new events.
    void Drain();

private:
    std::vector<int> descriptors_;
};

} // namespace platform
