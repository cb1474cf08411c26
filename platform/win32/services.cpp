// win16.h's remaining services on Windows: the system's beep and help in the user's browser.
#include "common/help.h"
#include "tables.h"

#include <string>
#include <vector>

using namespace win32;

// The system's sound for the type.
BOOL MessageBeep(UINT type) {
    ++Counted().beeps;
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
