// The test drivers on the headless backend: a person's actions posted straight into the core.
#include "core/backend.h"
#include "testing.h"
#include "testing_detail.h"

namespace testing_platform {

namespace {
constexpr WPARAM kLeftButton = 0x0001;  // the key-state flag of a held left button
constexpr WPARAM kRightButton = 0x0002; // of a held right button

LPARAM Point(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}
} // namespace

namespace detail {

// The headless backend keeps nothing of its own between tests.
void ResetDrivers() {}

} // namespace detail

void Press(HWND hwnd, int x, int y) {
    core::PostInput(hwnd, WM_LBUTTONDOWN, kLeftButton, Point(x, y));
    core::PostInput(hwnd, WM_LBUTTONUP, 0, Point(x, y));
}

// The core turns the second press into WM_LBUTTONDOWN for a class without CS_DBLCLKS.
void DoublePress(HWND hwnd, int x, int y) {
    Press(hwnd, x, y);
    core::PostInput(hwnd, WM_LBUTTONDBLCLK, kLeftButton, Point(x, y));
    core::PostInput(hwnd, WM_LBUTTONUP, 0, Point(x, y));
}

void RightPress(HWND hwnd, int x, int y) {
    core::PostInput(hwnd, WM_RBUTTONDOWN, kRightButton, Point(x, y));
    core::PostInput(hwnd, WM_RBUTTONUP, 0, Point(x, y));
}

void ResizeClient(HWND hwnd, int width, int height) {
    core::ClientResized(hwnd, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}

void ChooseMenu(HWND hwnd, WORD id) {
    core::PostInput(hwnd, WM_COMMAND, id, 0);
}

void Close(HWND hwnd) {
    core::CloseRequested(hwnd);
}

void TypeText(HWND dialog, std::int16_t id, const std::string& utf8) {
    int index = core::ControlIndex(dialog, id);
    if (index >= 0) core::ControlTextEdited(dialog, index, utf8);
}

void ClickButton(HWND dialog, std::int16_t id) {
    int index = core::ControlIndex(dialog, id);
    if (index >= 0) core::ButtonClicked(dialog, index);
}

void PressKey(HWND dialog, WPARAM key, bool shift) {
    core::DialogKey(dialog, key, shift);
}

void PressLetter(HWND dialog, char letter, bool alt) {
    core::DialogCharacter(dialog, static_cast<unsigned char>(letter), alt);
}

void FocusControl(HWND dialog, std::int16_t id) {
    int index = core::ControlIndex(dialog, id);
    if (index >= 0) core::ControlFocused(dialog, index);
}

} // namespace testing_platform
