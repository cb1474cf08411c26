// The platform interface the game is written against: the types, constants and calls of its
// original 16-bit desktop platform, provided on Linux by the core in platform/core and a
// backend (Qt 6 for the program, headless for tests). Behaviour that is our own choice, where
// Windows has no counterpart, is marked "Ours:" at the declaration.
#pragma once

#include <cstdint>

// ---- Basic types: 16-bit values as the Windows interface has them -------------------------

using BOOL = std::int16_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using UINT = std::uint16_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using WPARAM = std::uint16_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t; // 0x00BBGGRR
using LPSTR = char*;
using LPCSTR = const char*;

// Handles are 16-bit numbers; 0 is "none". Ours: each kind has its own numbering.
using HANDLE = std::uint16_t;
using HWND = HANDLE;
using HINSTANCE = HANDLE;
using HDC = HANDLE;
using HGDIOBJ = HANDLE;
using HBRUSH = HANDLE;
using HPEN = HANDLE;
using HMENU = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

constexpr WORD LOWORD(DWORD v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(DWORD v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
    return static_cast<LPARAM>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// A resource is named by a number below 0x10000 passed where a name is expected.
inline LPCSTR MAKEINTRESOURCE(WORD id) {
    return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(LPCSTR name) {
    return reinterpret_cast<std::uintptr_t>(name) < 0x10000;
}

struct POINT {
    std::int16_t x, y;
};

// Pixels with left <= x < right and top <= y < bottom.
struct RECT {
    std::int16_t left, top, right, bottom;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
// Ours: a procedure is its own callable instance, so an instance is a DLGPROC.
using FARPROC = DLGPROC;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    std::int16_t cbClsExtra;
    std::int16_t cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName; // MAKEINTRESOURCE of a menu resource, or null
    LPCSTR lpszClassName;
};

// ---- Messages ------------------------------------------------------------------------------

constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_USER = 0x0400;

constexpr WPARAM SIZE_RESTORED = 0;

constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;

// ---- Window classes and windows ------------------------------------------------------------

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD DS_MODALFRAME = 0x00000080;

// Ours: CW_USEDEFAULT for the size gives a main window that fits the available screen area:
// a client area of 640 x 400, or as much of it as fits with the frame; CW_USEDEFAULT for x
// centres the frame in that area.
constexpr std::int16_t CW_USEDEFAULT = static_cast<std::int16_t>(0x8000);

constexpr std::int16_t SW_HIDE = 0;
constexpr std::int16_t SW_SHOWNORMAL = 1;
constexpr std::int16_t SW_SHOW = 5;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

// Returns 0 when a class of that name is registered already or the class is unusable.
WORD RegisterClass(const WNDCLASS* wc);
// Sends WM_CREATE (with the client size already set) and then WM_SIZE before it returns.
// Returns 0, and destroys the window, when WM_CREATE answers -1. The new client area is
// wholly invalid. Ours: WM_CREATE's lParam is 0; every window made here is a top-level frame.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, std::int16_t x, std::int16_t y,
                  std::int16_t width, std::int16_t height, HWND parent, HMENU menu,
                  HINSTANCE instance, void* param);
BOOL ShowWindow(HWND hwnd, std::int16_t cmdShow);
// Sends WM_DESTROY once; the handle is invalid afterwards.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// Texts are UTF-8. Ours: the caption is shown by the backend at once. Here and in
// SetDlgItemText a text that is not valid UTF-8 is read as code page 932.
void SetWindowText(HWND hwnd, LPCSTR text);
std::int16_t GetWindowText(HWND hwnd, LPSTR buffer, std::int16_t size);
void GetClientRect(HWND hwnd, RECT* rect);
// The outer rectangle (frame included) in screen coordinates.
void GetWindowRect(HWND hwnd, RECT* rect);
// The parent of a child window, or the owner of a dialog or pop-up.
HWND GetParent(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, std::int16_t x, std::int16_t y, std::int16_t cx,
                  std::int16_t cy, UINT flags);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
inline LPCSTR const IDC_ARROW = reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(32512));

// ---- Messages and the loop -----------------------------------------------------------------

// Returns 0 for WM_QUIT, else nonzero. WM_PAINT is made when the queue is empty and a window
// has something invalid. Ours: with nothing to deliver it waits on the backend, and fails at
// once when the backend can never deliver anything.
// Ours: the window and message filters are not applied.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Ours: no keyboard translation is needed by the game; this does nothing.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
// Calls the window procedure at once (re-entrant) and returns its result.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(std::int16_t exitCode);
// WM_CLOSE destroys the window; WM_PAINT validates it; every other message gives 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Painting and GDI ----------------------------------------------------------------------

// Grows the window's update rectangle (null: the whole client area) and remembers an erase.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// Erases the update rectangle with the class brush when an erase was asked for, and returns
// a device context clipped to the update rectangle. The window is valid afterwards. fErase is
// nonzero only when an erase was asked for and the class has no brush to do it with.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
// Presents the painted rectangle.
void EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// Nonzero when the two overlap; the overlap, or all 0, goes to result. An empty rectangle
// meets nothing. Plain arithmetic, defined here so that a paint testing every cell of a large
// board against its update rectangle makes no call for it.
inline BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b) {
    if (!result || !a || !b) return FALSE;
    // Rows first: a paint going through a board row by row rejects most cells by them alone.
    const std::int16_t top = a->top > b->top ? a->top : b->top;
    const std::int16_t bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    if (top < bottom) {
        const std::int16_t left = a->left > b->left ? a->left : b->left;
        const std::int16_t right = a->right < b->right ? a->right : b->right;
        if (left < right) {
            *result = RECT{left, top, right, bottom};
            return TRUE;
        }
    }
    *result = RECT{0, 0, 0, 0};
    return FALSE;
}

constexpr std::int16_t PS_SOLID = 0;
constexpr std::int16_t BLACK_PEN = 7;
constexpr std::int16_t WHITE_BRUSH = 0;
constexpr std::int16_t BLACK_BRUSH = 4;

HBRUSH CreateSolidBrush(COLORREF colour);
// Ours: only solid pens one pixel wide are drawn; other styles and widths draw as such.
HPEN CreatePen(std::int16_t style, std::int16_t width, COLORREF colour);
// Stock objects are shared and never deleted (DeleteObject on one does nothing).
HGDIOBJ GetStockObject(std::int16_t object);
// Returns the object of that kind that was selected before.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Ours: an object still selected into a device context is not deleted (FALSE).
BOOL DeleteObject(HGDIOBJ object);
std::int16_t FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// Returns the previous position packed as x in the low and y in the high word.
DWORD MoveTo(HDC dc, std::int16_t x, std::int16_t y);
// Draws from the current position to (x, y), the end point left out, and moves there.
BOOL LineTo(HDC dc, std::int16_t x, std::int16_t y);

// ---- Menus ---------------------------------------------------------------------------------

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

// One item of a menu template. A pop-up lists its items in `items`. In a text an ampersand
// marks the next character as the mnemonic ("&&" is a plain ampersand).
struct MENUITEMTEMPLATE {
    UINT flags; // MF_STRING, MF_POPUP or MF_SEPARATOR
    WORD id;    // command id of a string item
    LPCSTR text;
    const MENUITEMTEMPLATE* items;
    WORD count;
};

struct MENUTEMPLATE {
    const MENUITEMTEMPLATE* items; // the menu bar's pop-ups
    WORD count;
};

constexpr WORD SC_CLOSE = 0xF060;

// The window's system menu; Ours: it holds only Close, as far as the game can tell.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);

// ---- Dialogs -------------------------------------------------------------------------------

constexpr WORD IDOK = 1;
constexpr WORD IDCANCEL = 2;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
// The type of a button or static (BS_... or SS_...): the low four bits of its style.
constexpr DWORD ControlType(DWORD style) {
    return style & 0x000F;
}

enum class DialogControlClass : std::uint8_t { Button, Edit, Static };

// One control of a dialog template; positions and sizes in dialog units.
struct DLGITEMTEMPLATE {
    DialogControlClass kind;
    std::int16_t id; // -1 for statics that are never addressed
    DWORD style;
    std::int16_t x, y, cx, cy;
    LPCSTR text; // UTF-8
    WORD icon;   // for an SS_ICON static: the icon resource's number
};

// Dialog units: a quarter of the dialog font's average character width across, an eighth of
// its character height down. The size is that of the client area.
struct DLGTEMPLATE {
    DWORD style;
    std::int16_t x, y, cx, cy;
    LPCSTR caption; // UTF-8
    const DLGITEMTEMPLATE* items;
    WORD count;
};

// Runs the dialog modally: makes it from the template, sends WM_INITDIALOG (a nonzero answer
// puts the focus on the first tab stop), shows it, and runs a nested loop until EndDialog.
// The owner takes no input meanwhile and is still painted. Enter gives WM_COMMAND with the
// focused push button's id, else the default push button's, else IDOK; Esc gives IDCANCEL;
// Close gives IDCANCEL unless SC_CLOSE was deleted from the system menu (then there is no
// Close). Returns EndDialog's result, or -1 when the template or owner is not found (or the
// dialog went without EndDialog: destroyed, or the quit message came, which is posted again).
// WM_INITDIALOG's wParam is the first tab stop's handle.
std::int16_t DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
void EndDialog(HWND dialog, std::int16_t result);
HWND GetDlgItem(HWND dialog, std::int16_t id);
// Ours: after leading blanks (spaces, tabs) the decimal digits, stopping at the first other
// character ("7x" is 7, " 07" is 7); no digits, or a number past 65535, give 0. A minus sign
// gives 0 when not signed; with isSigned an optional minus sign is read and the number must
// lie in -32768..32767 (returned as its 16 bits), else 0. *translated, when not null, is
// TRUE exactly when a number was read.
UINT GetDlgItemInt(HWND dialog, std::int16_t id, BOOL* translated, BOOL isSigned);
// The value as a decimal of its 16 bits: unsigned (a 16-bit -1 shows 65535) or signed.
void SetDlgItemInt(HWND dialog, std::int16_t id, UINT value, BOOL isSigned);
// Copies at most size - 1 bytes, cut at a UTF-8 character boundary, and terminates.
std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, LPSTR buffer, std::int16_t size);
void SetDlgItemText(HWND dialog, std::int16_t id, LPCSTR text);

FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// ---- Miscellaneous -------------------------------------------------------------------------

// Ours: the toolkit's bell; each call is counted for tests.
BOOL MessageBeep(UINT type);
// Formats like the C library for %d, %i, %u, %x, %X, %c, %s, with width, flags and the l
// size prefix; writes at most 1024 bytes with the terminator, cut between characters.
// Returns the length. %ld, %lu and %lx read a 32-bit LONG or DWORD.
std::int16_t wsprintf(LPSTR buffer, LPCSTR format, ...);

constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_CONTENTS = 0x0003;
// Ours: HELP_CONTENTS opens the stand-in help viewer on the HTML document named like the
// help file ("pelmora.html" for "pelmora.hlp"), found in the first of the program's data
// folders (g_programIdentity) that holds it, over the window hwnd; a missing document is
// reported in the viewer with the folders searched. HELP_QUIT closes the viewer.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD data);

// ---- Text --------------------------------------------------------------------------------

// Copies at most maxLength - 1 bytes of source into buffer and terminates; returns buffer.
// Ours: a UTF-8 text is cut only between characters, any other text byte for byte.
LPSTR lstrcpyn(LPSTR buffer, LPCSTR source, std::int16_t maxLength);

// ---- Private profile (INI) files -----------------------------------------------------------

// Ours: a bare file name lives in $XDG_CONFIG_HOME (~/.config when unset or empty), which is
// created when missing. Numbers past the 16-bit range read as their low 16 bits.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, std::int16_t defaultValue, LPCSTR file);
std::int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                     std::int16_t size, LPCSTR file);
// A null key removes the section. Ours: line breaks in a value are written as spaces, and a
// value that reading would change (blanks at either end, matching quotes around it) is stored
// in one more pair of double quotes, so it reads back as given; the write is atomic under an
// exclusive lock, waits at most a second and a half for a lock held elsewhere, and returns 0,
// leaving the file as it was, when it cannot be completed. A name that is not a regular file
// (a link to /dev/null, say) is never written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// ---- The program's side --------------------------------------------------------------------

// A 32 x 32 (or other size) image in up to 16 colours, rows from the top.
struct ICONIMAGE {
    WORD width, height;
    const COLORREF* palette; // 16 entries
    const BYTE* pixels;      // width * height palette indices
};

enum class ResourceType : std::uint8_t { Menu, Dialog, Icon };

struct RESOURCE {
    ResourceType type;
    WORD id;
    const void* data; // MENUTEMPLATE, DLGTEMPLATE or ICONIMAGE
};

// Supplied by the program (its resources part) or by a test: the resources of the module.
extern const RESOURCE g_programResources[];
extern const WORD g_programResourceCount;

// Supplied by the program (its resources part) or by a test: the facts about the program that
// the platform shows or looks up but does not know itself.
struct PROGRAMIDENTITY {
    const char* name;        // the program's name, as its command is called
    const char* displayName; // its name as people read it (assistive technology names the
                             // main window's client area by it)
    const char* helpTitle;   // the help viewer's title when the document gives none
    // The folders that hold the program's data (the help document), searched in this order:
    // each relative to the folder of the running program, or absolute. A null ends the list.
    const char* const* dataFolders;
    const char* desktopId;  // the desktop entry's name without ".desktop"
    const char* dialogFont; // the font family that dialogs and menus are laid out for
};
extern const PROGRAMIDENTITY g_programIdentity;

// Supplied by the program; the platform's main calls it with an instance handle, previous
// instance 0, the command line and SW_SHOWNORMAL, and exits with its result.
std::int16_t WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                     std::int16_t cmdShow);
