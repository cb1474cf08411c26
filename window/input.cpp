// The player's side of the main window: presses of the left button, and the menu commands.
#include "mainwindow.h"

#include "board.h"
#include "boardview.h"
#include "dialogs.h"
#include "resource.h"

namespace {

// The procedure's instance lives only while its dialog runs. Whatever the dialog changes it
// changes itself; its result is not used.
void RunDialog(WORD templateId, FARPROC procedure) {
    const FARPROC instance = MakeProcInstance(procedure, g_hInstance);
    DialogBox(g_hInstance, MAKEINTRESOURCE(templateId), g_view.hwnd, instance);
    FreeProcInstance(instance);
}

} // namespace

// A press left of or above the board is settled here; one right of or below it reaches Click
// as a column or row past the board, which clears the selection there. cellSize is at least 3.
void MouseDown(std::int16_t x, std::int16_t y) {
    const auto dx = static_cast<std::int16_t>(x - g_view.originX);
    const auto dy = static_cast<std::int16_t>(y - g_view.originY);
    if (dx < 0 || dy < 0) {
        if (g_board.selCol >= 0) InvalidateCell(g_board.selCol, g_board.selRow);
        g_board.selCol = -1;
        return;
    }
    g_board.Click(static_cast<std::int16_t>(dx / g_view.cellSize),
                  static_cast<std::int16_t>(dy / g_view.cellSize));
}

// Ids outside the menu's commands, whatever sends them, change nothing. IDM_HISCORE also
// comes from FinishGame, inside the handling of the winning press.
void Command(WORD id) {
    switch (id) {
    case IDM_NEWGAME: g_board.NewGame(g_board.width, g_board.height); break;
    case IDM_EXIT: DestroyWindow(g_view.hwnd); break;
    case IDM_SIZE3: g_board.NewGame(3, 3); break;
    case IDM_SIZE6: g_board.NewGame(6, 6); break;
    case IDM_SIZE9: g_board.NewGame(9, 9); break;
    case IDM_SIZE12: g_board.NewGame(12, 12); break;
    case IDM_SIZE99: g_board.NewGame(99, 99); break;
    case IDM_CHANGE: RunDialog(IDD_CHANGE, CHANGEDLGPROC); break;
    case IDM_HISCORE: RunDialog(IDD_SCORE, SCOREDLGPROC); break;
    case IDM_ABOUT: RunDialog(IDD_ABOUT, ABOUTDLGPROC); break;
    case IDM_HOWTO: WinHelp(g_view.hwnd, kHelpFile, HELP_CONTENTS, 0); break;
    default: break;
    }
}
