#include "platform/Text.h"

#include "platform/EmbeddedResources.h"
#include "platform/Error.h"
#include "platform/Utf8.h"

// stb_truetype is compiled into this file alone; its functions stay private to it.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace platform {

namespace {

// One glyph rasterised at a whole-pixel origin, so that a digit looks the same wherever it
// stands and the same on every backend and compiler.
struct Glyph {
    int Advance = 0; // pixels, rounded once per glyph as a hinted font would
    int Left = 0;    // ink box relative to the pen on the baseline
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<unsigned char> Coverage;
};

struct Face {
    stbtt_fontinfo Info{};
    bool Loaded = false;
};

// A face at one em size: the scale and the line's metrics.
struct Sized {
    const stbtt_fontinfo* Info = nullptr;
    float Scale = 0;
    int Ascent = 0; // pixels above the baseline
    int Height = 0; // of a line
    std::map<int, Glyph> Glyphs;
};

} // namespace

struct TextRenderer::Impl {
    Face Faces[2]; // regular, bold
    std::map<std::pair<int, bool>, Sized> Sizes;

    const stbtt_fontinfo& LoadFace(bool bold) {
        Face& face = Faces[bold ? 1 : 0];
        if (face.Loaded) {
            return face.Info;
        }
        const char* name = bold ? "FONT_BOLD" : "FONT_REGULAR";
        const EmbeddedResource* resource = FindResource(name);
        if (resource == nullptr) {
            throw Error(std::string("Resource ") + name + " not found");
        }
        const int offset = stbtt_GetFontOffsetForIndex(resource->Data, 0);
        if (offset < 0 || stbtt_InitFont(&face.Info, resource->Data, offset) == 0) {
            throw Error(std::string("Font ") + name + " cannot be opened");
        }
        face.Loaded = true;
        return face.Info;
    }

    Sized& Get(const Font& font) {
        const auto key = std::make_pair(font.Height, font.Bold);
        if (auto found = Sizes.find(key); found != Sizes.end()) {
            return found->second;
        }
        Sized sized;
        sized.Info = &LoadFace(font.Bold);
        // The em in pixels, as a window font's height is given.
        sized.Scale = stbtt_ScaleForMappingEmToPixels(sized.Info, static_cast<float>(font.Height));
        int ascent = 0;
        int descent = 0;
        int lineGap = 0;
        stbtt_GetFontVMetrics(sized.Info, &ascent, &descent, &lineGap);
        sized.Ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * sized.Scale));
        sized.Height =
            sized.Ascent + static_cast<int>(std::ceil(static_cast<float>(-descent) * sized.Scale));
        return Sizes.emplace(key, std::move(sized)).first->second;
    }

    static const Glyph& GlyphOf(Sized& sized, int index) {
        if (auto found = sized.Glyphs.find(index); found != sized.Glyphs.end()) {
            return found->second;
        }
        Glyph glyph;
        int advance = 0;
        int bearing = 0;
        stbtt_GetGlyphHMetrics(sized.Info, index, &advance, &bearing);
        glyph.Advance = static_cast<int>(std::lround(static_cast<float>(advance) * sized.Scale));
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        stbtt_GetGlyphBitmapBox(sized.Info, index, sized.Scale, sized.Scale, &x0, &y0, &x1, &y1);
        if (x1 > x0 && y1 > y0) {
            glyph.Left = x0;
            glyph.Top = y0;
            glyph.Width = x1 - x0;
            glyph.Height = y1 - y0;
            glyph.Coverage.assign(static_cast<std::size_t>(glyph.Width) * glyph.Height, 0);
            stbtt_MakeGlyphBitmap(sized.Info, glyph.Coverage.data(), glyph.Width, glyph.Height,
                                  glyph.Width, sized.Scale, sized.Scale, index);
        }
        return sized.Glyphs.emplace(index, std::move(glyph)).first->second;
    }

    struct Placed {
        const Glyph* Shape;
        int X; // pen position on the baseline
    };

    // Lays the text out on one line; returns its width: the pen's end or the last ink,
    // whichever lies further right.
    int Layout(const std::string& text, Sized& sized, std::vector<Placed>* placed) {
        int pen = 0;
        int right = 0;
        int previous = -1;
        for (char32_t c : DecodeUtf8(text)) {
            const int index = stbtt_FindGlyphIndex(sized.Info, static_cast<int>(c));
            if (previous >= 0) {
                pen += static_cast<int>(std::lround(
                    static_cast<float>(stbtt_GetGlyphKernAdvance(sized.Info, previous, index)) *
                    sized.Scale));
            }
            const Glyph& glyph = GlyphOf(sized, index);
            if (placed != nullptr) {
                placed->push_back({&glyph, pen});
            }
            if (glyph.Width > 0) {
                right = std::max(right, pen + glyph.Left + glyph.Width);
            }
            pen += glyph.Advance;
            right = std::max(right, pen);
            previous = index;
        }
        return right;
    }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {}

TextRenderer::~TextRenderer() = default;

Bitmap TextRenderer::RenderMask(const std::string& text, const Font& font) {
    if (text.empty()) {
        return {};
    }
    Sized& sized = impl_->Get(font);
    std::vector<Impl::Placed> placed;
    const int width = impl_->Layout(text, sized, &placed);
    if (width <= 0) {
        return {};
    }
    Bitmap mask(width, sized.Height);
    for (const Impl::Placed& p : placed) {
        const Glyph& g = *p.Shape;
        for (int gy = 0; gy < g.Height; ++gy) {
            const int y = sized.Ascent + g.Top + gy;
            if (y < 0 || y >= mask.Height()) {
                continue;
            }
            Pixel* row = mask.Row(y);
            const unsigned char* coverage =
                g.Coverage.data() + static_cast<std::size_t>(gy) * g.Width;
            for (int gx = 0; gx < g.Width; ++gx) {
                const int x = p.X + g.Left + gx;
                if (x >= 0 && x < width) {
                    // Overlapping neighbours (kerned pairs) keep the stronger ink.
                    row[x] = std::max<Pixel>(row[x], coverage[gx]);
                }
            }
        }
    }
    return mask;
}

int TextRenderer::TextWidth(const std::string& text, const Font& font) {
    if (text.empty()) {
        return 0;
    }
    return impl_->Layout(text, impl_->Get(font), nullptr);
}

int TextRenderer::LineHeight(const Font& font) {
    return impl_->Get(font).Height;
}

} // namespace platform
