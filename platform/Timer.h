#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Application;
class Form;

// A window's timer. It counts from the moment it is made, but its ticks are delivered only by
// a running message loop (the main one or a modal one). A late loop gets one tick, not a burst.
class Timer {
public:
    Timer(Form& owner, int interval, bool enabled);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    // Writing the value already held changes nothing, so a running period is not restarted.
    // Enabling starts a fresh period; a new interval on an enabled timer restarts the countdown.
    void SetEnabled(bool enabled);
    void SetInterval(int interval);

    std::function<void()> OnTimer;

    // For the message loop.
    bool Armed() const { return enabled_ && interval_ > 0; }
    int64_t Deadline() const { return deadline_; }
    void Fire(int64_t now);

private:
    void Restart();

    Application& app_;
    int interval_;
    bool enabled_;
    int64_t deadline_ = 0;
};

} // namespace platform
