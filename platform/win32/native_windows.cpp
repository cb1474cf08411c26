// The real side of windows, menus and the message loop: every frame's real procedure converts
// its message to the 16-bit form for the game and keeps the real one for DefWindowProc.
#include "native.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwctype>
#include <memory>
#include <unordered_map>
#include <vector>

namespace win32 {

// The menu items drawn by the program (below): their messages, answered before the game's.
bool OwnMenuMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

namespace {

// A message being handled by a frame: its real form, its 16-bit form, and what the real
// DefWindowProc answered for it.
struct Frame {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Narrow's output for this message. DefaultFrame compares it with what the game passes on, to
    // tell whether that is this very message.
    std::uint16_t wParam16;
    std::int32_t lParam16;
    LRESULT answer;
    // Set by DefaultFrame; while false, the answer field holds just its initial 0.
    bool answered;
};

// One entry for each FrameProcedure call still running the game's code, innermost last, since
// handling one message can send another. A push may move the entries, so no reference into the
// vector may be held across a call that can send messages.
std::vector<Frame>& Frames() {
    static std::vector<Frame> frames;
    return frames;
}

// The last message fetched and the 16-bit record made of it, a pair that holds while g_haveFetched
// is true. RealMessage uses it to give Windows back what the narrowing cut off.
MSG g_fetched{};
Message16 g_fetchedRecord{};
bool g_haveFetched = false;

} // namespace

void Narrow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::uint16_t* wParam16,
            std::int32_t* lParam16) {
    switch (message) {
    // The control's handle becomes its window number in the low word, with the notification code
    // in the high word. Item 5, code 1 from window number 12 gives wParam16 5 and lParam16
    // 0x0001000C; a menu choice has no control and gives 0 in the low word.
    case WM_COMMAND:
        *wParam16 = LOWORD(wParam);
        *lParam16 = static_cast<std::int32_t>(
            MAKELONG(lParam ? WindowNumber(reinterpret_cast<Native>(lParam)) : 0, HIWORD(wParam)));
        return;
    case WM_INITDIALOG:
        *wParam16 = WindowNumber(reinterpret_cast<Native>(wParam));
        *lParam16 = static_cast<std::int32_t>(lParam);
        return;
    // The real lParam points to a CREATESTRUCT, which the game is not given; DefWindowProc still
    // gets the pointer, from the Frame entry.
    case WM_NCCREATE:
    case WM_CREATE:
        *wParam16 = static_cast<std::uint16_t>(wParam);
        *lParam16 = 0;
        return;
    // Everything else is cut to its low 16 and 32 bits. A handle or pointer in such a message may
    // not survive that, which is why the real parameters are kept beside the narrow ones.
    default:
        *wParam16 = static_cast<std::uint16_t>(wParam);
        *lParam16 = static_cast<std::int32_t>(lParam);
        return;
    }
}

namespace {

// The way back from Narrow, as far as there is one: bits that were cut stay lost, and lParam is
// sign-extended. For WM_COMMAND, wParam16 5 with lParam16 0x0001000C gives wParam 0x00010005 and
// the handle of window number 12.
void Widen(UINT message, std::uint16_t wParam16, std::int32_t lParam16, WPARAM* wParam,
           LPARAM* lParam) {
    if (message == WM_COMMAND) {
        *wParam = MAKEWPARAM(wParam16, HIWORD(static_cast<DWORD>(lParam16)));
        *lParam = reinterpret_cast<LPARAM>(WindowOf(LOWORD(static_cast<DWORD>(lParam16))));
        return;
    }
    *wParam = wParam16;
    *lParam = static_cast<LPARAM>(lParam16);
}

// Keeps the window's size in step with a new monitor's dots per inch, as the system suggests.
void FollowDpi(HWND hwnd, LPARAM lParam) {
    // For WM_DPICHANGED, lParam points to the suggested window rectangle in screen coordinates.
    const RECT* r = reinterpret_cast<const RECT*>(lParam);
    SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Messages answered here in full return early. The rest are narrowed, put on the Frames stack and
// handed to the game, which may come back through DefaultFrame while its entry is on top.
LRESULT CALLBACK FrameProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        FollowDpi(hwnd, lParam);
        return 0;
    }
    if (LRESULT answer = 0; OwnMenuMessage(hwnd, message, wParam, lParam, &answer)) return answer;
    if (message == kHelpFailedMessage) {
        ShowHelpFailure(hwnd, lParam);
        return 0;
    }
    // The 16-bit form has no room for such a message number; cut down, it would look like a
    // different message.
    if (message > 0xFFFF) return DefWindowProcW(hwnd, message, wParam, lParam);
    Frame frame{hwnd, message, wParam, lParam, 0, 0, 0, false};
    Narrow(message, wParam, lParam, &frame.wParam16, &frame.lParam16);
    // Must come before the call to the game, as DefaultFrame looks for the message on top of the
    // stack.
    Frames().push_back(frame);
    const std::int32_t result = CallFrameProcedure(hwnd, message, frame.wParam16, frame.lParam16);
    // Nested messages have popped their own entries by now, so the top is this message's again,
    // with whatever DefaultFrame wrote into it.
    const Frame done = Frames().back();
    Frames().pop_back();
    // WM_NCDESTROY is the last message a window gets, so the window is reported gone after the
    // game has handled it.
    if (message == WM_NCDESTROY) WindowGone(hwnd);
    // The real answer in full when the game passed on the real one.
    if (done.answered && static_cast<std::int32_t>(done.answer) == result) return done.answer;
    // The game's own answer, sign-extended: it counts whenever DefaultFrame was not used or the
    // game returned something other than what it got from there.
    return static_cast<LRESULT>(result);
}

} // namespace

// Takes text as UTF-8 if it is valid as such, and otherwise as code page 932, Japanese Shift-JIS.
// The bytes 82 A0 cannot start a UTF-8 character, so they are read as 932 and give one kana. Null,
// empty or unconvertible text gives an empty string.
std::wstring Wide(const char* text) {
    if (!text || !*text) return std::wstring();
    const int length = static_cast<int>(std::strlen(text));
    UINT page = CP_UTF8;
    // Without MB_ERR_INVALID_CHARS bad bytes would be replaced instead of making the call fail,
    // and the fallback below would not be reached.
    int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, length, nullptr, 0);
    if (n <= 0) {
        page = 932;
        n = MultiByteToWideChar(932, 0, text, length, nullptr, 0);
    }
    if (n <= 0) return std::wstring();
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    // The same page and flags as in the counting call, so that the result fills exactly n
    // characters. The length passed leaves out the terminator, so none ends up inside the string.
    MultiByteToWideChar(page, page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0, text, length, out.data(),
                        n);
    return out;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int length = static_cast<int>(text.size());
    // The first call counts the bytes and the second writes them; a UTF-16 unit can take up to
    // three bytes in UTF-8, so the text's own length would not do.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string();
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), n, nullptr, nullptr);
    return out;
}

Native Instance() {
    return GetModuleHandleW(nullptr);
}

namespace {
// The program's icons loaded, by the resource each came from.
std::unordered_map<HICON, unsigned>& ProgramIcons() {
    static std::unordered_map<HICON, unsigned> icons;
    return icons;
}
} // namespace

Native LoadProgramIcon(unsigned id) {
    const HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (icon) ProgramIcons()[icon] = id;
    return icon;
}

// A null module makes Windows look among its predefined icons rather than in the program's
// resources.
Native LoadSystemIcon(unsigned id) {
    return LoadIconW(nullptr, MAKEINTRESOURCEW(id));
}

Native LoadSystemCursor(unsigned id) {
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

std::uint16_t RegisterFrameClass(const std::wstring& name, unsigned style, Native icon,
                                 Native cursor, Native background) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = FrameProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = static_cast<HICON>(icon);
    // A class without a small icon has the system look for one in the big icon's resource;
    // given here, taken from that resource at the system's small size, it is the same image,
    // found without that search (under Wine, most of the registration's time).
    if (auto it = ProgramIcons().find(wc.hIcon); it != ProgramIcons().end())
        wc.hIconSm = static_cast<HICON>(LoadImageW(wc.hInstance, MAKEINTRESOURCEW(it->second),
                                                   IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                   GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hCursor = static_cast<HCURSOR>(cursor);
    wc.hbrBackground = static_cast<HBRUSH>(background);
    wc.lpszClassName = name.c_str();
    return RegisterClassExW(&wc);
}

namespace {
// The menus made by NewMenuBar. AppendItem needs to know them, because an item drawn here has
// other measures and colours on a bar than in a popup.
std::vector<HMENU>& MenuBars() {
    static std::vector<HMENU> bars;
    return bars;
}
bool IsMenuBar(Native menu) {
    const std::vector<HMENU>& bars = MenuBars();
    return std::find(bars.begin(), bars.end(), static_cast<HMENU>(menu)) != bars.end();
}
} // namespace

Native NewMenuBar() {
    const HMENU bar = CreateMenu();
    MenuBars().push_back(bar);
    return bar;
}

Native NewPopupMenu() {
    return CreatePopupMenu();
}

namespace {

// ---- Menus the system's menu font cannot show ------------------------------------------
// On a Windows set to another language the menu font has no Japanese glyphs of its own, and
// whether the system links a font to it that has them is not known beforehand: an item whose
// text the menu font cannot show is drawn here, in the dialogs' font, and its mnemonic answered
// here too, since the system knows none for an item it does not draw. Items live as long as
// the program.

struct OwnItem {
    std::wstring text; // with its '&'
    bool bar;          // an item of the menu bar, not of a popup
};

// The menus hold the raw address of an OwnItem as item data. Each item is allocated by itself so
// that its address stays the same when the vector grows.
std::vector<std::unique_ptr<OwnItem>>& OwnItems() {
    static std::vector<std::unique_ptr<OwnItem>> items;
    return items;
}

NONCLIENTMETRICSW MenuMetrics() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// Made on first use and kept, so a later change of the system's menu font is not followed. It
// takes the menu font's size and weight with the dialogs' face name.
HFONT OwnMenuFont() {
    static const HFONT font = [] {
        LOGFONTW wanted = MenuMetrics().lfMenuFont;
        // copy writes no terminator, so the next line sets it, at the same limit: a name is cut to
        // LF_FACESIZE - 1 characters.
        DialogFontName().copy(wanted.lfFaceName, LF_FACESIZE - 1);
        wanted.lfFaceName[std::min<std::size_t>(DialogFontName().size(), LF_FACESIZE - 1)] = 0;
        wanted.lfCharSet = DEFAULT_CHARSET;
        return CreateFontIndirectW(&wanted);
    }();
    return font;
}

bool SameFont(const LOGFONTW& a, const LOGFONTW& b) {
    return std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

// The system's menu font, selected into a memory device context of its own, which the glyph
// test of every item appended shares: made for the first item and made again only when the
// menu font has changed since, so that a menu of many items costs one font and one context
// (a font made and a screen context taken for each item cost more than the rest of the
// menu's making). Null when the font cannot be made. Kept as long as the program.
HDC MenuFontProbe() {
    static LOGFONTW made{};
    static HFONT font = nullptr;
    static HDC dc = nullptr;
    const LOGFONTW wanted = MenuMetrics().lfMenuFont;
    if (font && SameFont(made, wanted)) return dc;
    if (!dc) dc = CreateCompatibleDC(nullptr);
    const HFONT next = dc ? CreateFontIndirectW(&wanted) : nullptr;
    if (!next) return nullptr;
    SelectObject(dc, next);
    if (font) DeleteObject(font);
    font = next;
    made = wanted;
    return dc;
}

// Whether the system's menu font has a glyph for every character of the text.
bool MenuFontDraws(const std::wstring& text) {
    const HDC probe = MenuFontProbe();
    if (!probe) return true;
    std::vector<WORD> glyphs(text.size());
    bool all = GetGlyphIndicesW(probe, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                                GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
    for (std::size_t i = 0; all && i < glyphs.size(); ++i) all = glyphs[i] != 0xFFFF;
    return all;
}

// Compares addresses and never follows the given one, so item data that did not come from
// AppendItem is harmless here and gives null.
const OwnItem* OwnItemOf(ULONG_PTR data) {
    for (const auto& item : OwnItems())
        if (reinterpret_cast<ULONG_PTR>(item.get()) == data) return item.get();
    return nullptr;
}

// The mnemonic of a text: the character after a single '&', folded; 0 for none.
wchar_t MenuMnemonic(const std::wstring& text) {
    // A doubled '&' stands for a literal one and is skipped as a pair: in "Save && E&xit" the scan
    // passes both and stops at 'x'. A '&' at the very end marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return static_cast<wchar_t>(std::towlower(text[i + 1]));
        ++i;
    }
    return 0;
}

void MeasureOwnItem(HWND hwnd, MEASUREITEMSTRUCT& measure, const OwnItem& item) {
    const HDC dc = GetDC(hwnd);
    const HGDIOBJ old = SelectObject(dc, OwnMenuFont());
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT draws nothing and sets r to the text's size, with the '&' prefixes left out of
    // the width.
    DrawTextW(dc, item.text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // Must agree with where DrawOwnItem puts the text. With a check mark 15 wide, a popup text of
    // 60 gets 60 + 30 + 8 = 98 and is drawn from 19; on the bar the same text gets 68.
    const int room = item.bar ? 8 : 2 * GetSystemMetrics(SM_CXMENUCHECK) + 8;
    measure.itemWidth = static_cast<UINT>(r.right + room);
    // A bar item no taller than the system's menu bar, whose height the frame's size assumes.
    measure.itemHeight = static_cast<UINT>(
        item.bar ? GetSystemMetrics(SM_CYMENU) - 1
                 : std::max<LONG>(r.bottom + 4, GetSystemMetrics(SM_CYMENUCHECK)));
}

void DrawOwnItem(DRAWITEMSTRUCT& draw, const OwnItem& item) {
    const bool selected = draw.itemState & (ODS_SELECTED | ODS_HOTLIGHT);
    const bool grayed = draw.itemState & (ODS_GRAYED | ODS_DISABLED);
    FillRect(draw.hDC, &draw.rcItem,
             GetSysColorBrush(selected   ? COLOR_HIGHLIGHT
                              : item.bar ? COLOR_MENUBAR
                                         : COLOR_MENU));
    const HGDIOBJ old = SelectObject(draw.hDC, OwnMenuFont());
    SetBkMode(draw.hDC, TRANSPARENT);
    // Gray wins over selected for the text, while the background above still shows the selection.
    SetTextColor(draw.hDC, GetSysColor(grayed     ? COLOR_GRAYTEXT
                                       : selected ? COLOR_HIGHLIGHTTEXT
                                                  : COLOR_MENUTEXT));
    RECT r = draw.rcItem;
    r.left += item.bar ? 4 : GetSystemMetrics(SM_CXMENUCHECK) + 4;
    // Windows sets ODS_NOACCEL while mnemonics are not to be underlined; DT_HIDEPREFIX then drops
    // the underline but still takes the '&' out.
    const UINT format = DT_SINGLELINE | DT_VCENTER | (item.bar ? DT_CENTER : DT_LEFT) |
                        (draw.itemState & ODS_NOACCEL ? DT_HIDEPREFIX : 0);
    DrawTextW(draw.hDC, item.text.c_str(), -1, &r, format);
    SelectObject(draw.hDC, old);
}

// A letter typed while a menu of drawn items is open (or with Alt, for the bar): the item whose
// mnemonic it is, run or opened.
LRESULT OwnMenuChar(WPARAM wParam, LPARAM lParam) {
    const auto menu = reinterpret_cast<HMENU>(lParam);
    // Folded the same way as in MenuMnemonic, so the case of the typed letter does not matter.
    const auto wanted = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(LOWORD(wParam))));
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        const OwnItem* item = OwnItemOf(info.dwItemData);
        // The low word is the item's position from zero, not its command id. When two items share
        // a mnemonic, the first one wins.
        if (item && MenuMnemonic(item->text) == wanted) return MAKELRESULT(i, MNC_EXECUTE);
    }
    return MAKELRESULT(0, MNC_IGNORE);
}

} // namespace

// Answers the messages of the items drawn here; false for anything else.
bool OwnMenuMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Measure and draw messages also come from owner-drawn controls, so both the control type and
    // the item data must match before they are answered here.
    if (message == WM_MEASUREITEM) {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        const OwnItem* item = measure->CtlType == ODT_MENU ? OwnItemOf(measure->itemData) : nullptr;
        if (!item) return false;
        MeasureOwnItem(hwnd, *measure, *item);
        *result = TRUE;
        return true;
    }
    if (message == WM_DRAWITEM) {
        auto* draw = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        const OwnItem* item = draw->CtlType == ODT_MENU ? OwnItemOf(draw->itemData) : nullptr;
        if (!item) return false;
        DrawOwnItem(*draw, *item);
        *result = TRUE;
        return true;
    }
    if (message == WM_MENUCHAR && !OwnItems().empty()) {
        *result = OwnMenuChar(wParam, lParam);
        // When no drawn item has the letter, false lets FrameProcedure pass the message on to the
        // game.
        return HIWORD(*result) != MNC_IGNORE;
    }
    return false;
}

void AppendItem(Native menu, unsigned flags, std::uintptr_t idOrPopup, const std::wstring& text) {
    // Separators have no text to test and stay with the system.
    if (!(flags & MF_SEPARATOR) && !MenuFontDraws(text)) {
        OwnItems().push_back(std::make_unique<OwnItem>(OwnItem{text, IsMenuBar(menu)}));
        // With MF_OWNERDRAW the last argument is item data, not a string. It comes back in the
        // measure, draw and menu character handling, where OwnItemOf recognises it.
        AppendMenuW(static_cast<HMENU>(menu), flags | MF_OWNERDRAW, idOrPopup,
                    reinterpret_cast<LPCWSTR>(OwnItems().back().get()));
        return;
    }
    AppendMenuW(static_cast<HMENU>(menu), flags, idOrPopup,
                flags & MF_SEPARATOR ? nullptr : text.c_str());
}

// The handle is taken off the list because Windows may reuse its value for a popup later, which
// IsMenuBar would then mistake for a bar. Submenus are destroyed along with the menu.
void DropMenu(Native menu) {
    std::vector<HMENU>& bars = MenuBars();
    bars.erase(std::remove(bars.begin(), bars.end(), static_cast<HMENU>(menu)), bars.end());
    DestroyMenu(static_cast<HMENU>(menu));
}

NativeRect DefaultFrameRect(std::uint32_t style, bool hasMenu) {
    const UINT dpi = GetDpiForSystem();
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // A client area of 640 by 400 at 96 dots per inch; at 144 it is 960 by 600.
    RECT frame{0, 0, MulDiv(640, static_cast<int>(dpi), 96),
               MulDiv(400, static_cast<int>(dpi), 96)};
    // Grows the rectangle outwards by borders, caption and menu, so left and top can turn
    // negative; the size is therefore taken from differences.
    AdjustWindowRectExForDpi(&frame, style, hasMenu ? TRUE : FALSE, 0, dpi);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;
    if (width > workWidth) width = workWidth;
    if (height > workHeight) height = workHeight;
    // Centred in the work area: a width of 976 in one from 0 to 1920 starts at 472. A frame cut to
    // the work area's size starts at its edge.
    const int left = work.left + (workWidth - width) / 2;
    const int top = work.top + (workHeight - height) / 2;
    return NativeRect{left, top, left + width, top + height};
}

// Windows sends WM_NCCREATE and WM_CREATE during this call, so the game's procedure runs for the
// new window before the caller has its handle. Null on failure.
Native CreateFrame(const std::wstring& className, const std::wstring& caption, std::uint32_t style,
                   int x, int y, int width, int height, Native parent, Native menu) {
    return CreateWindowExW(0, className.c_str(), caption.c_str(), style, x, y, width, height,
                           static_cast<HWND>(parent), static_cast<HMENU>(menu),
                           GetModuleHandleW(nullptr), nullptr);
}

// The answer is whether the window was visible before, not whether the call worked.
bool Show(Native hwnd, int cmdShow) {
    return ShowWindow(static_cast<HWND>(hwnd), cmdShow) != 0;
}

bool Destroy(Native hwnd) {
    return DestroyWindow(static_cast<HWND>(hwnd)) != 0;
}

bool Exists(Native hwnd) {
    return hwnd && IsWindow(static_cast<HWND>(hwnd)) != 0;
}

void SetText(Native hwnd, const std::wstring& text) {
    SetWindowTextW(static_cast<HWND>(hwnd), text.c_str());
}

std::wstring Text(Native hwnd) {
    const int n = GetWindowTextLengthW(static_cast<HWND>(hwnd));
    if (n <= 0) return std::wstring();
    // Room for the terminator GetWindowTextW writes; the resize below takes it off again, along
    // with any excess, as the length reported beforehand may be too large.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(static_cast<HWND>(hwnd), text.data(), n + 1);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

NativeRect ClientRect(Native hwnd) {
    RECT r{};
    GetClientRect(static_cast<HWND>(hwnd), &r);
    return NativeRect{r.left, r.top, r.right, r.bottom};
}

NativeRect WindowRect(Native hwnd) {
    RECT r{};
    GetWindowRect(static_cast<HWND>(hwnd), &r);
    return NativeRect{r.left, r.top, r.right, r.bottom};
}

// For a top-level popup window, GetParent gives the owner rather than a parent.
Native Parent(Native hwnd) {
    return GetParent(static_cast<HWND>(hwnd));
}

bool SetPosition(Native hwnd, Native insertAfter, int x, int y, int cx, int cy, unsigned flags) {
    return SetWindowPos(static_cast<HWND>(hwnd), static_cast<HWND>(insertAfter), x, y, cx, cy,
                        flags) != 0;
}

// True when the window was disabled before the call, as EnableWindow reports it.
bool Enable(Native hwnd, bool enable) {
    return EnableWindow(static_cast<HWND>(hwnd), enable ? TRUE : FALSE) != 0;
}

bool Enabled(Native hwnd) {
    return IsWindowEnabled(static_cast<HWND>(hwnd)) != 0;
}

namespace {

// Time and position count too, so a record the game built or changed is not taken for the fetched
// one merely because its message is the same.
bool SameRecord(const Message16& a, const Message16& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time && a.x == b.x && a.y == b.y;
}

// The real message behind a 16-bit record: the one fetched last when it is that one.
MSG RealMessage(const Message16& msg) {
    if (g_haveFetched && SameRecord(msg, g_fetchedRecord)) return g_fetched;
    MSG real{};
    real.hwnd = static_cast<HWND>(WindowOf(msg.hwnd));
    real.message = msg.message;
    // A record that is not the last one fetched, perhaps because a nested loop has fetched since,
    // is rebuilt from its narrow values.
    Widen(msg.message, msg.wParam, msg.lParam, &real.wParam, &real.lParam);
    real.time = msg.time;
    real.pt = POINT{msg.x, msg.y};
    return real;
}

} // namespace

// Returns what GetMessageW does: 0 for WM_QUIT, with the record still filled in, and -1 on an
// error, with the caller's record left untouched.
int Fetch(Message16* msg, Native hwnd, unsigned filterMin, unsigned filterMax) {
    const BOOL result = GetMessageW(&g_fetched, static_cast<HWND>(hwnd), filterMin, filterMax);
    if (result == -1) {
        g_haveFetched = false;
        return -1;
    }
    Message16 record{};
    record.hwnd = WindowNumber(g_fetched.hwnd);
    record.message = static_cast<std::uint16_t>(g_fetched.message);
    Narrow(g_fetched.message, g_fetched.wParam, g_fetched.lParam, &record.wParam, &record.lParam);
    record.time = g_fetched.time;
    // Screen coordinates are cut to signed 16 bits, so those left of or above the main monitor
    // keep their negative values.
    record.x = static_cast<std::int16_t>(g_fetched.pt.x);
    record.y = static_cast<std::int16_t>(g_fetched.pt.y);
    g_fetchedRecord = record;
    g_haveFetched = true;
    *msg = record;
    return result;
}

bool Translate(const Message16& msg) {
    const MSG real = RealMessage(msg);
    // Character messages made from a key press are posted to the queue and arrive through a later
    // Fetch.
    return TranslateMessage(&real) != 0;
}

std::int32_t Dispatch(const Message16& msg) {
    const MSG real = RealMessage(msg);
    return static_cast<std::int32_t>(DispatchMessageW(&real));
}

std::int32_t Send(Native hwnd, unsigned message, std::uint16_t wParam, std::int32_t lParam) {
    WPARAM w;
    LPARAM l;
    Widen(message, wParam, lParam, &w, &l);
    return static_cast<std::int32_t>(SendMessageW(static_cast<HWND>(hwnd), message, w, l));
}

bool Post(Native hwnd, unsigned message, std::uint16_t wParam, std::int32_t lParam) {
    WPARAM w;
    LPARAM l;
    Widen(message, wParam, lParam, &w, &l);
    return PostMessageW(static_cast<HWND>(hwnd), message, w, l) != 0;
}

// Fetch returns 0 for this once the queue has no other posted messages left.
void PostQuit(int code) {
    PostQuitMessage(code);
}

std::int32_t DefaultFrame(Native hwnd, unsigned message, std::uint16_t wParam,
                          std::int32_t lParam) {
    std::vector<Frame>& frames = Frames();
    if (!frames.empty()) {
        const std::size_t top = frames.size() - 1;
        // A copy and an index, not a reference: DefWindowProcW can send the frame more messages,
        // and their entries may move the vector's storage. They are popped again before it
        // returns, so the index still holds.
        const Frame f = frames[top];
        if (f.hwnd == hwnd && f.message == message && f.wParam16 == wParam &&
            f.lParam16 == lParam) {
            std::int32_t erased = 0;
            // The device context comes from the real wParam, as the narrowed one may have lost
            // bits. EraseOffScreen answers during BeginPaint; at other times it returns false and
            // DefWindowProcW erases the window itself.
            const LRESULT answer =
                f.message == WM_ERASEBKGND &&
                        EraseOffScreen(f.hwnd, reinterpret_cast<HDC>(f.wParam), &erased)
                    ? erased
                    : DefWindowProcW(f.hwnd, f.message, f.wParam, f.lParam);
            // FrameProcedure compares this with the game's result and returns it at full width if
            // the low 32 bits agree.
            frames[top].answer = answer;
            frames[top].answered = true;
            return static_cast<std::int32_t>(answer);
        }
    }
    // The game passed on something other than the message on top, such as one with changed
    // parameters, so the real form has to be rebuilt.
    WPARAM w;
    LPARAM l;
    Widen(message, wParam, lParam, &w, &l);
    return static_cast<std::int32_t>(DefWindowProcW(static_cast<HWND>(hwnd), message, w, l));
}

} // namespace win32
