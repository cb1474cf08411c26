// win16.h's remaining services on Windows: the system's beep, help in the user's browser, and
// the cut of the texts handed back to the game.
#include "tables.h"
#include "text/utf8.h"

#include <cstring>
#include <string>
#include <vector>

using namespace win32;

std::int16_t win32::CopyOut(const std::string& text, LPSTR buffer, std::int16_t size) {
    if (!buffer || size <= 0) return 0;
    const std::size_t n = utf8::FitLength(text, static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<std::int16_t>(n);
}

// The system's sound for the type.
BOOL MessageBeep(UINT type) {
    ++Counted().beeps;
    return Beep(type) ? TRUE : FALSE;
}

namespace {

// "pelmora.hlp" (or "C:\\HELP\\pelmora.hlp") gives "pelmora.html"; only the bare name is
// kept, so the argument never reaches outside the program's folder.
std::string DocumentName(const std::string& helpFile) {
    const std::size_t slash = helpFile.find_last_of("/\\:");
    std::string name = slash == std::string::npos ? helpFile : helpFile.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::string();
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".html";
}

} // namespace

// HELP_CONTENTS opens the HTML document named like the help file, from the program's data
// folders (beside the program first), in the user's browser; HELP_QUIT leaves the browser to
// the user.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD /*data*/) {
    if (command == HELP_QUIT) return TRUE;
    if (command != HELP_CONTENTS) return FALSE;
    std::vector<std::string> folders;
    for (const char* const* f = g_programIdentity.dataFolders; f && *f; ++f)
        folders.emplace_back(*f);
    const std::string name = DocumentName(helpFile ? helpFile : "");
    const char* title = g_programIdentity.displayName ? g_programIdentity.displayName : "";
    return OpenHelpDocument(WindowOf(hwnd), name, folders, title) ? TRUE : FALSE;
}
