/*
 * Each press or release repaints the whole button at the canvas's origin; no pressed state is kept
 * between calls.
 */
#include "render/PictureButton.h"

namespace render {

PictureButton::PictureButton(PictureId released, PictureId pressed)
    : released_(released), pressed_(pressed) {}

void PictureButton::MouseDown(PictureCanvas& canvas) const {
    canvas.DrawPicture(pressed_, 0, 0);
}

void PictureButton::MouseUp(PictureCanvas& canvas) const {
    canvas.DrawPicture(released_, 0, 0);
}

} // namespace render
