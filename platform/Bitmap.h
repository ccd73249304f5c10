#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// 0x00RRGGBB; the top byte is coverage in text masks and ignored elsewhere.
using Pixel = uint32_t;

constexpr Pixel Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

// A picture in memory, decoded once to 32-bit pixels so that drawing is a plain row copy.
class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Pixel fill = 0);

    // Throws platform::Error naming the resource when it is missing or not a readable BMP.
    static Bitmap LoadFromResourceName(std::string_view name);
    // Uncompressed BMP, 8 bits with a palette or 24 bits. `name` only labels errors.
    static Bitmap FromBmp(const unsigned char* data, std::size_t size, std::string_view name);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ == 0 || height_ == 0; }
    // Bits per pixel of the file it came from (8 or 24); 32 for bitmaps made in memory.
    int SourceBitsPerPixel() const { return sourceBits_; }

    Pixel* Row(int y) {
        Touch();
        return pixels_.data() + static_cast<std::size_t>(y) * width_;
    }
    const Pixel* Row(int y) const { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    Pixel At(int x, int y) const { return Row(y)[x]; }
    void Set(int x, int y, Pixel p) { Row(y)[x] = p; }
    // Changes whenever the pixels may have changed; copies share it with their original. Two
    // bitmaps with the same version hold the same pixels.
    uint64_t Version() const { return version_; }
    const std::vector<Pixel>& Pixels() const { return pixels_; }

    // Opaque, unscaled copy of `source` with its top-left corner at (x, y), clipped to this
    // bitmap.
    void Draw(int x, int y, const Bitmap& source);

private:
    // One thread draws: a plain counter.
    static inline uint64_t lastVersion_ = 0;
    void Touch() { version_ = ++lastVersion_; }

    uint64_t version_ = ++lastVersion_;
    int width_ = 0;
    int height_ = 0;
    int sourceBits_ = 32;
    std::vector<Pixel> pixels_;
};

} // namespace platform
