// What tests use to drive the platform like a person and to read what a person would see.
// Scripted steps and the readers are the same on every backend of the core; the drivers are
// each backend's own, so a Qt test goes through real Qt events. platform/win32/tests has all of
// it over the real interface. Only tests and benchmarks link it.
#pragma once

#include "core/help_record.h"
#include "win16.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_platform {

// ---- Scripted steps (shared) ---------------------------------------------------------------

// Queues a step that runs when a message loop has nothing else to do. Steps run in order;
// a loop that waits with no step left fails the test at once with a clear message.
void Script(std::function<void()> step);

// ---- Drivers (per backend) -----------------------------------------------------------------

// Left-button press and release at a client point; a double press is a press, release and
// a second press that the platform reports as WM_LBUTTONDBLCLK (for CS_DBLCLKS classes).
void Press(HWND hwnd, int x, int y);
void DoublePress(HWND hwnd, int x, int y);
void RightPress(HWND hwnd, int x, int y);
// The user resizes the window to this client size.
void ResizeClient(HWND hwnd, int width, int height);
// The user picks the menu item with this command id.
void ChooseMenu(HWND hwnd, WORD id);
// The user clicks the frame's Close (or presses Alt+F4).
void Close(HWND hwnd);
// Dialogs: type into an edit field (replacing its text), click a button, press a key in
// the dialog (VK_RETURN, VK_ESCAPE, VK_TAB), move the focus by clicking a control.
void TypeText(HWND dialog, std::int16_t id, const std::string& utf8);
void ClickButton(HWND dialog, std::int16_t id);
void PressKey(HWND dialog, WPARAM key, bool shift = false);
void FocusControl(HWND dialog, std::int16_t id);
// A letter key pressed in a dialog, alone or with Alt held (for mnemonics).
void PressLetter(HWND dialog, char letter, bool alt = false);

// ---- Readers (core) ------------------------------------------------------------------------

// The pixel as the surface holds it, as a COLORREF.
COLORREF Pixel(HWND hwnd, int x, int y);
std::string Caption(HWND hwnd);
bool IsVisible(HWND hwnd);
int BeepCount();
// Brushes and pens made and not yet deleted.
int LiveDrawingObjects();
// FillRect calls since start (a measure of cells drawn).
long FillRectCount();

// What WinHelp was asked and what the viewer shows, as the core records it.
using HelpState = core::HelpRecord;
HelpState Help();

// The program's resource of this type and number as the platform finds it, or null.
const void* Resource(ResourceType type, WORD id);

// The innermost dialog that runs, or 0.
HWND ActiveDialog();
// The template number of a running dialog.
WORD DialogTemplateId(HWND dialog);
// The control id that has the focus, or 0 when none.
std::int16_t FocusedControl(HWND dialog);
std::string ControlText(HWND dialog, std::int16_t id);
// An edit field whose whole text is selected (focused by Tab or by the dialog's start).
bool ControlTextSelected(HWND dialog, std::int16_t id);
bool CloseEnabled(HWND dialog);
// Every window that exists, main windows and dialogs.
std::vector<HWND> Windows();
// The folder of the running test program, with '/' between its parts.
std::string ProgramFolder();

// ---- The implementation under test ---------------------------------------------------------

// The core (with the headless or the Qt backend) or platform/win32 over the real interface:
// where the real interface differs and the difference is accepted, a case marks it in place
// (KnownDifference in platform_fixture.h).
enum class Implementation { Core, Win32 };
Implementation Running();

// Forgets all windows, classes, counters and scripted steps (between tests). From then on no
// message loop blocks: with nothing to do it runs the next step or fails.
void Reset();

} // namespace testing_platform
