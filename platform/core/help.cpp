// WinHelp: the stand-in help viewer shows the HTML document named like the help file, found
// beside the running program or in the installed data folder.
#include "core/state.h"

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using namespace core::detail;

#ifndef PELMORA_DATA_DIR
#define PELMORA_DATA_DIR ""
#endif

namespace {

// "pelmora.hlp" (or "C:\\HELP\\pelmora.hlp") gives "pelmora.html"; only the bare name is
// kept, so the program's argument never reaches outside the two folders.
std::string DocumentName(const std::string& helpFile) {
    std::size_t slash = helpFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? helpFile : helpFile.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::string();
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name + ".html";
}

std::string ProgramFolder() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return std::string();
    std::string exe(path, static_cast<std::size_t>(n));
    std::size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string FindDocument(const std::string& name) {
    for (const std::string& folder : {ProgramFolder(), std::string(PELMORA_DATA_DIR)}) {
        if (folder.empty()) continue;
        std::string path = folder + "/" + name;
        if (IsFile(path)) return path;
    }
    return std::string();
}

} // namespace

BOOL WinHelp(HWND /*hwnd*/, LPCSTR helpFile, UINT command, DWORD /*data*/) {
    EnsureInit();
    HelpRecord& help = S().help;
    help.file = helpFile ? helpFile : "";
    if (command == HELP_QUIT) {
        backend::CloseHelp();
        help.open = false;
        ++help.quits;
        return TRUE;
    }
    if (command != HELP_CONTENTS) return FALSE;
    std::string name = DocumentName(helpFile ? helpFile : "");
    std::string document = name.empty() ? std::string() : FindDocument(name);
    std::string message;
    if (document.empty()) {
        std::string shown = name.empty() ? std::string("(?)") : name;
        message = "ヘルプ文書 " + shown + " が見つかりません。\nThe help document " + shown +
                  " was not found.";
    }
    backend::ShowHelp(document, message);
    help.open = true;
    help.document = document;
    help.message = message;
    ++help.opens;
    return TRUE;
}
