// win16.h's remaining services on Windows: the system's beep, help in the user's browser and
// the program's entry.
#include "common/help.h"
#include "tables.h"

#include <string>
#include <vector>

using namespace win32;

namespace win32 {

HandleTable<PlainEntry>& Icons() {
    static HandleTable<PlainEntry> table;
    return table;
}

// The module's own instance is 1; the game only hands it back to the platform.
int RunGame(const std::string& commandLine, int cmdShow) {
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    return WinMain(1, 0, line.data(), static_cast<std::int16_t>(cmdShow));
}

} // namespace win32

// The system's sound for the type.
BOOL MessageBeep(UINT type) {
    return Beep(type) ? TRUE : FALSE;
}

// HELP_CONTENTS opens the HTML document named like the help file, from the program's data
// folders (beside the program first), in the user's browser; HELP_QUIT leaves the browser to
// the user.
BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD /*data*/) {
    if (command == HELP_QUIT) return TRUE;
    if (command != HELP_CONTENTS) return FALSE;
    std::vector<std::string> folders;
    for (const char* const* f = g_programIdentity.dataFolders; f && *f; ++f)
        folders.emplace_back(*f);
    const std::string name = common::HelpDocumentName(helpFile ? helpFile : "");
    const char* title = g_programIdentity.displayName ? g_programIdentity.displayName : "";
    return OpenHelpDocument(WindowOf(hwnd), name, folders, title) ? TRUE : FALSE;
}
