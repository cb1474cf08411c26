// The Qt backend tests' module resources, pattern painter and frame.
#include "qt_test_support.h"

#include <array>

namespace {

const MENUITEMTEMPLATE kGameItems[] = {
    {MF_STRING, 40001, "開く(&O)", nullptr, 0},
    {MF_SEPARATOR, 0, nullptr, nullptr, 0},
    {MF_STRING, 40007, "大(99x99)", nullptr, 0},
    {MF_STRING, 40008, "設定(&S)...", nullptr, 0},
};
const MENUITEMTEMPLATE kHelpItems[] = {{MF_STRING, 40010, "版について(&A)...", nullptr, 0}};
// The last number of each entry is the length of its item array, 4 and 1 here, and has to follow
// when an item is added or removed.
const MENUITEMTEMPLATE kBar[] = {{MF_POPUP, 0, "ファイル(&F)", kGameItems, 4},
                                 {MF_POPUP, 0, "情報(&I)", kHelpItems, 1}};
const MENUTEMPLATE kMenu{kBar, 2};

// One palette index per byte, row after row. Pixel (9, 17) is byte 17 * 32 + 9 = 553 and holds (1
// + 2) % 4 = 3. kIcon keeps a pointer into this array, so it needs static storage.
const std::array<BYTE, 32 * 32> kIconPixels = [] {
    std::array<BYTE, 32 * 32> pixels{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = static_cast<BYTE>(IconIndex(x, y));
    return pixels;
}();
const ICONIMAGE kIcon{32, 32, kIconPalette, kIconPixels.data()};

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The two button styles differ only in BS_DEFPUSHBUTTON. Buttons and edit fields carry WS_TABSTOP
// and the static styles do not, so Tab passes over texts and icons.
constexpr DWORD kDefaultButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kButton = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kLeftText = kChild | WS_GROUP | SS_LEFT;
constexpr DWORD kCentredText = kChild | WS_GROUP | SS_CENTER;
constexpr DWORD kRightText = kChild | WS_GROUP | SS_RIGHT;
constexpr DWORD kIconStatic = kChild | SS_ICON;

// After class, id and style come left, top, width and height in dialog units. OK has the plain
// button style, so this dialog has no default button.
const DLGITEMTEMPLATE kNameItems[] = {
    {DialogControlClass::Edit, kNameField, kEdit, 12, 40, 156, 13, "", 0},
    {DialogControlClass::Button, IDOK, kButton, 64, 64, 50, 14, "OK", 0},
    {DialogControlClass::Static, -1, kLeftText, 12, 28, 100, 8, "名前を入力してください。", 0},
};
// The icon control has no text and names its icon in the last field, which is 0 for the other
// controls.
const DLGITEMTEMPLATE kAboutItems[] = {
    {DialogControlClass::Button, IDOK, kDefaultButton, 52, 48, 50, 14, "OK", 0},
    {DialogControlClass::Static, -1, kIconStatic, 8, 8, 18, 20, nullptr, kIconId},
    {DialogControlClass::Static, -1, kCentredText, 32, 8, 116, 8, "ペルモラ for Windows", 0},
    {DialogControlClass::Static, -1, kCentredText, 32, 20, 116, 8, "Version 1.00", 0},
    {DialogControlClass::Static, -1, kRightText, 32, 32, 116, 8, "A & B", 0},
};
// The layout is tight on purpose to the unit: each label ends at 8 + 96 = 104, just where its edit
// field starts. Rounding the edges differently when units become pixels would make them overlap.
const DLGITEMTEMPLATE kSizeItems[] = {
    {DialogControlClass::Button, IDOK, kDefaultButton, 127, 6, 50, 14, "OK", 0},
    {DialogControlClass::Button, IDCANCEL, kButton, 127, 23, 50, 14, "ｷｬﾝｾﾙ", 0},
    {DialogControlClass::Static, -1, kLeftText, 8, 12, 96, 8, "横のマス目の数（1～99）", 0},
    {DialogControlClass::Edit, 1000, kEdit, 104, 10, 13, 12, "", 0},
    {DialogControlClass::Static, -1, kLeftText, 8, 30, 96, 8, "縦のマス目の数（1～99）", 0},
    {DialogControlClass::Edit, 1001, kEdit, 104, 28, 13, 12, "", 0},
    {DialogControlClass::Static, -1, kCentredText, 4, 52, 176, 8,
     "※ 少なくとも一方は３の倍数にしてください。", 0},
};
} // namespace

// The trailing number in each of these templates is the length of its item array and must be kept
// equal to it.
const DLGTEMPLATE kName{kDialogStyle, 0, 0, 177, 88, "記録更新", kNameItems, 3};
const DLGTEMPLATE kAbout{kDialogStyle, 0, 0, 153, 68, "ペルモラについて", kAboutItems, 5};
const DLGTEMPLATE kSize{kDialogStyle, 0, 0, 183, 72, "盤面の変更", kSizeItems, 7};

const RESOURCE g_programResources[] = {
    {ResourceType::Menu, kMenuId, &kMenu},       {ResourceType::Icon, kIconId, &kIcon},
    {ResourceType::Dialog, kNameDialog, &kName}, {ResourceType::Dialog, kAboutDialog, &kAbout},
    {ResourceType::Dialog, kSizeDialog, &kSize},
};
const WORD g_programResourceCount = 5;
namespace {
// The list carries no count; the null pointer marks its end.
const char* const kDataFolders[] = {".", nullptr};
} // namespace
const PROGRAMIDENTITY g_programIdentity{"qt_backend_test", "Qt テスト",       "テストのヘルプ",
                                        kDataFolders,      "qt_backend_test", "VL Gothic"};

// A step right moves one colour on and a step down two, so neighbours in either direction differ:
// (0, 0) is red, (1, 0) blue, (0, 1) green. Both coordinates must not be negative, or the
// remainder could index before the table.
COLORREF PatternColour(int x, int y) {
    static const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 200, 0),
                                        RGB(250, 250, 250)};
    return colours[(x + 2 * y) % 4];
}

// Everything but WM_PAINT goes to DefWindowProc. Painting covers the whole client area, not just
// the invalid part, one pixel at a time.
LRESULT PatternProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    for (std::int16_t y = 0; y < client.bottom; ++y) {
        for (std::int16_t x = 0; x < client.right; ++x) {
            HBRUSH brush = CreateSolidBrush(PatternColour(x, y));
            // RECT is filled with 16-bit values, and x + 1 is computed as int, so the braces need
            // the casts. Right and bottom are exclusive, which makes this a single pixel.
            const RECT pixel{x, y, static_cast<std::int16_t>(x + 1),
                             static_cast<std::int16_t>(y + 1)};
            FillRect(dc, &pixel, brush);
            // A brush is made for each pixel, so it must be deleted inside the loop: a 300 x 200
            // window makes 60000 of them.
            DeleteObject(brush);
        }
    }
    EndPaint(hwnd, &ps);
    return 0;
}

// Returns 0 when the class cannot be registered, before any window is made.
HWND MakeQtWindow(WNDPROC proc, UINT style, int width, int height) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hIcon = LoadIcon(1, MAKEINTRESOURCE(kIconId));
    wc.lpszMenuName = MAKEINTRESOURCE(kMenuId);
    wc.lpszClassName = "Qt";
    if (!RegisterClass(&wc)) return 0;
    HWND hwnd = CreateWindow("Qt", "qt", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, 1, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    // The resize is only queued here. RunUntilIdle below carries it out along with the painting
    // that follows, so the caller gets the window at its final size.
    testing_platform::Script([=] { testing_platform::ResizeClient(hwnd, width, height); });
    RunUntilIdle();
    return hwnd;
}
