#pragma once

#include "render/PictureCanvas.h"
#include "render/PictureCatalogue.h"

namespace render {

// The pressed and released look of a picture button. Which events reach it (capture, clicks,
// double clicks) is the window layer's business.
class PictureButton {
public:
    PictureButton(PictureId released, PictureId pressed);

    // Any mouse button pressed on the button.
    void MouseDown(PictureCanvas& canvas) const;
    // Any mouse button released to the button.
    void MouseUp(PictureCanvas& canvas) const;

    PictureId Released() const { return released_; }
    PictureId Pressed() const { return pressed_; }

private:
    PictureId released_;
    PictureId pressed_;
};

} // namespace render
