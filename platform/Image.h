#pragma once

#include "platform/Bitmap.h"
#include "platform/Control.h"
#include "platform/TileRegion.h"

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

    // Erases still owed are made first, so the picture read is the one drawn.
    Bitmap& Picture() {
        Materialize();
        return picture_;
    }
    const Bitmap& Picture() const {
        const_cast<Image*>(this)->Materialize();
        return picture_;
    }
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

    // Marks for repainting the tiles whose drawings differ from those last painted.
    void Settle() override;

private:
    friend class platform::Canvas;
    // The picture is kept in square tiles of the layer's grid. Each tile's content is the
    // base picture (below) and the drawings made on the tile since, in order; a tile is
    // repainted only when that sequence differs from the one it held when last painted. A
    // frame that erases everything with the background and draws it all again one step on
    // changes only the tiles where something moved, each repainted alone.
    static constexpr int kTile = kTilePixels;
    // The last picture drawn over the whole of this one, which the tiles hold beneath their
    // drawings.
    struct Base {
        uint64_t Version = 0;
        int X = 0;
        int Y = 0;
        bool operator==(const Base&) const = default;
    };
    void ResetTiles();
    // The base picture becomes `picture`, drawn whole at `base`: every tile is that picture,
    // repainted.
    void NewBase(const Base& base, const Bitmap& picture);
    Rect TileBounds(int column, int row) const;
    // Draws `picture` at (x, y), which covers `area`, and adds `drawing` to the sequences of the
    // tiles under it.
    void Draw(const Rect& area, uint64_t drawing, int x, int y, const Bitmap& picture);
    // The base drawn again: the tiles drawn on since go back to it, the pixels later.
    void EraseDrawings();
    // Copies the base into tiles [firstColumn, endColumn) of a row of tiles.
    void EraseRun(int row, int firstColumn, int endColumn);
    // Makes the erases still owed: afterwards every tile holds its drawings.
    void Materialize();
    void RequestSettle();

    Bitmap picture_;
    platform::Canvas canvas_;
    Base base_;
    Bitmap basePicture_;
    // The picture's version after the canvas last drew on it; any other change voids base_.
    uint64_t pictureVersion_ = 0;
    int tileColumns_ = 0;
    int tileRows_ = 0;
    // Per tile, row by row: a hash of its drawings since the base, of those its pixels hold
    // (the same, but for an erase still owed), and of those it held when last painted.
    std::vector<uint64_t> drawings_;
    std::vector<uint64_t> held_;
    std::vector<uint64_t> painted_;
    // Per row of tiles: whether a tile in it holds drawings, and whether one changed since the
    // last settle. A small change touches a few rows, and only those are read again.
    std::vector<uint8_t> drawnRows_;
    std::vector<uint8_t> changedRows_;
    bool settlePending_ = false;
    Rect window_;  // WindowBounds()
    Rect visible_; // VisibleBounds()
};

} // namespace platform
