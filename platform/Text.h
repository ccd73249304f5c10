#pragma once

#include "platform/Bitmap.h"

#include <memory>
#include <string>

namespace platform {

// A window font: the one embedded sans at an em of `Height` pixels.
struct Font {
    int Height = 11;
    bool Bold = false;
    Pixel Color = 0;
};

// Rasterises text with the embedded label font. Shared by every backend, so a headless test
// sees the very pixels a player sees.
class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Coverage of UTF-8 text in the low byte of each pixel, one line high.
    Bitmap RenderMask(const std::string& text, const Font& font);
    int TextWidth(const std::string& text, const Font& font);
    int LineHeight(const Font& font);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
