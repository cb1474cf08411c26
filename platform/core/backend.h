// The seam between the toolkit-free core and a backend (Qt 6 for the program, headless for
// tests). The core calls the functions of `backend`, which exactly one backend library
// defines; a backend reports the user's actions through the functions of `core`.
#pragma once

#include "win16.h"

#include <cstdint>
#include <string>

namespace backend {

// Frame and font metrics of the backend, in pixels.
struct Metrics {
    RECT workArea; // the available screen area, in screen coordinates
    std::int16_t frameLeft, frameTop, frameRight, frameBottom; // frame of a main window,
                                                               // caption and menu bar included
    std::int16_t dialogFrameLeft, dialogFrameTop, dialogFrameRight, dialogFrameBottom;
    std::int16_t fontAverageWidth; // average character width of the dialog font
    std::int16_t fontHeight;       // character height of the dialog font
};

// Called once, before the first window is made.
void Init();
const Metrics& GetMetrics();

// A main (top-level, overlapped) window. `outer` is its frame rectangle in screen
// coordinates; the core has already set the client size that goes with it.
void CreateFrame(HWND hwnd, const RECT& outer, std::int16_t clientWidth, std::int16_t clientHeight,
                 const MENUTEMPLATE* menu, const ICONIMAGE* icon);
void ShowFrame(HWND hwnd, std::int16_t cmdShow);
void DestroyFrame(HWND hwnd);
void SetCaption(HWND hwnd, const std::string& utf8);
// Moves the outer top-left corner of a frame or dialog.
void MoveWindow(HWND hwnd, std::int16_t x, std::int16_t y);
// BeginPaint is about to draw inside `rect`: a backend that lends its own buffer as the surface
// (core::LendSurface) makes it ready for drawing now, when it is not already.
void PaintBegins(HWND hwnd, const RECT& rect);
// The window's client surface changed inside `rect` (EndPaint); read it with core::Surface.
void Present(HWND hwnd, const RECT& rect);

// A dialog made from a template: the core has computed each control's client rectangle in
// pixels (core::DialogControlRect) and owns texts and focus; the backend shows real controls.
void CreateDialogWindow(HWND dialog, HWND owner, const DLGTEMPLATE* tmpl, const RECT& outer);
void ShowDialogWindow(HWND dialog);
void DestroyDialogWindow(HWND dialog);
// `index` is the control's position in the template.
void SetControlText(HWND dialog, int index, const std::string& utf8);
// Moves the keyboard focus; an edit field reached by Tab gets its whole text selected.
void SetControlFocus(HWND dialog, int index, bool selectAll);
// SC_CLOSE deleted from the dialog's system menu: the frame offers no Close any more.
void SetCloseEnabled(HWND dialog, bool enabled);

void Beep();

// The stand-in help viewer, over the window `owner` (0: over none): `document` is the HTML
// file to show, or empty with `message` saying why there is nothing to show.
void ShowHelp(HWND owner, const std::string& document, const std::string& message);
void CloseHelp();

// Blocks until at least one user action has been reported to the core. With an idle handler
// set (core::SetIdleHandler) it never blocks: it delivers what is pending and, when that gave
// the core nothing, returns what the handler returns. Returns false when nothing can ever
// arrive; the core then fails loudly.
bool WaitForEvents();

} // namespace backend

namespace core {

// Input from the user. Ignored while the window is disabled (a modal dialog runs over it).
// A WM_LBUTTONDBLCLK for a window whose class lacks CS_DBLCLKS arrives as WM_LBUTTONDOWN.
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The user resized a frame: the new client size. Sends WM_SIZE at once and, with
// CS_HREDRAW or CS_VREDRAW, invalidates the whole client area with erasing.
void ClientResized(HWND hwnd, std::int16_t width, std::int16_t height);
// The frame or dialog moved: its new outer rectangle.
void WindowMoved(HWND hwnd, const RECT& outer);
// The user asked to close a frame or dialog from its title bar.
void CloseRequested(HWND hwnd);

// Dialog input, reported by the backend.
void ControlTextEdited(HWND dialog, int index, const std::string& utf8);
void ControlFocused(HWND dialog, int index);
void ButtonClicked(HWND dialog, int index);
// VK_RETURN, VK_ESCAPE or VK_TAB (shift: backwards) in a dialog.
void DialogKey(HWND dialog, WPARAM key, bool shift);
// A character typed in a dialog, with Alt held or not: a button's mnemonic letter presses it,
// with Alt always, without only while the focus is not in an edit field (which takes the
// character as text; the backend need not report those).
void DialogCharacter(HWND dialog, char32_t ch, bool alt);

// What a message loop does when nothing is waiting: no message is queued, nothing is to be
// painted and the backend has no pending event for the core. The handler returns true when it
// gave the core something (or may have), false when nothing will come. The program sets none,
// and then a backend blocks until the user acts.
using IdleHandler = bool (*)();
void SetIdleHandler(IdleHandler handler);
IdleHandler GetIdleHandler();

// Whether the frame's WM_PAINT is the message GetMessage would return next, while it waits
// for the backend; PaintNext then delivers it at once. A backend about to show the surface
// of such a frame paints it first, so that a size change reaches the screen once, finished.
bool PaintIsNext(HWND hwnd);
void PaintNext(HWND hwnd);

// The client surface: width * height pixels, 0xFFRRGGBB, rows from the top, stride pixels
// apart. Reading it writes out every drawing made so far.
struct SurfaceView {
    const std::uint32_t* pixels;
    std::int16_t width, height;
    int stride;
};
SurfaceView Surface(HWND hwnd);
// The backend lends its own buffer for the frame's client area (a backing store), which
// becomes the surface: the core draws into it and copies nothing afterwards. `pixels` is the
// client's top-left pixel, 32-bit pixels whose top byte is alpha or unused, rows `stride`
// pixels apart, valid for the client size until the backend reclaims it or lends another.
// `kept`: the buffer holds what the surface lent last held (the same store, its contents
// carried over even if its memory moved), so nothing is repainted. The core's own pixels, when
// it holds them, are copied in once; lent pixels that were not kept are repainted (the whole
// client invalidated with erasing). A size change gives a lent buffer back by itself.
void LendSurface(HWND hwnd, std::uint32_t* pixels, int stride, bool kept);
// The backend takes its buffer back: the pixels move into the core's own buffer while it is
// `intact`, else the whole client is repainted. Nothing happens when nothing is lent.
void ReclaimSurface(HWND hwnd, bool intact);
bool SurfaceIsLent(HWND hwnd);

// Dialog units in pixels for a font of this average character width and height: a quarter of
// the width across, an eighth of the height down, truncated.
std::int16_t DialogUnitsAcross(int units, int averageWidth);
std::int16_t DialogUnitsDown(int units, int height);
// Pixel rectangle of a template control inside the dialog's client area, by the dialog-unit
// rule and the backend's font metrics.
RECT DialogControlRect(const DLGITEMTEMPLATE& item);
// Outer size of a dialog made from the template.
RECT DialogOuterRect(const DLGTEMPLATE& tmpl);

// The template position of the dialog's control with this id, or -1.
int ControlIndex(HWND dialog, std::int16_t id);
// The program's icon resource with this number (for SS_ICON controls), or null.
const ICONIMAGE* IconResource(WORD id);

} // namespace core
