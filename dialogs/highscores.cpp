// SCOREDLGPROC: the high-score list of the current board size, which can also clear it.
#include "board.h"
#include "dialogs.h"
#include "resource.h"
#include "scores.h"

#include <cstddef>
#include <cstdint>

namespace {

// Rows after the last entry keep the template's texts: "記録なし" and no count. Counts are
// shown as unsigned 16-bit decimals; how a stored name's bytes are shown is the platform's.
void FillList(HWND dialog) {
    char caption[256];
    wsprintf(caption, "ハイスコア (%s)", ScoreSection(g_board.width, g_board.height).c_str());
    SetWindowText(dialog, caption);
    const auto scores = ReadScores(g_board.width, g_board.height);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const auto row = static_cast<std::int16_t>(i);
        SetDlgItemInt(dialog, static_cast<std::int16_t>(IDC_TIME1 + row),
                      static_cast<UINT>(scores[i].moves), FALSE);
        SetDlgItemText(dialog, static_cast<std::int16_t>(IDC_NAME1 + row), scores[i].name.c_str());
    }
}

} // namespace

BOOL SCOREDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CenterOnParent(dialog);
        FillList(dialog);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, 0);
        } else if (wParam == IDC_CLEAR) {
            // No question first, and the list is not shown again.
            ClearScores(g_board.width, g_board.height);
            EndDialog(dialog, 0);
        }
        return TRUE;
    default: return FALSE;
    }
}
