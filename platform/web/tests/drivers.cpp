// The test drivers on the browser backend: each action goes through the page's own elements
// with the DOM events a person's action makes (pointer events on the canvas, a click on the
// menu item, input and key events in the dialog), so it reaches the core the way the page's
// does, through page.js's queue. The page has no control of its own size and no Close of its
// own (the browser's tab is not the game's): those two act on the core directly.
#include "core/backend.h"
#include "testing.h"
#include "testing_detail.h"

#include <emscripten.h>

EM_JS(void, web_drive_pointer, (int hwnd, int button, int x, int y, int twice),
      { Page.drive.pointer(hwnd, button, x, y, twice); });
EM_JS(void, web_drive_menu, (int hwnd, int id), { Page.drive.menu(hwnd, id); });
EM_JS(void, web_drive_type, (int dialog, int index, const char* text),
      { Page.drive.type(dialog, index, UTF8ToString(text)); });
EM_JS(void, web_drive_click, (int dialog, int index), { Page.drive.click(dialog, index); });
EM_JS(void, web_drive_key, (int dialog, int key, int shift),
      { Page.drive.key(dialog, key, shift); });
EM_JS(void, web_drive_letter, (int dialog, int letter, int alt),
      { Page.drive.letter(dialog, String.fromCharCode(letter), alt); });
EM_JS(void, web_drive_focus, (int dialog, int index), { Page.drive.focus(dialog, index); });
EM_JS(void, web_drive_reset, (), { Page.drive.reset(); });

namespace testing_platform {

namespace detail {

// Forgets the page's queue and its elements, which the core no longer knows.
void ResetDrivers() {
    web_drive_reset();
}

} // namespace detail

void Press(HWND hwnd, int x, int y) {
    web_drive_pointer(static_cast<int>(hwnd), 0, x, y, 0);
}

void DoublePress(HWND hwnd, int x, int y) {
    web_drive_pointer(static_cast<int>(hwnd), 0, x, y, 1);
}

void RightPress(HWND hwnd, int x, int y) {
    web_drive_pointer(static_cast<int>(hwnd), 2, x, y, 0);
}

// The page follows the browser window's size, which a page cannot set: the size reaches the
// core as the page's resize handler would hand it over.
void ResizeClient(HWND hwnd, int width, int height) {
    core::ClientResized(hwnd, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height));
}

void ChooseMenu(HWND hwnd, WORD id) {
    web_drive_menu(static_cast<int>(hwnd), id);
}

// The page's frame has no Close: closing the browser's tab ends the page, not the game.
void Close(HWND hwnd) {
    core::CloseRequested(hwnd);
}

void TypeText(HWND dialog, std::int16_t id, const std::string& utf8) {
    const int index = core::ControlIndex(dialog, id);
    if (index >= 0) web_drive_type(static_cast<int>(dialog), index, utf8.c_str());
}

void ClickButton(HWND dialog, std::int16_t id) {
    const int index = core::ControlIndex(dialog, id);
    if (index >= 0) web_drive_click(static_cast<int>(dialog), index);
}

void PressKey(HWND dialog, WPARAM key, bool shift) {
    web_drive_key(static_cast<int>(dialog), static_cast<int>(key), shift);
}

void PressLetter(HWND dialog, char letter, bool alt) {
    web_drive_letter(static_cast<int>(dialog), static_cast<unsigned char>(letter), alt);
}

void FocusControl(HWND dialog, std::int16_t id) {
    const int index = core::ControlIndex(dialog, id);
    if (index >= 0) web_drive_focus(static_cast<int>(dialog), index);
}

} // namespace testing_platform
