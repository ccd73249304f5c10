#include "Fixture.h"

#include "platform/Damage.h"
#include "platform/Label.h"
#include "platform/TileRegion.h"

#include <random>
#include <utility>
#include <vector>

using namespace platform;
using tanglepath::test::Headless;

namespace {

std::vector<Rect> RegionRects(int width, int height, const std::vector<Rect>& added) {
    TileRegion region;
    region.Reset(width, height);
    for (const Rect& area : added) {
        region.Add(area);
    }
    std::vector<Rect> rects;
    region.Rects(rects);
    return rects;
}

} // namespace

TEST(TileRegion, KeepsFarApartAreasApartAndJoinsTilesIntoRectangles) {
    constexpr int T = TileRegion::kTile;
    struct Case {
        const char* Name;
        std::vector<Rect> Added;
        std::vector<Rect> Expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel: its tile", {{T + 3, 2 * T + 5, 1, 1}}, {{T, 2 * T, T, T}}},
        {"a cell across four tiles", {{T - 5, T - 5, 10, 10}}, {{0, 0, 2 * T, 2 * T}}},
        {"head and tail far apart stay two",
         {{0, 0, 10, 10}, {20 * T, 20 * T, 10, 10}},
         {{0, 0, T, T}, {20 * T, 20 * T, T, T}}},
        {"an L: a run that differs from the one above starts anew",
         {{0, 0, T, 3 * T}, {0, 2 * T, 3 * T, T}},
         {{0, 0, T, 2 * T}, {0, 2 * T, 3 * T, T}}},
        {"clipped to the window, partial tiles at the far edges",
         {{-50, -50, 1000, 1000}},
         {{0, 0, 600, 450}}},
        {"outside the window: nothing", {{600, 0, 10, 10}, {-10, -10, 10, 10}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(RegionRects(600, 450, c.Added), c.Expected);
    }
}

TEST(TileRegion, ClearEmptiesIt) {
    TileRegion region;
    region.Reset(100, 100);
    region.Add({5, 5, 80, 80});
    EXPECT_FALSE(region.Empty());
    region.Clear();
    EXPECT_TRUE(region.Empty());
    std::vector<Rect> rects{{1, 1, 1, 1}};
    region.Rects(rects);
    EXPECT_TRUE(rects.empty());
}

TEST(TakeDamage, FindsExactlyWhatDiffersAndCatchesUp) {
    Bitmap shown(40, 30, Rgb(1, 1, 1));
    Bitmap frame = shown;
    frame.Set(3, 4, Rgb(9, 9, 9));
    frame.Set(30, 5, Rgb(9, 9, 9));  // same run of rows, far to the right
    frame.Set(10, 20, Rgb(9, 9, 9)); // a run of its own below an unchanged row
    std::vector<Rect> damage;
    TakeDamage(frame, shown, {0, 0, 40, 30}, damage);
    EXPECT_EQ(damage, (std::vector<Rect>{{3, 4, 28, 2}, {10, 20, 1, 1}}));
    EXPECT_EQ(shown.Pixels(), frame.Pixels());

    damage.clear();
    TakeDamage(frame, shown, {0, 0, 40, 30}, damage);
    EXPECT_TRUE(damage.empty()) << "nothing differs any more";

    frame.Set(0, 0, Rgb(7, 7, 7));
    TakeDamage(frame, shown, {1, 1, 39, 29}, damage);
    EXPECT_TRUE(damage.empty()) << "only the area asked about is compared";
    EXPECT_EQ(shown.At(0, 0), Rgb(1, 1, 1));
}

namespace {

// A board image with a transparent label over it, as the main window has.
struct BoardWindow {
    Form* Window;
    Image* Board;
    Label* Score;

    explicit BoardWindow(Application& app) {
        Window = app.CreateForm<Form>("Damage", 120, 90);
        Board = Window->Create<Image>(nullptr, Rect{7, 5, 100, 80});
        Score = Window->Create<Label>(nullptr, Rect{20, 30, 50, 13});
        Score->Transparent = true;
        Score->SetCaption("0");
    }
};

} // namespace

// Drawing on an image marks only the tiles whose drawings changed; the window presents only
// what differs from what it shows. Whatever the drawings, the window must show what a window
// that repaints its whole picture every time shows.
TEST(Damage, WhatTheWindowShowsIsAFullRepaintAfterEveryFrame) {
    Headless h;
    BoardWindow tracked(h.App);
    BoardWindow reference(h.App);
    Bitmap background(100, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 100; ++x) {
            background.Set(x, y, Rgb(static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 3), 40));
        }
    }
    const Bitmap sprites[] = {Bitmap(10, 10, Rgb(255, 0, 0)), Bitmap(10, 10, Rgb(0, 255, 0)),
                              Bitmap(3, 17, Rgb(0, 0, 255))};
    tracked.Board->Canvas().Draw(0, 0, background);
    reference.Board->SetPicture(background);
    tracked.Window->Show();
    reference.Window->Show();
    h.App.RunFor(10);

    // What the picture must hold, drawn with plain copies.
    Bitmap model = background;
    // Sprites at places that repeat, as a snake's cells do from tick to tick: on the tile grid,
    // where a sprite covers a tile whole, and half a cell off it.
    std::mt19937 random(7);
    for (int frame = 0; frame < 400; ++frame) {
        h.Backend.Call(h.App.Now() + 2, [&, frame] {
            // A tick's pattern: the background, then sprites, some beyond the edges; now and
            // then the background itself changes.
            if (frame % 50 == 49) {
                background.Set(frame % 100, 40, Rgb(0, 0, 0));
            }
            tracked.Board->Canvas().Draw(0, 0, background);
            model.Draw(0, 0, background);
            const int count = static_cast<int>(random() % 6);
            for (int i = 0; i < count; ++i) {
                const int off = random() % 2 == 0 ? 0 : 5;
                const int x = static_cast<int>(random() % 12) * 10 - off;
                const int y = static_cast<int>(random() % 10) * 10 - off;
                const Bitmap& sprite = sprites[random() % 3];
                tracked.Board->Canvas().Draw(x, y, sprite);
                model.Draw(x, y, sprite);
            }
            reference.Board->SetPicture(model);
            // Read before the window settles, the picture is already the one drawn.
            if (frame % 3 == 0) {
                EXPECT_EQ(std::as_const(*tracked.Board).Picture().Pixels(), model.Pixels())
                    << "frame " << frame << ", before the settle";
            }
            if (frame % 37 == 0) {
                tracked.Score->SetCaption(std::to_string(frame));
                reference.Score->SetCaption(std::to_string(frame));
            }
        });
        h.App.RunFor(2);
        ASSERT_EQ(tracked.Board->Picture().Pixels(), model.Pixels()) << "frame " << frame;
        ASSERT_EQ(h.Backend.Screen(tracked.Window->Handle()).Pixels(),
                  h.Backend.Screen(reference.Window->Handle()).Pixels())
            << "frame " << frame;
    }
}

TEST(Damage, ChangesBehindTheCanvasStillReachTheWindow) {
    // The canvas redraws a repeated background only where it drew since; a change to the
    // background bitmap or to the picture itself must not be missed.
    Headless h;
    auto* form = h.App.CreateForm<tanglepath::test::LoggingForm>();
    Bitmap background(50, 30, Rgb(10, 10, 10));
    form->Button->Canvas().Draw(0, 0, background);
    form->Show();
    h.App.RunFor(10);
    const auto shown = [&](int x, int y) {
        return h.Backend.Screen(form->Handle()).At(10 + x, 10 + y);
    };

    background.Set(40, 20, Rgb(200, 0, 0));
    h.Backend.Call(20, [&] { form->Button->Canvas().Draw(0, 0, background); });
    h.App.RunFor(20);
    EXPECT_EQ(shown(40, 20), Rgb(200, 0, 0)) << "the background bitmap changed";

    h.Backend.Call(h.App.Now() + 5, [&] {
        form->Button->Picture().Set(5, 5, Rgb(0, 200, 0));
        form->Button->Canvas().Draw(0, 0, background);
    });
    h.App.RunFor(20);
    EXPECT_EQ(shown(5, 5), Rgb(10, 10, 10)) << "the picture changed behind the canvas";
}
