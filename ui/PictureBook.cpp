/*
 * Loads catalogue pictures into a window's own bitmaps and looks them up by id at drawing time.
 * The book keeps only the fields' addresses, so they must neither move nor die while it is used.
 */
#include "ui/PictureBook.h"

#include "platform/Error.h"

#include <string>

namespace ui {

void PictureBook::Load(render::PictureId id, platform::Bitmap& field) {
    field = platform::Bitmap::LoadFromResourceName(render::ResourceName(id));
    // Recorded after the load, so one that throws registers nothing.
    pictures_[static_cast<std::size_t>(id)] = &field;
}

const platform::Bitmap& PictureBook::Get(render::PictureId id) const {
    const platform::Bitmap* picture = pictures_[static_cast<std::size_t>(id)];
    if (picture == nullptr) {
        throw platform::Error("Picture " + std::string(render::ResourceName(id)) +
                              " is not loaded by this window");
    }
    return *picture;
}

void ImageCanvas::DrawPicture(render::PictureId picture, int x, int y) {
    image_.Canvas().Draw(x, y, book_.Get(picture));
}

} // namespace ui
