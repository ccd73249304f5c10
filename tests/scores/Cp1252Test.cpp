/*
 * Checks the conversions between Windows-1252 bytes, code points and UTF-8. Single characters are
 * tested in both directions over their whole range, and strings by tables of chosen cases. Display
 * accepts any byte and puts a question mark where it has nothing to show, while storing is strict
 * and refuses the whole text for one bad character.
 */
#include "scores/Cp1252.h"

#include <gtest/gtest.h>
#include <set>

namespace scores {
namespace {

// The bytes to which the code page assigns no character. They decode to U+FFFD, and no code point
// may encode to them.
constexpr uint8_t kUnassignedBytes[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool IsUnassigned(int byte) {
    for (uint8_t unassigned : kUnassignedBytes) {
        if (byte == unassigned) {
            return true;
        }
    }
    return false;
}

TEST(Cp1252Test, MapsBytesToTheirCharacters) {
    const std::pair<uint8_t, char32_t> cases[] = {
        {0x00, 0x0000}, {0x41, U'A'},   {0x7F, 0x007F}, {0x80, U'€'},   {0x82, U'‚'},
        {0x8A, U'Š'},   {0x8C, U'Œ'},   {0x8E, U'Ž'},   {0x91, U'‘'},   {0x96, U'–'},
        {0x99, U'™'},   {0x9F, U'Ÿ'},   {0xA0, 0x00A0}, {0xE9, U'é'},   {0xFF, U'ÿ'},
        {0x81, 0xFFFD}, {0x8D, 0xFFFD}, {0x8F, 0xFFFD}, {0x90, 0xFFFD}, {0x9D, 0xFFFD},
    };
    for (auto [byte, cp] : cases) {
        // Converted to int because a uint8_t would be printed as a character.
        EXPECT_EQ(Cp1252ToCodePoint(byte), cp) << "byte " << int(byte);
    }
}

TEST(Cp1252Test, CodePointsMapBackAndNothingReachesTheUnassignedBytes) {
    std::set<int> reached;
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (std::optional<uint8_t> byte = CodePointToCp1252(cp)) {
            // The round trip also proves that no two code points share a byte, since one of them
            // would come back as the other.
            EXPECT_EQ(Cp1252ToCodePoint(*byte), cp);
            reached.insert(*byte);
        }
    }
    for (int byte = 0; byte < 256; ++byte) {
        // Control bytes such as 0x00 and 0x7F must be reached too, although display replaces them.
        // Just the five unassigned bytes stay out, leaving 251.
        EXPECT_EQ(reached.count(byte) == 0, IsUnassigned(byte)) << "byte " << byte;
    }
}

TEST(Cp1252Test, DisplayShowsEveryByte) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Kettlebug", "Kettlebug"},
        {"Zo\xEB \x80\x99\x9F", "Zoë €™Ÿ"},
        {"\xA0\xFF\xFF", "\u00A0ÿÿ"},
        {std::string_view("\0\x01\x0D\x0A\x1A\x1F\x7F", 7), "???????"},
        {"\x81\x8D\x8F\x90\x9D", "?????"},
        {"", ""},
    };
    for (auto [bytes, shown] : cases) {
        EXPECT_EQ(Cp1252ToUtf8Display(bytes), shown);
    }
}

TEST(Cp1252Test, DisplayOfAnyByteIsOneStorableCharacter) {
    for (int value = 0; value < 256; ++value) {
        char byte = static_cast<char>(value);
        bool showable = value >= 0x20 && value != 0x7F && !IsUnassigned(value);
        // Byte 0xE9 is shown as the two UTF-8 bytes of é and stored again as 0xE9. Byte 0x81 is
        // shown as a question mark, so it comes back as 0x3F and the original value is lost.
        std::optional<std::string> stored = Utf8ToCp1252(Cp1252ToUtf8Display({&byte, 1}));
        EXPECT_EQ(stored, std::string(1, showable ? byte : '?')) << "byte " << value;
    }
}

TEST(Cp1252Test, StoresOnlyValidTextTheCodePageHolds) {
    // An empty optional means refused, which differs from the empty string that empty input gives.
    // Text with a zero byte needs an explicit length, or the literal would end there.
    const std::pair<std::string_view, std::optional<std::string>> cases[] = {
        {"Kettlebug", "Kettlebug"},
        {"Zoë €™Ÿ", "Zo\xEB \x80\x99\x9F"},
        {"ÿ\u00A0", "\xFF\xA0"},
        {"", ""},
        {"日本", std::nullopt},
        {"😀", std::nullopt},
        {"Ā", std::nullopt},      // U+0100, just past Latin-1
        {"\u0081", std::nullopt}, // C1 control where the code page has nothing
        {"\u0080", std::nullopt}, // C1 control, not the euro sign at byte 80
        {"a\tb", std::nullopt},
        {"\x7F", std::nullopt},
        {std::string_view("a\0b", 3), std::nullopt},
        {"\xC3", std::nullopt},             // truncated sequence
        {"\xC3(", std::nullopt},            // bad continuation byte
        {"\x80", std::nullopt},             // stray continuation byte
        {"\xC0\xA9", std::nullopt},         // overlong ')'
        {"\xE0\x82\xAC", std::nullopt},     // overlong U+00AC
        {"\xED\xA0\x80", std::nullopt},     // surrogate
        {"\xF4\x90\x80\x80", std::nullopt}, // past U+10FFFF
        {"\xFF", std::nullopt},
        {"\xE9", std::nullopt}, // a Windows-1252 byte is not UTF-8
    };
    for (const auto& [utf8, bytes] : cases) {
        // PrintToString escapes bytes that are not printable, so malformed input stays readable in
        // the message.
        EXPECT_EQ(Utf8ToCp1252(utf8), bytes) << "input " << testing::PrintToString(utf8);
    }
}

} // namespace
} // namespace scores
