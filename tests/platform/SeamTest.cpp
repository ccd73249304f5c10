// The rules the layer keeps above every backend, seen through the headless one.
#include "Fixture.h"

#include <stdexcept>

using namespace platform;
using tanglepath::test::Headless;
using tanglepath::test::LoggingForm;

// An error leaves exactly one trace: a box and an empty stream, or no box and one line with the
// program's name in front.
TEST(ErrorBox, AnErrorNoBoxCanShowGoesToTheErrorStream) {
    struct Case {
        bool BoxShown;
        std::size_t Boxes;
        std::string Stream;
    };
    const Case cases[] = {
        {true, 1, ""},
        {false, 0, "Tanglepath: the picture \"X\" is missing\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.BoxShown ? "a box" : "no box");
        Headless rig;
        rig.Backend.ErrorBoxesShown = c.BoxShown;
        // Capturing has to start before the error is raised. GetCapturedStderr both ends it and
        // returns the text, so it is called once for each case.
        testing::internal::CaptureStderr();
        rig.App.ShowException(std::runtime_error("the picture \"X\" is missing"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Stream);
        EXPECT_EQ(rig.Backend.ErrorBoxes.size(), c.Boxes);
    }
}

TEST(Present, EveryShowingHandsTheWindowItsWholeFrame) {
    Headless rig;
    auto* form = rig.App.CreateForm<LoggingForm>("Main", 40, 30);
    const std::vector<Rect> whole{{0, 0, 40, 30}};
    // The areas are looked up anew at each call, so shown() follows the latest presentation. The
    // written return type keeps it a reference instead of a copy.
    const auto& shown = [&]() -> const std::vector<Rect>& {
        return rig.Backend.GetWindow(form->Handle()).LastAreas;
    };
    form->Show();
    rig.App.RunFor(10);
    EXPECT_EQ(shown(), whole) << "the first showing";
    // The new colour makes the repainted pixels differ from those already presented; without a
    // difference there would be nothing to hand over.
    form->Color = Rgb(1, 2, 3);
    form->Invalidate({2, 2, 3, 3});
    rig.App.RunFor(10);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NE(shown(), whole) << "then only what differs";
    EXPECT_TRUE(Covers(shown()[0], {2, 2, 3, 3}));
    // A window system may drop a hidden window's pixels: each showing hands them all again,
    // though nothing changed.
    const int presents = rig.Backend.PresentCount(form->Handle());
    form->Hide();
    form->Show();
    rig.App.RunFor(10);
    EXPECT_EQ(rig.Backend.PresentCount(form->Handle()), presents + 1);
    EXPECT_EQ(shown(), whole) << "a later showing";
}

// Scales outside 1..4 are brought to the nearer end: 0 acts as 1 and 7 as 4. A press is divided by
// the scale given, then by the button's place: 25 at scale 2 is 12, which is 2 inside the button,
// and 45 at scale 4 is 11, which is 1 inside.
TEST(Scale, TheLayerClampsTheScaleAndMapsTheBackendsWindowPixels) {
    struct Case {
        int Asked;
        int Given;
        int PressAt;  // window pixels, each way
        int OnButton; // logical pixels from the button's top left at (10, 10)
    };
    const Case cases[] = {
        {0, 1, 25, 15}, {1, 1, 25, 15}, {2, 2, 25, 2}, {4, 4, 45, 1}, {7, 4, 45, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Asked);
        Headless rig;
        rig.App.Scale = c.Asked;
        auto* form = rig.App.CreateForm<LoggingForm>();
        EXPECT_EQ(rig.Backend.GetWindow(form->Handle()).Options.Scale, c.Given);
        // No row expects -1, so a press that misses the button fails the case.
        int x = -1;
        int y = -1;
        form->Button->OnMouseDown = [&](MouseButton, ShiftState, int atX, int atY) {
            x = atX;
            y = atY;
        };
        form->Show();
        rig.Backend.Press(10, form->Handle(), MouseButton::Left, c.PressAt, c.PressAt);
        rig.App.RunFor(20);
        EXPECT_EQ(x, c.OnButton);
        EXPECT_EQ(y, c.OnButton);
    }
}
