#include "platform/Image.h"

#include "platform/Form.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// A tile with no drawings on its base.
constexpr uint64_t kBaseOnly = 0;
// Odd, so multiplying by it loses nothing.
constexpr uint64_t kSpread = 0x9E3779B97F4A7C15ull;

uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

} // namespace

void Canvas::Draw(int x, int y, const Bitmap& picture) {
    Image& image = image_;
    Bitmap& target = image.picture_;
    if (target.Empty()) {
        target = Bitmap(image.Width(), image.Height());
    }
    if (target.Version() != image.pictureVersion_) {
        // New, or changed behind the canvas's back: nothing is known of it.
        image.ResetTiles();
    }
    const Rect whole{0, 0, target.Width(), target.Height()};
    const Rect area = Intersect({x, y, picture.Width(), picture.Height()}, whole);
    if (!area.Empty()) {
        const Image::Base base{&picture, picture.Version(), x, y};
        const bool coversAll = area.Width == whole.Width && area.Height == whole.Height;
        if (coversAll && base == image.base_) {
            image.RedrawBase(picture);
        } else if (coversAll) {
            target.Draw(x, y, picture);
            image.NewBase(base);
        } else {
            target.Draw(x, y, picture);
            // Pictures with the same version hold the same pixels, so the version and the place
            // stand for what the drawing did.
            const auto u = static_cast<uint64_t>(static_cast<uint32_t>(x));
            const auto v = static_cast<uint64_t>(static_cast<uint32_t>(y));
            image.Record(area, Mix((picture.Version() * kSpread) ^ (u << 32) ^ v));
        }
        image.RequestSettle();
    }
    image.pictureVersion_ = target.Version();
}

Image::Image(Form& owner, Control* parent, Rect bounds)
    : Control(owner, parent, bounds), canvas_(*this) {}

void Image::ResetTiles() {
    base_ = {};
    tileColumns_ = (picture_.Width() + kTile - 1) / kTile;
    tileRows_ = (picture_.Height() + kTile - 1) / kTile;
    const auto tiles = static_cast<std::size_t>(tileColumns_) * tileRows_;
    drawings_.assign(tiles, kBaseOnly);
    painted_.assign(tiles, kBaseOnly);
    drawnRows_.assign(static_cast<std::size_t>(tileRows_), 0);
    changedRows_.assign(static_cast<std::size_t>(tileRows_), 0);
    // Controls keep their bounds for life.
    window_ = WindowBounds();
    visible_ = VisibleBounds();
    Invalidate();
}

void Image::NewBase(const Base& base) {
    base_ = base;
    std::fill(drawings_.begin(), drawings_.end(), kBaseOnly);
    std::fill(painted_.begin(), painted_.end(), kBaseOnly);
    std::fill(drawnRows_.begin(), drawnRows_.end(), 0);
    std::fill(changedRows_.begin(), changedRows_.end(), 0);
    Invalidate();
}

void Image::Record(const Rect& area, uint64_t drawing) {
    for (int row = area.Top / kTile; row <= (area.Bottom() - 1) / kTile; ++row) {
        drawnRows_[static_cast<std::size_t>(row)] = 1;
        changedRows_[static_cast<std::size_t>(row)] = 1;
        uint64_t* tile = drawings_.data() + static_cast<std::size_t>(row) * tileColumns_;
        for (int column = area.Left / kTile; column <= (area.Right() - 1) / kTile; ++column) {
            // In order: drawings that overlap give another picture when drawn the other way.
            // The drawings are well mixed already, so an odd multiplier keeps the order.
            tile[column] = (tile[column] ^ drawing) * kSpread;
        }
    }
}

void Image::RedrawBase(const Bitmap& source) {
    // Runs of drawn-on tiles along each row of tiles, copied a run at a time.
    for (int row = 0; row < tileRows_; ++row) {
        if (drawnRows_[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        drawnRows_[static_cast<std::size_t>(row)] = 0;
        changedRows_[static_cast<std::size_t>(row)] = 1;
        uint64_t* tile = drawings_.data() + static_cast<std::size_t>(row) * tileColumns_;
        for (int column = 0; column < tileColumns_;) {
            if (tile[column] == kBaseOnly) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < tileColumns_ && tile[column] != kBaseOnly) {
                tile[column++] = kBaseOnly;
            }
            const Rect run =
                Intersect({first * kTile, row * kTile, (column - first) * kTile, kTile},
                          {0, 0, picture_.Width(), picture_.Height()});
            for (int y = run.Top; y < run.Bottom(); ++y) {
                std::copy_n(source.Row(y - base_.Y) + (run.Left - base_.X), run.Width,
                            picture_.Row(y) + run.Left);
            }
        }
    }
}

void Image::RequestSettle() {
    if (!settlePending_) {
        settlePending_ = true;
        Owner().RequestSettle(this);
    }
}

void Image::Settle() {
    settlePending_ = false;
    for (int row = 0; row < tileRows_; ++row) {
        if (changedRows_[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        changedRows_[static_cast<std::size_t>(row)] = 0;
        const std::size_t first = static_cast<std::size_t>(row) * tileColumns_;
        for (int column = 0; column < tileColumns_; ++column) {
            const std::size_t i = first + static_cast<std::size_t>(column);
            if (drawings_[i] != painted_[i]) {
                painted_[i] = drawings_[i];
                const Rect tile{window_.Left + column * kTile, window_.Top + row * kTile, kTile,
                                kTile};
                Owner().Invalidate(Intersect(tile, visible_));
            }
        }
    }
}

void Image::SetPicture(Bitmap picture) {
    picture_ = std::move(picture);
    pictureVersion_ = 0;
    Invalidate();
}

void Image::Paint(const PaintContext& context, const Rect& bounds) {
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
