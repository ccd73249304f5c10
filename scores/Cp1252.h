#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

// Names are stored as Windows-1252 bytes, the code page of existing score files.

// U+FFFD for the five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D).
char32_t Cp1252ToCodePoint(uint8_t byte);

// The byte for a code point the code page holds, control characters included.
std::optional<uint8_t> CodePointToCp1252(char32_t cp);

// UTF-8 for showing a stored name. Loaded names are not checked, so control bytes
// (00-1F, 7F) and the unassigned bytes become '?': one visible glyph per stored byte.
std::string Cp1252ToUtf8Display(std::string_view bytes);

// Bytes for storing a typed name; nullopt when the text is not valid UTF-8 or holds a
// control character or a character the code page cannot hold.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

} // namespace scores
