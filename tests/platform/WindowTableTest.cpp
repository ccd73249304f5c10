/*
 * Checks how WindowTable hands out ids and finds its slots again. Add picks the next id itself,
 * while Put stores under an id chosen elsewhere, and both are read back through Find and IdWhere.
 */
#include "platform/WindowTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::kNoWindow;
using platform::WindowTable;

TEST(WindowTable, IdsCountFromOneAndAreNeverGivenAgain) {
    WindowTable<std::string> table;
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_EQ(table.Add("main"), 1);
    EXPECT_EQ(table.Add("about"), 2);
    table.Remove(1);
    EXPECT_EQ(table.Find(1), nullptr) << "a removed window's id finds nothing";
    // The freed id 1 is not reused, so an old id cannot reach a newer window.
    EXPECT_EQ(table.Add("scores"), 3);
    EXPECT_EQ(*table.Find(2), "about");
    EXPECT_EQ(*table.Find(3), "scores");
    for (int id : {kNoWindow, -1, 4}) {
        EXPECT_EQ(table.Find(id), nullptr) << id;
    }
    table.Remove(1); // twice, or an id never given: nothing happens
    table.Remove(9);
    std::vector<std::string> live;
    table.ForEach([&](const std::string& slot) { live.push_back(slot); });
    EXPECT_EQ(live, (std::vector<std::string>{"about", "scores"}));
}

TEST(WindowTable, IdWhereFindsOnlyLiveWindows) {
    WindowTable<int> table;
    table.Add(7);
    table.Add(8);
    table.Add(7);
    // Ids 1 and 3 both hold 7, and the lower one wins until it is removed.
    EXPECT_EQ(table.IdWhere([](int v) { return v == 7; }), 1);
    table.Remove(1);
    EXPECT_EQ(table.IdWhere([](int v) { return v == 7; }), 3);
    EXPECT_EQ(table.IdWhere([](int v) { return v == 9; }), kNoWindow);
}

TEST(WindowTable, PutFollowsAnotherTablesIds) {
    WindowTable<int> table;
    table.Put(3, 30);
    EXPECT_EQ(table.Find(1), nullptr);
    EXPECT_EQ(*table.Find(3), 30);
    // Storing under kNoWindow is ignored, so the search for its value finds nothing.
    table.Put(kNoWindow, 1);
    EXPECT_EQ(table.IdWhere([](int v) { return v == 1; }), kNoWindow);
}
