/*
 * Checks the whole-number scale between window pixels and the logical pixels that forms work in,
 * and how that scale is chosen for a desktop. One group runs a headless application at a given
 * scale and looks at the presented picture and at where clicks land. The other calls the choosing
 * functions directly with made-up desktop hints, so it needs no display.
 */
#include "Fixture.h"

#include "platform/DesktopScale.h"
#include "platform/Scaling.h"
#include "tests/Enlarged.h"

#include <vector>

using namespace platform;
using tanglepath::test::Enlarged;
using tanglepath::test::LoggingForm;

namespace {

// The scale is set during construction and so is in place before a test creates its first form.
struct Scaled : tanglepath::test::Headless {
    explicit Scaled(int scale) { App.Scale = scale; }
};

} // namespace

// The division rounds towards minus infinity, where C++'s own rounds towards zero. At scale 2, -1
// has to become -1: as 0 it would count as the window's first column, although it lies outside.
TEST(Scaling, WindowPixelsMapDownwardsToLogicalOnes) {
    struct Case {
        int Window;
        int Scale;
        int Logical;
    };
    for (const Case& c : {Case{0, 2, 0},
                          {1, 2, 0},
                          {2, 2, 1},
                          {-1, 2, -1},
                          {-2, 2, -1},
                          {-3, 2, -2},
                          {11, 3, 3},
                          {-1, 4, -1},
                          {7, 1, 7},
                          {-7, 1, -7}}) {
        EXPECT_EQ(ToLogical(c.Window, c.Scale), c.Logical) << c.Window << " at " << c.Scale;
    }
}

// Forms keep their logical 200 x 100 at either scale; only the presented picture grows, to 400 x
// 200 or 600 x 300.
TEST(Scaling, TheWindowShowsTheFrameWithEveryPixelAsABlock) {
    for (int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        Scaled h(scale);
        auto* form = h.App.CreateForm<LoggingForm>();
        // The picture is as large as the button, so it covers it in one colour and the later red
        // pixel stands out.
        form->Button->Canvas().Draw(0, 0, Bitmap(50, 30, Rgb(0, 0, 200)));
        form->Show();
        h.App.RunFor(10);
        EXPECT_EQ(h.Backend.GetWindow(form->Handle()).Options.Width, 200) << "logical size";
        EXPECT_EQ(form->ClientWidth(), 200);
        // One changed pixel later: only a block is presented, and the whole still matches.
        h.Backend.Call(20,
                       [&] { form->Button->Canvas().Draw(49, 29, Bitmap(1, 1, Rgb(255, 0, 0))); });
        h.App.RunFor(20);
        const Bitmap& screen = h.Backend.Screen(form->Handle());
        ASSERT_EQ(screen.Width(), 200 * scale);
        ASSERT_EQ(screen.Height(), 100 * scale);
        EXPECT_EQ(screen.Pixels(), Enlarged(form->Frame(), scale).Pixels());
        // The button starts at (10, 10), so its pixel (49, 29) is (59, 39) in the frame. At scale
        // 2 that becomes the block 118..119 x 78..79, and (119, 79) is its last pixel.
        EXPECT_EQ(screen.At(59 * scale + scale - 1, 39 * scale + scale - 1), Rgb(255, 0, 0));
    }
}

// Positions are divided by 2 before they are compared with the button or with an earlier press.
// 118 becomes 59, the button's last column, and 120 becomes 60, just past it. Presses at 40 and 44
// are 20 and 22, near enough for a double click; 46 becomes 23, which is too far.
TEST(Scaling, ClicksAndDoubleClicksArriveInLogicalPixels) {
    using Log = std::vector<std::string>;
    struct Step {
        int64_t At;
        bool Press;
        int X; // window pixels at scale 2; the button covers 20..119 x 20..79
        int Y;
    };
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        Log Expected;
    };
    const Case cases[] = {
        {"click on the button's first window pixel",
         {{0, true, 20, 20}, {10, false, 20, 20}},
         {"down:left", "click", "up:left"}},
        {"the pixel just left of it is outside", {{0, true, 19, 20}, {10, false, 19, 20}}, {}},
        {"released beyond its right edge: no click",
         {{0, true, 118, 30}, {10, false, 120, 30}},
         {"down:left", "up:left"}},
        {"released just left of the window: outside, no click",
         {{0, true, 20, 20}, {10, false, -1, 20}},
         {"down:left", "up:left"}},
        {"second press 4 window pixels off, 2 logical: a double click",
         {{0, true, 40, 40}, {10, false, 40, 40}, {100, true, 44, 44}, {110, false, 44, 44}},
         {"down:left", "click", "up:left", "down:left", "up:left"}},
        {"second press 6 window pixels off, 3 logical: a new click",
         {{0, true, 40, 40}, {10, false, 40, 40}, {100, true, 46, 40}, {110, false, 46, 40}},
         {"down:left", "click", "up:left", "down:left", "click", "up:left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Scaled h(2);
        auto* form = h.App.CreateForm<LoggingForm>();
        form->Show();
        form->Log.clear();
        for (const Step& s : c.Steps) {
            if (s.Press) {
                h.Backend.Press(s.At, form->Handle(), MouseButton::Left, s.X, s.Y);
            } else {
                h.Backend.Release(s.At, form->Handle(), MouseButton::Left, s.X, s.Y);
            }
        }
        h.App.RunUntil([&] { return !h.Backend.Pending(); }, 10000);
        EXPECT_EQ(form->Log, c.Expected);
    }
}

// GDK_SCALE is asked first, then Xft.dpi, then the display's DPI, and a hint that cannot be used
// passes the choice on. DPI is divided by 96 and rounded: 144 gives 1.5 and so 2, 143 gives 1. The
// result is then lowered until the window fits the work area, but not below 1.
TEST(DesktopScale, TheFirstHintThatNamesAScaleWithinTheWorkArea) {
    struct Case {
        const char* Name;
        // The values are in this order: GDK_SCALE, the X resource text, the display's DPI, the
        // work area's width and height, and the output's own scale. A work area of 0 x 0 sets no
        // limit.
        DesktopHints Hints;
        int Expected;
    };
    // The lines around Xft.dpi show that it is found among other resources, with a tab before its
    // value.
    const char* dpi192 = "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n";
    const Case cases[] = {
        {"nothing said", {}, 1},
        {"GDK_SCALE", {"2", "", 0, 0, 0}, 2},
        {"GDK_SCALE before Xft.dpi", {"1", dpi192, 0, 0, 0}, 1},
        {"GDK_SCALE that is no whole number is ignored", {"1.5", dpi192, 0, 0, 0}, 2},
        {"GDK_SCALE above the largest", {"9", "", 0, 0, 0}, kMaxScale},
        {"Xft.dpi 192", {"", dpi192, 0, 0, 0}, 2},
        {"Xft.dpi 144 gives 2", {"", "Xft.dpi: 144\n", 0, 0, 0}, 2},
        {"Xft.dpi 143 gives 1", {"", "Xft.dpi: 143\n", 0, 0, 0}, 1},
        {"Xft.dpi 288", {"", "Xft.dpi:\t288\n", 0, 0, 0}, 3},
        {"Xft.dpi before the display", {"", "Xft.dpi:\t96\n", 288, 0, 0}, 1},
        {"unreadable Xft.dpi falls to the display", {"", "Xft.dpi:\tbig\n", 200, 0, 0}, 2},
        {"display DPI", {"", "", 150, 0, 0}, 2},
        {"a 282 dpi panel its compositor doubles", {"", "", 282, 0, 0, 2}, 1},
        {"a 288 dpi panel its compositor doubles", {"", "", 288, 0, 0, 2}, 2},
        {"a 400 dpi panel at 1.5", {"", "", 400, 0, 0, 1.5}, 3},
        {"the output's scale leaves GDK_SCALE alone", {"2", "", 0, 0, 0, 2}, 2},
        {"too big for a 1080-line screen", {"3", "", 0, 1920, 1050}, 2},
        {"too big for a 1280 x 800 screen", {"4", "", 0, 1280, 800}, 1},
        {"fits exactly", {"2", "", 0, 1200, 900}, 2},
        {"a screen smaller than the window still gets 1", {"2", "", 0, 500, 400}, 1},
        {"an absurd display DPI says nothing", {"", "", 29440.9, 1280, 1024}, 1},
        {"a negative display DPI says nothing", {"", "", -32512, 1280, 1024}, 1},
        {"an absurd display DPI leaves Xft.dpi", {"", dpi192, 29440.9, 1280, 1024}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The window is 600 x 450 logical pixels. On 1920 x 1050 a scale of 3 would need 1350
        // lines, so 2 with 900 is taken. The output's scale divides only the display's DPI: 282 /
        // 2 is 141 and gives 1, 400 / 1.5 is about 267 and gives 3.
        EXPECT_EQ(ScaleForDesktop(c.Hints, 600, 450), c.Expected);
    }
}

// Both limits belong to the range: 50 and 1000 count, 49.9 and 1000.1 do not.
TEST(DesktopScale, ADisplayDpiCountsOnlyWhenRealScreensCouldReportIt) {
    struct Case {
        double Dpi;
        bool Plausible;
    };
    // The first two are what outputs of no physical size made SDL report.
    for (const Case& c : {Case{29440.9, false},
                          {-32512, false},
                          {0, false},
                          {96, true},
                          {144, true},
                          {192, true},
                          {49.9, false},
                          {50, true},
                          {1000, true},
                          {1000.1, false}}) {
        EXPECT_EQ(IsPlausibleDpi(c.Dpi), c.Plausible) << c.Dpi;
    }
}

// The diagonal value is the one returned, as 192 from 190 and 194 shows. The other two can only
// veto it: 0 or a negative number in either direction gives 0, which ScaleForDesktop takes as
// nothing said. An implausible diagonal gives 0 too, even with both directions positive.
TEST(DesktopScale, TheDisplayDpiNeedsAPhysicalSizeInBothDirections) {
    struct Case {
        double Diagonal;
        double Horizontal;
        double Vertical;
        double Expected;
    };
    for (const Case& c : {Case{96, 96, 96, 96},
                          {192, 190, 194, 192},
                          {29440.9, 32512, 32512, 0},
                          {144, 144, -32512, 0},
                          {144, 0, 144, 0},
                          {0, 0, 0, 0}}) {
        EXPECT_EQ(DisplayDpi(c.Diagonal, c.Horizontal, c.Vertical), c.Expected)
            << c.Diagonal << " " << c.Horizontal << " " << c.Vertical;
    }
}
