/*
 * Feeds recorded strokes to the gesture recogniser and checks whether each is a tap, a drag or a
 * swipe, and at which point a swipe is reported. The first point goes to Begin, those between to
 * Move and the last to End, since a direction may come from either Move or End but only once per
 * stroke. The table sits on both sides of each threshold, so changing a limit in the recogniser
 * shows up as a failing pair.
 */
#include "platform/Gesture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using platform::GestureRecogniser;
using Direction = GestureRecogniser::Direction;
using Stroke = GestureRecogniser::Stroke;

namespace {

struct Point {
    int X, Y;
    int64_t Ms;
};

struct Case {
    std::string Name;
    std::vector<Point> Points; // the first goes down, the last lifts
    Stroke Expected;
    Direction Swiped;
    int SwipedAt; // index of the point that completes the swipe, -1 for none
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

class Strokes : public testing::TestWithParam<Case> {};

TEST_P(Strokes, AreToldApart) {
    const Case& c = GetParam();
    GestureRecogniser gesture;
    gesture.Begin(c.Points[0].X, c.Points[0].Y, c.Points[0].Ms);
    Direction swiped = Direction::None;
    int swipedAt = -1;
    // Stops before the last point, which belongs to End. Writing i + 1 avoids subtracting from an
    // unsigned size; a two-point stroke makes no Move at all.
    for (std::size_t i = 1; i + 1 < c.Points.size(); ++i) {
        const Direction d = gesture.Move(c.Points[i].X, c.Points[i].Y, c.Points[i].Ms);
        if (d != Direction::None) {
            EXPECT_EQ(swipedAt, -1) << "a stroke swipes once";
            swiped = d;
            swipedAt = static_cast<int>(i);
        }
    }
    const Point& last = c.Points.back();
    Direction atEnd = Direction::None;
    EXPECT_EQ(gesture.End(last.X, last.Y, last.Ms, atEnd), c.Expected);
    if (atEnd != Direction::None) {
        // A swipe already reported by Move must not be reported again at the lift.
        EXPECT_EQ(swipedAt, -1);
        swiped = atEnd;
        swipedAt = static_cast<int>(c.Points.size()) - 1;
    }
    EXPECT_EQ(swiped, c.Swiped);
    EXPECT_EQ(swipedAt, c.SwipedAt);
    EXPECT_FALSE(gesture.Active());
}

// Limits the cases pin down: 8 pixels on either axis is still a tap and 9 a drag; 24 along
// completes a swipe and 23 does not; 30 along with 15 across passes and with 16 fails; 400 ms
// passes and 401 fails. Time counts from the first point: TooSlow covers its last 35 pixels in 101
// ms and is still refused. The closing lambda names the tests, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Gesture, Strokes,
    testing::Values(
        Case{"StillFinger", {{100, 100, 0}, {100, 100, 90}}, Stroke::Tap, Direction::None, -1},
        Case{"LongPressIsATapToo",
             {{100, 100, 0}, {100, 100, 2000}},
             Stroke::Tap,
             Direction::None,
             -1},
        Case{"RollWithinTheSlop",
             {{100, 100, 0}, {108, 92, 40}, {104, 96, 80}},
             Stroke::Tap,
             Direction::None,
             -1},
        Case{"JustPastTheSlop",
             {{100, 100, 0}, {109, 100, 40}, {100, 100, 80}},
             Stroke::Drag,
             Direction::None,
             -1},
        Case{"SwipeUpCompletesMidStroke",
             {{100, 200, 0}, {100, 190, 20}, {101, 176, 40}, {102, 140, 60}, {102, 130, 80}},
             Stroke::Swipe,
             Direction::Up,
             2},
        Case{"SwipeDown",
             {{100, 100, 0}, {100, 124, 50}, {100, 160, 90}},
             Stroke::Swipe,
             Direction::Down,
             1},
        Case{"SwipeLeft",
             {{100, 100, 0}, {70, 105, 50}, {60, 105, 90}},
             Stroke::Swipe,
             Direction::Left,
             1},
        Case{"SwipeRightOnlyAtTheLift",
             {{100, 100, 0}, {110, 100, 30}, {130, 101, 60}},
             Stroke::Swipe,
             Direction::Right,
             2},
        Case{"ShortOfTheDistance",
             {{100, 100, 0}, {123, 100, 50}, {123, 100, 60}},
             Stroke::Drag,
             Direction::None,
             -1},
        Case{"TwiceAsFarAlongAsAcrossIsEnough",
             {{100, 100, 0}, {130, 115, 50}, {130, 115, 60}},
             Stroke::Swipe,
             Direction::Right,
             1},
        Case{"DiagonalIsNoSwipe",
             {{100, 100, 0}, {130, 116, 50}, {140, 121, 60}},
             Stroke::Drag,
             Direction::None,
             -1},
        Case{"TooSlow",
             {{100, 100, 0}, {105, 100, 300}, {140, 100, 401}, {150, 100, 420}},
             Stroke::Drag,
             Direction::None,
             -1},
        Case{"AtTheTimeLimit",
             {{100, 100, 0}, {105, 100, 300}, {140, 100, 400}},
             Stroke::Swipe,
             Direction::Right,
             2},
        Case{"BackWhereItStartedAfterASwipe",
             {{100, 100, 0}, {100, 60, 50}, {100, 100, 150}},
             Stroke::Swipe,
             Direction::Up,
             1}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.Name; });

TEST(Gesture, MovesWithoutAStrokeSayNothing) {
    GestureRecogniser gesture;
    // A hundred pixels in 10 ms would be a swipe within a stroke; with no Begin it must give
    // nothing. The last check repeats this after End.
    EXPECT_EQ(gesture.Move(100, 0, 10), Direction::None);
    gesture.Begin(0, 0, 0);
    Direction d;
    gesture.End(0, 0, 10, d);
    EXPECT_EQ(gesture.Move(0, 100, 20), Direction::None) << "after the lift";
}

} // namespace
