// The program's start and end: the first game and its caption, the board size kept in the
// profile from one start to the next, the help viewer, and Exit and Close.
#include "window_fixture.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace window_test {
namespace {

using StartUp = WindowTest;
using Caption = WindowTest;
using Ending = WindowTest;

// The first game's caption is set inside the window's creation, so the window is never seen
// with the bare creation caption.
TEST_F(StartUp, WindowIsFirstShownWithTheGamesCaption) {
    ASSERT_NE(RegisterMainClass(1), 0);
    const HWND hwnd = CreateWindow("Pelmora", "ペルモラ", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    EXPECT_FALSE(tp::IsVisible(hwnd));
    EXPECT_EQ(tp::Caption(hwnd), GameCaption(6, 6, 0));
    ShowWindow(hwnd, SW_SHOWNORMAL);
    EXPECT_TRUE(tp::IsVisible(hwnd));
    DestroyWindow(hwnd);
}

// With no profile file the first board is 6 x 6, and starting it stores that size.
TEST_F(StartUp, FreshProfileGivesSixBySixAndStoresIt) {
    Step([] {
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0));
        EXPECT_TRUE(tp::IsVisible(g_view.hwnd));
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(StoredSize("Width"), 6);
    EXPECT_EQ(StoredSize("Height"), 6);
    EXPECT_NE(Stored().value_or("").find("[Pelmora]"), std::string::npos) << Stored().value_or("");
}

// The size chosen from the menu is the size of the first game at the next start.
TEST_F(StartUp, NextStartPlaysTheLastSize) {
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_SIZE12); });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(StoredSize("Width"), 12);
    EXPECT_EQ(StoredSize("Height"), 12);

    tp::Reset();
    Step([] { EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(12, 12, 0)); });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// A stored size that cannot be played starts a 6 x 6 game, which is then stored.
TEST_F(StartUp, StoredSizeThatCannotBePlayedGivesSixBySix) {
    const char* const profiles[] = {
        "[Pelmora]\nWidth=0\nHeight=6\n",     "[Pelmora]\nWidth=abc\nHeight=6\n",
        "[Pelmora]\nWidth=4\nHeight=5\n",     "[Pelmora]\nWidth=100\nHeight=3\n",
        "[Pelmora]\nWidth=-3\nHeight=-3\n",   "[Pelmora]\nWidth=65536\nHeight=6\n",
        "[Pelmora]\nWidth=3\nHeight=32767\n",
    };
    for (const char* profile : profiles) {
        SCOPED_TRACE(profile);
        tp::Reset();
        Store(profile);
        Step([] { EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0)); });
        CloseProgram();
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_EQ(StoredSize("Width"), 6);
        EXPECT_EQ(StoredSize("Height"), 6);
    }
}

// A valid stored size other than the menu's is played as stored.
TEST_F(StartUp, StoredSizeIsPlayedAsStored) {
    Store("[Pelmora]\nWidth=2\nHeight=3\n");
    Step([] { EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(2, 3, 0)); });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// Each move shows the new count at once.
TEST_F(Caption, CountsTheMoves) {
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_SIZE9); });
    for (int move = 1; move <= 2; ++move) {
        Step([] {
            const auto pair = DifferentNeighbours();
            ASSERT_TRUE(pair);
            tp::Press(g_view.hwnd, CellX(pair->col), CellY(pair->row));
            tp::Press(g_view.hwnd, CellX(pair->col2), CellY(pair->row2));
        });
        Step([move] { EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(9, 9, move)); });
    }
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
}

// Exit and the frame's Close end the program alike: the help viewer is told to let go of the
// help file, then WinMain returns 0 and no window is left.
TEST_F(Ending, ExitAndCloseReleaseHelpAndReturnZero) {
    const std::function<void()> ways[] = {
        [] { tp::ChooseMenu(g_view.hwnd, IDM_EXIT); },
        [] { tp::Close(g_view.hwnd); },
    };
    for (const auto& way : ways) {
        tp::Reset();
        HWND main = 0;
        Step([&] {
            main = g_view.hwnd;
            way();
        });
        EXPECT_EQ(RunProgram(), 0);
        EXPECT_FALSE(IsWindow(main));
        EXPECT_TRUE(tp::Windows().empty());
        EXPECT_EQ(tp::Help().quits, 1);
        EXPECT_EQ(tp::Help().file, "pelmora.hlp");
        EXPECT_EQ(tp::Help().opens, 0);
    }
}

// The help command opens the viewer on the help file's contents; the end closes it again.
TEST_F(Ending, HelpOpensTheViewerAndTheEndClosesIt) {
    Step([] { tp::ChooseMenu(g_view.hwnd, IDM_HOWTO); });
    Step([] {
        EXPECT_TRUE(tp::Help().open);
        EXPECT_EQ(tp::Help().opens, 1);
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0));
    });
    CloseProgram();
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_FALSE(tp::Help().open);
    EXPECT_EQ(tp::Help().quits, 1);
}

// The viewer shows the document found beside the program; with the document gone it shows its
// own message instead, and the game goes on. The test programs of this folder share that
// place, so they take turns on a lock.
TEST_F(Ending, HelpShowsTheDocumentOrSaysItIsMissing) {
    const std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path document = dir / "pelmora.html";
    const int lock = open((dir / ".help-document.lock").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "document present" : "document missing");
        if (present)
            std::ofstream(document) << "<html><head><title>Help</title></head></html>\n";
        else
            std::filesystem::remove(document);
        tp::Reset();
        Step([] { tp::ChooseMenu(g_view.hwnd, IDM_HOWTO); });
        Step([&] {
            const tp::HelpState help = tp::Help();
            EXPECT_TRUE(help.open);
            EXPECT_EQ(help.file, "pelmora.hlp");
            if (present) {
                EXPECT_TRUE(std::filesystem::equivalent(help.document, document));
                EXPECT_EQ(help.message, "");
            } else {
                EXPECT_EQ(help.document, "");
                EXPECT_NE(help.message.find("pelmora.html"), std::string::npos);
            }
            const auto pair = DifferentNeighbours();
            ASSERT_TRUE(pair);
            tp::Press(g_view.hwnd, CellX(pair->col), CellY(pair->row));
            tp::Press(g_view.hwnd, CellX(pair->col2), CellY(pair->row2));
        });
        Step([] { EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 1)); });
        CloseProgram();
        EXPECT_EQ(RunProgram(), 0);
    }
    close(lock);
}

} // namespace
} // namespace window_test
