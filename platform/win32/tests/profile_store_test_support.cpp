// The Windows side of the profile store's tests: wide-character file calls, links, pipes and
// child processes behind plain UTF-8 functions.
#include "profile_store_test_support.h"
#include "profile/transaction.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <random>

namespace storetest {
namespace {

// Two calls do the work: the first only counts the UTF-16 units, the second fills a string of that
// size. The length is passed explicitly, so no terminator is counted: the two bytes of "é" give n
// = 1.
std::wstring Wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

std::string Narrow(const std::wstring& s) {
    if (s.empty()) return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                  nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

// A quote inside the argument gets a backslash, so the child's argument parsing keeps it as text:
// a"b becomes "a\"b". An empty argument becomes "" and keeps its place in the line.
std::wstring Quoted(const std::wstring& arg) {
    std::wstring out = L"\"";
    for (wchar_t c : arg) {
        if (c == L'"') out += L'\\';
        out += c;
    }
    return out + L"\"";
}

} // namespace

std::string NewTempFolder() {
    wchar_t temp[MAX_PATH + 1];
    DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    // GetTempPathW ends the path with a backslash, so the folder's name is appended directly.
    std::wstring base(temp, n);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring folder = base + L"pelmora-store-" + std::to_wstring(random());
        // CreateDirectoryW fails on a name already taken, so success proves the folder is new and
        // empty; otherwise another number is drawn. An empty string tells the caller that all 100
        // tries failed.
        if (::CreateDirectoryW(folder.c_str(), nullptr)) return Narrow(folder);
    }
    return std::string();
}

void RemoveTree(const std::string& folder) {
    EndProfileTransaction();
    // An empty name, which NewTempFolder returns on failure, would turn the pattern into \*, the
    // root of the current drive.
    if (folder.empty()) return;
    const std::wstring wide = Wide(folder);
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((wide + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = wide + L"\\" + name;
            ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            // A link to a folder carries both attributes. It must be told apart before the
            // recursion: going into it would delete the contents of its target, while
            // RemoveDirectoryW takes away the link alone.
            bool folderLink = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                              (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
            if (folderLink) {
                ::RemoveDirectoryW(path.c_str());
            } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(Narrow(path));
            } else {
                ::DeleteFileW(path.c_str());
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(wide.c_str());
}

void SetAppData(const std::optional<std::string>& folder) {
    EndProfileTransaction();
    ::SetEnvironmentVariableW(L"APPDATA", folder ? Wide(*folder).c_str() : nullptr);
}

std::optional<std::string> KnownRoamingFolder() {
    PWSTR known = nullptr;
    std::optional<std::string> folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &known))) {
        folder = Narrow(known);
    }
    ::CoTaskMemFree(known);
    return folder;
}

// An empty file gives an empty string, distinct from nothing. Sharing everything lets the file be
// read while another process has it open for writing, and lets it be replaced meanwhile.
std::optional<std::string> Read(const std::string& path) {
    EndProfileTransaction();
    HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string out;
    char chunk[65536];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ::ReadFile(h, chunk, sizeof chunk, &n, nullptr)) && n > 0) out.append(chunk, n);
    ::CloseHandle(h);
    // At the end of the file ReadFile succeeds with n = 0; a real failure leaves ok false, and the
    // part already read is dropped.
    if (!ok) return std::nullopt;
    return out;
}

bool Write(const std::string& path, const std::string& bytes) {
    EndProfileTransaction();
    // Sharing nothing makes this fail while another process has the file open for reading or
    // writing. CREATE_ALWAYS empties an existing file first.
    HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    bool ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
              n == bytes.size();
    // The close stands first so that it also runs after a failed write.
    return ::CloseHandle(h) && ok;
}

bool Exists(const std::string& path) {
    EndProfileTransaction();
    // The attributes are those of the name itself, so a folder counts, and so does a link whose
    // target is gone.
    return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolder(const std::string& path) {
    EndProfileTransaction();
    return ::CreateDirectoryW(Wide(path).c_str(), nullptr);
}

bool Remove(const std::string& path) {
    EndProfileTransaction();
    const std::wstring wide = Wide(path);
    // DeleteFileW refuses folders, so the second call takes those, and only when they are empty.
    return ::DeleteFileW(wide.c_str()) || ::RemoveDirectoryW(wide.c_str());
}

std::set<std::string> Names(const std::string& folder) {
    EndProfileTransaction();
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((Wide(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.insert(Narrow(name));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// The whole attribute set is replaced, so others, such as hidden, are lost either way.
bool SetReadOnly(const std::string& path, bool readOnly) {
    EndProfileTransaction();
    return ::SetFileAttributesW(Wide(path).c_str(),
                                readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

bool IsReadOnly(const std::string& path) {
    DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
    // pass as read-only.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool IsLink(const std::string& path) {
    DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Windows keeps file links and folder links apart, so folder must match the kind of target.
bool MakeLink(const std::string& link, const std::string& target, bool folder) {
    DWORD flags =
        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE | (folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0);
    return ::CreateSymbolicLinkW(Wide(link).c_str(), Wide(target).c_str(), flags) && IsLink(link);
}

std::string MakePipe(const std::string& name) {
    std::string path = "\\\\.\\pipe\\" + name;
    HANDLE pipe =
        ::CreateNamedPipeW(Wide(path).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    return pipe == INVALID_HANDLE_VALUE ? std::string() : path; // kept open until exit
}

Child Start(const std::vector<std::string>& args) {
    EndProfileTransaction();
    wchar_t self[MAX_PATH + 1];
    DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH + 1);
    std::wstring program(self, n);
    // The cut keeps the separator. With none found, npos + 1 wraps to 0 and the bare program name
    // is left.
    program = program.substr(0, program.find_last_of(L"\\/") + 1) + L"profile_store_test_child.exe";
    std::wstring line = Quoted(program);
    for (const std::string& arg : args) line += L" " + Quoted(Wide(arg));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    Child child;
    // Under Wine on a busy machine a start now and then fails and works a moment later; a
    // child that never starts fails the test with the last error.
    for (int attempt = 0; attempt < 5 && child.process == nullptr; ++attempt) {
        if (attempt > 0) ::Sleep(200);
        // CreateProcessW may write into its command line, hence the modifiable line.data(). No
        // handles are inherited, so the child does not keep this process's files open.
        if (::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &info)) {
            ::CloseHandle(info.hThread);
            // The Child now owns this handle; it has no destructor, so Wait or Kill must close it.
            child.process = info.hProcess;
            child.error = 0;
        } else {
            child.error = ::GetLastError();
        }
    }
    return child;
}

// Closes the handle on either way out, so a second Wait on the same Child gives -1.
int Wait(Child& child, unsigned ms) {
    if (child.process == nullptr) return -1;
    DWORD status = 0;
    if (::WaitForSingleObject(child.process, ms) != WAIT_OBJECT_0) {
        Kill(child);
        return -1;
    }
    ::GetExitCodeProcess(child.process, &status);
    ::CloseHandle(child.process);
    child.process = nullptr;
    return static_cast<int>(status);
}

bool Running(const Child& child) {
    // A wait of 0 ms only polls; the handle stays open.
    return child.process != nullptr && ::WaitForSingleObject(child.process, 0) == WAIT_TIMEOUT;
}

// TerminateProcess only begins the ending. The wait after it makes sure the child is gone before
// the test goes on.
void Kill(Child& child) {
    if (child.process == nullptr) return;
    ::TerminateProcess(child.process, 99);
    ::WaitForSingleObject(child.process, INFINITE);
    ::CloseHandle(child.process);
    child.process = nullptr;
}

bool WaitForFile(const std::string& path, unsigned ms) {
    const ULONGLONG end = ::GetTickCount64() + ms;
    // The file is looked for before the clock, so ms = 0 still checks once, and a file made during
    // the last sleep is found.
    while (!Exists(path)) {
        if (::GetTickCount64() >= end) return false;
        ::Sleep(5);
    }
    return true;
}

void Sleep(unsigned ms) {
    ::Sleep(ms);
}

double NowMs() {
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    // Only differences between two calls mean anything. A count of 25,000,000 at a frequency of
    // 10,000,000 gives 2500 ms.
    return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int HoldFile(const std::string& path, const std::string& ready, unsigned ms, bool lock) {
    // Without lock, deletion is not shared, so others can read and write the file but not delete,
    // rename or replace it until the handle closes.
    const DWORD share = lock ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
                             : FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                             lock ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 2;
    OVERLAPPED at = {};
    // With no fail-at-once flag this waits until the lock is free. It covers the first byte, which
    // may lie past the end of an empty file.
    if (lock && !::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) return 3;
    // The ready file comes only once the file is held, so a test that waits for it finds the hold
    // in place. The distinct return values tell which step failed.
    if (!Write(ready, "")) return 4;
    ::Sleep(ms);
    ::CloseHandle(h);
    return 0;
}

int HoldLockChanging(const std::string& lock, const std::string& profile, const std::string& ready,
                     unsigned ms) {
    HANDLE h = ::CreateFileW(Wide(lock).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 2;
    OVERLAPPED at = {};
    if (!::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at)) return 3;
    if (!Write(ready, "")) return 4;
    const std::string next = profile + ".next";
    // Whole steps of 100 ms only: ms = 250 makes two replacements and ends with a=2, and ms below
    // 100 makes none.
    for (unsigned i = 1; i <= ms / 100; ++i) {
        ::Sleep(100);
        // Each version is written in full beside the profile and then moved over it, so a reader
        // does not meet a half-written one.
        if (!Write(next, "[S]\na=" + std::to_string(i) + "\n") ||
            !::MoveFileExW(Wide(next).c_str(), Wide(profile).c_str(), MOVEFILE_REPLACE_EXISTING)) {
            return 5;
        }
    }
    ::CloseHandle(h);
    return 0;
}

} // namespace storetest
