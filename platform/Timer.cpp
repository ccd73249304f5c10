#include "platform/Timer.h"

#include "platform/Application.h"
#include "platform/Form.h"

namespace platform {

Timer::Timer(Form& owner, int interval, bool enabled)
    : app_(owner.App()), interval_(interval), enabled_(enabled) {
    Restart();
    app_.AddTimer(this);
}

Timer::~Timer() {
    app_.RemoveTimer(this);
}

void Timer::Restart() {
    deadline_ = app_.Now() + interval_;
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    enabled_ = enabled;
    if (enabled_) {
        Restart();
    }
}

void Timer::SetInterval(int interval) {
    if (interval == interval_) {
        return;
    }
    interval_ = interval;
    if (enabled_) {
        Restart();
    }
}

void Timer::Fire(int64_t now) {
    // Keep the phase when on time; after a stall, count the next period from now, so a late
    // loop sees a single tick.
    deadline_ += interval_;
    if (deadline_ <= now) {
        deadline_ = now + interval_;
    }
    if (OnTimer) {
        OnTimer();
    }
}

} // namespace platform
