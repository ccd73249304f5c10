/*
 * Builds small BMP files in memory and checks how Bitmap::FromBmp decodes them or rejects them.
 * MakeBmp writes a valid file; the decoding tests read its pixels back, and the last test damages
 * copies of it and expects an Error for each.
 */
#include "platform/Bitmap.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

namespace {

// Stores the value least significant byte first, as BMP headers need; the caller ensures that four
// bytes fit at the offset.
void Put32(std::vector<unsigned char>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

// A 3 x 2 BMP; 8-bit files use a four-colour palette.
std::vector<unsigned char> MakeBmp(int bits, int height = 2) {
    const int width = 3;
    // Rows are padded to a multiple of four bytes: three pixels take 4 bytes at 8 bits and 12 at
    // 24 bits.
    const int stride = ((width * bits + 31) / 32) * 4;
    const int rows = height < 0 ? -height : height;
    const int palette = bits == 8 ? 4 * 4 : 0;
    const std::size_t offset = 14 + 40 + palette;
    std::vector<unsigned char> b(offset + stride * rows, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(offset));
    Put32(b, 14, 40);
    Put32(b, 18, width);
    Put32(b, 22, static_cast<uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<unsigned char>(bits);
    if (bits == 8) {
        Put32(b, 46, 4);
        const uint32_t colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}; // as 0x00RRGGBB
        for (int i = 0; i < 4; ++i) {
            // Palette entries are stored blue, green, red, with a fourth byte left at 0.
            b[54 + 4 * i] = colours[i] & 0xFF;
            b[54 + 4 * i + 1] = (colours[i] >> 8) & 0xFF;
            b[54 + 4 * i + 2] = (colours[i] >> 16) & 0xFF;
        }
        // Stored bottom row first: bottom row 1,2,3 and top row 3,2,1.
        const unsigned char first[] = {1, 2, 3};
        const unsigned char second[] = {3, 2, 1};
        std::memcpy(&b[offset], first, 3);
        std::memcpy(&b[offset + stride], second, 3);
    } else {
        b[offset + 2] = 0xFF; // bottom-left red (blue, green, red order)
    }
    return b;
}

} // namespace

TEST(Bitmap, DecodesPalettedBottomUpRows) {
    const auto file = MakeBmp(8);
    const Bitmap bitmap = Bitmap::FromBmp(file.data(), file.size(), "TEST");
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    EXPECT_EQ(bitmap.SourceBitsPerPixel(), 8);
    // The top row holds indexes 3, 2, 1, so its left pixel is entry 3, blue, and its right pixel
    // entry 1, red. A decoder that did not flip the rows would swap these.
    EXPECT_EQ(bitmap.At(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap.At(2, 0), 0xFF0000u);
    EXPECT_EQ(bitmap.At(0, 1), 0xFF0000u);
    EXPECT_EQ(bitmap.At(1, 1), 0x00FF00u);
}

TEST(Bitmap, DecodesTrueColour) {
    const auto file = MakeBmp(24);
    const Bitmap bitmap = Bitmap::FromBmp(file.data(), file.size(), "TEST");
    EXPECT_EQ(bitmap.SourceBitsPerPixel(), 24);
    EXPECT_EQ(bitmap.At(0, 1), 0xFF0000u);
    EXPECT_EQ(bitmap.At(1, 1), 0u);
}

TEST(Bitmap, BadFilesThrowNeverCrash) {
    const auto good = MakeBmp(8);
    struct Case {
        const char* Name;
        std::vector<unsigned char> Bytes;
    };
    // The cut of three bytes goes past the single padding byte and removes two pixels of the last
    // row. The empty vector may also pass a null pointer with size 0.
    std::vector<Case> cases = {
        {"empty", {}},
        {"not a BMP", std::vector<unsigned char>(200, 'x')},
        {"header only", std::vector<unsigned char>(good.begin(), good.begin() + 30)},
        {"pixels cut short", std::vector<unsigned char>(good.begin(), good.end() - 3)},
    };
    auto compressed = good;
    // Byte 30 starts the compression field, where 0 means plain pixels.
    compressed[30] = 1;
    cases.push_back({"compressed", compressed});
    auto depth = good;
    depth[28] = 4;
    cases.push_back({"unsupported depth", depth});
    auto huge = good;
    // At this width the bits of one row no longer fit in 32 bits, so a size computed that way
    // would overflow.
    Put32(huge, 18, 0x7FFFFFFF);
    cases.push_back({"absurd width", huge});
    auto offset = good;
    Put32(offset, 10, 0xFFFFFFF0);
    cases.push_back({"pixel offset past the end", offset});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(Bitmap::FromBmp(c.Bytes.data(), c.Bytes.size(), "BROKEN"), Error);
    }
}
