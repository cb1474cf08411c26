// The text and numbers of a dialog's controls, kept in the core's records, which the backend
// keeps in step with the real widgets.
#include "core/state.h"

#include <cstdio>

using namespace core::detail;

namespace {

Control* FindItem(HWND dialog, std::int16_t id) {
    Window* d = FindDialog(dialog);
    if (!d) return nullptr;
    int index = ControlIndexById(*d, id);
    return index < 0 ? nullptr : &d->controls[index];
}

} // namespace

HWND GetDlgItem(HWND dialog, std::int16_t id) {
    Control* c = FindItem(dialog, id);
    return c ? c->hwnd : 0;
}

std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, LPSTR buffer, std::int16_t size) {
    Control* c = FindItem(dialog, id);
    return CopyOut(c ? c->text : std::string(), buffer, size);
}

void SetDlgItemText(HWND dialog, std::int16_t id, LPCSTR text) {
    Window* d = FindDialog(dialog);
    if (!d) return;
    int index = ControlIndexById(*d, id);
    if (index < 0) return;
    Control& c = d->controls[index];
    c.text = ToUtf8(text);
    c.selected = false;
    backend::SetControlText(dialog, index, c.text);
}

UINT GetDlgItemInt(HWND dialog, std::int16_t id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    Control* c = FindItem(dialog, id);
    if (!c) return 0;
    const std::string& t = c->text;
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool negative = false;
    if (i < t.size() && t[i] == '-') {
        if (!isSigned) return 0;
        negative = true;
        ++i;
    }
    long value = 0;
    std::size_t digits = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (t[i] - '0');
        if (value > 65535) return 0;
    }
    if (digits == 0) return 0;
    if (negative) value = -value;
    if (isSigned && (value < -32768 || value > 32767)) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

void SetDlgItemInt(HWND dialog, std::int16_t id, UINT value, BOOL isSigned) {
    char text[8];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dialog, id, text);
}
