// What only the Windows layer has to show, beside the contract of win16.h that it passes too:
// 16-bit handles reused, for windows as for drawing objects, code page 932 text at the real
// interface, and the default frame's size and creation data. Run under Wine.
#include "win16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr WORD kDialog = 1;
constexpr WORD kDefaultDialog = 2;
constexpr std::int16_t kField = 100;
constexpr std::int16_t kDefault = 300;

const DLGITEMTEMPLATE kItems[] = {
    {DialogControlClass::Edit, kField, 0x50810080, 8, 8, 100, 12, "", 0},
    {DialogControlClass::Button, IDOK, 0x50010000, 8, 30, 50, 14, "OK", 0},
};
const DLGITEMTEMPLATE kDefaultItems[] = {
    {DialogControlClass::Edit, kField, 0x50810080, 8, 8, 100, 12, "", 0},
    {DialogControlClass::Button, kDefault, 0x50010001, 8, 30, 50, 14, "既定", 0},
};
const DLGTEMPLATE kTemplate = {0x90C80080, 0, 0, 120, 50, "テスト", kItems, 2};
const DLGTEMPLATE kDefaultTemplate = {0x90C80080, 0, 0, 120, 50, "既定", kDefaultItems, 2};

// What the running dialog does in WM_INITDIALOG.
std::function<void(HWND)> g_body;

BOOL TESTDLGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    if (g_body) g_body(dialog);
    return TRUE;
}

// Runs the dialog with `body` in its WM_INITDIALOG, which ends it.
std::int16_t RunDialog(WORD id, std::function<void(HWND)> body) {
    g_body = std::move(body);
    return DialogBox(1, MAKEINTRESOURCE(id), 0, TESTDLGPROC);
}

std::string FieldText(HWND dialog, std::int16_t size = 256) {
    char buffer[256];
    GetDlgItemText(dialog, kField, buffer, size);
    return buffer;
}

// Text that is not UTF-8 reaches the real interface read as code page 932, and comes back as
// UTF-8, through the control and through the caption.
TEST(Win32Layer, CodePage932TextReachesTheInterfaceAsItsCharacters) {
    RunDialog(kDialog, [&](HWND dialog) {
        SetDlgItemText(dialog, kField, "\x83\x79\x83\x8B");
        EXPECT_EQ(FieldText(dialog), "ペル");
        SetWindowText(dialog, "\x8B\x4C\x98\x5E");
        char caption[64];
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "記録");
        EndDialog(dialog, 0);
    });
}

// The numbers of a dialog and of its controls are free again once the dialog is gone, so
// dialogs opened one after another never use more of them.
TEST(Win32Layer, NumbersOfDestroyedWindowsAndTheirChildrenAreReused) {
    std::vector<std::vector<HWND>> runs;
    for (int i = 0; i < 3; ++i)
        RunDialog(kDefaultDialog, [&](HWND dialog) {
            runs.push_back({dialog, GetDlgItem(dialog, kField), GetDlgItem(dialog, kDefault)});
            EndDialog(dialog, 0);
        });
    ASSERT_EQ(runs.size(), 3u);
    for (HWND n : runs[0]) EXPECT_NE(n, 0);
    auto sorted = [](std::vector<HWND> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(runs[1]), sorted(runs[0]));
    EXPECT_EQ(sorted(runs[2]), sorted(runs[0]));
}

TEST(Win32Layer, DrawingObjectNumbersAreSixteenBitsAndReused) {
    const HBRUSH first = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(first, 0);
    ASSERT_TRUE(DeleteObject(first));
    // Far more brushes than 16 bits could number, one at a time, as a paint makes them.
    for (int i = 0; i < 70000; ++i) {
        const HBRUSH brush = CreateSolidBrush(RGB(i & 0xFF, 0, 0));
        ASSERT_EQ(brush, first) << "brush " << i;
        ASSERT_TRUE(DeleteObject(brush));
    }
    const HGDIOBJ pen = GetStockObject(BLACK_PEN);
    EXPECT_NE(pen, 0);
    EXPECT_EQ(GetStockObject(BLACK_PEN), pen);
    EXPECT_TRUE(DeleteObject(pen)); // stock objects stay
    EXPECT_EQ(GetStockObject(BLACK_PEN), pen);
}

// Ours: CW_USEDEFAULT gives a 640 x 400 client area at 96 dots per inch, already in place when
// WM_CREATE comes, whose creation data (a pointer) has no 16-bit form and comes as 0.
struct FrameLog {
    RECT clientAtCreate{};
    LPARAM createParam = -1;
} g_frame;

LRESULT TESTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        GetClientRect(hwnd, &g_frame.clientAtCreate);
        g_frame.createParam = lParam;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(Win32Layer, CreateSeesTheDefaultClientSizeAndNoCreationData) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = TESTWNDPROC;
    wc.hInstance = 1;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = "LayerTest";
    ASSERT_NE(RegisterClass(&wc), 0);
    const HWND hwnd = CreateWindow("LayerTest", "ペルモラ", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(g_frame.createParam, 0);
    EXPECT_EQ(g_frame.clientAtCreate.right, 640);
    EXPECT_EQ(g_frame.clientAtCreate.bottom, 400);
    DestroyWindow(hwnd);
}

} // namespace

const RESOURCE g_programResources[] = {
    {ResourceType::Dialog, kDialog, &kTemplate},
    {ResourceType::Dialog, kDefaultDialog, &kDefaultTemplate},
};
const WORD g_programResourceCount = static_cast<WORD>(std::size(g_programResources));
namespace {
const char* const kFolders[] = {".", nullptr};
}
const PROGRAMIDENTITY g_programIdentity{"layer",  "layer", "layer",
                                        kFolders, "layer", "Yu Gothic UI"};
