// The testing library on Windows: scripted steps run when the thread's loop is idle, the drivers
// post a person's input to the real windows and controls, and the readers read what the system
// shows. Only the contract's and the layer's tests link it.
#include "tables.h"
#include "testing.h"
#include "win32_input.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <utility>

using namespace win32;

namespace {

std::deque<std::function<void()>>& Steps() {
    static std::deque<std::function<void()>> steps;
    return steps;
}

// The step leaves the queue before it runs, so a step may itself run a loop that takes the
// steps after it; a loop idle with no step left would wait for ever, so the test ends here.
void RunNextStep() {
    auto& steps = Steps();
    if (steps.empty()) {
        std::fputs("pelmora platform: the message loop waits for input that never comes "
                   "(no scripted step is left)\n",
                   stderr);
        std::fflush(stderr);
        std::abort();
    }
    std::function<void()> step = std::move(steps.front());
    steps.pop_front();
    step();
}

bool AnyStep() {
    return !Steps().empty();
}

Native Item(HWND dialog, std::int16_t id) {
    Native native = WindowOf(dialog);
    return native ? DialogItem(native, static_cast<std::uint16_t>(id)) : nullptr;
}

bool TakesInput(HWND hwnd) {
    Native native = WindowOf(hwnd);
    return native && input::TakesInput(native);
}

LPARAM Point(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

constexpr WPARAM kLeftButton = 0x0001;  // the key-state flag of a held left button
constexpr WPARAM kRightButton = 0x0002; // of a held right button

// From the start no loop of a test program waits: one idle with nothing scripted ends the test.
const bool g_idleStepsArmed = [] {
    input::CallWhenIdle(&RunNextStep, &AnyStep);
    return true;
}();

} // namespace

namespace testing_platform {

void Script(std::function<void()> step) {
    input::CallWhenIdle(&RunNextStep, &AnyStep);
    Steps().push_back(std::move(step));
}

// ---- Drivers: the system gives a disabled window no input at all -------------------------

void Press(HWND hwnd, int x, int y) {
    if (!TakesInput(hwnd)) return;
    PostMessage(hwnd, WM_LBUTTONDOWN, kLeftButton, Point(x, y));
    PostMessage(hwnd, WM_LBUTTONUP, 0, Point(x, y));
}

// The system makes the second press a double click for a class with CS_DBLCLKS only.
void DoublePress(HWND hwnd, int x, int y) {
    if (!TakesInput(hwnd)) return;
    Press(hwnd, x, y);
    const bool twice = input::WantsDoubleClicks(WindowOf(hwnd));
    PostMessage(hwnd, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, kLeftButton, Point(x, y));
    PostMessage(hwnd, WM_LBUTTONUP, 0, Point(x, y));
}

void RightPress(HWND hwnd, int x, int y) {
    if (!TakesInput(hwnd)) return;
    PostMessage(hwnd, WM_RBUTTONDOWN, kRightButton, Point(x, y));
    PostMessage(hwnd, WM_RBUTTONUP, 0, Point(x, y));
}

void ResizeClient(HWND hwnd, int width, int height) {
    if (Native native = WindowOf(hwnd)) input::ResizeClient(native, width, height);
}

void ChooseMenu(HWND hwnd, WORD id) {
    if (TakesInput(hwnd)) PostMessage(hwnd, WM_COMMAND, id, 0);
}

void Close(HWND hwnd) {
    if (TakesInput(hwnd)) input::Close(WindowOf(hwnd));
}

void TypeText(HWND dialog, std::int16_t id, const std::string& utf8) {
    if (Native item = Item(dialog, id); item && TakesInput(dialog))
        input::Type(item, Wide(utf8.c_str()));
}

void ClickButton(HWND dialog, std::int16_t id) {
    if (Native item = Item(dialog, id); item && TakesInput(dialog)) input::Click(item);
}

void PressKey(HWND dialog, WPARAM key, bool shift) {
    if (TakesInput(dialog)) input::Key(WindowOf(dialog), key, shift);
}

void PressLetter(HWND dialog, char letter, bool alt) {
    if (TakesInput(dialog)) input::Letter(WindowOf(dialog), letter, alt);
}

void FocusControl(HWND dialog, std::int16_t id) {
    if (Native item = Item(dialog, id); item && TakesInput(dialog)) input::FocusByMouse(item);
}

// ---- Readers ---------------------------------------------------------------------------

COLORREF Pixel(HWND hwnd, int x, int y) {
    Native native = WindowOf(hwnd);
    return native ? input::Pixel(native, x, y) : 0xFFFFFFFF;
}

std::string Caption(HWND hwnd) {
    char text[4096];
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

bool IsVisible(HWND hwnd) {
    Native native = WindowOf(hwnd);
    return native && input::Visible(native);
}

int BeepCount() {
    return Counted().beeps;
}

int LiveDrawingObjects() {
    int live = 0;
    Objects().ForEach([&](std::uint16_t, ObjectEntry& e) { live += e.stock ? 0 : 1; });
    return live;
}

long FillRectCount() {
    return Counted().fillRects;
}

// WinHelp hands the document to the user's browser: the layer keeps no viewer to read.
HelpState Help() {
    return HelpState{};
}

const void* Resource(ResourceType type, WORD id) {
    return win32::FindResource(type, id);
}

HWND ActiveDialog() {
    return WindowNumber(InnermostDialog());
}

WORD DialogTemplateId(HWND dialog) {
    return DialogTemplateOf(WindowOf(dialog));
}

std::int16_t FocusedControl(HWND dialog) {
    Native native = WindowOf(dialog);
    return static_cast<std::int16_t>(native ? input::FocusedId(native) : 0);
}

std::string ControlText(HWND dialog, std::int16_t id) {
    char text[4096];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
}

bool ControlTextSelected(HWND dialog, std::int16_t id) {
    Native item = Item(dialog, id);
    return item && input::WholeTextSelected(item);
}

bool CloseEnabled(HWND dialog) {
    Native native = WindowOf(dialog);
    return native && input::CloseInMenu(native);
}

std::vector<HWND> Windows() {
    std::vector<HWND> all;
    win32::Windows().ForEach([&](std::uint16_t n, WindowEntry& e) {
        if (input::TopLevel(e.native)) all.push_back(n);
    });
    return all;
}

std::string ProgramFolder() {
    return Utf8(input::ProgramFolder());
}

Implementation Running() {
    return Implementation::Win32;
}

// The windows go without a message reaching the program (their procedures are let go first),
// then their classes, the drawing objects the tests made, what the queue still holds, the
// counts and the steps.
void Reset() {
    std::vector<Native> frames;
    win32::Windows().ForEach([&](std::uint16_t, WindowEntry& e) {
        if (!input::TopLevel(e.native)) return;
        e.proc = nullptr;
        frames.push_back(e.native);
    });
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) Destroy(*it);
    input::UnregisterClasses();
    std::vector<HGDIOBJ> made;
    Objects().ForEach([&](std::uint16_t n, ObjectEntry& e) {
        if (!e.stock) made.push_back(n);
    });
    for (HGDIOBJ object : made) DeleteObject(object);
    input::Drain();
    Counted() = Counts{};
    Steps().clear();
    input::CallWhenIdle(&RunNextStep, &AnyStep);
}

} // namespace testing_platform
