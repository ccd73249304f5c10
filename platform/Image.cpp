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

// A tile's drawings with one more on top. In order: drawings that overlap give another picture
// when drawn the other way. The drawings are well mixed already, so an odd multiplier keeps
// the order.
uint64_t WithDrawing(uint64_t tile, uint64_t drawing) {
    return (tile ^ drawing) * kSpread;
}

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
        const Image::Base base{picture.Version(), x, y};
        const bool coversAll = area.Width == whole.Width && area.Height == whole.Height;
        if (coversAll && base == image.base_) {
            image.EraseDrawings();
        } else if (coversAll) {
            target.Draw(x, y, picture);
            image.NewBase(base, picture);
        } else {
            // Pictures with the same version hold the same pixels, so the version and the place
            // stand for what the drawing did.
            const auto u = static_cast<uint64_t>(static_cast<uint32_t>(x));
            const auto v = static_cast<uint64_t>(static_cast<uint32_t>(y));
            image.Draw(area, Mix((picture.Version() * kSpread) ^ (u << 32) ^ v), x, y, picture);
        }
        image.RequestSettle();
    }
    image.pictureVersion_ = target.Version();
}

Image::Image(Form& owner, Control* parent, Rect bounds)
    : Control(owner, parent, bounds), canvas_(*this) {}

void Image::ResetTiles() {
    base_ = {};
    basePicture_ = {};
    tileColumns_ = (picture_.Width() + kTile - 1) / kTile;
    tileRows_ = (picture_.Height() + kTile - 1) / kTile;
    const auto tiles = static_cast<std::size_t>(tileColumns_) * tileRows_;
    drawings_.assign(tiles, kBaseOnly);
    held_.assign(tiles, kBaseOnly);
    painted_.assign(tiles, kBaseOnly);
    drawnRows_.assign(static_cast<std::size_t>(tileRows_), 0);
    changedRows_.assign(static_cast<std::size_t>(tileRows_), 0);
    // Controls keep their bounds for life.
    window_ = WindowBounds();
    visible_ = VisibleBounds();
    Invalidate();
}

void Image::NewBase(const Base& base, const Bitmap& picture) {
    base_ = base;
    // A copy shares the version, and this one outlives whatever the caller drew from.
    basePicture_ = picture;
    std::fill(drawings_.begin(), drawings_.end(), kBaseOnly);
    std::fill(held_.begin(), held_.end(), kBaseOnly);
    std::fill(painted_.begin(), painted_.end(), kBaseOnly);
    std::fill(drawnRows_.begin(), drawnRows_.end(), 0);
    std::fill(changedRows_.begin(), changedRows_.end(), 0);
    Invalidate();
}

Rect Image::TileBounds(int column, int row) const {
    return Intersect({column * kTile, row * kTile, kTile, kTile},
                     {0, 0, picture_.Width(), picture_.Height()});
}

void Image::Draw(const Rect& area, uint64_t drawing, int x, int y, const Bitmap& picture) {
    const int firstRow = area.Top / kTile;
    const int lastRow = (area.Bottom() - 1) / kTile;
    const int firstColumn = area.Left / kTile;
    const int lastColumn = (area.Right() - 1) / kTile;
    // The pixels need copying unless every tile is covered whole and already holds what the
    // drawing makes of it: a picture drawn again in place copies only where it changed.
    bool copy = false;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * tileColumns_ + column;
            const bool whole = Covers(area, TileBounds(column, row));
            if (!whole && held_[i] != drawings_[i]) {
                // Partly drawn over: the rest of the tile must be the base first.
                EraseRun(row, column, column + 1);
                held_[i] = drawings_[i];
            }
            copy = copy || !whole || held_[i] != WithDrawing(drawings_[i], drawing);
        }
    }
    if (copy) {
        picture_.Draw(x, y, picture);
    }
    for (int row = firstRow; row <= lastRow; ++row) {
        drawnRows_[static_cast<std::size_t>(row)] = 1;
        changedRows_[static_cast<std::size_t>(row)] = 1;
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const std::size_t i = static_cast<std::size_t>(row) * tileColumns_ + column;
            drawings_[i] = WithDrawing(drawings_[i], drawing);
            held_[i] = drawings_[i];
        }
    }
}

void Image::EraseDrawings() {
    // Only the books are kept: a tile is copied from the base when something draws over part
    // of it or at the settle, and not at all when a drawing covers it again whole.
    for (int row = 0; row < tileRows_; ++row) {
        if (drawnRows_[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        drawnRows_[static_cast<std::size_t>(row)] = 0;
        changedRows_[static_cast<std::size_t>(row)] = 1;
        uint64_t* tile = drawings_.data() + static_cast<std::size_t>(row) * tileColumns_;
        std::fill_n(tile, tileColumns_, kBaseOnly);
    }
}

void Image::EraseRun(int row, int firstColumn, int endColumn) {
    const Rect run =
        Intersect({firstColumn * kTile, row * kTile, (endColumn - firstColumn) * kTile, kTile},
                  {0, 0, picture_.Width(), picture_.Height()});
    for (int y = run.Top; y < run.Bottom(); ++y) {
        std::copy_n(basePicture_.Row(y - base_.Y) + (run.Left - base_.X), run.Width,
                    picture_.Row(y) + run.Left);
    }
}

void Image::Materialize() {
    if (picture_.Version() != pictureVersion_) {
        return; // changed behind the canvas's back: the books do not tell its pixels
    }
    // Runs of tiles whose erase is still owed, copied from the base a run at a time.
    for (int row = 0; row < tileRows_; ++row) {
        if (changedRows_[static_cast<std::size_t>(row)] == 0) {
            continue;
        }
        const std::size_t first = static_cast<std::size_t>(row) * tileColumns_;
        for (int column = 0; column < tileColumns_;) {
            if (held_[first + column] == drawings_[first + column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < tileColumns_ && held_[first + column] != drawings_[first + column]) {
                held_[first + column] = drawings_[first + column];
                ++column;
            }
            EraseRun(row, start, column);
        }
    }
    pictureVersion_ = picture_.Version();
}

void Image::RequestSettle() {
    if (!settlePending_) {
        settlePending_ = true;
        Owner().RequestSettle(this);
    }
}

void Image::Settle() {
    settlePending_ = false;
    Materialize();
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
