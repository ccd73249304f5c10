/*
 * Converts between Windows-1252 bytes and UTF-8 text, with code points as the step in between. The
 * two directions differ in strictness: Cp1252ToUtf8Display accepts every byte and puts a question
 * mark where nothing can be shown, while Utf8ToCp1252 rejects the whole text at the first
 * character that is malformed, a control or outside the code page.
 */
#include "scores/Cp1252.h"

#include <array>

namespace scores {

namespace {

constexpr char32_t kUnassigned = 0;
constexpr char32_t kReplacement = 0xFFFD;

// Bytes 80 to 9F; the rest of the code page is the same as Latin-1.
constexpr std::array<char32_t, 32> kHighBytes = {
    0x20AC,      kUnassigned, 0x201A, 0x0192, 0x201E, 0x2026,      0x2020, 0x2021,
    0x02C6,      0x2030,      0x0160, 0x2039, 0x0152, kUnassigned, 0x017D, kUnassigned,
    kUnassigned, 0x2018,      0x2019, 0x201C, 0x201D, 0x2022,      0x2013, 0x2014,
    0x02DC,      0x2122,      0x0161, 0x203A, 0x0153, kUnassigned, 0x017E, 0x0178,
};

bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // The code page reaches no further than U+2122, so three bytes are enough.
        out += static_cast<char>(0xE0 | (cp >> 12));
        // U+20AC comes out as E2 82 AC.
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one strict UTF-8 sequence at pos: no overlong forms, surrogates or values past
// U+10FFFF. Advances pos past it.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
    auto lead = static_cast<uint8_t>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, and 80 to BF are continuation bytes, so none of
    // them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Keeps the payload bits of the lead byte: the mask is 1F for length 2, 0F for 3 and 07 for 4.
    char32_t cp = lead & (0x7F >> length);
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is refused.
    if (text.size() - pos < length) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
        auto next = static_cast<uint8_t>(text[pos + k]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    // E0 80 AF would decode to 2F, below the minimum of 800, and is refused as overlong.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return std::nullopt;
    }
    pos += length;
    return cp;
}

} // namespace

char32_t Cp1252ToCodePoint(uint8_t byte) {
    if (byte < 0x80 || byte >= 0xA0) {
        return byte;
    }
    char32_t cp = kHighBytes[byte - 0x80];
    // Five bytes have no character: 81, 8D, 8F, 90 and 9D.
    return cp == kUnassigned ? kReplacement : cp;
}

std::optional<uint8_t> CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<uint8_t>(cp);
    }
    // The position gives the byte: U+20AC at index 0 is 80, U+0178 at index 31 is 9F. Code points
    // 80 to 9F are not in the table and give nullopt.
    for (std::size_t i = 0; i < kHighBytes.size(); ++i) {
        if (kHighBytes[i] != kUnassigned && kHighBytes[i] == cp) {
            return static_cast<uint8_t>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string Cp1252ToUtf8Display(std::string_view bytes) {
    std::string out;
    // A byte becomes at most three bytes of UTF-8.
    out.reserve(bytes.size() * 3);
    for (char c : bytes) {
        char32_t cp = Cp1252ToCodePoint(static_cast<uint8_t>(c));
        AppendUtf8(out, IsControl(cp) || cp == kReplacement ? U'?' : cp);
    }
    return out;
}

// Empty text gives an empty string, not nullopt, so callers can tell it from a failure.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
        if (!cp || IsControl(*cp)) {
            return std::nullopt;
        }
        std::optional<uint8_t> byte = CodePointToCp1252(*cp);
        if (!byte) {
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

} // namespace scores
