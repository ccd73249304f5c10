#pragma once

#include "platform/Bitmap.h"
#include "platform/Image.h"
#include "render/PictureButton.h"
#include "render/PictureCanvas.h"
#include "render/PictureCatalogue.h"

#include <array>

namespace ui {

// The catalogue pictures a window loaded into its own fields, found by id.
class PictureBook {
public:
    // Loads the named resource into `field`, which the window keeps for its whole life.
    void Load(render::PictureId id, platform::Bitmap& field);
    const platform::Bitmap& Get(render::PictureId id) const;

private:
    std::array<const platform::Bitmap*, render::kPictureCount> pictures_ = {};
};

// Draws catalogue pictures on an image control.
class ImageCanvas final : public render::PictureCanvas {
public:
    ImageCanvas(platform::Image& image, const PictureBook& book) : image_(image), book_(book) {}
    void DrawPicture(render::PictureId picture, int x, int y) override;

private:
    platform::Image& image_;
    const PictureBook& book_;
};

// An image control dressed as a picture button: its rest picture from the window layout, its
// canvas for the pressed/released rule.
struct PictureButtonCanvas {
    PictureButtonCanvas(platform::Image& image, const PictureBook& book,
                        render::ButtonPictures pictures)
        : Canvas(image, book), Button(pictures.Released, pictures.Pressed) {}

    void MouseDown() { Button.MouseDown(Canvas); }
    void MouseUp() { Button.MouseUp(Canvas); }

    ImageCanvas Canvas;
    render::PictureButton Button;
};

} // namespace ui
