// The high-score tables in the file: the record test at rank 10, insertion with ties and
// shifts, reading up to the first empty rank, clearing, and names kept to 255 bytes.
#include "board.h"
#include "config_folder.h"
#include "profile/transaction.h"
#include "scores.h"
#include "settings.h"

#include <filesystem>
#include <utility>
#include <vector>

namespace {

using HighScores = ConfigFolder;
using Table = std::vector<std::pair<int, std::string>>;

Table Read(std::int16_t width, std::int16_t height) {
    Table table;
    for (const ScoreEntry& e : ReadScores(width, height)) table.emplace_back(e.moves, e.name);
    return table;
}

// The section of a table written as the game writes it, rank 1 first.
std::string Section(const char* name, const Table& table) {
    std::string text = std::string("[") + name + "]\n";
    for (std::size_t n = 0; n < table.size(); ++n) {
        text += "Time" + std::to_string(n) + "=" + std::to_string(table[n].first) + "\n";
        text += "Name" + std::to_string(n) + "=" + table[n].second + "\n";
    }
    return text;
}

const Table kThree = {{20, "Ann"}, {25, "Bob"}, {30, "Eve"}};

Table Full() {
    Table table;
    for (int n = 0; n < 10; ++n) table.emplace_back(5 * (n + 1), "P" + std::to_string(n));
    return table;
}

TEST_F(HighScores, SectionNames) {
    EXPECT_EQ(ScoreSection(6, 6), "6x6");
    EXPECT_EQ(ScoreSection(9, 3), "9x3");
    EXPECT_EQ(ScoreSection(3, 9), "3x9");
    EXPECT_EQ(ScoreSection(-1, 99), "-1x99");
}

TEST_F(HighScores, FirstResultAfterAFirstStart) {
    EXPECT_TRUE(IsNewRecord(6, 6, 25));
    EXPECT_TRUE(IsNewRecord(6, 6, 32767));
    EXPECT_TRUE(IsNewRecord(6, 6, -32768));
    SaveBoardSize(6, 6);
    InsertRecord(6, 6, 25, "Ann");
    EXPECT_EQ(Stored(), "[Pelmora]\nWidth=6\nHeight=6\n[6x6]\nTime0=25\nName0=Ann\n");
    EXPECT_EQ(Read(6, 6), (Table{{25, "Ann"}}));
}

struct Insertion {
    const char* what;
    Table before;
    int moves;
    Table after;
};

TEST_F(HighScores, Insertions) {
    Table fullAfter49 = Full();
    fullAfter49[9] = {49, "New"};
    Table fullAfter1 = Full();
    fullAfter1.insert(fullAfter1.begin(), {1, "New"});
    fullAfter1.pop_back();
    const Insertion cases[] = {
        {"22 between", kThree, 22, {{20, "Ann"}, {22, "New"}, {25, "Bob"}, {30, "Eve"}}},
        {"a tie goes below", kThree, 25, {{20, "Ann"}, {25, "Bob"}, {25, "New"}, {30, "Eve"}}},
        {"10 before all", kThree, 10, {{10, "New"}, {20, "Ann"}, {25, "Bob"}, {30, "Eve"}}},
        {"31 after all", kThree, 31, {{20, "Ann"}, {25, "Bob"}, {30, "Eve"}, {31, "New"}}},
        {"49 into a full table", Full(), 49, fullAfter49},
        {"better than a full table", Full(), 1, fullAfter1},
    };
    for (const Insertion& c : cases) {
        Store("[Pelmora]\nWidth=6\nHeight=6\n" + Section("6x6", c.before) + "[9x9]\nTime0=3\n");
        ASSERT_TRUE(IsNewRecord(6, 6, static_cast<std::int16_t>(c.moves))) << c.what;
        InsertRecord(6, 6, static_cast<std::int16_t>(c.moves), "New");
        EXPECT_EQ(Read(6, 6), c.after) << c.what;
        EXPECT_EQ(Read(9, 9), (Table{{3, ""}})) << c.what;
    }
}

// The worked example: only the keys of the ranks that move are rewritten, each in its place.
TEST_F(HighScores, WorkedExampleBytes) {
    Store(Section("6x6", kThree));
    InsertRecord(6, 6, 22, "Dan");
    EXPECT_EQ(Stored(), "[6x6]\nTime0=20\nName0=Ann\nTime1=22\nName1=Dan\nTime2=25\nName2=Bob\n"
                        "Time3=30\nName3=Eve\n");
    // 31 becomes rank 5 and nothing moves: two keys are added and no other byte changes.
    const std::string before = *Stored();
    InsertRecord(6, 6, 31, "Fay");
    EXPECT_EQ(Stored(), before + "Time4=31\nName4=Fay\n");
}

TEST_F(HighScores, RankTenDecidesAFullTable) {
    Store(Section("6x6", Full()));
    EXPECT_FALSE(IsNewRecord(6, 6, 50));
    EXPECT_FALSE(IsNewRecord(6, 6, 51));
    EXPECT_TRUE(IsNewRecord(6, 6, 49));
    EXPECT_TRUE(IsNewRecord(6, 6, -1));
    Store("[6x6]\nTime9=-32768\n"); // only by editing: nothing beats it
    EXPECT_FALSE(IsNewRecord(6, 6, 0));
}

// Rank 10 is never read by InsertRecord: a rank 10 out of order (only by editing) would
// stop a walk that started there at once and put the result at an 11th rank.
TEST_F(HighScores, InsertionNeverReadsRankTen) {
    Table table;
    for (int n = 0; n < 9; ++n) table.emplace_back(10 * (n + 1), "P" + std::to_string(n));
    table.emplace_back(1, "Odd");
    Store(Section("6x6", table));
    InsertRecord(6, 6, 15, "New");
    Table expect = {{10, "P0"}, {15, "New"}};
    for (int n = 1; n < 9; ++n) expect.emplace_back(10 * (n + 1), "P" + std::to_string(n));
    EXPECT_EQ(Read(6, 6), expect);
    EXPECT_EQ(Stored()->find("Time10"), std::string::npos);
}

TEST_F(HighScores, SizesKeepTheirOwnTables) {
    InsertRecord(6, 9, 30, "Ann");
    EXPECT_EQ(Read(6, 9), (Table{{30, "Ann"}}));
    EXPECT_TRUE(Read(9, 6).empty());
    InsertRecord(9, 6, 30, "Bob");
    EXPECT_EQ(Read(6, 9), (Table{{30, "Ann"}}));
    EXPECT_EQ(Read(9, 6), (Table{{30, "Bob"}}));
}

TEST_F(HighScores, ReadingStopsAtTheFirstEmptyRank) {
    Store("[6x6]\nTime0=20\nName0=Ann\nTime2=30\nName2=Eve\n");
    EXPECT_EQ(Read(6, 6), (Table{{20, "Ann"}}));
    Store("[6x6]\nTime0=20\nName0=Ann\nTime1=0\nName1=Bob\nTime2=30\n");
    EXPECT_EQ(Read(6, 6), (Table{{20, "Ann"}}));
    Store("[6x6]\nTime0=20\n"); // a filled rank without a name
    EXPECT_EQ(Read(6, 6), (Table{{20, ""}}));
    EndProfileTransaction(); // the file is removed between two dispatches
    std::filesystem::remove(Ini());
    EXPECT_TRUE(Read(6, 6).empty());
}

TEST_F(HighScores, Names) {
    // An empty name is an empty value.
    InsertRecord(6, 6, 25, "");
    EXPECT_EQ(Stored(), "[6x6]\nTime0=25\nName0=\n");
    EXPECT_EQ(Read(6, 6), (Table{{25, ""}}));

    // 301 bytes of UTF-8 keep the whole characters that fit in 255 bytes.
    std::string longName = "a";
    for (int i = 0; i < 100; ++i) longName += "\xE3\x81\x82"; // HIRAGANA LETTER A
    std::string kept = "a";
    for (int i = 0; i < 84; ++i) kept += "\xE3\x81\x82";
    InsertRecord(6, 6, 20, longName.c_str());
    EXPECT_EQ(Read(6, 6), (Table{{20, kept}, {25, ""}}));
    EXPECT_EQ(Stored(), "[6x6]\nTime0=20\nName0=" + kept + "\nTime1=25\nName1=\n");

    // A name stored in code page 932, not UTF-8, is handed over and moved unchanged.
    const std::string sjis = "\x83\x79\x83\x8B\x83\x82\x83\x89";
    Store("[6x6]\nTime0=40\nName0=" + sjis + "\n");
    EXPECT_EQ(Read(6, 6), (Table{{40, sjis}}));
    InsertRecord(6, 6, 30, "Ann");
    EXPECT_EQ(Read(6, 6), (Table{{30, "Ann"}, {40, sjis}}));

    // Bytes as given, also past 255 when they are not UTF-8.
    const std::string bytes(300, '\xFF');
    InsertRecord(6, 6, 10, bytes.c_str());
    EXPECT_EQ(Read(6, 6).front().second, bytes.substr(0, 255));

    // A surrogate encoded where the cut falls makes the name no UTF-8: it is cut byte for
    // byte, not shortened to the last character boundary before it.
    const std::string surrogate = std::string(253, 'a') + "\xED\xA0\x80z";
    InsertRecord(6, 6, 5, surrogate.c_str());
    EXPECT_EQ(Read(6, 6).front().second, surrogate.substr(0, 255));
}

// Names that reading would change unless they were stored in quotes keep every byte, also once
// they move down a rank.
TEST_F(HighScores, NamesKeepBlanksAndQuotesWhenMovedDown) {
    for (const std::string name : {"  spaced  ", "\"Q\"", "'Q'", " ", "\"\"", "\" \""}) {
        EndProfileTransaction(); // the file is removed between two dispatches
        std::filesystem::remove(Ini());
        InsertRecord(6, 6, 30, name.c_str());
        EXPECT_EQ(Read(6, 6), (Table{{30, name}})) << "[" << name << "]";
        InsertRecord(6, 6, 20, "Ann");
        EXPECT_EQ(Read(6, 6), (Table{{20, "Ann"}, {30, name}})) << "[" << name << "]";
    }
}

TEST_F(HighScores, Clearing) {
    const std::string others = "[Pelmora]\nWidth=6\nHeight=6\n; note\n[9x9]\nTime0=3\n";
    Store(others);
    ClearScores(6, 6); // no table: nothing changes
    EXPECT_EQ(Stored(), others);
    Store(others + "[6x6]\nTime0=20\nName0=Ann\nExtra=1\n; mine\n");
    ClearScores(6, 6);
    EXPECT_EQ(Stored(), others);
    EXPECT_TRUE(Read(6, 6).empty());
    EXPECT_TRUE(IsNewRecord(6, 6, 1000));
    EndProfileTransaction(); // the file is removed between two dispatches
    std::filesystem::remove(Ini());
    ClearScores(6, 6); // no file: none is made
    EXPECT_FALSE(Stored());
}

} // namespace
