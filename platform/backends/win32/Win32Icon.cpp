/*
 * Turns a Bitmap into a Windows icon by copying its pixels into a 32-bit DIB section and pairing
 * that with a one-bit mask. The caller owns the returned icon; both bitmaps are deleted here
 * because the icon holds its own copies.
 */
#include "platform/backends/win32/Win32Icon.h"

#include <cstddef>
#include <vector>

namespace platform {

HICON IconFrom(const Bitmap& picture) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof(header);
    header.bV5Width = picture.Width();
    // A negative height stores the top row first, so the loop below can fill the memory straight
    // through.
    header.bV5Height = -picture.Height();
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP color = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                     &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (color == nullptr) {
        return nullptr;
    }
    auto* out = static_cast<Pixel*>(bits);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            *out++ = picture.At(x, y) | 0xFF000000u;
        }
    }
    // Mask rows are padded to 16 bits: a width of 17 needs 4 bytes.
    std::vector<unsigned char> clear(
        static_cast<std::size_t>((picture.Width() + 15) / 16 * 2) * picture.Height(), 0);
    HBITMAP mask = CreateBitmap(picture.Width(), picture.Height(), 1, 1, clear.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = color;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(mask);
    return icon;
}

} // namespace platform
