// WinHelp: the stand-in help viewer shows the HTML document named like the help file, found in
// the program's data folders, which are relative to the running program wherever it is
// installed.
#include "core/state.h"

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace core::detail;

namespace {

// "pelmora.hlp" (or "C:\\HELP\\pelmora.hlp") gives "pelmora.html"; only the bare name is
// kept, so the program's argument never reaches outside the data folders.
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

// The record's folders as absolute paths without "." and ".." steps, in its order; a relative
// folder is dropped when the program's own folder is unknown.
std::vector<std::string> DataFolders() {
    std::vector<std::string> folders;
    const std::string program = ProgramFolder();
    const char* const* entry = g_programIdentity.dataFolders;
    for (; entry && *entry; ++entry) {
        std::filesystem::path folder(*entry);
        if (folder.is_relative()) {
            if (program.empty()) continue;
            folder = std::filesystem::path(program) / folder;
        }
        std::string normal = folder.lexically_normal().string();
        if (normal.size() > 1 && normal.back() == '/') normal.pop_back();
        folders.push_back(std::move(normal));
    }
    return folders;
}

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, DWORD /*data*/) {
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
    const std::string name = DocumentName(helpFile ? helpFile : "");
    const std::vector<std::string> folders = DataFolders();
    std::string document;
    for (const std::string& folder : folders) {
        if (name.empty()) break;
        const std::string path = folder + "/" + name;
        if (IsFile(path)) {
            document = path;
            break;
        }
    }
    std::string message;
    if (document.empty()) {
        const std::string shown = name.empty() ? std::string("(?)") : name;
        message = "ヘルプ文書 " + shown + " が見つかりません。\nThe help document " + shown +
                  " was not found.\n\n探した場所 / Folders searched:";
        for (const std::string& folder : folders) message += "\n  " + folder;
        if (folders.empty()) message += "\n  -";
    }
    backend::ShowHelp(IsWindow(hwnd) ? hwnd : 0, document, message);
    help.open = true;
    help.document = document;
    help.message = message;
    ++help.opens;
    return TRUE;
}
