// What the Qt backend's test programs share: the module's resources (a menu, an icon and
// three dialog templates), a window procedure that paints a pattern, and a shown frame.
#pragma once

#include "platform_fixture.h"

constexpr WORD kMenuId = 1;
constexpr WORD kIconId = 2;
constexpr WORD kNameDialog = 10;  // an edit field, a push button and a text
constexpr WORD kAboutDialog = 11; // a default button, an icon and centred and right texts
constexpr WORD kSizeDialog = 12;  // two buttons, two labels with edit fields and a note
constexpr std::int16_t kNameField = 100;

// The icon: 8 x 8 squares in the first four colours of its palette.
inline constexpr COLORREF kIconPalette[16] = {RGB(128, 128, 0), RGB(255, 0, 0), RGB(0, 255, 0),
                                              RGB(0, 0, 255)};
constexpr int IconIndex(int x, int y) {
    return (x / 8 + y / 8) % 4;
}

extern const DLGTEMPLATE kName;
extern const DLGTEMPLATE kAbout;
extern const DLGTEMPLATE kSize;

// Every pixel of the client area in one of four colours by its position, so a shifted,
// swapped or smoothed copy shows.
COLORREF PatternColour(int x, int y);
LRESULT PatternProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// A shown frame of the class "Qt" with the menu and the icon, its client area set the way a
// person would, and painted.
HWND MakeQtWindow(WNDPROC proc, UINT style, int width, int height);
