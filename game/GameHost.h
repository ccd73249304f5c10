#pragma once

#include <cstdint>
#include <string>

namespace game {

// Everything the game needs from the window that hosts it. The main window implements it;
// tests use a recording fake.
class GameHost {
public:
    virtual ~GameHost() = default;

    // The tick timer. Its interval is the game's only speed. Writing the value the timer
    // already holds changes nothing; a different interval restarts the countdown.
    virtual int32_t TimerInterval() const = 0;
    virtual void SetTimerInterval(int32_t milliseconds) = 0;
    virtual bool TimerEnabled() const = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;

    // The score read-out.
    virtual void ShowScore(const std::string& text) = 0;

    // Board drawing: the background alone (start of a game, and the first stage of every
    // frame), the sprites of the current state (second stage of a frame), and the game-over
    // picture.
    virtual void DrawBoardBackground() = 0;
    virtual void DrawBoardSprites() = 0;
    virtual void DrawGameOver() = 0;

    // The last step of the end of a game: asks for a name when the result earns a place, then
    // enters it in the table.
    virtual void RecordScore() = 0;

    // Wall-clock time in whole seconds; seeds the random generator at every new game.
    virtual int64_t WallClockSeconds() const = 0;
};

} // namespace game
