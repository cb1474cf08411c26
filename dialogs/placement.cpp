// CenterOnParent: the placement every dialog of the game applies to itself when it opens.
#include "dialogs.h"

#include <cstdint>

// The sums wrap as 16-bit signed values and the halving is an arithmetic shift, so an odd
// negative sum rounds down (-101 gives -51). The result is not clamped to screen or owner.
void CenterOnParent(HWND dialog) {
    RECT d;
    RECT p;
    GetWindowRect(dialog, &d);
    GetWindowRect(GetParent(dialog), &p);
    const auto sumX = static_cast<std::int16_t>(p.left + p.right + d.left - d.right);
    const auto sumY = static_cast<std::int16_t>(p.top + p.bottom + d.top - d.bottom);
    SetWindowPos(dialog, 0, static_cast<std::int16_t>(sumX >> 1),
                 static_cast<std::int16_t>(sumY >> 1), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
