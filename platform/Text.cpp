#include "platform/Text.h"

#include "platform/EmbeddedResources.h"
#include "platform/Error.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <utility>

namespace platform {

struct TextRenderer::Impl {
    std::map<std::pair<int, bool>, TTF_Font*> fonts;

    TTF_Font* Get(const Font& font) {
        const auto key = std::make_pair(font.Height, font.Bold);
        if (auto found = fonts.find(key); found != fonts.end()) {
            return found->second;
        }
        const char* name = font.Bold ? "FONT_BOLD" : "FONT_REGULAR";
        const EmbeddedResource* resource = FindResource(name);
        if (resource == nullptr) {
            throw Error(std::string("Resource ") + name + " not found");
        }
        SDL_RWops* stream = SDL_RWFromConstMem(resource->Data, static_cast<int>(resource->Size));
        // At SDL_ttf's 72 dpi a point is a pixel, so the size is the em in pixels.
        TTF_Font* opened = stream ? TTF_OpenFontRW(stream, 1, font.Height) : nullptr;
        if (opened == nullptr) {
            throw Error(std::string("Font ") + name + " cannot be opened: " + TTF_GetError());
        }
        TTF_SetFontHinting(opened, TTF_HINTING_LIGHT);
        fonts.emplace(key, opened);
        return opened;
    }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) { // reference-counted, paired with TTF_Quit below
        throw Error(std::string("Text rendering cannot start: ") + TTF_GetError());
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, font] : impl_->fonts) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

Bitmap TextRenderer::RenderMask(const std::string& text, const Font& font) {
    if (text.empty()) {
        return {};
    }
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended(impl_->Get(font), text.c_str(), SDL_Color{255, 255, 255, 255});
    if (rendered == nullptr) {
        return {};
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (argb == nullptr) {
        return {};
    }
    Bitmap mask(argb->w, argb->h);
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        Pixel* dst = mask.Row(y);
        for (int x = 0; x < argb->w; ++x) {
            dst[x] = src[x] >> 24;
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return mask;
}

int TextRenderer::TextWidth(const std::string& text, const Font& font) {
    int width = 0;
    int height = 0;
    if (text.empty() || TTF_SizeUTF8(impl_->Get(font), text.c_str(), &width, &height) != 0) {
        return 0;
    }
    return width;
}

int TextRenderer::LineHeight(const Font& font) {
    return TTF_FontHeight(impl_->Get(font));
}

} // namespace platform
