#pragma once

#include "platform/Bitmap.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace platform {

// An icon of the bitmap's pixels, fully opaque; null when GDI cannot make it.
HICON IconFrom(const Bitmap& picture);

} // namespace platform
