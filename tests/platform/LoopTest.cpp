/*
 * Checks how drawing reaches the screen: drawing on a control's canvas only marks it, and the loop
 * presents the window later, when idle. Tests therefore draw, run the loop for a while and then
 * read the backend's screen or its present count. Others check clipping, layering and resource
 * errors, some of them on bitmaps alone with no loop. Call takes a time on the backend's clock,
 * whereas RunFor takes a duration from now.
 */
#include "Fixture.h"

#include "platform/Error.h"
#include "platform/Label.h"
#include "platform/Panel.h"

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

TEST(Painting, ManyDrawingsGiveOneRepaintWhenIdle) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>();
    form->Show();
    // Gets the first paint out of the way, so the count taken next covers only what the drawings
    // cause.
    h.App.RunFor(10);
    const int before = h.Backend.PresentCount(form->Handle());
    const Bitmap dot(1, 1, Rgb(255, 0, 0));
    // Drawing inside a queued call keeps the loop from going idle until all fifty dots are drawn.
    h.Backend.Call(20, [&] {
        for (int i = 0; i < 50; ++i) {
            form->Button->Canvas().Draw(i % 50, 0, dot);
        }
        EXPECT_EQ(h.Backend.PresentCount(form->Handle()), before) << "drawing does not present";
    });
    h.App.RunFor(100);
    EXPECT_EQ(h.Backend.PresentCount(form->Handle()), before + 1);
    // The last dot is at x 49 of a control placed at (10, 10), so it shows at 59 on the screen.
    EXPECT_EQ(h.Backend.Screen(form->Handle()).At(10 + 49, 10), Rgb(255, 0, 0));
}

TEST(Painting, HiddenWindowsAreNotPresentedUntilShown) {
    Headless h;
    auto* main = h.App.CreateForm<LoggingForm>();
    auto* hidden = h.App.CreateForm<LoggingForm>("Hidden");
    main->Show();
    hidden->Button->Canvas().Draw(0, 0, Bitmap(5, 5, Rgb(0, 0, 255)));
    h.App.RunFor(100);
    EXPECT_EQ(h.Backend.PresentCount(hidden->Handle()), 0);
    h.Backend.Call(200, [&] { hidden->Close(); }); // a non-modal close just hides
    h.App.RunFor(300);
    EXPECT_FALSE(h.Backend.IsVisible(hidden->Handle()));
}

TEST(Canvas, FirstDrawingMakesABlankPictureOfTheControlsSize) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>();
    EXPECT_TRUE(form->Button->Picture().Empty());
    // The control is 50 by 30, and the blank picture takes that size rather than the 2 by 2 of the
    // bitmap drawn.
    form->Button->Canvas().Draw(5, 5, Bitmap(2, 2, Rgb(1, 2, 3)));
    const Bitmap& picture = form->Button->Picture();
    ASSERT_EQ(picture.Width(), 50);
    ASSERT_EQ(picture.Height(), 30);
    EXPECT_EQ(picture.At(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(picture.At(5, 5), Rgb(1, 2, 3));
    EXPECT_EQ(picture.At(6, 6), Rgb(1, 2, 3));
    EXPECT_EQ(picture.At(7, 7), Rgb(0, 0, 0));
}

TEST(Canvas, DrawingOutsideIsClipped) {
    Bitmap target(10, 10, 0);
    const Bitmap block(4, 4, Rgb(9, 9, 9));
    // In turn: over the top left corner, over the bottom right, wholly left, wholly below, and
    // over the bottom left. At (-2, -2) a 4 by 4 block leaves only pixels 0 and 1 on each axis, so
    // (2, 2) stays black.
    for (auto [x, y] : {std::pair{-2, -2}, {8, 8}, {-100, 3}, {3, 100}, {-2, 8}}) {
        target.Draw(x, y, block);
    }
    EXPECT_EQ(target.At(0, 0), Rgb(9, 9, 9));
    EXPECT_EQ(target.At(1, 1), Rgb(9, 9, 9));
    EXPECT_EQ(target.At(2, 2), Rgb(0, 0, 0));
    EXPECT_EQ(target.At(9, 9), Rgb(9, 9, 9));
    EXPECT_EQ(target.At(0, 9), Rgb(9, 9, 9));
}

TEST(Composition, ChildrenLieInsideTheirPanelAndLabelsOverPictures) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>("Panel", 100, 60);
    auto* panel = form->Create<Panel>(nullptr, Rect{60, 5, 30, 30});
    panel->Color = Rgb(0, 0, 128);
    panel->BevelInner = Bevel::Lowered;
    auto* inner = form->Create<Image>(panel, Rect{2, 2, 100, 100}); // larger than the panel
    inner->Canvas().Draw(0, 0, Bitmap(100, 100, Rgb(0, 200, 0)));
    form->Show();
    h.App.RunFor(10);
    const Bitmap& screen = h.Backend.Screen(form->Handle());
    // The panel starts at (60, 5) and each bevel is one pixel wide, so the child placed at (2, 2)
    // begins at (62, 7).
    EXPECT_EQ(screen.At(60, 5), panel->Highlight) << "outer raised bevel";
    EXPECT_EQ(screen.At(61, 6), panel->Shadow) << "inner lowered bevel";
    EXPECT_EQ(screen.At(62, 7), Rgb(0, 200, 0)) << "the child starts inside both bevels";
    // The panel's last pixel is 60 + 30 - 1 = 89 across and 5 + 30 - 1 = 34 down. The child covers
    // it, so it is cut at the panel's outer edge and not at the bevels.
    EXPECT_EQ(screen.At(89, 34), Rgb(0, 200, 0)) << "the child is clipped to its panel";
    EXPECT_NE(screen.At(95, 40), Rgb(0, 200, 0)) << "and goes no further";
}

TEST(Resources, MissingOrUnreadableResourceThrowsNamingIt) {
    for (const char* name : {"NO_SUCH_PICTURE", "FONT_BOLD"}) {
        SCOPED_TRACE(name);
        try {
            Bitmap::LoadFromResourceName(name);
            FAIL() << "no exception";
        } catch (const Error& e) {
            // The message must contain the resource name; its other wording is free.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
}

TEST(Painting, DrawingAfterARepaintMarksTheControlAgain) {
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>();
    form->Show();
    // Each round waits for the previous repaint before drawing again, so a mark that was not
    // cleared and set anew would leave the old colour on screen.
    for (Pixel colour : {Rgb(1, 0, 0), Rgb(0, 2, 0), Rgb(0, 0, 3)}) {
        h.Backend.Call(h.App.Now() + 10, [&, colour] {
            form->Button->Canvas().Draw(0, 0, Bitmap(50, 30, colour));
            form->Button->Canvas().Draw(49, 29, Bitmap(1, 1, colour));
        });
        h.App.RunFor(20);
        EXPECT_EQ(h.Backend.Screen(form->Handle()).At(10, 10), colour);
        EXPECT_EQ(h.Backend.Screen(form->Handle()).At(59, 39), colour);
    }
}

TEST(Painting, RepaintUnderAnOpaqueControlGivesTheSamePixels) {
    // A window whose background picture lies beneath a panel, a picture inside it and a label
    // over both: repainting only what the top picture covers must give a full repaint's pixels.
    Headless h;
    auto* form = h.App.CreateForm<LoggingForm>("Layers", 200, 100);
    auto* back = form->Create<Image>(nullptr, Rect{0, 0, 200, 100});
    back->Canvas().Draw(0, 0, Bitmap(200, 100, Rgb(200, 180, 0)));
    // LoggingForm has already created its button, so the later background has to be moved beneath
    // it.
    form->SendToBack(back);
    auto* panel = form->Create<Panel>(nullptr, Rect{60, 10, 104, 54});
    auto* board = form->Create<Image>(panel, Rect{2, 2, 100, 50});
    auto* label = form->Create<Label>(nullptr, Rect{70, 20, 40, 13});
    label->Transparent = true;
    label->Font = {11, true, Rgb(0, 0, 128)};
    label->SetCaption("42");
    form->Show();
    h.App.RunFor(10);
    // Drawn after the first paint, so only the board is marked; the transparent label over it must
    // be redrawn as well.
    h.Backend.Call(20, [&] { board->Canvas().Draw(0, 0, Bitmap(100, 50, Rgb(0, 0, 90))); });
    h.App.RunFor(20);
    // Held by value, so the full repaint below cannot alter what it is compared with.
    const Bitmap partial = h.Backend.Screen(form->Handle());
    form->InvalidateAll();
    h.App.RunFor(10);
    EXPECT_EQ(partial.Pixels(), h.Backend.Screen(form->Handle()).Pixels());
}
