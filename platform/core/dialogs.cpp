// The dialog manager: modal dialogs made from templates, their nested loop, focus and the
// keyboard rules (Enter, Esc, Tab), Close, button clicks, and dialog units in pixels.
#include "core/state.h"
#include "profile/transaction.h"

using namespace core::detail;

namespace {

constexpr UINT kWakeMessage = 0x0000; // no message at all

std::int16_t UnitsX(int units) {
    return core::DialogUnitsAcross(units, backend::GetMetrics().fontAverageWidth);
}
std::int16_t UnitsY(int units) {
    return core::DialogUnitsDown(units, backend::GetMetrics().fontHeight);
}

// Enter presses the focused control only if it passes this test; otherwise it goes to the default
// button.
bool IsPushButton(const Control& c) {
    if (c.item->kind != DialogControlClass::Button) return false;
    DWORD type = ControlType(c.item->style);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool IsDefaultButton(const Control& c) {
    return c.item->kind == DialogControlClass::Button &&
           ControlType(c.item->style) == BS_DEFPUSHBUTTON;
}

bool IsTabStop(const Control& c) {
    return (c.item->style & WS_TABSTOP) != 0;
}

// An edit field that gets the focus from the keyboard (or from the dialog's start) has its
// whole text selected; a click only places the caret.
void Focus(Window& d, int index, bool fromKeyboard) {
    for (Control& c : d.controls) c.selected = false;
    d.focus = index;
    if (index < 0) return;
    bool selectAll = fromKeyboard && d.controls[index].item->kind == DialogControlClass::Edit;
    d.controls[index].selected = selectAll;
    backend::SetControlFocus(d.hwnd, index, selectAll);
}

int FirstTabStop(const Window& d) {
    for (std::size_t i = 0; i < d.controls.size(); ++i)
        if (IsTabStop(d.controls[i])) return static_cast<int>(i);
    return -1;
}

// The next tab stop after the focused control in template order, wrapping round.
int NextTabStop(const Window& d, bool backwards) {
    int n = static_cast<int>(d.controls.size());
    if (n == 0) return -1;
    // Without a focus the search starts one step before the control it should try first: of 4
    // controls, forwards starts at 3 and tries 0, backwards starts at 0 and tries 3.
    int start = d.focus >= 0 ? d.focus : (backwards ? 0 : n - 1);
    for (int step = 1; step <= n; ++step) {
        // The second modulo lifts a negative remainder: with n = 4, going back from 0 gives -1,
        // then (-1 + 4) % 4 = 3. Step n returns to the start, so a lone tab stop finds itself.
        int i = ((start + (backwards ? -step : step)) % n + n) % n;
        if (IsTabStop(d.controls[i])) return i;
    }
    return -1;
}

LPARAM ControlParam(const Window& d, int index, WORD code) {
    return index < 0 ? 0 : MAKELPARAM(d.controls[index].hwnd, code);
}

void HandleDialogKey(HWND dialog, WPARAM key, bool shift) {
    Window* d = FindDialog(dialog);
    if (!d) return;
    if (key == VK_RETURN) {
        int button = -1;
        if (d->focus >= 0 && IsPushButton(d->controls[d->focus])) {
            button = d->focus;
        } else {
            for (std::size_t i = 0; i < d->controls.size() && button < 0; ++i)
                if (IsDefaultButton(d->controls[i])) button = static_cast<int>(i);
        }
        // With no button to press, Enter still sends IDOK, with an lParam of 0. The handler may
        // destroy the dialog, so d is not used after the send.
        WORD id = button >= 0 ? static_cast<WORD>(d->controls[button].item->id) : IDOK;
        LPARAM lParam = ControlParam(*d, button, 0);
        SendMessage(dialog, WM_COMMAND, id, lParam);
    } else if (key == VK_ESCAPE) {
        SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    } else if (key == VK_TAB) {
        int next = NextTabStop(*d, shift);
        if (next >= 0) Focus(*d, next, true);
    }
}

// Builds only the core's record; DialogBox has the backend make the window afterwards. The record
// keeps pointers to the template and its items, so the template must outlive the dialog.
HWND MakeDialog(WORD id, const DLGTEMPLATE* tmpl, HWND owner, DLGPROC proc) {
    const backend::Metrics& m = backend::GetMetrics();
    auto d = std::make_unique<Window>();
    HWND hwnd = NewWindowHandle();
    d->hwnd = hwnd;
    d->isDialog = true;
    d->dlgProc = proc;
    d->owner = owner;
    d->caption = ToUtf8(tmpl->caption);
    d->style = tmpl->style;
    d->templateId = id;
    d->tmpl = tmpl;
    d->clientWidth = UnitsX(tmpl->cx);
    d->clientHeight = UnitsY(tmpl->cy);
    // The template's place is relative to the owner's client area.
    int originX = m.workArea.left, originY = m.workArea.top;
    if (Window* o = Find(owner)) {
        // The outer corner plus the frame gives the client corner: an owner at 100 with a left
        // frame of 4 and a template x of 20 pixels puts the dialog at 124.
        originX = o->outer.left + (o->isDialog ? m.dialogFrameLeft : m.frameLeft);
        originY = o->outer.top + (o->isDialog ? m.dialogFrameTop : m.frameTop);
    }
    RECT size = core::DialogOuterRect(*tmpl);
    auto left = static_cast<std::int16_t>(originX + UnitsX(tmpl->x));
    auto top = static_cast<std::int16_t>(originY + UnitsY(tmpl->y));
    d->outer = RECT{left, top, static_cast<std::int16_t>(left + size.right),
                    static_cast<std::int16_t>(top + size.bottom)};
    State& s = S();
    for (WORD i = 0; i < tmpl->count; ++i) {
        Control c;
        c.hwnd = NewWindowHandle();
        c.item = &tmpl->items[i];
        c.rect = core::DialogControlRect(tmpl->items[i]);
        c.text = ToUtf8(tmpl->items[i].text);
        s.controls.emplace(c.hwnd, std::make_pair(hwnd, static_cast<int>(i)));
        d->controls.push_back(std::move(c));
    }
    s.windows.emplace(hwnd, std::move(d));
    return hwnd;
}

} // namespace

namespace core::detail {

LRESULT DialogDispatch(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* d = FindDialog(dialog);
    if (!d) return 0;
    // Keys are the dialog manager's, as on the original platform: the procedure sees only
    // the commands they make.
    if (message == WM_KEYDOWN) {
        // DialogKey packs the shift state into lParam.
        HandleDialogKey(dialog, wParam, lParam != 0);
        return 0;
    }
    if (message == kWakeMessage) return 0;
    DLGPROC proc = d->dlgProc;
    BOOL handled = proc ? proc(dialog, message, wParam, lParam) : FALSE;
    if (handled) return handled;
    if (message == WM_CLOSE) {
        // Looked up again because the procedure may have destroyed the dialog. Close only turns
        // into an IDCANCEL command here; the procedure decides whether to call EndDialog.
        d = FindDialog(dialog);
        if (d && d->closeEnabled) SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return 0;
}

} // namespace core::detail

// Runs the dialog in a message loop of its own and returns the result given to EndDialog, or -1
// when the dialog could not start or stopped without EndDialog.
std::int16_t DialogBox(HINSTANCE /*instance*/, LPCSTR templateName, HWND owner, DLGPROC proc) {
    EndProfileTransactionForModalLoop(); // the profile calls so far are stored
    EnsureInit();
    if (!templateName || !IS_INTRESOURCE(templateName) || !proc) return -1;
    auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(templateName));
    auto tmpl = static_cast<const DLGTEMPLATE*>(FindResource(ResourceType::Dialog, id));
    if (!tmpl || (owner != 0 && !Find(owner))) return -1;

    HWND dialog = MakeDialog(id, tmpl, owner, proc);
    // Remembered so that an owner already disabled, by an outer dialog for instance, stays
    // disabled afterwards.
    bool ownerWasEnabled = owner != 0 && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    State& s = S();
    // The run is recorded before WM_INITDIALOG is sent, so an EndDialog called from that message
    // finds it.
    s.dialogs.push_back(DialogRun{dialog, false, 0});
    // An index, since a nested DialogBox pushes onto the same vector and may move its elements.
    std::size_t run = s.dialogs.size() - 1;
    backend::CreateDialogWindow(dialog, owner, tmpl, Find(dialog)->outer);

    int first = FirstTabStop(*Find(dialog));
    HWND firstControl = first >= 0 ? Find(dialog)->controls[first].hwnd : 0;
    // A nonzero answer asks for the default focus; zero means that the procedure placed it itself.
    // The dialog is looked up again, as it may be gone by now.
    if (SendMessage(dialog, WM_INITDIALOG, firstControl, 0) != 0 && first >= 0) {
        if (Window* d = FindDialog(dialog)) Focus(*d, first, true);
    }
    auto running = [&s, run, dialog] {
        return run < s.dialogs.size() && !s.dialogs[run].ended && IsWindow(dialog);
    };
    if (running()) ShowWindow(dialog, SW_SHOW);

    while (running()) {
        MSG msg;
        // No window filter: messages for other windows, such as the owner's painting, are
        // dispatched from this loop too.
        if (!GetMessage(&msg, 0, 0, 0)) {
            // The quit message ends the dialog and goes on to the outer loop.
            PostQuitMessage(static_cast<std::int16_t>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    std::int16_t result = -1;
    if (run < s.dialogs.size()) {
        if (s.dialogs[run].ended) result = s.dialogs[run].result;
        s.dialogs.resize(run);
    }
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return result;
}

// The dialog's loop may be waiting (EndDialog from outside the dialog's messages), so a
// message that does nothing wakes it.
void EndDialog(HWND dialog, std::int16_t result) {
    // Only marks the run: the window stays until DialogBox leaves its loop, so the calling
    // procedure can go on using it. A second call leaves the first result standing.
    for (DialogRun& r : S().dialogs)
        if (r.dialog == dialog && !r.ended) {
            r.ended = true;
            r.result = result;
            PostMessage(dialog, kWakeMessage, 0, 0);
        }
}

// In 16-bit Windows this made a thunk that set the data segment; here the procedure itself serves,
// so FreeProcInstance has nothing to free.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE /*instance*/) {
    return proc;
}

void FreeProcInstance(FARPROC /*proc*/) {}

namespace core {

void ControlTextEdited(HWND dialog, int index, const std::string& utf8) {
    Window* d = FindDialog(dialog);
    if (!d || index < 0 || index >= static_cast<int>(d->controls.size())) return;
    d->controls[index].text = ToUtf8(utf8.c_str());
    d->controls[index].selected = false;
}

void ControlFocused(HWND dialog, int index) {
    Window* d = FindDialog(dialog);
    if (!d || index < 0 || index >= static_cast<int>(d->controls.size())) return;
    for (Control& c : d->controls) c.selected = false;
    d->focus = index;
}

void ButtonClicked(HWND dialog, int index) {
    Window* d = FindDialog(dialog);
    // The enabled test must come before ControlFocused, which does not make it and would move the
    // focus of a dialog that lies under another one.
    if (!d || !d->enabled || index < 0 || index >= static_cast<int>(d->controls.size())) return;
    ControlFocused(dialog, index);
    PostInput(dialog, WM_COMMAND, static_cast<WPARAM>(d->controls[index].item->id),
              ControlParam(*d, index, 0));
}

void DialogKey(HWND dialog, WPARAM key, bool shift) {
    PostInput(dialog, WM_KEYDOWN, key, shift ? 1 : 0);
}

int ControlIndex(HWND dialog, std::int16_t id) {
    Window* d = FindDialog(dialog);
    return d ? ControlIndexById(*d, id) : -1;
}

std::int16_t DialogUnitsAcross(int units, int averageWidth) {
    // Multiplying first keeps the fraction until the end: 10 units at width 7 give 70 / 4 = 17,
    // while 7 / 4 first would give 10.
    return static_cast<std::int16_t>(units * averageWidth / 4);
}

std::int16_t DialogUnitsDown(int units, int height) {
    return static_cast<std::int16_t>(units * height / 8);
}

RECT DialogControlRect(const DLGITEMTEMPLATE& item) {
    std::int16_t left = UnitsX(item.x), top = UnitsY(item.y);
    // The size is converted apart from the position, so equal cx give equal widths anywhere: at
    // width 6, x = 3 and cx = 3 give 4 + 4 = 8, not 36 / 4 = 9.
    return RECT{left, top, static_cast<std::int16_t>(left + UnitsX(item.cx)),
                static_cast<std::int16_t>(top + UnitsY(item.cy))};
}

RECT DialogOuterRect(const DLGTEMPLATE& tmpl) {
    const backend::Metrics& m = backend::GetMetrics();
    // Starts at 0, 0, so right and bottom are the size itself; MakeDialog adds them to the
    // dialog's place.
    return RECT{
        0, 0, static_cast<std::int16_t>(m.dialogFrameLeft + UnitsX(tmpl.cx) + m.dialogFrameRight),
        static_cast<std::int16_t>(m.dialogFrameTop + UnitsY(tmpl.cy) + m.dialogFrameBottom)};
}

} // namespace core
