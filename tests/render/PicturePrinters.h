#pragma once

#include "render/PictureCatalogue.h"

#include <ostream>

namespace render {

// GoogleTest prints these by resource name, instead of dumping their bytes.
inline void PrintTo(const PictureInfo& picture, std::ostream* out) {
    *out << picture.ResourceName;
}

inline void PrintTo(const ButtonPictures& button, std::ostream* out) {
    *out << ResourceName(button.Released) << "/" << ResourceName(button.Pressed);
}

} // namespace render
