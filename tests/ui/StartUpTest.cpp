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
    Backend.Key(500, kNoWindow, vk::Escape);
    EXPECT_EQ(ui::RunProgram(Backend), 0);
    EXPECT_TRUE(ScoreFileExists());
    EXPECT_EQ(Backend.NowMs(), 500);
}
