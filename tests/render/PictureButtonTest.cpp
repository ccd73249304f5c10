/*
 * Presses and releases a PictureButton for every entry of kButtonPictures and checks which picture
 * each step draws at the canvas origin.
 */
#include "render/PictureButton.h"
#include "RecordingCanvas.h"
#include "tests/render/PicturePrinters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace render {
namespace {

class PictureButtonTest : public testing::TestWithParam<ButtonPictures> {};

TEST_P(PictureButtonTest, PressShowsPressedAndReleaseShowsReleased) {
    const PictureButton button(GetParam().Released, GetParam().Pressed);
    RecordingCanvas canvas;

    button.MouseDown(canvas);
    // Checked before the release, so that a press which draws nothing, or both pictures, fails
    // here. The canvas keeps this call, which is why the later list starts with it.
    ASSERT_EQ(canvas.Calls, (std::vector<DrawCall>{{GetParam().Pressed, 0, 0}}));
    button.MouseUp(canvas);

    const std::vector<DrawCall> expected = {{GetParam().Pressed, 0, 0},
                                            {GetParam().Released, 0, 0}};
    EXPECT_EQ(canvas.Calls, expected);
}

INSTANTIATE_TEST_SUITE_P(AllButtons, PictureButtonTest, testing::ValuesIn(kButtonPictures),
                         [](const testing::TestParamInfo<ButtonPictures>& param) {
                             // GoogleTest needs a unique name for each case, and the released
                             // picture's name serves as one.
                             return std::string(ResourceName(param.param.Released));
                         });

} // namespace
} // namespace render
