// One player's entry of a won 3 x 1 game as the game makes it, for the test that runs the Linux
// and the Windows build side by side on one pelmora.ini: it says it is ready, waits for the go
// file, enters the result (the record test and the insertion, one dispatch) and prints the list
// that follows (another), one "moves name" line per rank.
// Usage: enter_score READY-FILE GO-FILE NAME MOVES
#include "profile/transaction.h"
#include "scores.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: enter_score READY-FILE GO-FILE NAME MOVES\n");
        return 2;
    }
    const auto moves = static_cast<std::int16_t>(std::atoi(argv[4]));
    std::ofstream(argv[1]).put('\n');
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!std::filesystem::exists(argv[2])) {
        if (std::chrono::steady_clock::now() > give_up) return 3;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (IsNewRecord(3, 1, moves)) InsertRecord(3, 1, moves, argv[3]);
    const bool stored = EndProfileTransaction();
    for (const ScoreEntry& entry : ReadScores(3, 1)) {
        std::printf("%d %s\n", entry.moves, entry.name.c_str());
    }
    EndProfileTransaction();
    return stored ? 0 : 1;
}
