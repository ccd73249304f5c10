/*
 * Feeds UTF-16 units one by one to Utf16Joiner and checks which whole characters come out. The
 * joiner remembers a high half between calls, so each sequence gets a new joiner.
 */
#include "platform/TypedText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Utf16Joiner;

TEST(Utf16Joiner, JoinsPairsAndDropsLoneHalves) {
    struct Case {
        const char* Name;
        std::u16string Units;
        std::u32string Characters;
    };
    const Case cases[] = {
        {"plain units pass", u"Zoë€", U"Zoë€"},
        {"a pair is one character", {0xD83D, 0xDC0D}, U"\U0001F40D"},
        {"the first and last pairs", {0xD800, 0xDC00, 0xDBFF, 0xDFFF}, U"\U00010000\U0010FFFF"},
        {"a low half alone is dropped", {0xDC0D, u'a'}, U"a"},
        {"a high half before a plain unit is dropped", {0xD83D, u'b'}, U"b"},
        {"a second high half replaces the first", {0xD83D, 0xD83D, 0xDC0D}, U"\U0001F40D"},
        {"a control unit passes, for the box to refuse", {0x08, 0x7F}, {0x08, 0x7F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Utf16Joiner joiner;
        std::u32string out;
        for (char16_t unit : c.Units) {
            // An empty result means that the unit is waiting or was dropped. For 0xD83D, 0xDC0D
            // the first call gives nothing and the second gives 0x10000 + 0xF400 + 0x0D = U+1F40D.
            if (auto character = joiner.Take(unit)) {
                out.push_back(*character);
            }
        }
        EXPECT_EQ(out, c.Characters);
    }
}

TEST(Utf16Joiner, ResetForgetsAWaitingHalf) {
    Utf16Joiner joiner;
    EXPECT_FALSE(joiner.Take(0xD83D));
    joiner.Reset();
    // Without the reset this low half would complete the pair and return a character.
    EXPECT_FALSE(joiner.Take(0xDC0D));
}
