/*
 * Checks the arithmetic that centres a window over its owner and then pulls it into a work area.
 * It is a pure function of rectangles and sizes, so no backend or loop is needed.
 */
#include "platform/ModalPlacement.h"

#include <gtest/gtest.h>

using platform::PlaceOver;
using platform::Rect;

TEST(ModalPlacement, CentresOverTheOwnerInsideTheWorkArea) {
    struct Case {
        const char* Name;
        Rect Owner;
        int Width;
        int Height;
        Rect Work;
        Rect Expected;
    };
    const Rect screen{0, 0, 1920, 1080};
    // Halves round toward the smaller coordinate even when negative: 300 + (100 - 201) / 2 gives
    // 249, where truncation would give 250. Clamping comes second: 1700 + 50 = 1750 is pulled back
    // to 1920 - 200 = 1720. When the window does not fit, left and top win: 800 in a 640 wide area
    // starts at 10, not at -150. An empty work area turns clamping off.
    const Case cases[] = {
        {"centred", {100, 50, 500, 400}, 200, 100, screen, {250, 200, 200, 100}},
        {"an odd difference rounds up and left",
         {0, 0, 501, 401},
         200,
         100,
         screen,
         {150, 150, 200, 100}},
        {"a window wider than its owner",
         {300, 300, 100, 100},
         201,
         101,
         screen,
         {249, 299, 201, 101}},
        {"pulled in at the right and bottom",
         {1700, 900, 300, 300},
         200,
         200,
         screen,
         {1720, 880, 200, 200}},
        {"pulled in at the left and top",
         {-200, -100, 300, 300},
         200,
         200,
         screen,
         {0, 0, 200, 200}},
        {"a work area below a panel",
         {0, 0, 200, 200},
         100,
         100,
         {0, 32, 1920, 1048},
         {50, 50, 100, 100}},
        {"a panel on the left of a second screen",
         {1920, 0, 400, 300},
         300,
         200,
         {1990, 0, 1920, 1080},
         {1990, 50, 300, 200}},
        {"larger than the work area keeps its top left on it",
         {0, 0, 400, 300},
         800,
         600,
         {10, 20, 640, 480},
         {10, 20, 800, 600}},
        {"no work area known: only centred",
         {1700, 900, 300, 300},
         200,
         200,
         {},
         {1750, 950, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PlaceOver(c.Owner, c.Width, c.Height, c.Work), c.Expected);
    }
}
