// win16.h's dialogs over the real dialog manager: an in-memory template made from the game's
// own, the game's dialog procedure called in 16-bit form, and the controls' texts and numbers
// with the 16-bit rules.
#include "profile/transaction.h"
#include "tables.h"
#include "text/dialognumber.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using namespace win32;

namespace {

// The interface font of every Windows 10 and 11, Japanese included; the dialog units follow
// from it.
constexpr const wchar_t* kDialogFont = L"Yu Gothic UI";
constexpr std::uint16_t kDialogPoints = 9;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD SS_NOPREFIX = 0x80;
constexpr DWORD kStaticTypeMask = 0x1F;

// A static text shows a text set at run time (a player's name) as it stands, as it does on
// Linux: only a template text that has an ampersand of its own keeps the mnemonic reading.
DWORD ItemStyle(const DLGITEMTEMPLATE& item) {
    if (item.kind != DialogControlClass::Static || (item.style & kStaticTypeMask) == SS_ICON)
        return item.style;
    const bool mnemonic = item.text && std::strchr(item.text, '&');
    return mnemonic ? item.style : item.style | SS_NOPREFIX;
}

// The procedures of the running DialogBox calls, innermost last.
std::vector<DLGPROC>& Runs() {
    static std::vector<DLGPROC> runs;
    return runs;
}

class TemplateWriter {
public:
    void Dword(std::uint32_t v) {
        Word(static_cast<std::uint16_t>(v & 0xFFFF));
        Word(static_cast<std::uint16_t>(v >> 16));
    }
    void Word(std::uint16_t v) { words_.push_back(v); }
    void Text(const std::wstring& text) {
        for (wchar_t c : text) Word(static_cast<std::uint16_t>(c));
        Word(0);
    }
    // Items start on a 4-byte boundary.
    void Align() {
        if (words_.size() % 2) Word(0);
    }
    const std::vector<std::uint16_t>& Words() const { return words_; }

private:
    std::vector<std::uint16_t> words_;
};

// The real template's binary form (the dialog header with its font, then each control with
// its predefined class), from ours. The text of an SS_ICON static names the icon resource.
std::vector<std::uint16_t> BinaryTemplate(const DLGTEMPLATE& tmpl) {
    TemplateWriter w;
    w.Dword(tmpl.style | DS_SETFONT);
    w.Dword(0);
    w.Word(tmpl.count);
    w.Word(static_cast<std::uint16_t>(tmpl.x));
    w.Word(static_cast<std::uint16_t>(tmpl.y));
    w.Word(static_cast<std::uint16_t>(tmpl.cx));
    w.Word(static_cast<std::uint16_t>(tmpl.cy));
    w.Word(0); // no menu
    w.Word(0); // the dialog class
    w.Text(Wide(tmpl.caption));
    w.Word(kDialogPoints);
    w.Text(kDialogFont);
    for (WORD i = 0; i < tmpl.count; ++i) {
        const DLGITEMTEMPLATE& item = tmpl.items[i];
        w.Align();
        w.Dword(ItemStyle(item));
        w.Dword(0);
        w.Word(static_cast<std::uint16_t>(item.x));
        w.Word(static_cast<std::uint16_t>(item.y));
        w.Word(static_cast<std::uint16_t>(item.cx));
        w.Word(static_cast<std::uint16_t>(item.cy));
        w.Word(static_cast<std::uint16_t>(item.id));
        w.Word(0xFFFF);
        switch (item.kind) {
        case DialogControlClass::Button: w.Word(0x0080); break;
        case DialogControlClass::Edit: w.Word(0x0081); break;
        case DialogControlClass::Static: w.Word(0x0082); break;
        }
        if (item.kind == DialogControlClass::Static && (item.style & kStaticTypeMask) == SS_ICON) {
            w.Word(0xFFFF);
            w.Word(item.icon);
        } else {
            w.Text(Wide(item.text));
        }
        w.Word(0); // no creation data
    }
    return w.Words();
}

Native Item(HWND dialog, std::int16_t id) {
    Native native = WindowOf(dialog);
    return native ? DialogItem(native, static_cast<std::uint16_t>(id)) : nullptr;
}

} // namespace

namespace win32 {

// The real dialog manager runs its own loop, which never passes through GetMessage here: a
// dialog procedure called from it and returning to it (no game call of ours under way within
// the innermost DialogBox) is the return to a message loop.
int g_dialogCalls = 0;

std::int16_t CallDialogProcedure(int run, Native dialog, unsigned message, std::uint16_t wParam,
                                 std::int32_t lParam) {
    if (run < 0 || static_cast<std::size_t>(run) >= Runs().size()) return FALSE;
    ++g_dialogCalls;
    const std::int16_t result = Runs()[static_cast<std::size_t>(run)](
        WindowNumber(dialog), static_cast<UINT>(message), wParam, lParam);
    if (--g_dialogCalls == 0) EndProfileTransaction();
    return result;
}

} // namespace win32

std::int16_t DialogBox(HINSTANCE /*instance*/, LPCSTR templateName, HWND owner, DLGPROC proc) {
    if (!IS_INTRESOURCE(templateName) || !proc) return -1;
    const auto id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(templateName));
    auto tmpl = static_cast<const DLGTEMPLATE*>(FindResource(ResourceType::Dialog, id));
    Native nativeOwner = WindowOf(owner);
    if (!tmpl || (owner != 0 && !nativeOwner)) return -1;
    const std::vector<std::uint16_t> binary = BinaryTemplate(*tmpl);
    EndProfileTransactionForModalLoop(); // the profile calls so far are stored
    const int outerCalls = g_dialogCalls;
    g_dialogCalls = 0;
    Runs().push_back(proc);
    const int result = RunDialog(binary.data(), nativeOwner, static_cast<int>(Runs().size() - 1));
    Runs().pop_back();
    g_dialogCalls = outerCalls;
    return static_cast<std::int16_t>(result);
}

void EndDialog(HWND dialog, std::int16_t result) {
    if (Native native = WindowOf(dialog)) win32::EndDialog(native, result);
}

HWND GetDlgItem(HWND dialog, std::int16_t id) {
    return WindowNumber(Item(dialog, id));
}

std::int16_t GetDlgItemText(HWND dialog, std::int16_t id, LPSTR buffer, std::int16_t size) {
    Native item = Item(dialog, id);
    const std::string text = item ? Utf8(Text(item)) : std::string();
    return CopyOut(text, buffer, size);
}

void SetDlgItemText(HWND dialog, std::int16_t id, LPCSTR text) {
    if (Native item = Item(dialog, id)) SetText(item, Wide(text));
}

// The 16-bit rule, read from the control's text rather than by the real GetDlgItemInt, whose
// 32-bit range would let "65539" through as 3 once cut to 16 bits.
UINT GetDlgItemInt(HWND dialog, std::int16_t id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    Native item = Item(dialog, id);
    if (!item) return 0;
    const std::optional<std::int32_t> value =
        dialognumber::Read(Utf8(Text(item)), isSigned != FALSE);
    if (!value) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(*value);
}

// The value as a decimal of its 16 bits: a 16-bit -1 shows 65535 when not signed.
void SetDlgItemInt(HWND dialog, std::int16_t id, UINT value, BOOL isSigned) {
    SetDlgItemText(dialog, id, dialognumber::Show(value, isSigned != FALSE).c_str());
}

namespace win32 {

HandleTable<PlainEntry>& Menus() {
    static HandleTable<PlainEntry> table;
    return table;
}

} // namespace win32

// The real system menu, with all its items; the game only ever removes Close from it, which
// also takes the Close button and Alt+F4 away.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Native native = WindowOf(hwnd);
    return native ? Menus().Number(SystemMenu(native, revert != 0)) : 0;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    Native native = Menus().NativeOf(menu);
    return native && RemoveMenuItem(native, position, flags) ? TRUE : FALSE;
}

// A procedure is its own instance: a 64-bit program calls it directly.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) {
    return proc;
}

void FreeProcInstance(FARPROC) {}
