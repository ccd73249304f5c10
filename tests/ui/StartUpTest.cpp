/*
 * Checks how the program starts and ends: its exit status, the error box for a failed start, the
 * seeding of the game and the first writing of the score file. Some tests call `ui::RunProgram`
 * for the whole run, while others create the forms themselves or use the fixture's `Start`. The
 * static hooks of `TForm1` for the clock and the score file are set before the forms are made.
 */
#include "UiFixture.h"

#include "platform/Error.h"

using namespace platform;
using tanglepath::test::UiTest;

namespace {

// A window whose layout names a picture the program does not have.
class BrokenForm : public Form {
public:
    explicit BrokenForm(Application& app) : Form(app, "Broken", 100, 100) {
        Create<Image>(nullptr, {0, 0, 10, 10})->SetPicture(Bitmap::LoadFromResourceName("NOPE"));
    }
};

} // namespace

using StartUp = UiTest;

TEST_F(StartUp, MissingPictureShowsAnErrorBoxAndNoWindow) {
    const int status = ui::RunProgram(Backend, [](Application& app) {
        ui::CreateForms(app);
        // Comes after the real forms, so the failure finds them already created, and still none of
        // them may be visible.
        app.CreateForm<BrokenForm>();
    });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(Backend.ErrorBoxes.size(), 1u);
    EXPECT_EQ(Backend.ErrorBoxes[0].Title, "Tanglepath");
    EXPECT_NE(Backend.ErrorBoxes[0].Message.find("NOPE"), std::string::npos);
    EXPECT_EQ(Backend.VisibleWindowCount(), 0);
    EXPECT_FALSE(ScoreFileExists());
}

TEST_F(StartUp, RunsUntilTheProgramEndsAndReturnsZero) {
    // Queued for no particular window, because the forms are only created inside `RunProgram`.
    Backend.Key(500, kNoWindow, vk::Escape);
    EXPECT_EQ(ui::RunProgram(Backend), 0);
    EXPECT_TRUE(ScoreFileExists());
    EXPECT_EQ(Backend.NowMs(), 500);
}

TEST_F(StartUp, TheGameIsSeededFromTheWallClockHook) {
    // Two seconds whose first foods differ; the first lies on the snake's starting row.
    auto firstFoodAt = [&](int64_t (*clock)()) {
        // A plain function pointer, so the lambdas passed in cannot capture anything.
        TForm1::WallClock = clock;
        Application app(Backend);
        app.Initialize();
        ui::CreateForms(app);
        // The pair copies the coordinates, as `app` is destroyed on return.
        return std::pair(Form1->FoodX, Form1->FoodY);
    };
    const auto first = firstFoodAt([] { return int64_t{1797661836}; });
    const auto second = firstFoodAt([] { return int64_t{1797661837}; });
    EXPECT_NE(first, second);
    EXPECT_EQ(first, firstFoodAt([] { return int64_t{1797661836}; }))
        << "the same second, the same game";
    EXPECT_EQ(first.second, 10);
}

TEST_F(StartUp, AFolderForTheTableIsMadeOnTheFirstSaveNotAtStartUp) {
    const std::filesystem::path folder = std::filesystem::current_path() / "data" / "tanglepath";
    TForm1::ScoreFile = {(folder / "hsco.dat").string(), true};
    Start();
    App().RunFor(500);
    // Looks at the upper of the two new folders, so neither level may exist before the save.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path()));
    Key(Now() + 10, Form1, vk::Escape);
    App().Run();
    EXPECT_EQ(std::filesystem::file_size(folder / "hsco.dat"), 96u);
    EXPECT_FALSE(ScoreFileExists());
}
