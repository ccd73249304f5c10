/*
 * Classifies one stroke from its start point and time, with Begin called first, then Move for the
 * points on the way and End last. Flags set along the way decide the final kind, a swipe taking
 * precedence over wandering.
 */
#include "platform/Gesture.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

void GestureRecogniser::Begin(int x, int y, int64_t timeMs) {
    active_ = true;
    swiped_ = false;
    wandered_ = false;
    startX_ = x;
    startY_ = y;
    startMs_ = timeMs;
}

GestureRecogniser::Direction GestureRecogniser::Classify(int x, int y, int64_t timeMs) const {
    if (timeMs - startMs_ > kSwipeMs) {
        return Direction::None;
    }
    const int dx = x - startX_;
    const int dy = y - startY_;
    const int along = std::max(std::abs(dx), std::abs(dy));
    const int across = std::min(std::abs(dx), std::abs(dy));
    // In time, 30 along and 10 across is a swipe; 30 along and 16 across is not, since 30 is less
    // than 32.
    if (along < kSwipeDistance || along < 2 * across) {
        return Direction::None;
    }
    if (std::abs(dx) > std::abs(dy)) {
        return dx > 0 ? Direction::Right : Direction::Left;
    }
    return dy > 0 ? Direction::Down : Direction::Up;
}

GestureRecogniser::Direction GestureRecogniser::Move(int x, int y, int64_t timeMs) {
    if (!active_) {
        return Direction::None;
    }
    if (std::abs(x - startX_) > kTapSlop || std::abs(y - startY_) > kTapSlop) {
        // Stays set until the next Begin: a finger that returns to its start no longer counts as a
        // tap.
        wandered_ = true;
    }
    if (swiped_) {
        return Direction::None;
    }
    const Direction direction = Classify(x, y, timeMs);
    swiped_ = direction != Direction::None;
    return direction;
}

GestureRecogniser::Stroke GestureRecogniser::End(int x, int y, int64_t timeMs,
                                                 Direction& completed) {
    completed = active_ ? Move(x, y, timeMs) : Direction::None;
    active_ = false;
    if (swiped_) {
        return Stroke::Swipe;
    }
    return wandered_ ? Stroke::Drag : Stroke::Tap;
}

} // namespace platform
