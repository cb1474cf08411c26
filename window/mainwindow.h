// The application shell: the main window's class, its procedure, input and commands.
#pragma once

#include "win16.h"

#include <cstdint>

extern HINSTANCE g_hInstance;

WORD RegisterMainClass(HINSTANCE instance);
BOOL CreateMainWindow(HINSTANCE instance, std::int16_t cmdShow);
LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void MouseDown(std::int16_t x, std::int16_t y);
void Command(WORD id);
