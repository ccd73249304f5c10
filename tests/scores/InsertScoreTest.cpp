/*
 * Inserts results into small high score tables and checks the rank, the stored points and the
 * bytes of the name fields. Most cases are rows of a table, which MakeTable turns into real
 * entries and which are compared by visible name and points. The later tests fill the fields byte
 * by byte, because what lies behind a name's terminator cannot be seen through NameBytes.
 */
#include "scores/HiScores.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace scores {
namespace {

// A readable form of one entry. Rows left out of an initializer have an empty name and 0 points,
// like unused entries.
struct Row {
    std::string_view Name;
    uint16_t Points;
};
using Rows = std::array<Row, kTableSize>;

HiScoreTable MakeTable(const Rows& rows) {
    HiScoreTable table{};
    for (std::size_t i = 0; i < kTableSize; ++i) {
        // The copy has no length check, so a name here must fit the 10-byte field. Shorter names
        // end in zero bytes because the table was zeroed above.
        std::copy(rows[i].Name.begin(), rows[i].Name.end(), table[i].Name);
        table[i].Points = rows[i].Points;
    }
    return table;
}

constexpr Rows kEmpty{};
constexpr Rows kRanked = {
    {{"a", 100}, {"b", 90}, {"c", 80}, {"d", 80}, {"e", 70}, {"f", 60}, {"g", 50}, {"h", 40}}};

struct InsertCase {
    const char* Label;
    Rows Before;
    std::string_view Name;
    // Wider than the stored points on purpose of the cases above 65535: a score of 65540 ranks
    // above 100 but is stored as 65540 - 65536 = 4.
    int32_t Score;
    Rows After;
};

const InsertCase kInsertCases[] = {
    {"tie goes below both equal entries and drops the last",
     kRanked,
     "new",
     80,
     {{{"a", 100}, {"b", 90}, {"c", 80}, {"d", 80}, {"new", 80}, {"e", 70}, {"f", 60}, {"g", 50}}}},
    {"best score goes first",
     kRanked,
     "new",
     101,
     {{{"new", 101},
       {"a", 100},
       {"b", 90},
       {"c", 80},
       {"d", 80},
       {"e", 70},
       {"f", 60},
       {"g", 50}}}},
    {"just above the last replaces it",
     kRanked,
     "new",
     41,
     {{{"a", 100}, {"b", 90}, {"c", 80}, {"d", 80}, {"e", 70}, {"f", 60}, {"g", 50}, {"new", 41}}}},
    {"equal to the last changes nothing", kRanked, "new", 40, kRanked},
    {"zero into an empty table changes nothing", kEmpty, "new", 0, kEmpty},
    {"negative score changes nothing", kEmpty, "new", -1, kEmpty},
    {"first game of an empty table", kEmpty, "Kettlebug", 4, {{{"Kettlebug", 4}}}},
    {"ranked by full value, stored as low 16 bits",
     kRanked,
     "big",
     65540,
     {{{"big", 4}, {"a", 100}, {"b", 90}, {"c", 80}, {"d", 80}, {"e", 70}, {"f", 60}, {"g", 50}}}},
    {"65540 into an empty table", kEmpty, "big", 65540, {{{"big", 4}}}},
    {"10-byte name fills the field", kEmpty, "ABCDEFGHIJ", 7, {{{"ABCDEFGHIJ", 7}}}},
    {"longer name is cut to 10 bytes", kEmpty, "ABCDEFGHIJKL", 7, {{{"ABCDEFGHIJ", 7}}}},
    {"name ends at its first zero byte", kEmpty, std::string_view("Al\0ice", 6), 7, {{{"Al", 7}}}},
    {"empty name", kEmpty, "", 7, {{{"", 7}}}},
};

TEST(InsertScoreTest, PlacesResultsInRankOrder) {
    for (const InsertCase& c : kInsertCases) {
        SCOPED_TRACE(c.Label);
        HiScoreTable table = MakeTable(c.Before);
        // In the tie case 80 passes over both entries with 80 and lands at index 4. The entries
        // from 70 down move one place, and the one with 40 falls off the end.
        InsertScore(table, c.Name, c.Score);
        for (std::size_t i = 0; i < kTableSize; ++i) {
            EXPECT_EQ(NameBytes(table[i]), c.After[i].Name) << "entry " << i;
            EXPECT_EQ(table[i].Points, c.After[i].Points) << "entry " << i;
        }
    }
}

TEST(InsertScoreTest, NameCopiesKeepTheBytesAfterTheTerminator) {
    HiScoreTable table{};
    std::memcpy(table[0].Name, "Kettlebug", 10);
    table[0].Points = 50;
    // The field is filled past the terminator, so the bytes that a shorter copy leaves behind can
    // be recognised.
    std::memcpy(table[1].Name, "Bo\0qrstuvw", 10);
    table[1].Points = 30;
    std::memcpy(table[2].Name, "ABCDEFGHIJ", 10);
    table[2].Points = 20;
    std::memcpy(table[3].Name, "0123456789", 10);
    table[3].Points = 10;

    // 40 belongs between 50 and 30, at index 1, so the entries at 1 to 3 move to 2 to 4.
    InsertScore(table, "Al", 40);

    // Built with the full field length, since a string made from the pointer alone would stop at
    // the first zero byte.
    auto name = [&](std::size_t i) { return std::string(table[i].Name, kNameSize); };
    EXPECT_EQ(name(0), std::string("Kettlebug\0", 10));
    // The new name writes three bytes, "Al" and its terminator, over the old "Bo" entry, whose
    // tail "qrstuvw" stays.
    EXPECT_EQ(name(1), std::string("Al\0qrstuvw", 10));
    // This slot held "ABCDEFGHIJ". The moved "Bo" and its terminator replace "ABC", and "DEFGHIJ"
    // remains.
    EXPECT_EQ(name(2), std::string("Bo\0DEFGHIJ", 10));
    // A full 10-byte name moves whole and has no terminator to add.
    EXPECT_EQ(name(3), std::string("ABCDEFGHIJ", 10));
    EXPECT_EQ(name(4), std::string("0123456789", 10));
    EXPECT_EQ(table[1].Points, 40);
    EXPECT_EQ(table[3].Points, 20);
    EXPECT_EQ(table[4].Points, 10);
}

TEST(InsertScoreTest, NameBytesStopsAtTenWithoutTerminator) {
    HiScoreEntry entry{};
    std::memcpy(entry.Name, "ABCDEFGHIJ", 10);
    // Both bytes are the same, so the test works in either byte order; reading too far would give
    // "ABCDEFGHIJKK".
    entry.Points = 0x4B4B; // "KK", as if the name ran on into Points.
    EXPECT_EQ(NameBytes(entry), "ABCDEFGHIJ");
}

} // namespace
} // namespace scores
