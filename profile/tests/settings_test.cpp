// The board-size setting in the file: the first start, partial and odd contents, and that
// it lives beside the score tables without touching them.
#include "board.h"
#include "config_folder.h"
#include "profile/transaction.h"
#include "scores.h"
#include "settings.h"

#include <filesystem>

namespace {

using BoardSizeSetting = ConfigFolder;

struct Start {
    const char* what;
    // nullopt skips Store, so the row starts with no file at all rather than an empty one.
    std::optional<std::string> file;
    BoardSize read;
    std::string after; // the file once the game has started with that size
};

TEST_F(BoardSizeSetting, StartsAndStores) {
    // Each key falls back to 6 on its own: with only Width=9 stored, the size read is 9 x 6.
    const Start starts[] = {
        {"no file", std::nullopt, {6, 6}, "[Pelmora]\nWidth=6\nHeight=6\n"},
        {"Width only", "[Pelmora]\nWidth=9\n", {9, 6}, "[Pelmora]\nWidth=9\nHeight=6\n"},
        {"no Pelmora section",
         "[6x6]\nTime0=25\nName0=Ann\n",
         {6, 6},
         "[6x6]\nTime0=25\nName0=Ann\n[Pelmora]\nWidth=6\nHeight=6\n"},
        {"3 x 5, as stored",
         "[Pelmora]\nWidth=3\nHeight=5\n",
         {3, 5},
         "[Pelmora]\nWidth=3\nHeight=5\n"},
        {"other letter case",
         "[PELMORA]\r\nWIDTH=12\r\nheight = 12\r\n",
         {12, 12},
         "[PELMORA]\r\nWIDTH=12\r\nheight = 12\r\n"},
        {"values as read, untested",
         "[Pelmora]\nWidth=0\nHeight=-4\n",
         {0, -4},
         "[Pelmora]\nWidth=0\nHeight=-4\n"},
    };
    for (const Start& s : starts) {
        if (s.file) Store(*s.file);
        BoardSize size = LoadBoardSize();
        EXPECT_EQ(size.width, s.read.width) << s.what;
        EXPECT_EQ(size.height, s.read.height) << s.what;
        // Saving the size just read may add only missing keys; a key whose number already matches
        // keeps its text, so "height = 12" retains its lower case, spaces and CRLF.
        SaveBoardSize(size.width, size.height);
        EXPECT_EQ(Stored(), s.after) << s.what;
        EndProfileTransaction(); // the file is removed between two dispatches
        std::filesystem::remove(Ini());
    }
}

TEST_F(BoardSizeSetting, TheLastGameStartedIsTheNextFirst) {
    SaveBoardSize(6, 6);
    SaveBoardSize(12, 12);
    BoardSize size = LoadBoardSize();
    EXPECT_EQ(size.width, 12);
    EXPECT_EQ(size.height, 12);
    // No range is applied on the way to the file: both numbers are written as given, replacing the
    // 12s instead of adding a second pair.
    SaveBoardSize(-1, 32767);
    EXPECT_EQ(Stored(), "[Pelmora]\nWidth=-1\nHeight=32767\n");
}

TEST_F(BoardSizeSetting, SizeAndScoreSectionsLeaveEachOtherAlone) {
    const std::string scores = "; scores\r\n[6x6]\r\nTime0=25\r\nName0=Ann\r\n";
    const std::string more = "[9x9]\r\nTime0=40\r\nName0=Bob\r\n";
    Store(scores + "[Pelmora]\r\nWidth=6\r\nHeight=6\r\n" + more);
    SaveBoardSize(9, 9);
    // The values change in place, and the CRLF line ends and the sections on both sides stay as
    // they were.
    EXPECT_EQ(Stored(), scores + "[Pelmora]\r\nWidth=9\r\nHeight=9\r\n" + more);
    // Clearing drops the whole [6x6] section, header included, but keeps the comment line above it
    // and the [9x9] scores.
    ClearScores(6, 6);
    EXPECT_EQ(Stored(), "; scores\r\n[Pelmora]\r\nWidth=9\r\nHeight=9\r\n" + more);
}

} // namespace
