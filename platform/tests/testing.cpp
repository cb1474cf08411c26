// The readers of testing.h: what a person would see, read from the core's records, the same
// on every backend; and Reset between tests.
#include "testing.h"
#include "core/state.h"
#include "testing_detail.h"

#include <climits>
#include <unistd.h>

using namespace core::detail;

namespace {

// Answers tests' questions from the core's live records, looking the window up anew on each call.
// An unknown handle or control gives a neutral value such as an empty text, false or 0, so a test
// cannot tell it from a real one by that alone. The control readers share one lookup, whose
// pointer leads into the dialog's own list and is used only within the call. Reset empties the
// backend first and the records after it.
const Control* FindItem(HWND dialog, std::int16_t id) {
    Window* d = FindDialog(dialog);
    if (!d) return nullptr;
    int index = ControlIndexById(*d, id);
    return index < 0 ? nullptr : &d->controls[index];
}

} // namespace

namespace testing_platform {

COLORREF Pixel(HWND hwnd, int x, int y) {
    Window* w = FindFrame(hwnd);
    // The failure value has its top byte set, so it differs from white, which is 0x00FFFFFF.
    if (!w || x < 0 || y < 0 || x >= w->surface.Width() || y >= w->surface.Height())
        return 0xFFFFFFFF;
    // Rows lie Stride() pixels apart, which need not equal the width.
    return FromSurface(
        w->surface.Pixels()[static_cast<std::ptrdiff_t>(y) * w->surface.Stride() + x]);
}

std::string Caption(HWND hwnd) {
    Window* w = Find(hwnd);
    return w ? w->caption : std::string();
}

bool IsVisible(HWND hwnd) {
    Window* w = Find(hwnd);
    return w && w->visible;
}

int BeepCount() {
    return S().beeps;
}

int LiveDrawingObjects() {
    return G().liveObjects;
}

long FillRectCount() {
    return G().fillRects;
}

HelpState Help() {
    return S().help;
}

const void* Resource(ResourceType type, WORD id) {
    return FindResource(type, id);
}

HWND ActiveDialog() {
    const auto& runs = S().dialogs;
    // Searched from the newest run back, passing over runs whose dialog window no longer exists.
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        if (FindDialog(it->dialog)) return it->dialog;
    return 0;
}

WORD DialogTemplateId(HWND dialog) {
    Window* d = FindDialog(dialog);
    return d ? d->templateId : 0;
}

std::int16_t FocusedControl(HWND dialog) {
    Window* d = FindDialog(dialog);
    // The focus is an index into the controls, negative when none has it; callers get the id
    // instead.
    if (!d || d->focus < 0) return 0;
    return d->controls[d->focus].item->id;
}

std::string ControlText(HWND dialog, std::int16_t id) {
    const Control* c = FindItem(dialog, id);
    return c ? c->text : std::string();
}

bool ControlTextSelected(HWND dialog, std::int16_t id) {
    const Control* c = FindItem(dialog, id);
    return c && c->selected;
}

bool CloseEnabled(HWND dialog) {
    Window* w = Find(dialog);
    return w && w->closeEnabled;
}

std::vector<HWND> Windows() {
    std::vector<HWND> all;
    for (const auto& [hwnd, w] : S().windows) all.push_back(hwnd);
    return all;
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    // readlink writes no terminator, so its count sets the length; a failure gives an empty
    // folder.
    std::string exe(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return exe.substr(0, exe.rfind('/'));
}

Implementation Running() {
    return Implementation::Core;
}

// The backend lets go of its frames and dialogs without any message reaching the program.
void Reset() {
    // The handles are copied before anything is destroyed, and ResetState must wait, since the
    // records tell which destroy call each window needs.
    std::vector<std::pair<HWND, bool>> live;
    for (const auto& [hwnd, w] : S().windows) live.emplace_back(hwnd, w->isDialog);
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        if (it->second)
            backend::DestroyDialogWindow(it->first);
        else
            backend::DestroyFrame(it->first);
    }
    ResetState();
    detail::ResetScript();
    detail::ResetDrivers();
}

} // namespace testing_platform
