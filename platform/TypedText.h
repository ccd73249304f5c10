#pragma once

#include <optional>

namespace platform {

// Whether a character may enter a text box, typed or pasted, on any backend: never a control
// character (C0, DEL, C1), which a box has no glyph for and a stored name no byte for, nor a
// surrogate or a value past Unicode's last.
constexpr bool IsTypedCharacter(char32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && !(c >= 0xD800 && c <= 0xDFFF) && c <= 0x10FFFF;
}

// Joins the UTF-16 units a window system types one at a time into characters. A high
// surrogate waits for its low half; a half without its partner is dropped.
class Utf16Joiner {
public:
    std::optional<char32_t> Take(char16_t unit) {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
            return std::nullopt;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            const char16_t high = high_;
            high_ = 0;
            if (high == 0) {
                return std::nullopt;
            }
            return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) +
                   (static_cast<char32_t>(unit) - 0xDC00);
        }
        high_ = 0;
        return unit;
    }
    void Reset() { high_ = 0; }

private:
    char16_t high_ = 0;
};

} // namespace platform
