// A score entry killed at any moment of its twenty profile calls and their one write: every
// table is the one before or the one after, and the next start leaves no temporary file.
#include "board.h"
#include "config_folder.h"
#include "profile/transaction.h"
#include "scores.h"
#include "settings.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using KilledInsertion = ConfigFolder;

// The game's entry of a won 3 x 1 game in one move, as one dispatch: the list's reads follow.
void EnterScore() {
    if (IsNewRecord(3, 1, 1)) InsertRecord(3, 1, 1, "Neu");
    EndProfileTransaction();
    ReadScores(3, 1);
    EndProfileTransaction();
}

TEST_F(KilledInsertion, EveryTableIsBeforeOrAfter) {
    // A full table, and enough other sections that the one write takes a while to kill into.
    std::string before = "[Pelmora]\nWidth=3\nHeight=1\n[3x1]\n";
    for (int n = 0; n < 10; ++n) {
        before += "Time" + std::to_string(n) + "=" + std::to_string(n + 2) + "\nName" +
                  std::to_string(n) + "=P" + std::to_string(n) + "\n";
    }
    for (int s = 0; s < 2000; ++s) {
        before += "[" + std::to_string(s) + "x3]\nTime0=" + std::to_string(s) +
                  "\nName0=" + std::string(300, 'n') + "\n";
    }
    Store(before);
    const auto start = std::chrono::steady_clock::now();
    EnterScore();
    const auto oneEntry = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
    const std::optional<std::string> after = Stored();
    ASSERT_TRUE(after && *after != before);

    std::mt19937 random(20);
    int keptOld = 0, gotNew = 0;
    for (int round = 0; round < 100; ++round) {
        Store(before);
        const pid_t pid = ::fork();
        if (pid == 0) {
            EnterScore();
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(random() % (3 * oneEntry + 1)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::optional<std::string> now = Stored();
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": a broken table";
        (now == before ? keptOld : gotNew) += 1;

        // The next start reads the size and writes it back unchanged: no temporary file stays.
        const BoardSize size = LoadBoardSize();
        SaveBoardSize(size.width, size.height);
        EndProfileTransaction();
        for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
            ASSERT_EQ(entry.path().filename().string().find(".tmp."), std::string::npos)
                << "round " << round << ": " << entry.path();
        }
    }
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(gotNew, 0);
    std::printf("100 kills: %d tables as before, %d as after\n", keptOld, gotNew);
}

} // namespace
