// The program's placement of dialogs, its About dialog and its board-size dialog, driven through
// the real main window.
#include "dialogs_fixture.h"

#include <string>
#include <vector>

namespace dialogs_test {
namespace {

using DialogPlacement = DialogsTest;
using AboutDialog = DialogsTest;
using BoardSizeDialog = DialogsTest;

// The main window's pixels at every cell centre: the board as the player sees it.
std::vector<COLORREF> BoardPixels() {
    std::vector<COLORREF> pixels;
    for (int row = 0; row < g_board.height; ++row)
        for (int col = 0; col < g_board.width; ++col)
            pixels.push_back(tp::Pixel(g_view.hwnd, CellX(col), CellY(row)));
    return pixels;
}

// Presses two neighbouring cells whose colours differ, as seen on the screen, which makes a
// move. Every board of a valid size larger than one cell has such a pair.
void MakeOneMove() {
    const auto pixels = BoardPixels();
    const int w = g_board.width;
    for (int i = 0; i + 1 < static_cast<int>(pixels.size()); ++i) {
        if ((i + 1) % w != 0 && pixels[i] != pixels[i + 1]) {
            tp::Press(g_view.hwnd, CellX(i % w), CellY(i / w));
            tp::Press(g_view.hwnd, CellX(i % w + 1), CellY(i / w));
            return;
        }
        if (i + w < static_cast<int>(pixels.size()) && pixels[i] != pixels[i + w]) {
            tp::Press(g_view.hwnd, CellX(i % w), CellY(i / w));
            tp::Press(g_view.hwnd, CellX(i % w), CellY(i / w + 1));
            return;
        }
    }
    ADD_FAILURE() << "no two neighbouring cells of different colours";
}

struct Placement {
    RECT owner;
    std::int16_t width, height; // of the window placed
    std::int16_t x, y;
};

LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The owner is placed with SetWindowPos to get exact rectangles. The window placed is a pop-up
// owned by it, since a dialog's size is its template's; every dialog's own placement on opening
// is checked with the dialog.
TEST_F(DialogPlacement, CentresOnTheOwnerRoundingDownWithoutClamping) {
    const Placement cases[] = {
        {{0, 0, 640, 480}, 300, 200, 170, 140},
        // Odd sums: -101 halves to -51, not -50; 361 and 321 halve to 180 and 160.
        {{-101, -101, 100, 100}, 100, 100, -51, -51},
        {{10, 20, 651, 501}, 300, 200, 180, 160},
        // A window larger than its owner hangs over it on every side.
        {{100, 100, 300, 250}, 300, 200, 50, 75},
        // The sums are 16-bit: 20000 + 30000 - 300 wraps to -15836.
        {{20000, 100, 30000, 400}, 300, 200, -7918, 150},
    };
    Step([&] {
        WNDCLASS probeClass{};
        probeClass.lpfnWndProc = ProbeProc;
        probeClass.lpszClassName = "PlacementProbe";
        ASSERT_NE(RegisterClass(&probeClass), 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << "owner " << c.owner.left << "," << c.owner.top
                                              << "," << c.owner.right << "," << c.owner.bottom);
            SetWindowPos(g_view.hwnd, 0, c.owner.left, c.owner.top,
                         static_cast<std::int16_t>(c.owner.right - c.owner.left),
                         static_cast<std::int16_t>(c.owner.bottom - c.owner.top), SWP_NOZORDER);
            RECT owner;
            GetWindowRect(g_view.hwnd, &owner);
            ASSERT_EQ(owner.left, c.owner.left);
            ASSERT_EQ(owner.top, c.owner.top);
            ASSERT_EQ(owner.right, c.owner.right);
            ASSERT_EQ(owner.bottom, c.owner.bottom);
            const HWND probe = CreateWindow("PlacementProbe", "", WS_POPUP, 0, 0, c.width, c.height,
                                            g_view.hwnd, 0, g_hInstance, nullptr);
            ASSERT_NE(probe, 0);
            CenterOnParent(probe);
            RECT placed;
            GetWindowRect(probe, &placed);
            EXPECT_EQ(placed.left, c.x);
            EXPECT_EQ(placed.top, c.y);
            EXPECT_EQ(placed.right - placed.left, c.width);
            EXPECT_EQ(placed.bottom - placed.top, c.height);
            DestroyWindow(probe);
        }
    });
    CloseProgram();
    RunProgram();
}

// Each way of ending the dialog, from a game with one move made.
TEST_F(AboutDialog, EndsOnOkEnterEscAndCloseChangingNothing) {
    struct Ending {
        const char* name;
        std::function<void(HWND)> act;
    };
    const Ending endings[] = {
        {"OK", [](HWND d) { tp::ClickButton(d, IDOK); }},
        {"Enter", [](HWND d) { tp::PressKey(d, VK_RETURN); }},
        {"Esc", [](HWND d) { tp::PressKey(d, VK_ESCAPE); }},
        {"Close", [](HWND d) { tp::Close(d); }},
    };
    std::string caption;
    std::vector<COLORREF> board;
    std::optional<std::string> profile;
    Step(MakeOneMove);
    Step([&] {
        caption = tp::Caption(g_view.hwnd);
        EXPECT_EQ(caption, GameCaption(6, 6, 1));
        board = BoardPixels();
        profile = Stored();
    });
    for (const auto& ending : endings) {
        Step([] { tp::ChooseMenu(g_view.hwnd, IDM_ABOUT); });
        Step([&] {
            SCOPED_TRACE(ending.name);
            const HWND about = OpenDialog(IDD_ABOUT);
            if (!about) return;
            EXPECT_EQ(tp::Caption(about), "ペルモラについて");
            EXPECT_EQ(tp::FocusedControl(about), IDOK);
            EXPECT_TRUE(tp::CloseEnabled(about));
            ExpectCentredOnMainWindow(about);
            ending.act(about);
        });
        Step([&] {
            SCOPED_TRACE(ending.name);
            EXPECT_EQ(tp::ActiveDialog(), 0);
            EXPECT_EQ(tp::Caption(g_view.hwnd), caption);
            EXPECT_EQ(BoardPixels(), board);
            EXPECT_EQ(Stored(), profile);
        });
    }
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 0);
}

struct SizeInput {
    const char* width;
    const char* height;
    // 0 when refused.
    int acceptedWidth, acceptedHeight;
};

// Every input goes through a fresh opening of the dialog in one running program; a refused one
// is then cancelled.
TEST_F(BoardSizeDialog, AcceptsExactlyTheValidSizes) {
    const SizeInput inputs[] = {
        {"1", "3", 1, 3},   {"3", "1", 3, 1},     {"3", "3", 3, 3},   {"2", "3", 2, 3},
        {"12", "7", 12, 7}, {"99", "99", 99, 99}, {"07", "3", 7, 3},  {"1", "1", 0, 0},
        {"2", "2", 0, 0},   {"4", "5", 0, 0},     {"98", "98", 0, 0}, {"0", "3", 0, 0},
        {"3", "0", 0, 0},   {"100", "3", 0, 0},   {"3", "100", 0, 0}, {"", "3", 0, 0},
        {"3", "", 0, 0},    {"ab", "3", 0, 0},    {"3", "x", 0, 0},   {"-3", "3", 0, 0},
        {"6", "-6", 0, 0},  {"65539", "3", 0, 0},
    };
    // The size of the game before each input: an accepted one changes it.
    int width = 6;
    int height = 6;
    int beeps = 0;
    std::int16_t focus = 0;
    for (const auto& in : inputs) {
        const bool accepted = in.acceptedWidth != 0;
        const std::string label = std::string("\"") + in.width + "\" x \"" + in.height + "\"";
        Step([] { tp::ChooseMenu(g_view.hwnd, IDM_CHANGE); });
        Step([&, label, accepted] {
            SCOPED_TRACE(label);
            const HWND change = OpenDialog(IDD_CHANGE);
            if (!change) return;
            EXPECT_EQ(tp::ControlText(change, IDC_WIDTH), std::to_string(width));
            EXPECT_EQ(tp::ControlText(change, IDC_HEIGHT), std::to_string(height));
            tp::TypeText(change, IDC_WIDTH, in.width);
            tp::TypeText(change, IDC_HEIGHT, in.height);
            if (accepted) {
                tp::ClickButton(change, IDOK);
            } else {
                focus = tp::FocusedControl(change);
                tp::PressKey(change, VK_RETURN);
            }
        });
        Step([&, label, accepted] {
            SCOPED_TRACE(label);
            if (accepted) {
                EXPECT_EQ(tp::ActiveDialog(), 0);
                EXPECT_EQ(tp::BeepCount(), beeps);
                width = in.acceptedWidth;
                height = in.acceptedHeight;
                EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(width, height, 0));
                EXPECT_EQ(ProfileKeys(),
                          (std::vector<ProfileKey>{{"Pelmora", "Width", std::to_string(width)},
                                                   {"Pelmora", "Height", std::to_string(height)}}));
                return;
            }
            EXPECT_EQ(tp::BeepCount(), ++beeps);
            const HWND change = OpenDialog(IDD_CHANGE);
            if (!change) return;
            EXPECT_EQ(tp::ControlText(change, IDC_WIDTH), in.width);
            EXPECT_EQ(tp::ControlText(change, IDC_HEIGHT), in.height);
            EXPECT_EQ(tp::FocusedControl(change), focus);
            EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(width, height, 0));
            tp::ClickButton(change, IDCANCEL);
        });
    }
    CloseProgram();
    RunProgram();
}

// OK at once during a game starts a new game of the same size, even with the size unchanged.
TEST_F(BoardSizeDialog, OkAtOnceStartsANewGameOfTheSameSize) {
    Store("[Pelmora]\nWidth=6\nHeight=6\n");
    Step(MakeOneMove);
    Step([] {
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 1));
        tp::ChooseMenu(g_view.hwnd, IDM_CHANGE);
    });
    Step([] {
        const HWND change = OpenDialog(IDD_CHANGE);
        if (!change) return;
        ExpectCentredOnMainWindow(change);
        EXPECT_EQ(tp::Caption(change), "盤面の変更");
        EXPECT_EQ(tp::FocusedControl(change), IDOK);
        EXPECT_EQ(tp::ControlText(change, IDC_WIDTH), "6");
        EXPECT_EQ(tp::ControlText(change, IDC_HEIGHT), "6");
        tp::PressKey(change, VK_RETURN);
    });
    Step([this] {
        EXPECT_EQ(tp::ActiveDialog(), 0);
        EXPECT_EQ(tp::Caption(g_view.hwnd), GameCaption(6, 6, 0));
        EXPECT_EQ(Stored(), "[Pelmora]\nWidth=6\nHeight=6\n");
    });
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 0);
}

// Cancel, Esc and Close drop what was typed and leave the game and the profile alone.
TEST_F(BoardSizeDialog, CancelEscAndCloseChangeNothing) {
    const std::string stored = "[Pelmora]\r\nWidth = 6\r\nHeight=6\r\n[3x3]\r\nTime0=4\r\n";
    Store(stored);
    struct Ending {
        const char* name;
        std::function<void(HWND)> act;
    };
    const Ending endings[] = {
        {"Cancel", [](HWND d) { tp::ClickButton(d, IDCANCEL); }},
        {"Esc", [](HWND d) { tp::PressKey(d, VK_ESCAPE); }},
        {"Close", [](HWND d) { tp::Close(d); }},
    };
    std::string caption;
    std::vector<COLORREF> board;
    std::optional<std::string> profile;
    Step(MakeOneMove);
    Step([&] {
        caption = tp::Caption(g_view.hwnd);
        EXPECT_EQ(caption, GameCaption(6, 6, 1));
        board = BoardPixels();
        profile = Stored();
    });
    for (const auto& ending : endings) {
        Step([] { tp::ChooseMenu(g_view.hwnd, IDM_CHANGE); });
        Step([&] {
            SCOPED_TRACE(ending.name);
            const HWND change = OpenDialog(IDD_CHANGE);
            if (!change) return;
            EXPECT_EQ(tp::ControlText(change, IDC_WIDTH), "6");
            EXPECT_EQ(tp::ControlText(change, IDC_HEIGHT), "6");
            tp::TypeText(change, IDC_WIDTH, "9");
            tp::TypeText(change, IDC_HEIGHT, "3");
            ending.act(change);
        });
        Step([&] {
            SCOPED_TRACE(ending.name);
            EXPECT_EQ(tp::ActiveDialog(), 0);
            EXPECT_EQ(tp::Caption(g_view.hwnd), caption);
            EXPECT_EQ(BoardPixels(), board);
            EXPECT_EQ(Stored(), profile);
        });
    }
    CloseProgram();
    RunProgram();
    EXPECT_EQ(tp::BeepCount(), 0);
}

} // namespace
} // namespace dialogs_test
