/*
 * Stands in for a real canvas in the drawing tests: each DrawPicture call becomes a DrawCall that
 * can be compared and printed.
 */
#pragma once

#include "render/PictureCanvas.h"

#include <ostream>
#include <vector>

namespace render {

struct DrawCall {
    PictureId Picture;
    int X;
    int Y;
    // Compares picture and position together, which lets whole call lists be compared with ==.
    bool operator==(const DrawCall&) const = default;
};

inline void PrintTo(const DrawCall& call, std::ostream* out) {
    *out << ResourceName(call.Picture) << " at (" << call.X << ", " << call.Y << ")";
}

// Keeps every drawing in order instead of drawing it.
class RecordingCanvas : public PictureCanvas {
public:
    void DrawPicture(PictureId picture, int x, int y) override { Calls.push_back({picture, x, y}); }

    // Nothing clears the list, so it holds the calls since the canvas was made.
    std::vector<DrawCall> Calls;
};

} // namespace render
