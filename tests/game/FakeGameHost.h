#pragma once

#include "game/GameHost.h"
#include "game/SnakeGame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gametest {

enum class HostCall {
    TimerInterval,
    TimerEnabled,
    TimerDisabled,
    ShowScore,
    Background,
    Sprites,
    GameOver,
    RecordScore,
};

// One call the game made, with what the game looked like at that moment.
struct HostEvent {
    HostCall Call;
    int32_t HeadX = -1;
    int32_t HeadY = -1;
    int32_t Length = 0;
    int32_t PrizeCount = 0;
    bool TimerRunning = false;
};

// Records every call. The timer keeps the platform timer's rules: writing the value it already
// holds changes nothing; a new interval while running, or enabling a stopped timer, starts a
// fresh period, counted in Restarts.
class FakeGameHost : public game::GameHost {
public:
    // The game whose state is captured with each call.
    void Watch(const game::SnakeGame& game) { game_ = &game; }

    int32_t TimerInterval() const override { return Interval; }
    void SetTimerInterval(int32_t milliseconds) override;
    bool TimerEnabled() const override { return Enabled; }
    void SetTimerEnabled(bool enabled) override;
    void ShowScore(const std::string& text) override;
    void DrawBoardBackground() override { Record(HostCall::Background); }
    void DrawBoardSprites() override { Record(HostCall::Sprites); }
    void DrawGameOver() override { Record(HostCall::GameOver); }
    void RecordScore() override { Record(HostCall::RecordScore); }
    int64_t WallClockSeconds() const override { return Seconds; }

    // The calls alone, in order.
    std::vector<HostCall> CallKinds() const;
    int Count(HostCall call) const;

    // A timer as the window definition leaves it: running at 150 ms.
    int32_t Interval = 150;
    bool Enabled = true;
    int Restarts = 0;
    std::string ScoreText;
    int64_t Seconds = 0;
    std::vector<HostEvent> Calls;

private:
    void Record(HostCall call);

    const game::SnakeGame* game_ = nullptr;
};

} // namespace gametest
