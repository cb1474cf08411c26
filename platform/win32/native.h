// The seam inside the Windows layer: the win16.h side (handle tables, the game's procedures)
// and the files that include <windows.h> meet here in plain C++ types, so that neither side
// ever sees the other's declarations of the same names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// A real handle of any kind (window, GDI object, device context, menu, icon, cursor).
using Native = void*;

struct NativeRect {
    int left, top, right, bottom;
};

// ---- Answered by the win16.h side --------------------------------------------------------

// The 16-bit number of a real window, made when the window is first seen; 0 for none.
std::uint16_t WindowNumber(Native hwnd);
// The real window of a 16-bit number, or null.
Native WindowOf(std::uint16_t hwnd);
// The real window is being destroyed: its number, and those of its gone children, are free.
void WindowGone(Native hwnd);
// A frame's message in its 16-bit form, for the game's window procedure.
std::int32_t CallFrameProcedure(Native hwnd, unsigned message, std::uint16_t wParam,
                                std::int32_t lParam);
// A dialog's message in its 16-bit form, for the game's dialog procedure of the innermost
// running DialogBox (`run` counts from 0).
std::int16_t CallDialogProcedure(int run, Native dialog, unsigned message, std::uint16_t wParam,
                                 std::int32_t lParam);
// The game's entry, called by the real one with the 16-bit show command.
int RunGame(const std::string& commandLine, int cmdShow);

// ---- Answered by the files that include <windows.h> -------------------------------------

// Text: the game's UTF-8 (a text that is not valid UTF-8 is read as code page 932) to the
// API's UTF-16, and back.
std::wstring Wide(const char* text);
std::string Utf8(const std::wstring& text);

Native Instance();
Native LoadProgramIcon(unsigned id);
Native LoadSystemIcon(unsigned id);
Native LoadSystemCursor(unsigned id);
// A frame class whose real procedure hands every message to CallFrameProcedure. Returns the
// class atom, 0 when it cannot be registered (a class of that name exists already).
std::uint16_t RegisterFrameClass(const std::wstring& name, unsigned style, Native icon,
                                 Native cursor, Native background);
// An empty menu bar, a pop-up, an item appended (flags as the real AppendMenu takes them).
Native NewMenuBar();
Native NewPopupMenu();
void AppendItem(Native menu, unsigned flags, std::uintptr_t idOrPopup, const std::wstring& text);
void DropMenu(Native menu);

// The frame rectangle (screen coordinates) of a window of this style and menu whose client
// area is 640 x 400 at 96 dots per inch, scaled to the monitor's, shrunk to fit the work area
// and centred in it.
NativeRect DefaultFrameRect(std::uint32_t style, bool hasMenu);
Native CreateFrame(const std::wstring& className, const std::wstring& caption, std::uint32_t style,
                   int x, int y, int width, int height, Native parent, Native menu);
bool Show(Native hwnd, int cmdShow);
bool Destroy(Native hwnd);
bool Exists(Native hwnd);
void SetText(Native hwnd, const std::wstring& text);
std::wstring Text(Native hwnd);
NativeRect ClientRect(Native hwnd);
NativeRect WindowRect(Native hwnd);
Native Parent(Native hwnd);
bool SetPosition(Native hwnd, Native insertAfter, int x, int y, int cx, int cy, unsigned flags);
bool Enable(Native hwnd, bool enable);
bool Enabled(Native hwnd);

// A real message's parameters in their 16-bit form, for frames and dialogs alike: pointers and
// 64-bit handles have none, so WM_COMMAND's control and WM_INITDIALOG's focus become 16-bit
// handles, WM_CREATE's creation data 0, and any other parameter keeps its low bits, which the
// game never reads beyond.
void Narrow(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::uint16_t* wParam16,
            std::int32_t* lParam16);

// The message loop. A message fetched is kept in its real form; Translate and Dispatch act on
// it when given the same 16-bit record that Fetch made, so nothing is lost in the conversion.
struct Message16 {
    std::uint16_t hwnd;
    std::uint16_t message;
    std::uint16_t wParam;
    std::int32_t lParam;
    std::uint32_t time;
    std::int16_t x, y;
};
int Fetch(Message16* msg, Native hwnd, unsigned filterMin, unsigned filterMax);
bool Translate(const Message16& msg);
std::int32_t Dispatch(const Message16& msg);
std::int32_t Send(Native hwnd, unsigned message, std::uint16_t wParam, std::int32_t lParam);
bool Post(Native hwnd, unsigned message, std::uint16_t wParam, std::int32_t lParam);
void PostQuit(int code);
// DefWindowProc for a 16-bit message: the real message itself when it is the one being
// handled, else the 16-bit parameters widened.
std::int32_t DefaultFrame(Native hwnd, unsigned message, std::uint16_t wParam, std::int32_t lParam);

// Painting. BeginPaint's record is kept by the native side under the device context.
Native BeginPainting(Native hwnd, NativeRect* update, bool* erase);
void EndPainting(Native hwnd, Native dc);
// WM_ERASEBKGND of a frame with the device context given: erased in the picture off the
// screen too. True, with the answer of DefWindowProc in *answer, when the erase went there
// alone (inside BeginPaint); false when DefWindowProc is still to erase the window.
bool EraseOffScreen(Native hwnd, Native dc, std::int32_t* answer);
void Invalidate(Native hwnd, const NativeRect* rect, bool erase);
Native SolidBrush(std::uint32_t colour);
Native SolidPen(int style, int width, std::uint32_t colour);
Native StockObject(int index);
// What a real object is, and whether it draws as its colour alone: a solid brush, a solid pen
// at most one pixel wide, either of a plain RGB colour.
struct ObjectKindOf {
    int kind; // 0 other, 1 pen, 2 brush
    bool plain;
    std::uint32_t colour;
};
ObjectKindOf Describe(Native object);
// The real pen (or brush) selected into the context.
Native CurrentObject(Native dc, bool pen);
// Selects a real object of any other kind (the pens and brushes of a paint are put into the
// real context by the drawing calls that need them).
Native Select(Native dc, Native object);
bool DeleteGdiObject(Native object);
// How a drawing call draws: with the colour alone, or with a real object (null: whatever the
// context holds).
struct Ink {
    bool plain;
    std::uint32_t colour;
    Native object;
};
void Fill(Native dc, const NativeRect& rect, const Ink& brush);
void MoveTo(Native dc, int x, int y, int* oldX, int* oldY);
bool LineTo(Native dc, int x, int y, const Ink& pen);

// Dialogs: a modal run of a DLGTEMPLATE in its binary form. The dialog's messages go to
// CallDialogProcedure with `run`.
int RunDialog(const std::uint16_t* binaryTemplate, Native owner, int run);
// The run a dialog belongs to, -1 when none; the dialog of the innermost run that has one.
int DialogRunOf(Native dialog);
Native InnermostDialog();
void EndDialog(Native dialog, int result);
Native DialogItem(Native dialog, int id);
Native SystemMenu(Native hwnd, bool revert);
bool RemoveMenuItem(Native menu, unsigned position, unsigned flags);

// The dialogs' font, by what the system has: the first present of the Japanese interface
// fonts, else the first font of the Shift-JIS character set; either with a glyph for each kind
// of character the dialogs show. Else the first of the list, for the system to stand in for.
// Looked up once.
const std::wstring& DialogFontName();

bool Beep(unsigned type);
// The help document, found in the first of the folders (each relative to the program's own, or
// absolute) that holds it, opened in the user's browser; a missing one is reported in a message
// box, titled `title` (UTF-8), that names the folders searched.
// A document found but not opened (no program for it, or one that gave up at once) is
// reported the same way, naming the document's place; the latter, known only later, reaches
// the main window as kHelpFailedMessage, which its procedure hands to ShowHelpFailure.
bool OpenHelpDocument(Native owner, const std::string& documentName,
                      const std::vector<std::string>& folders, const std::string& title);
constexpr unsigned kHelpFailedMessage = 0x8000 + 0x48; // in the WM_APP range
void ShowHelpFailure(Native owner, std::intptr_t report);
// Ends what the services started on the game's thread when first used (COM, for the help
// document's opening); called once, at the end of the program.
void EndServices();

} // namespace win32
