/*
 * Turns uncompressed BMP bytes into 32-bit pixel rows and copies such pictures onto one another.
 * Loading looks the name up among the embedded resources, checks the headers against the byte
 * count, then decodes row by row into a new bitmap; a failed check throws before that bitmap is
 * allocated. Draw works on decoded pixels alone: it clips once, then copies whole row spans. Both
 * write through the non-const Row, which gives the target a new version.
 */
#include "platform/Bitmap.h"

#include "platform/EmbeddedResources.h"
#include "platform/Error.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {

namespace {

// Builds the value byte by byte, lowest first, so neither alignment nor the host's byte order
// matters: 36 00 00 00 in hex gives 54.
uint32_t ReadU32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Sprite rows are a few dozen bytes, where a call to memcpy costs more than the copy: two
// overlapping fixed-size copies, which the compiler inlines, cover 16 to 64 bytes.
void CopyRow(Pixel* to, const Pixel* from, std::size_t bytes) {
    auto* t = reinterpret_cast<unsigned char*>(to);
    const auto* f = reinterpret_cast<const unsigned char*>(from);
    // At 40 bytes the first copy writes bytes 0 to 31 and the second 8 to 39. Each pair needs a
    // row at least as long as one copy, or the second would start before the row.
    if (bytes >= 32 && bytes <= 64) {
        std::memcpy(t, f, 32);
        std::memcpy(t + bytes - 32, f + bytes - 32, 32);
    } else if (bytes >= 16 && bytes < 32) {
        std::memcpy(t, f, 16);
        std::memcpy(t + bytes - 16, f + bytes - 16, 16);
    } else {
        std::memcpy(t, f, bytes);
    }
}

[[noreturn]] void Fail(std::string_view name, const char* why) {
    throw Error("Bitmap " + std::string(name) + " cannot be read: " + why);
}

} // namespace

// Negative sizes become 0. The class declares the sizes before pixels_, so the clamped values are
// ready when the product is taken, and the cast makes that product a size_t.
Bitmap::Bitmap(int width, int height, Pixel fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_, fill) {}

Bitmap Bitmap::LoadFromResourceName(std::string_view name) {
    const EmbeddedResource* resource = FindResource(name);
    if (resource == nullptr) {
        throw Error("Resource " + std::string(name) + " not found");
    }
    return FromBmp(resource->Data, resource->Size, name);
}

Bitmap Bitmap::FromBmp(const unsigned char* data, std::size_t size, std::string_view name) {
    constexpr std::size_t kFileHeader = 14;
    // The fixed-offset reads below rely on these 54 bytes; the furthest, the palette count, ends
    // at byte 50.
    if (data == nullptr || size < kFileHeader + 40 || data[0] != 'B' || data[1] != 'M') {
        Fail(name, "not a BMP file");
    }
    const uint32_t pixelOffset = ReadU32(data + 10);
    const unsigned char* info = data + kFileHeader;
    const uint32_t infoSize = ReadU32(info);
    const int32_t width = static_cast<int32_t>(ReadU32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(ReadU32(info + 8));
    const uint16_t bits = ReadU16(info + 14);
    const uint32_t compression = ReadU32(info + 16);
    uint32_t paletteSize = ReadU32(info + 32);

    if (infoSize < 40 || kFileHeader + infoSize > size) {
        Fail(name, "truncated header");
    }
    if (compression != 0) {
        Fail(name, "compressed");
    }
    if (bits != 8 && bits != 24) {
        Fail(name, "unsupported depth");
    }
    // Refuse sizes whose rows could not be addressed; real pictures here are far smaller.
    if (width <= 0 || width > 16384 || rawHeight == 0 || rawHeight < -16384 || rawHeight > 16384) {
        Fail(name, "bad size");
    }
    const bool bottomUp = rawHeight > 0;
    // The range check above has already refused the one value whose negation would overflow.
    const int height = bottomUp ? rawHeight : -rawHeight;

    // Rows are padded to whole groups of four bytes: 5 pixels at 24 bits are 120 bits, (120 + 31)
    // / 32 = 4 groups, so 16 bytes of which 15 hold pixels.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    // The offset is tested first, because the subtraction would wrap round if it exceeded the
    // size.
    if (pixelOffset > size || stride * height > size - pixelOffset) {
        Fail(name, "truncated pixel data");
    }

    // Entries the file does not supply stay 0, so a pixel with such an index comes out black.
    Pixel palette[256] = {};
    if (bits == 8) {
        if (paletteSize == 0 || paletteSize > 256) {
            paletteSize = 256;
        }
        const std::size_t paletteOffset = kFileHeader + infoSize;
        // The palette has to end where the pixels begin or earlier; as that offset lies within the
        // data, so does the palette.
        if (paletteOffset + paletteSize * 4 > pixelOffset) {
            Fail(name, "truncated palette");
        }
        for (uint32_t i = 0; i < paletteSize; ++i) {
            const unsigned char* entry = data + paletteOffset + i * 4; // blue, green, red, 0
            palette[i] = Rgb(entry[2], entry[1], entry[0]);
        }
    }

    Bitmap bitmap(width, height);
    bitmap.sourceBits_ = bits;
    for (int y = 0; y < height; ++y) {
        // A bottom-up file stores the last row first: with height 3, row 0 comes from stored row
        // 2.
        const unsigned char* src = data + pixelOffset + stride * (bottomUp ? height - 1 - y : y);
        Pixel* dst = bitmap.Row(y);
        if (bits == 8) {
            for (int x = 0; x < width; ++x) {
                dst[x] = palette[src[x]];
            }
        } else {
            for (int x = 0; x < width; ++x) {
                dst[x] = Rgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            }
        }
    }
    return bitmap;
}

void Bitmap::Draw(int x, int y, const Bitmap& source) {
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + source.width_, width_);
    const int bottom = std::min(y + source.height_, height_);
    // Returning before Row is called also leaves the version unchanged when nothing is drawn.
    if (left >= right || top >= bottom) {
        return;
    }
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(Pixel);
    Pixel* to = Row(top) + left;
    // Skips what was clipped off: drawing 10 columns at x = -3 into a bitmap 5 wide gives left 0
    // and right 5, and copying starts at source column 3.
    const Pixel* from = source.Row(top - y) + (left - x);
    // In locals: the pixel stores could otherwise alias the widths and reload them every row.
    const std::size_t toStride = static_cast<std::size_t>(width_);
    const std::size_t fromStride = static_cast<std::size_t>(source.width_);
    for (int row = top; row < bottom; ++row, to += toStride, from += fromStride) {
        CopyRow(to, from, bytes);
    }
}

} // namespace platform
