#include "platform/Image.h"

#include "platform/Form.h"

#include <algorithm>
#include <utility>

namespace platform {

void Canvas::Draw(int x, int y, const Bitmap& picture) {
    Image& image = image_;
    Bitmap& target = image.picture_;
    if (target.Empty()) {
        target = Bitmap(image.Width(), image.Height());
        image.Invalidate();
    }
    if (target.Version() != image.pictureVersion_) {
        // Changed behind the canvas's back, or new: nothing is known of it.
        image.ResetTiles();
    }
    const Rect whole{0, 0, target.Width(), target.Height()};
    const Rect area = Intersect({x, y, picture.Width(), picture.Height()}, whole);
    if (area.Empty()) {
        return;
    }
    const Image::Base base{&picture, picture.Version(), x, y};
    const bool coversAll = area.Width == whole.Width && area.Height == whole.Height;
    if (coversAll && base == image.base_) {
        image.RedrawBase(picture);
    } else {
        target.Draw(x, y, picture);
        if (coversAll) {
            image.Mark(area, Image::kDirty);
            for (uint8_t& tile : image.marks_) {
                tile &= ~Image::kDrawnOn;
            }
            image.base_ = base;
        } else {
            image.Mark(area, Image::kDirty | Image::kDrawnOn);
        }
    }
    image.pictureVersion_ = target.Version();
}

Image::Image(Form& owner, Control* parent, Rect bounds)
    : Control(owner, parent, bounds), canvas_(*this) {}

void Image::ResetTiles() {
    base_ = {};
    tileColumns_ = (picture_.Width() + kTile - 1) / kTile;
    marks_.assign(static_cast<std::size_t>(tileColumns_) *
                      ((picture_.Height() + kTile - 1) / kTile),
                  kDrawnOn);
    dirtyCount_ = 0;
    // Controls keep their bounds for life.
    window_ = WindowBounds();
    visible_ = VisibleBounds();
}

void Image::Mark(const Rect& area, uint8_t marks) {
    const int top = area.Top / kTile;
    const int bottom = (area.Bottom() - 1) / kTile;
    const int left = area.Left / kTile;
    const int right = (area.Right() - 1) / kTile;
    if (bottom - top <= 1 && right - left <= 1) {
        // A sprite: at most four tiles, most often marked already. One test for all four
        // keeps the branch predictable.
        const uint8_t* upper = marks_.data() + static_cast<std::size_t>(top) * tileColumns_;
        const uint8_t* lower = marks_.data() + static_cast<std::size_t>(bottom) * tileColumns_;
        if ((upper[left] & upper[right] & lower[left] & lower[right] & marks) == marks) {
            return;
        }
    }
    for (int row = area.Top / kTile; row <= (area.Bottom() - 1) / kTile; ++row) {
        uint8_t* tile = marks_.data() + static_cast<std::size_t>(row) * tileColumns_;
        for (int column = area.Left / kTile; column <= (area.Right() - 1) / kTile; ++column) {
            if ((tile[column] & marks) == marks) {
                continue;
            }
            if ((tile[column] & kDirty) == 0) {
                ++dirtyCount_;
                const Rect bounds{window_.Left + column * kTile, window_.Top + row * kTile, kTile,
                                  kTile};
                Owner().Invalidate(Intersect(bounds, visible_));
            }
            tile[column] |= marks;
        }
    }
}

void Image::RedrawBase(const Bitmap& source) {
    // Runs of drawn-on tiles along each row of tiles, copied a run at a time.
    const int rows = static_cast<int>(marks_.size()) / tileColumns_;
    for (int row = 0; row < rows; ++row) {
        uint8_t* tile = marks_.data() + static_cast<std::size_t>(row) * tileColumns_;
        for (int column = 0; column < tileColumns_;) {
            if ((tile[column] & kDrawnOn) == 0) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tileColumns_ && (tile[column] & kDrawnOn) != 0) {
                tile[column++] &= ~kDrawnOn;
            }
            const Rect run =
                Intersect({first * kTile, row * kTile, (column - first) * kTile, kTile},
                          {0, 0, picture_.Width(), picture_.Height()});
            for (int y = run.Top; y < run.Bottom(); ++y) {
                std::copy_n(source.Row(y - base_.Y) + (run.Left - base_.X), run.Width,
                            picture_.Row(y) + run.Left);
            }
            Mark(run, kDirty);
        }
    }
}

void Image::SetPicture(Bitmap picture) {
    picture_ = std::move(picture);
    pictureVersion_ = 0;
    Invalidate();
}

void Image::Paint(const PaintContext& context, const Rect& bounds) {
    // The window repaints the whole of its dirty region at once: every marked tile is in it.
    if (dirtyCount_ > 0) {
        for (uint8_t& tile : marks_) {
            tile &= ~kDirty;
        }
        dirtyCount_ = 0;
    }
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
