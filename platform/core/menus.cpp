// System menus: as far as the program can tell each holds only Close, and deleting Close
// takes it away from the frame.
#include "core/state.h"

using namespace core::detail;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    State& s = S();
    if (revert) {
        if (!w->closeEnabled && w->isDialog) backend::SetCloseEnabled(hwnd, true);
        w->closeEnabled = true;
        return 0;
    }
    for (const auto& [menu, owner] : s.systemMenus)
        if (owner == hwnd) return menu;
    do {
        s.lastMenu = static_cast<HMENU>(s.lastMenu == 0xFFFF ? 1 : s.lastMenu + 1);
    } while (s.systemMenus.contains(s.lastMenu));
    s.systemMenus.emplace(s.lastMenu, hwnd);
    return s.lastMenu;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    State& s = S();
    auto it = s.systemMenus.find(menu);
    if (it == s.systemMenus.end()) return FALSE;
    Window* w = Find(it->second);
    bool isClose = (flags & MF_BYPOSITION) ? position == 0 : position == SC_CLOSE;
    if (!w || !isClose || !w->closeEnabled) return FALSE;
    w->closeEnabled = false;
    if (w->isDialog) backend::SetCloseEnabled(w->hwnd, false);
    return TRUE;
}
