// The end of a won game: the beep, the new-record dialog RECORDDLGPROC, and the list after it.
#include "board.h"
#include "boardview.h"
#include "dialogs.h"
#include "mainwindow.h"
#include "resource.h"
#include "scores.h"

// Runs inside the handling of the winning press; the move is complete by then. The list is
// shown through the main window's own command, which returns when the list has closed.
void Board::FinishGame() {
    MessageBeep(0);
    if (!IsNewRecord(width, height, moves)) return;
    FARPROC instance = MakeProcInstance(RECORDDLGPROC, g_hInstance);
    DialogBox(g_hInstance, MAKEINTRESOURCE(IDD_RECORD), g_view.hwnd, instance);
    FreeProcInstance(instance);
    SendMessage(g_view.hwnd, WM_COMMAND, IDM_HISCORE, 0);
}

// The dialog can only be left through OK: Close is removed from its system menu and IDCANCEL
// (Esc) is ignored. The dialog has no default button, so Enter arrives as IDOK.
BOOL RECORDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CenterOnParent(dialog);
        DeleteMenu(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            // At most 255 bytes of the name, cut by the platform at a character boundary; an
            // empty name is stored as it is.
            char name[256];
            GetDlgItemText(dialog, IDC_RECNAME, name, sizeof name);
            InsertRecord(g_board.width, g_board.height, g_board.moves, name);
            EndDialog(dialog, 0);
        }
        return TRUE;
    default: return FALSE;
    }
}
