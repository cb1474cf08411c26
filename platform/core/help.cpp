// WinHelp: the stand-in help viewer shows the HTML document named like the help file, found in
// the program's data folders, which are relative to the running program wherever it is
// installed.
#include "common/help.h"
#include "core/state.h"

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace core::detail;

namespace {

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
    const std::string name = common::HelpDocumentName(helpFile ? helpFile : "");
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
    const std::string message =
        document.empty() ? common::HelpNotFoundMessage(name, folders) : std::string();
    backend::ShowHelp(IsWindow(hwnd) ? hwnd : 0, document, message);
    help.open = true;
    help.document = document;
    help.message = message;
    ++help.opens;
    return TRUE;
}
