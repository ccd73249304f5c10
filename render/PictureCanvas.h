#pragma once

#include "render/PictureCatalogue.h"

namespace render {

// Where pictures are drawn: an image control's bitmap in the program, a recorder in tests.
// Drawing copies the whole picture, opaque and unscaled, with its top-left corner at (x, y).
class PictureCanvas {
public:
    virtual ~PictureCanvas() = default;
    virtual void DrawPicture(PictureId picture, int x, int y) = 0;
};

} // namespace render
