// The game's dialogs: placement over the owner and the four dialog procedures.
#pragma once

#include "win16.h"

// Moves a dialog so that its centre lies on its owner's centre (no clamping).
void CenterOnParent(HWND dialog);

BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CHANGEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL RECORDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SCOREDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
