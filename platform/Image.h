#pragma once

#include "platform/Bitmap.h"
#include "platform/Control.h"

#include <functional>

namespace platform {

class Image;

// Drawing on an image control goes into its picture; the control repaints from it.
class Canvas {
public:
    explicit Canvas(Image& image) : image_(image) {}
    // Copies `picture` whole, opaque and unscaled, clipped to the picture being drawn on. An
    // image without a picture gets a blank one of its own size first.
    void Draw(int x, int y, const Bitmap& picture);

private:
    Image& image_;
};

class Image : public Control {
public:
    Image(Form& owner, Control* parent, Rect bounds);

    Bitmap& Picture() { return picture_; }
    const Bitmap& Picture() const { return picture_; }
    void SetPicture(Bitmap picture);
    platform::Canvas& Canvas() { return canvas_; }

    std::function<void(MouseButton, ShiftState, int x, int y)> OnMouseDown;
    std::function<void(MouseButton, ShiftState, int x, int y)> OnMouseUp;
    std::function<void()> OnClick;

    void Paint(const PaintContext& context, const Rect& bounds) override;
    bool Opaque() const override {
        return picture_.Width() >= Width() && picture_.Height() >= Height();
    }
    bool CapturesMouse() const override { return true; }
    void MouseDown(MouseButton button, ShiftState shift, int x, int y, bool doubleClick) override;
    void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;
    void Click() override;

private:
    friend class platform::Canvas;
    Bitmap picture_;
    platform::Canvas canvas_;
    // Drawn on since the window last painted this control, which is therefore invalidated.
    bool repaintPending_ = false;
};

} // namespace platform
