// The real side of dialogs and the small services: the real dialog manager runs the binary
// template, and each dialog's real procedure hands its messages to the game's in 16-bit form.
#include "common/help.h"
#include "native.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <iterator>
#include <memory>
#include <thread>
#include <unordered_map>

namespace win32 {

namespace {

// The run whose dialog is being made: its first messages come before its handle is known.
int g_pendingRun = -1;

// The common controls of version 6, which the manifest names, give the dialogs and message
// boxes their look, and nothing else uses them: they are loaded and their classes registered
// before the first of those shows, from whichever thread that is, not at the start of the
// program, where under Wine their loading held up the first window by tens of milliseconds.
void UseCommonControls() {
    static const bool ready = [] {
        const HMODULE controls = LoadLibraryW(L"comctl32.dll");
        if (!controls) return false;
        using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        const auto init = reinterpret_cast<Init>(
            reinterpret_cast<void*>(GetProcAddress(controls, "InitCommonControlsEx")));
        const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
        return init && init(&classes);
    }();
    static_cast<void>(ready);
}

int ShowMessage(Native owner, const std::wstring& message, const std::wstring& title) {
    UseCommonControls();
    return MessageBoxW(static_cast<HWND>(owner), message.c_str(), title.c_str(),
                       MB_OK | MB_ICONINFORMATION);
}

std::unordered_map<HWND, int>& DialogRuns() {
    static std::unordered_map<HWND, int> runs;
    return runs;
}

// The dialog's title bar shows the program's icon, the one its main window's class has, in
// place of the system's default.
void TakeProgramIcon(HWND dialog) {
    const HWND main = GetAncestor(dialog, GA_ROOTOWNER);
    if (!main || main == dialog) return;
    const auto big = reinterpret_cast<HICON>(GetClassLongPtrW(main, GCLP_HICON));
    if (!big) return;
    const auto small = reinterpret_cast<HICON>(GetClassLongPtrW(main, GCLP_HICONSM));
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small ? small : big));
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
    if (message == WM_INITDIALOG) TakeProgramIcon(dialog);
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
    UseCommonControls();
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

namespace {

// Windows' Japanese interface fonts, newest first: a Windows set to another language may
// lack them, or have only some.
constexpr const wchar_t* kJapaneseUiFonts[] = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic"};

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
    // "@" names the same face turned for vertical text.
    if (font->lfFaceName[0] != L'@')
        reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
    return 1;
}

// Whether the face has a glyph for every kind of character the dialogs show: Latin letters and
// digits ("OK", "Version 1.00"), kana, kanji, full-width forms and half-width katakana. A
// fallback font with the kana and kanji alone would show the rest as boxes.
bool DrawsDialogText(HDC dc, const std::wstring& face) {
    static const wchar_t kSample[] = L"OK019Vw ペルモラ盤面記録（～）３ ｷｬﾝｾﾙ";
    LOGFONTW wanted{};
    wanted.lfHeight = -12;
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    const HFONT font = CreateFontIndirectW(&wanted);
    if (!font) return false;
    const HGDIOBJ old = SelectObject(dc, font);
    wchar_t actual[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, actual);
    WORD glyphs[std::size(kSample)] = {};
    const int count = static_cast<int>(std::size(kSample) - 1);
    bool all = _wcsicmp(actual, face.c_str()) == 0 &&
               GetGlyphIndicesW(dc, kSample, count, glyphs, GGI_MARK_NONEXISTING_GLYPHS) ==
                   static_cast<DWORD>(count);
    for (int i = 0; all && i < count; ++i) all = glyphs[i] != 0xFFFF;
    SelectObject(dc, old);
    DeleteObject(font);
    return all;
}

} // namespace

// The system's fonts are listed only when none of the interface fonts will do, as on a Windows
// set to another language and under Wine.
const std::wstring& DialogFontName() {
    static const std::wstring name = [] {
        const HDC screen = GetDC(nullptr);
        std::wstring found;
        for (const wchar_t* face : kJapaneseUiFonts)
            if (DrawsDialogText(screen, face)) {
                found = face;
                break;
            }
        if (found.empty()) {
            std::vector<std::wstring> faces;
            LOGFONTW japanese{};
            japanese.lfCharSet = SHIFTJIS_CHARSET;
            EnumFontFamiliesExW(screen, &japanese, CollectFace, reinterpret_cast<LPARAM>(&faces),
                                0);
            for (const std::wstring& face : faces)
                if (DrawsDialogText(screen, face)) {
                    found = face;
                    break;
                }
        }
        ReleaseDC(nullptr, screen);
        return found.empty() ? std::wstring(kJapaneseUiFonts[0]) : found;
    }();
    return name;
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

// What a failed opening shows: the document's name and where it is, as the report of a
// missing one names where it was looked for.
struct HelpReport {
    std::wstring message, title;
};

// `why`: "error N" of the system, or the exit code of the program that gave up.
std::wstring NotOpenedMessage(const std::wstring& name, const std::wstring& path,
                              const std::wstring& why) {
    return L"ヘルプ文書 " + name + L" を開けませんでした。\nThe help document " + name +
           L" could not be opened (" + why + L").\n\n" + path;
}

void ShowReport(Native owner, const HelpReport& report) {
    ShowMessage(owner, report.message, report.title);
}

// COM, which ShellExecuteEx needs for the shell's handlers of a document, is started on the
// game's thread by the first opening of the help document (not at the start of the program)
// and ended by EndServices.
bool g_comStarted = false;

void StartCom() {
    if (!g_comStarted)
        g_comStarted =
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

// A program that ShellExecute started for the document and that ends at once with a failure
// code (a browser that refuses to start) has shown nothing. It is watched on a thread of its
// own, so that a browser that keeps running holds up nothing; a failure reaches the main
// window as a message and is shown on the game's thread.
constexpr DWORD kLaunchWatch = 15000; // ms: a browser that gives up does so long before

void WatchLauncher(HANDLE process, Native owner, std::wstring name, std::wstring path,
                   std::wstring title) {
    std::thread([=] {
        DWORD code = 0;
        const bool failed = WaitForSingleObject(process, kLaunchWatch) == WAIT_OBJECT_0 &&
                            GetExitCodeProcess(process, &code) && code != 0;
        CloseHandle(process);
        if (!failed) return;
        auto report = std::make_unique<HelpReport>(HelpReport{
            NotOpenedMessage(name, path, L"its program ended with code " + std::to_wstring(code)),
            title});
        if (owner && PostMessageW(static_cast<HWND>(owner), kHelpFailedMessage, 0,
                                  reinterpret_cast<LPARAM>(report.get()))) {
            report.release(); // the window's to free
            return;
        }
        ShowReport(nullptr, *report);
    }).detach();
}

} // namespace

void ShowHelpFailure(Native owner, std::intptr_t report) {
    std::unique_ptr<HelpReport> shown(reinterpret_cast<HelpReport*>(report));
    if (shown) ShowReport(owner, *shown);
}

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
        StartCom();
        SHELLEXECUTEINFOW open{};
        open.cbSize = sizeof open;
        open.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
        open.hwnd = static_cast<HWND>(owner);
        open.lpVerb = L"open";
        open.lpFile = path.c_str();
        open.nShow = SW_SHOWNORMAL;
        if (!ShellExecuteExW(&open)) {
            ShowReport(owner,
                       HelpReport{NotOpenedMessage(name, path,
                                                   L"error " + std::to_wstring(GetLastError())),
                                  Wide(title.c_str())});
            return false;
        }
        // Handed to a program already running: nothing to watch.
        if (open.hProcess) WatchLauncher(open.hProcess, owner, name, path, Wide(title.c_str()));
        return true;
    }
    // The help viewer's own report, the same as on every implementation.
    const std::string message = common::HelpNotFoundMessage(documentName, searched);
    ShowMessage(owner, Wide(message.c_str()), Wide(title.c_str()));
    return false;
}

void EndServices() {
    if (g_comStarted) CoUninitialize();
    g_comStarted = false;
}

} // namespace win32
