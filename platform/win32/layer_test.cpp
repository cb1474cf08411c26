// The Windows layer keeps win16.h's 16-bit meanings over the real interface: numbers in dialog
// fields by the 16-bit rules, texts in UTF-8 cut between characters, 16-bit handles reused,
// and messages reaching the game's procedures in their 16-bit forms. Run under Wine.
#include "win16.h"

#include <gtest/gtest.h>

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

// What the running dialog does in WM_INITDIALOG, and the command that ended it (the field's
// own notifications come as commands too).
std::function<void(HWND)> g_body;
WORD g_ending = 0;
std::int32_t g_endingParam = 0;
HWND g_focus = 0;

BOOL TESTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        g_focus = wParam;
        if (g_body) g_body(dialog);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL || wParam == kDefault) {
            g_ending = wParam;
            g_endingParam = lParam;
            EndDialog(dialog, 7);
        }
        return TRUE;
    default: return FALSE;
    }
}

// Runs the dialog with `body` in its WM_INITDIALOG; the body ends it or leaves keys to do so.
std::int16_t RunDialog(WORD id, std::function<void(HWND)> body) {
    g_body = std::move(body);
    g_ending = 0;
    g_endingParam = 0;
    return DialogBox(1, MAKEINTRESOURCE(id), 0, TESTDLGPROC);
}

std::string FieldText(HWND dialog, std::int16_t size = 256) {
    char buffer[256];
    GetDlgItemText(dialog, kField, buffer, size);
    return buffer;
}

TEST(Win32Layer, GetDlgItemIntReadsBySixteenBitRules) {
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL translated;
    } const cases[] = {
        {"7x", FALSE, 7, TRUE},        {" 07", FALSE, 7, TRUE},    {"\t8", FALSE, 8, TRUE},
        {"65535", FALSE, 65535, TRUE}, {"65536", FALSE, 0, FALSE}, {"65539", FALSE, 0, FALSE},
        {"-1", FALSE, 0, FALSE},       {"-1", TRUE, 0xFFFF, TRUE}, {"-32768", TRUE, 0x8000, TRUE},
        {"32768", TRUE, 0, FALSE},     {"+5", FALSE, 0, FALSE},    {"", FALSE, 0, FALSE},
        {"７", FALSE, 0, FALSE},       {"abc", FALSE, 0, FALSE},
    };
    RunDialog(kDialog, [&](HWND dialog) {
        for (const Case& c : cases) {
            SetDlgItemText(dialog, kField, c.text);
            BOOL translated = 2;
            EXPECT_EQ(GetDlgItemInt(dialog, kField, &translated, c.isSigned), c.value)
                << "'" << c.text << "' signed " << c.isSigned;
            EXPECT_EQ(translated, c.translated) << "'" << c.text << "'";
        }
        EndDialog(dialog, 0);
    });
}

TEST(Win32Layer, SetDlgItemIntWritesSixteenBits) {
    struct Case {
        UINT value;
        BOOL isSigned;
        const char* shown;
    } const cases[] = {
        {static_cast<UINT>(-1), FALSE, "65535"},
        {0xFFFF, TRUE, "-1"},
        {12, FALSE, "12"},
        {0x8000, TRUE, "-32768"},
        {0, FALSE, "0"},
    };
    RunDialog(kDialog, [&](HWND dialog) {
        for (const Case& c : cases) {
            SetDlgItemInt(dialog, kField, c.value, c.isSigned);
            EXPECT_EQ(FieldText(dialog), c.shown);
        }
        EndDialog(dialog, 0);
    });
}

TEST(Win32Layer, TextsAreUtf8CutBetweenCharacters) {
    RunDialog(kDialog, [&](HWND dialog) {
        SetDlgItemText(dialog, kField, "あいう");
        EXPECT_EQ(FieldText(dialog, 5), "あ");
        EXPECT_EQ(FieldText(dialog, 10), "あいう");
        // Not UTF-8: read as code page 932, as names written by Windows in Japan are.
        SetDlgItemText(dialog, kField, "\x83\x79\x83\x8B");
        EXPECT_EQ(FieldText(dialog), "ペル");
        const std::string long_name(300, 'n');
        SetDlgItemText(dialog, kField, long_name.c_str());
        char buffer[256];
        EXPECT_EQ(GetDlgItemText(dialog, kField, buffer, sizeof buffer), 255);
        SetWindowText(dialog, "記録更新");
        char caption[64];
        GetWindowText(dialog, caption, sizeof caption);
        EXPECT_STREQ(caption, "記録更新");
        EndDialog(dialog, 0);
    });
}

TEST(Win32Layer, DialogBoxReturnsEndDialogsResultAndFocusesTheFirstTabStop) {
    HWND field = 0;
    EXPECT_EQ(RunDialog(kDialog,
                        [&](HWND dialog) {
                            field = GetDlgItem(dialog, kField);
                            EndDialog(dialog, 3);
                        }),
              3);
    EXPECT_NE(field, 0);
    EXPECT_EQ(g_focus, field);
    EXPECT_EQ(DialogBox(1, MAKEINTRESOURCE(99), 0, TESTDLGPROC), -1);
}

// Keys posted to the field go through the real dialog manager: Enter gives the default push
// button's id, or IDOK when there is none; Esc gives IDCANCEL.
TEST(Win32Layer, EnterAndEscReachTheProcedureAsCommands) {
    struct Case {
        WORD dialog;
        WPARAM key;
        WORD command;
    } const cases[] = {
        {kDialog, VK_RETURN, IDOK},
        {kDefaultDialog, VK_RETURN, static_cast<WORD>(kDefault)},
        {kDialog, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        RunDialog(c.dialog, [&](HWND dialog) {
            PostMessage(GetDlgItem(dialog, kField), WM_KEYDOWN, c.key, 1);
        });
        EXPECT_EQ(g_ending, c.command) << "key " << c.key;
    }
}

// A button's command carries the button's 16-bit handle in the low word of lParam.
TEST(Win32Layer, CommandsFromControlsCarryTheirSixteenBitHandles) {
    HWND button = 0;
    RunDialog(kDialog, [&](HWND dialog) {
        button = GetDlgItem(dialog, IDOK);
        constexpr UINT BM_CLICK = 0x00F5;
        PostMessage(button, BM_CLICK, 0, 0);
    });
    EXPECT_EQ(g_ending, IDOK);
    EXPECT_EQ(LOWORD(static_cast<DWORD>(g_endingParam)), button);
    EXPECT_EQ(HIWORD(static_cast<DWORD>(g_endingParam)), 0); // BN_CLICKED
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

// The frame's procedure sees WM_CREATE with the client size in place and no creation data;
// WM_CLOSE passed on to DefWindowProc destroys the window; a command sent is the 16-bit one.
struct FrameLog {
    RECT clientAtCreate{};
    LPARAM createParam = -1;
    std::vector<WPARAM> commands;
    bool destroyed = false;
} g_frame;

LRESULT TESTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        GetClientRect(hwnd, &g_frame.clientAtCreate);
        g_frame.createParam = lParam;
        return 0;
    case WM_COMMAND: g_frame.commands.push_back(wParam); return 0;
    case WM_DESTROY: g_frame.destroyed = true; return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

TEST(Win32Layer, FrameMessagesInSixteenBitForm) {
    WNDCLASS wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = TESTWNDPROC;
    wc.hInstance = 1;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = CreateSolidBrush(RGB(128, 128, 0));
    wc.lpszClassName = "LayerTest";
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.lpszClassName = "layertest";
    EXPECT_EQ(RegisterClass(&wc), 0) << "class names match without regard to case";

    const HWND hwnd = CreateWindow("LayerTest", "ペルモラ", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    ASSERT_NE(hwnd, 0);
    EXPECT_EQ(g_frame.createParam, 0);
    EXPECT_EQ(g_frame.clientAtCreate.right, 640);
    EXPECT_EQ(g_frame.clientAtCreate.bottom, 400);

    SendMessage(hwnd, WM_COMMAND, 40009, 0);
    ASSERT_EQ(g_frame.commands.size(), 1u);
    EXPECT_EQ(g_frame.commands[0], 40009);

    SendMessage(hwnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(g_frame.destroyed);
    EXPECT_FALSE(IsWindow(hwnd));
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

std::int16_t WinMain(HINSTANCE, HINSTANCE, LPSTR, std::int16_t) {
    return 0;
}
