// The seam inside the Windows testing library: the drivers and readers (win16.h side) ask the
// real interface (win32_input.cpp, <windows.h> side) in plain C++ types, as the layer does.
#pragma once

#include "native.h"

#include <cstdint>
#include <string>

namespace win32::input {

// ---- A person's input, as the system delivers it ----------------------------------------

// Whether the system gives the window input at all: it exists and is enabled.
bool TakesInput(Native hwnd);
// The class asks for double clicks (CS_DBLCLKS).
bool WantsDoubleClicks(Native hwnd);
// The frame's client area made this size, as dragging its border does.
void ResizeClient(Native hwnd, int width, int height);
// The frame's or dialog's Close (Alt+F4): the system command, when the system menu has it.
void Close(Native hwnd);
// The edit field's whole text replaced by typing, as the field's own selection and typing do.
void Type(Native edit, const std::wstring& text);
// A click on a push button, as the button itself takes it.
void Click(Native button);
// The mouse pressed on the control and let go on it (an edit field), or off it (a button,
// which then takes the focus and does nothing more).
void FocusByMouse(Native control);
// A key pressed in the dialog, on its focused control, handed to the dialog manager as the
// dialog's loop hands it; Shift held when asked.
void Key(Native dialog, unsigned key, bool shift);
// A letter typed in the dialog, with Alt held or alone, as the character the keyboard gives
// after translation, handed to the dialog manager on the focused control.
void Letter(Native dialog, char letter, bool alt);

// ---- What a person sees -----------------------------------------------------------------

// The pixel on the window's client area as COLORREF, 0xFFFFFFFF outside it.
std::uint32_t Pixel(Native hwnd, int x, int y);
bool Visible(Native hwnd);
bool TopLevel(Native hwnd);
// The control id of the dialog's child that has the focus, 0 when none has.
int FocusedId(Native dialog);
// An edit field that has the focus with its whole text selected.
bool WholeTextSelected(Native edit);
// The system menu still has Close.
bool CloseInMenu(Native hwnd);
// The folder of the running program, with '/' between its parts.
std::wstring ProgramFolder();

// ---- The idle step ----------------------------------------------------------------------

// Calls `idle` each time a message loop of this thread has nothing else to do: after every
// message posted, every input and every paint (a timer's message comes after all of them),
// when the loop dispatches the timer's message; while `pending` answers false, already as the
// message is fetched, so that a loop that only fetches meets it too.
void CallWhenIdle(void (*idle)(), bool (*pending)());
// The classes of every top-level window made since the last call are unregistered (their
// windows must be gone).
void UnregisterClasses();
// Takes every message still waiting in the thread's queue, the quit message too, unhandled.
void Drain();

} // namespace win32::input
