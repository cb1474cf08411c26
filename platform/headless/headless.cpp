// The headless backend's side of the seam: fixed metrics, frames and dialogs that exist only
// in the core's records, a silent bell and a help viewer that is only its state. No user is
// there: whatever arrives comes from the idle handler.
#include "headless/headless.h"

#include "core/backend.h"

namespace backend {

void Init() {}

const Metrics& GetMetrics() {
    static const Metrics metrics{
        headless::kWorkArea,         headless::kFrameLeft,        headless::kFrameTop,
        headless::kFrameRight,       headless::kFrameBottom,      headless::kDialogFrameLeft,
        headless::kDialogFrameTop,   headless::kDialogFrameRight, headless::kDialogFrameBottom,
        headless::kFontAverageWidth, headless::kFontHeight};
    return metrics;
}

void CreateFrame(HWND, const RECT&, std::int16_t, std::int16_t, const MENUTEMPLATE*,
                 const ICONIMAGE*) {}
void ShowFrame(HWND, std::int16_t) {}
void DestroyFrame(HWND) {}
void SetCaption(HWND, const std::string&) {}
void MoveWindow(HWND, std::int16_t, std::int16_t) {}
// The core's own buffer is the surface: nothing is lent, nothing shown.
void PaintBegins(HWND, const RECT&) {}
void Present(HWND, const RECT&) {}

void CreateDialogWindow(HWND, HWND, const DLGTEMPLATE*, const RECT&) {}
void ShowDialogWindow(HWND) {}
void DestroyDialogWindow(HWND) {}
void SetControlText(HWND, int, const std::string&) {}
void SetControlFocus(HWND, int, bool) {}
void SetCloseEnabled(HWND, bool) {}

void Beep() {}

void ShowHelp(HWND, const std::string&, const std::string&) {}
void CloseHelp() {}

bool WaitForEvents() {
    const core::IdleHandler idle = core::GetIdleHandler();
    return idle && idle();
}

} // namespace backend
