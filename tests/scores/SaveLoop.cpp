// Saves the table in the working folder over and over, two tables by turns, until killed:
// the subject of kill_saves.py, which kills it mid-save and counts what is left behind.
#include "scores/HiScores.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
    const long saves = argc > 1 ? std::atol(argv[1]) : -1;
    scores::HiScoreTable tables[2]{};
    scores::InsertScore(tables[0], "Killed", 50);
    scores::InsertScore(tables[1], "Kettlebug", 4);
    for (long i = 0; saves < 0 || i < saves; ++i) {
        scores::SaveHiScores(tables[i % 2]);
    }
    return 0;
}
