// ABOUTDLGPROC: the About dialog, which only shows itself and closes again.
#include "dialogs.h"

// OK and Enter arrive as IDOK, Esc and Close as IDCANCEL; both end the dialog.
BOOL ABOUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: CenterOnParent(dialog); return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    default: return FALSE;
    }
}
