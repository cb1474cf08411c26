// The exact profile calls of each operation, in order, through recording stand-ins: the
// order is part of the contract (rank 10 is never read, a shift writes Time, reads Name,
// writes Name), and the file alone cannot show it.
#include "board.h"
#include "recording_profile_test_support.h"
#include "scores.h"
#include "settings.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// Runs the settings and score functions on an in-memory table and compares the log of their
// profile calls as a whole, so an extra, missing or reordered call fails the test. SetUp empties
// log and table, which are static and would otherwise carry over between tests. Table plants ranks
// directly in the values, which leaves no line in the log.
class ProfileCallOrder : public ::testing::Test {
protected:
    void SetUp() override {
        recording::Calls().clear();
        recording::Values().clear();
    }
    void Table(const std::string& section, const std::vector<std::pair<int, std::string>>& t) {
        for (std::size_t n = 0; n < t.size(); ++n) {
            recording::Values()[{section, "Time" + std::to_string(n)}] = std::to_string(t[n].first);
            recording::Values()[{section, "Name" + std::to_string(n)}] = t[n].second;
        }
    }
};

TEST_F(ProfileCallOrder, BoardSize) {
    BoardSize size = LoadBoardSize();
    EXPECT_EQ(size.width, 6);
    EXPECT_EQ(size.height, 6);
    // The negative height shows that sizes are written as given, without a range check.
    SaveBoardSize(12, -3);
    EXPECT_EQ(recording::Calls(), (Calls{"Int Pelmora Width 6", "Int Pelmora Height 6",
                                         "Write Pelmora Width=12", "Write Pelmora Height=-3"}));
}

TEST_F(ProfileCallOrder, RecordTestReadsRankTenOnly) {
    EXPECT_TRUE(IsNewRecord(6, 9, 25));
    // Time9 is missing, so the default comes back. For 25 that is 26, which is greater; for 32767
    // it wraps to -32768, which passes only because it equals the default.
    EXPECT_TRUE(IsNewRecord(6, 9, 32767));
    EXPECT_EQ(recording::Calls(), (Calls{"Int 6x9 Time9 26", "Int 6x9 Time9 -32768"}));
}

TEST_F(ProfileCallOrder, WorkedExample) {
    Table("6x6", {{20, "Ann"}, {25, "Bob"}, {30, "Eve"}});
    // Time8 to Time3 are empty and only read. 30 and 25 are above 22 and each move down one rank;
    // 20 stops the walk, so the entry lands at index 1.
    InsertRecord(6, 6, 22, "Dan");
    EXPECT_EQ(recording::Calls(),
              (Calls{"Int 6x6 Time8 0", "Int 6x6 Time7 0", "Int 6x6 Time6 0", "Int 6x6 Time5 0",
                     "Int 6x6 Time4 0", "Int 6x6 Time3 0", "Int 6x6 Time2 0", "Write 6x6 Time3=30",
                     "String 6x6 Name2 size 256", "Write 6x6 Name3=Eve", "Int 6x6 Time1 0",
                     "Write 6x6 Time2=25", "String 6x6 Name1 size 256", "Write 6x6 Name2=Bob",
                     "Int 6x6 Time0 0", "Write 6x6 Time1=22", "Write 6x6 Name1=Dan"}));
}

TEST_F(ProfileCallOrder, FullTableShiftsFromRankNine) {
    std::vector<std::pair<int, std::string>> full;
    for (int n = 0; n < 10; ++n) full.emplace_back(10 + n, "P" + std::to_string(n));
    Table("3x3", full);
    // 5 beats all of 10 to 19, so the walk runs out at n = -1 and the entry goes to index 0. The
    // old Time9 is overwritten by 18 without having been read.
    InsertRecord(3, 3, 5, "New");
    Calls expect;
    for (int n = 8; n >= 0; --n) {
        const std::string from = std::to_string(n), to = std::to_string(n + 1);
        expect.push_back("Int 3x3 Time" + from + " 0");
        expect.push_back("Write 3x3 Time" + to + "=" + std::to_string(10 + n));
        expect.push_back("String 3x3 Name" + from + " size 256");
        expect.push_back("Write 3x3 Name" + to + "=P" + from);
    }
    expect.push_back("Write 3x3 Time0=5");
    expect.push_back("Write 3x3 Name0=New");
    EXPECT_EQ(recording::Calls(), expect);
}

TEST_F(ProfileCallOrder, ReadAndClear) {
    Table("6x6", {{20, "Ann"}, {25, "Bob"}});
    std::vector<ScoreEntry> entries = ReadScores(6, 6);
    // Two entries take three Time reads: the missing Time2 answers 0 and ends the reading before
    // Name2 is asked for.
    ASSERT_EQ(entries.size(), 2u);
    ClearScores(6, 6);
    EXPECT_EQ(recording::Calls(),
              (Calls{"Int 6x6 Time0 0", "String 6x6 Name0 size 256", "Int 6x6 Time1 0",
                     "String 6x6 Name1 size 256", "Int 6x6 Time2 0", "Remove 6x6"}));
}

} // namespace
