#include "platform/Image.h"

#include <utility>

namespace platform {

void Canvas::Draw(int x, int y, const Bitmap& picture) {
    if (image_.picture_.Empty()) {
        image_.picture_ = Bitmap(image_.Width(), image_.Height());
    }
    image_.picture_.Draw(x, y, picture);
    // One invalidation until the next paint: a frame draws two thousand sprites.
    if (!image_.repaintPending_) {
        image_.repaintPending_ = true;
        image_.Invalidate();
    }
}

Image::Image(Form& owner, Control* parent, Rect bounds)
    : Control(owner, parent, bounds), canvas_(*this) {}

void Image::SetPicture(Bitmap picture) {
    picture_ = std::move(picture);
    Invalidate();
}

void Image::Paint(const PaintContext& context, const Rect& bounds) {
    repaintPending_ = false;
    PaintBitmap(context, bounds.Left, bounds.Top, picture_);
}

void Image::MouseDown(MouseButton button, ShiftState shift, int x, int y, bool) {
    if (OnMouseDown) {
        OnMouseDown(button, shift, x, y);
    }
}

void Image::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseUp) {
        OnMouseUp(button, shift, x, y);
    }
}

void Image::Click() {
    if (OnClick) {
        OnClick();
    }
}

} // namespace platform
