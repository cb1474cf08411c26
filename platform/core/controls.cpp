// The text and numbers of a dialog's controls, kept in the core's records, which the backend
// keeps in step with the real widgets.
#include "common/dialognumber.h"
#include "core/state.h"

#include <cstdint>
#include <optional>

using namespace core::detail;

namespace {

// Null covers both a handle that names no dialog and an id without a control. The pointer reaches
// into the dialog's own vector, so use it before anything can destroy the dialog.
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
    // A missing control reads as an empty text.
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
    // Set first, so that each early return below reports failure; the returned 0 alone could also
    // be a field that reads 0.
    if (translated) *translated = FALSE;
    Control* c = FindItem(dialog, id);
    if (!c) return 0;
    const std::optional<std::int32_t> value = dialognumber::Read(c->text, isSigned != FALSE);
    if (!value) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(*value);
}

void SetDlgItemInt(HWND dialog, std::int16_t id, UINT value, BOOL isSigned) {
    // Going through SetDlgItemText keeps the record and the widget in step here too.
    SetDlgItemText(dialog, id, dialognumber::Show(value, isSigned != FALSE).c_str());
}
