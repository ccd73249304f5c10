/*
 * Logs the calls a game makes to its host, each with a snapshot of the watched game, so that tests
 * can check their order and number. The two timer setters also keep a small timer model. They log
 * first and change Interval or Enabled afterwards, so TimerRunning in an event is the state before
 * that call.
 */
#include "tests/game/FakeGameHost.h"

#include <algorithm>

namespace gametest {

void FakeGameHost::SetTimerInterval(int32_t milliseconds) {
    Record(HostCall::TimerInterval);
    if (milliseconds == Interval) {
        return;
    }
    Interval = milliseconds;
    if (Enabled) {
        ++Restarts;
    }
}

void FakeGameHost::SetTimerEnabled(bool enabled) {
    Record(enabled ? HostCall::TimerEnabled : HostCall::TimerDisabled);
    if (enabled == Enabled) {
        return;
    }
    Enabled = enabled;
    if (Enabled) {
        ++Restarts;
    }
}

void FakeGameHost::ShowScore(const std::string& text) {
    Record(HostCall::ShowScore);
    ScoreText = text;
}

std::vector<HostCall> FakeGameHost::CallKinds() const {
    std::vector<HostCall> kinds;
    for (const HostEvent& event : Calls) {
        kinds.push_back(event.Call);
    }
    return kinds;
}

int FakeGameHost::Count(HostCall call) const {
    return static_cast<int>(std::count_if(Calls.begin(), Calls.end(),
                                          [call](const HostEvent& e) { return e.Call == call; }));
}

void FakeGameHost::Record(HostCall call) {
    HostEvent event{call};
    event.TimerRunning = Enabled;
    // Without a watched game, or at Length 0 where the head index would be -1, the event keeps its
    // default position and counts.
    if (game_ != nullptr && game_->Length > 0) {
        event.HeadX = game_->SegX[game_->Length - 1];
        event.HeadY = game_->SegY[game_->Length - 1];
        event.Length = game_->Length;
        event.PrizeCount = game_->PrizeCount;
    }
    Calls.push_back(event);
}

} // namespace gametest
