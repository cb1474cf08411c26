// The real side of dialogs and the small services: the real dialog manager runs the binary
// template, and each dialog's real procedure hands its messages to the game's in 16-bit form.
#include "common/help.h"
#include "native.h"

#include <windows.h>

#include <shellapi.h>

#include <unordered_map>

namespace win32 {

namespace {

// The run whose dialog is being made: its first messages come before its handle is known.
int g_pendingRun = -1;

std::unordered_map<HWND, int>& DialogRuns() {
    static std::unordered_map<HWND, int> runs;
    return runs;
}

INT_PTR CALLBACK DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    int run;
    auto it = DialogRuns().find(dialog);
    if (it != DialogRuns().end()) {
        run = it->second;
    } else {
        if (g_pendingRun < 0) return FALSE;
        run = g_pendingRun;
        DialogRuns()[dialog] = run;
    }
    INT_PTR result = FALSE;
    if (message <= 0xFFFF) {
        std::uint16_t wParam16;
        std::int32_t lParam16;
        Narrow(message, wParam, lParam, &wParam16, &lParam16);
        result = CallDialogProcedure(run, dialog, message, wParam16, lParam16);
    }
    if (message == WM_NCDESTROY) {
        DialogRuns().erase(dialog);
        WindowGone(dialog);
    }
    return result;
}

} // namespace

int RunDialog(const std::uint16_t* binaryTemplate, Native owner, int run) {
    const int outer = g_pendingRun;
    g_pendingRun = run;
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(binaryTemplate),
        static_cast<HWND>(owner), DialogProcedure, 0);
    g_pendingRun = outer;
    return static_cast<int>(result);
}

int DialogRunOf(Native dialog) {
    auto it = DialogRuns().find(static_cast<HWND>(dialog));
    return it == DialogRuns().end() ? -1 : it->second;
}

Native InnermostDialog() {
    HWND innermost = nullptr;
    int deepest = -1;
    for (const auto& [dialog, run] : DialogRuns())
        if (run > deepest && IsWindow(dialog)) {
            innermost = dialog;
            deepest = run;
        }
    return innermost;
}

void EndDialog(Native dialog, int result) {
    ::EndDialog(static_cast<HWND>(dialog), result);
}

Native DialogItem(Native dialog, int id) {
    return GetDlgItem(static_cast<HWND>(dialog), id);
}

Native SystemMenu(Native hwnd, bool revert) {
    return GetSystemMenu(static_cast<HWND>(hwnd), revert ? TRUE : FALSE);
}

bool RemoveMenuItem(Native menu, unsigned position, unsigned flags) {
    return DeleteMenu(static_cast<HMENU>(menu), position, flags) != 0;
}

bool Beep(unsigned type) {
    return MessageBeep(type) != 0;
}

namespace {

bool IsAbsolute(const std::wstring& path) {
    return (path.size() > 1 && path[1] == L':') ||
           (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

std::wstring ProgramFolder() {
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    std::wstring path(exe, n);
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool IsFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

bool OpenHelpDocument(Native owner, const std::string& documentName,
                      const std::vector<std::string>& folders, const std::string& title) {
    const std::wstring name = Wide(documentName.c_str());
    const std::wstring program = ProgramFolder();
    std::vector<std::string> searched;
    for (const std::string& folder : folders) {
        std::wstring dir = Wide(folder.c_str());
        for (wchar_t& c : dir)
            if (c == L'/') c = L'\\';
        if (!IsAbsolute(dir)) dir = dir == L"." ? program : program + L"\\" + dir;
        searched.push_back(Utf8(dir));
        if (name.empty() || dir.empty()) continue;
        const std::wstring path = dir + L"\\" + name;
        if (!IsFile(path)) continue;
        const auto opened = reinterpret_cast<INT_PTR>(ShellExecuteW(
            static_cast<HWND>(owner), L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        if (opened > 32) return true;
    }
    // The help viewer's own report, the same as on every implementation.
    const std::string message = common::HelpNotFoundMessage(documentName, searched);
    MessageBoxW(static_cast<HWND>(owner), Wide(message.c_str()).c_str(),
                Wide(title.c_str()).c_str(), MB_OK | MB_ICONINFORMATION);
    return false;
}

} // namespace win32
