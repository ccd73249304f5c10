/*
 * Loads the embedded pictures by name, decodes them as BMP and checks them against the sizes,
 * depths and looks that the drawing code relies on. Catalogue and button tests take their cases
 * from the program's own tables, so a new entry there is tested without a change here. The window
 * pictures are listed by hand in this test. LoadEmbedded is the common way in, and it reports a
 * missing resource itself.
 */
#include "platform/Bitmap.h"
#include "platform/EmbeddedResources.h"
#include "render/PictureCatalogue.h"

#include "tests/CaseName.h"
#include "tests/render/PicturePrinters.h"

#include <gtest/gtest.h>

#include <string>

namespace render {
namespace {

// A missing resource is recorded as a failure but does not stop the test, since the caller still
// gets an empty bitmap. Callers that go on to read pixels must therefore check the size first with
// an ASSERT.
platform::Bitmap LoadEmbedded(std::string_view name) {
    const platform::EmbeddedResource* resource = platform::FindResource(name);
    if (resource == nullptr) {
        ADD_FAILURE() << "no embedded resource " << name;
        return {};
    }
    return platform::Bitmap::FromBmp(resource->Data, resource->Size, name);
}

class CatalogueEntryTest : public testing::TestWithParam<PictureInfo> {};

TEST_P(CatalogueEntryTest, IsEmbeddedAtItsSizeAndDepth) {
    const PictureInfo& info = GetParam();
    const platform::Bitmap bitmap = LoadEmbedded(info.ResourceName);
    EXPECT_EQ(bitmap.Width(), info.Width);
    EXPECT_EQ(bitmap.Height(), info.Height);
    // This is the depth stored in the BMP, which has to be asked for separately because it cannot
    // be told from the decoded pixels.
    EXPECT_EQ(bitmap.SourceBitsPerPixel(), info.BitsPerPixel);
}

INSTANTIATE_TEST_SUITE_P(AllPictures, CatalogueEntryTest, testing::ValuesIn(kPictureCatalogue),
                         [](const testing::TestParamInfo<PictureInfo>& param) {
                             return std::string(param.param.ResourceName);
                         });

class ButtonPicturesTest : public testing::TestWithParam<ButtonPictures> {};

TEST_P(ButtonPicturesTest, PressedPictureDiffersFromReleased) {
    const platform::Bitmap released = LoadEmbedded(ResourceName(GetParam().Released));
    const platform::Bitmap pressed = LoadEmbedded(ResourceName(GetParam().Pressed));
    // Sizes are compared first because pictures of different size would have different pixels
    // anyway, and the last check would then prove nothing about their looks.
    ASSERT_EQ(released.Width(), pressed.Width());
    ASSERT_EQ(released.Height(), pressed.Height());
    ASSERT_FALSE(released.Empty());
    EXPECT_NE(released.Pixels(), pressed.Pixels());
}

INSTANTIATE_TEST_SUITE_P(AllButtons, ButtonPicturesTest, testing::ValuesIn(kButtonPictures),
                         [](const testing::TestParamInfo<ButtonPictures>& param) {
                             return std::string(ResourceName(param.param.Released));
                         });

// Sprites are drawn opaque, so their corners cover the board with black.
TEST(SpritePicturesTest, HaveBlackCorners) {
    for (PictureId sprite :
         {PictureId::HEAD, PictureId::BODY, PictureId::HUNDRED, PictureId::RPRIZE}) {
        // The width is asserted before any pixel is read, so an empty bitmap from a failed load
        // ends the test here.
        const platform::Bitmap bitmap = LoadEmbedded(ResourceName(sprite));
        ASSERT_EQ(bitmap.Width(), 10) << ResourceName(sprite);
        // In a picture 10 pixels wide the last column is 9. The first pair is written with its
        // type so that the plain braces after it can take the same one.
        for (const auto& [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}}) {
            EXPECT_EQ(bitmap.At(x, y), platform::Rgb(0, 0, 0))
                << ResourceName(sprite) << " at " << x << "," << y;
        }
        // A picture that is black all over would pass the corner checks, so the middle must have
        // another colour.
        EXPECT_NE(bitmap.At(5, 5), platform::Rgb(0, 0, 0)) << ResourceName(sprite);
    }
}

using tanglepath::test::PrintTo;

// The expected size of a picture that is checked by resource name. The depth is not a field
// because the test expects 8 bits for all of them.
struct WindowPicture {
    const char* Name;
    int Width;
    int Height;
};

class WindowPictureTest : public testing::TestWithParam<WindowPicture> {};

TEST_P(WindowPictureTest, IsEmbeddedAtItsSizeWithAPalette) {
    const platform::Bitmap bitmap = LoadEmbedded(GetParam().Name);
    EXPECT_EQ(bitmap.Width(), GetParam().Width);
    EXPECT_EQ(bitmap.Height(), GetParam().Height);
    // At 8 bits per pixel a BMP stores palette indexes instead of colours.
    EXPECT_EQ(bitmap.SourceBitsPerPixel(), 8);
}

INSTANTIATE_TEST_SUITE_P(AllWindowPictures, WindowPictureTest,
                         testing::Values(WindowPicture{"FORM1_BACKGROUND", 600, 450},
                                         WindowPicture{"FORM1_SCORECAPTION", 42, 16},
                                         WindowPicture{"FORM3_BACKGROUND", 250, 300},
                                         WindowPicture{"FORM4_BACKGROUND", 250, 80},
                                         WindowPicture{"ABOUT_CREDITS", 450, 300},
                                         WindowPicture{"MAINICON", 32, 32}),
                         [](const testing::TestParamInfo<WindowPicture>& param) {
                             return std::string(param.param.Name);
                         });

// The name prompt's background shows the released OK button where the picture button lies, so
// the button must match it exactly or its edge would show.
TEST(WindowPictureTest, NamePromptBackgroundHoldsTheReleasedOkButton) {
    const platform::Bitmap background = LoadEmbedded("FORM4_BACKGROUND");
    const platform::Bitmap button = LoadEmbedded("ENOK1");
    // The button's place within the background. It covers columns 168 to 233 and rows 41 to 65,
    // which lies inside the 250 by 80 picture.
    constexpr int kLeft = 168;
    constexpr int kTop = 41;
    // These must stop the test: a button that failed to load would be 0 by 0, the loops would not
    // run, and differing would stay 0 as if the pictures matched.
    ASSERT_EQ(button.Width(), 66);
    ASSERT_EQ(button.Height(), 25);
    int differing = 0;
    for (int y = 0; y < button.Height(); ++y) {
        for (int x = 0; x < button.Width(); ++x) {
            // Adds 1 for a pixel that differs, so a failure tells how many of the 1650 pixels are
            // wrong.
            differing += background.At(kLeft + x, kTop + y) != button.At(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace render
