// CHANGEDLGPROC: the board-size dialog, which starts a new game of any valid size.
#include "board.h"
#include "dialogs.h"
#include "resource.h"

#include <cstdint>

namespace {

// Both fields are read before either is tested. GetDlgItemInt gives 0 for a field without a
// number, which the range test then refuses, so no success flag is needed.
void AcceptSize(HWND dialog) {
    const auto w = static_cast<std::int16_t>(GetDlgItemInt(dialog, IDC_WIDTH, nullptr, FALSE));
    const auto h = static_cast<std::int16_t>(GetDlgItemInt(dialog, IDC_HEIGHT, nullptr, FALSE));
    if (w < 1 || w > 99 || h < 1 || h > 99 || (w * h) % 3 != 0) {
        // The dialog stays open with the fields and the focus as the player left them.
        MessageBeep(0);
        return;
    }
    // The new game starts while the dialog is still open.
    g_board.NewGame(w, h);
    EndDialog(dialog, 0);
}

} // namespace

BOOL CHANGEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CenterOnParent(dialog);
        SetDlgItemInt(dialog, IDC_WIDTH, static_cast<UINT>(g_board.width), FALSE);
        SetDlgItemInt(dialog, IDC_HEIGHT, static_cast<UINT>(g_board.height), FALSE);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK)
            AcceptSize(dialog);
        else if (wParam == IDCANCEL)
            EndDialog(dialog, 0);
        return TRUE;
    default: return FALSE;
    }
}
