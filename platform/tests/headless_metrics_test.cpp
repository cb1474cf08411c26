// Frames and dialog units in pixels with the headless backend's fixed metrics: the frame
// chosen for CW_USEDEFAULT, and a dialog template's size and a control's place by the rule
// (x pixels = units * average width / 4, y pixels = units * height / 8).
#include "core/backend.h"
#include "headless/headless.h"
#include "platform_fixture.h"

namespace {

constexpr WORD kDialog = 301;
constexpr std::int16_t kEdit = 1000;
const DLGITEMTEMPLATE kItems[] = {
    {DialogControlClass::Edit, kEdit, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 7, 13, 61, 11, "", 0},
};
const DLGTEMPLATE kTemplate{WS_POPUP | WS_CAPTION, 10, 5, 177, 88, "units", kItems, 1};

} // namespace

const RESOURCE g_programResources[] = {{ResourceType::Dialog, kDialog, &kTemplate}};
const WORD g_programResourceCount = 1;
const PROGRAMIDENTITY g_programIdentity{"platform_test", "platform_test", "help",
                                        nullptr,         "platform_test", "VL Gothic"};

namespace {

bool Is(const RECT& r, int left, int top, int right, int bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

class HeadlessMetrics : public PlatformTest {};

TEST_F(HeadlessMetrics, TheDefaultFrameHas640x400ClientPixelsCentredInTheWorkArea) {
    static_assert(headless::kWorkArea.right == 1280 && headless::kWorkArea.bottom == 800);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Test";
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("Test", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    RECT client, outer;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    EXPECT_TRUE(Is(client, 0, 0, 640, 400));
    // 640 + 4 + 4 = 648 across, 400 + 43 + 4 = 447 down; (1280 - 648) / 2 = 316, (800 - 447) / 2
    // = 176.
    EXPECT_TRUE(Is(outer, 316, 176, 964, 623));
    // A size given explicitly is the outer size.
    HWND other = CreateWindow("Test", "", WS_OVERLAPPEDWINDOW, 20, 30, 308, 247, 0, 0, 1, nullptr);
    GetClientRect(other, &client);
    GetWindowRect(other, &outer);
    EXPECT_TRUE(Is(client, 0, 0, 300, 200));
    EXPECT_TRUE(Is(outer, 20, 30, 328, 277));
}

TEST_F(HeadlessMetrics, DialogUnitsAreTwoPixelsEachWayFromTheOwnersClientArea) {
    HWND owner = MakeFrame(DefWindowProc, 0, 0, 640, 400); // outer (316, 176), client at (320, 219)
    RECT outer{}, client{}, control{}, controlClient{};
    testing_platform::Script([&] {
        HWND d = testing_platform::ActiveDialog();
        GetWindowRect(d, &outer);
        GetClientRect(d, &client);
        GetWindowRect(GetDlgItem(d, kEdit), &control);
        GetClientRect(GetDlgItem(d, kEdit), &controlClient);
        EndDialog(d, 0);
    });
    DialogBox(1, MAKEINTRESOURCE(kDialog), owner,
              [](HWND, UINT message, WPARAM, LPARAM) -> BOOL { return message == WM_INITDIALOG; });
    // Client 177 x 88 units = 354 x 176 pixels; the frame adds 3 + 3 across and 23 + 3 down.
    // The template's place (10, 5) is (20, 10) pixels from the owner's client area.
    EXPECT_TRUE(Is(client, 0, 0, 354, 176));
    EXPECT_TRUE(Is(outer, 340, 229, 700, 431));
    // The control at (7, 13) units, 61 x 11, from the dialog's client area at (343, 252).
    EXPECT_TRUE(Is(control, 357, 278, 479, 300));
    EXPECT_TRUE(Is(controlClient, 0, 0, 122, 22));
}

// The rule itself, with metrics where the two directions and the truncation differ.
TEST(DialogUnits, AreAQuarterOfTheWidthAcrossAndAnEighthOfTheHeightDown) {
    struct Case {
        int units, averageWidth, height, across, down;
    };
    const Case cases[] = {
        {177, 7, 15, 309, 331}, // 309.75 and 331.875, both truncated
        {13, 7, 15, 22, 24},    // 22.75 and 24.375
        {4, 7, 15, 7, 7},       // 7 and 7.5
        {0, 7, 15, 0, 0},       {50, 8, 16, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_EQ(core::DialogUnitsAcross(c.units, c.averageWidth), c.across);
        EXPECT_EQ(core::DialogUnitsDown(c.units, c.height), c.down);
    }
}

} // namespace
