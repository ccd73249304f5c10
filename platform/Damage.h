#pragma once

#include "platform/Bitmap.h"
#include "platform/Geometry.h"

#include <vector>

namespace platform {

// Appends to `out` the parts of `area` where `frame` differs from `shown`, a copy of what the
// window shows, and brings `shown` up to date there: each run of differing rows becomes one
// rectangle from its leftmost to its rightmost differing pixel. Both bitmaps are the same size.
void TakeDamage(const Bitmap& frame, Bitmap& shown, const Rect& area, std::vector<Rect>& out);

} // namespace platform
