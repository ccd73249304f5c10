#pragma once

#include "platform/Bitmap.h"
#include "platform/Control.h"

#include <cstdint>
#include <functional>
#include <vector>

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
    // The picture is kept in square tiles, each with two marks.
    static constexpr int kTile = 32;
    static constexpr uint8_t kDrawnOn = 1; // drawn on since base_
    static constexpr uint8_t kDirty = 2;   // marked for repainting since the window painted
    void ResetTiles();
    // Sets `marks` on the tiles under `area`; the window repaints a tile once it is dirty.
    void Mark(const Rect& area, uint8_t marks);
    // Redraws base_'s picture: copies it only into the tiles drawn on since it was drawn.
    void RedrawBase(const Bitmap& source);

    Bitmap picture_;
    platform::Canvas canvas_;
    // The last picture drawn over the whole of this one, which this one still equals outside
    // the tiles marked `drawnOn_`: a tick's background is redrawn into those tiles alone.
    struct Base {
        const Bitmap* Source = nullptr;
        uint64_t Version = 0;
        int X = 0;
        int Y = 0;
        bool operator==(const Base&) const = default;
    } base_;
    // The picture's version after the canvas last drew on it; any other change voids base_.
    uint64_t pictureVersion_ = 0;
    int tileColumns_ = 0;
    std::vector<uint8_t> marks_; // per tile, row by row
    int dirtyCount_ = 0;
    Rect window_;  // WindowBounds()
    Rect visible_; // VisibleBounds()
};

} // namespace platform
