#pragma once

#include <cstdint>

namespace platform {

// Tells a swipe from a tap in one finger's stroke on a touch screen, from the points it went
// through (logical pixels of the window) and the times it reached them. Knows nothing of what
// either does.
class GestureRecogniser {
public:
    enum class Direction { None, Left, Up, Right, Down };
    enum class Stroke {
        Tap,   // the finger stayed where it went down
        Swipe, // a short, quick stroke mostly in one direction
        Drag,  // anything else: it moved, but slowly, far or askew
    };

    // How far a finger may wander and still tap, as a click allows the mouse a few pixels.
    static constexpr int kTapSlop = 8;
    // A swipe covers at least this distance along its main axis, within kSwipeMs of going
    // down, at least twice as far along that axis as across it.
    static constexpr int kSwipeDistance = 24;
    static constexpr int64_t kSwipeMs = 400;

    void Begin(int x, int y, int64_t timeMs);
    // The direction once, at the first point that completes a swipe; None otherwise.
    Direction Move(int x, int y, int64_t timeMs);
    // What the stroke was, ending at this point; a swipe that completes only here says its
    // direction here too.
    Stroke End(int x, int y, int64_t timeMs, Direction& completed);

    bool Active() const { return active_; }
    int StartX() const { return startX_; }
    int StartY() const { return startY_; }

private:
    Direction Classify(int x, int y, int64_t timeMs) const;

    bool active_ = false;
    bool swiped_ = false;
    bool wandered_ = false;
    int startX_ = 0;
    int startY_ = 0;
    int64_t startMs_ = 0;
};

} // namespace platform
