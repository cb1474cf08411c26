// Profile file storage on Windows: the file in %APPDATA%, and the transactions' store: the
// lock, the read under it, and the flushed, atomically renamed write of the new text.
#include "profile/store.h"

#include "common/lock_wait.h"
#include "common/profile_transaction.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <set>
#include <string>
#include <utility>

namespace profilestore {
namespace {

constexpr DWORD kRetryMs = 5;

// Owns one kernel handle.
class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { reset(); }
    void reset(HANDLE h = INVALID_HANDLE_VALUE) {
        if (ok()) ::CloseHandle(h_);
        h_ = h;
    }
    HANDLE get() const { return h_; }
    HANDLE release() {
        HANDLE h = h_;
        h_ = INVALID_HANDLE_VALUE;
        return h;
    }
    bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }

private:
    HANDLE h_;
};

// The game's names are UTF-8; the API's are UTF-16. Text that is not valid UTF-8 names nothing.
std::optional<std::wstring> Wide(const std::string& s) {
    if (s.empty()) return std::wstring();
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(),
                                  static_cast<int>(s.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                          out.data(), n);
    return out;
}

std::optional<std::string> Narrow(const std::wstring& s) {
    if (s.empty()) return std::string();
    int n = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, s.data(),
                                  static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::nullopt;
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, s.data(), static_cast<int>(s.size()),
                          out.data(), n, nullptr, nullptr);
    return out;
}

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

std::size_t LastSeparator(const std::wstring& path) {
    std::size_t i = path.find_last_of(L"\\/");
    return i;
}

// A path with a drive ("C:\...") or a UNC or device prefix ("\\server\...", "\\?\...").
bool IsAbsolute(const std::wstring& p) {
    if (p.size() >= 3 && p[1] == L':' && IsSeparator(p[2])) return true;
    return p.size() >= 2 && IsSeparator(p[0]) && IsSeparator(p[1]);
}

std::wstring DirOf(const std::wstring& path) {
    std::size_t i = LastSeparator(path);
    if (i == std::wstring::npos) return L".";
    return path.substr(0, i);
}

std::wstring BaseOf(const std::wstring& path) {
    std::size_t i = LastSeparator(path);
    return i == std::wstring::npos ? path : path.substr(i + 1);
}

std::optional<std::wstring> Environment(const wchar_t* name) {
    DWORD n = ::GetEnvironmentVariableW(name, nullptr, 0);
    if (n == 0) return std::nullopt;
    std::wstring value(n, L'\0');
    n = ::GetEnvironmentVariableW(name, value.data(), n);
    if (n == 0 || n >= value.size()) return std::nullopt;
    value.resize(n);
    return value;
}

std::optional<std::wstring> RoamingAppData() {
    if (std::optional<std::wstring> env = Environment(L"APPDATA"); env && IsAbsolute(*env)) {
        return env;
    }
    PWSTR known = nullptr;
    std::optional<std::wstring> folder;
    if (SUCCEEDED(
            ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &known))) {
        folder = std::wstring(known);
    }
    ::CoTaskMemFree(known);
    return folder;
}

// Whether an open handle is an ordinary file on a disk: not a folder, pipe, console or device.
bool IsRegularFile(HANDLE h) {
    if (::GetFileType(h) != FILE_TYPE_DISK) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(h, &info)) return false;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The whole of a regular file whose size was just asked: sized from it, grown if the file is
// longer than it said. A disk file's read comes back short only at its end, so a file that
// is as long as it said takes one read.
bool ReadSized(HANDLE h, std::uint64_t size, std::string& out) {
    try {
        out.resize(static_cast<std::size_t>(size) + 1);
        std::size_t length = 0;
        for (;;) {
            if (length == out.size()) out.resize(out.size() * 2);
            std::size_t room = out.size() - length;
            DWORD chunk = room > 0x10000000 ? 0x10000000 : static_cast<DWORD>(room);
            DWORD n = 0;
            if (!::ReadFile(h, out.data() + length, chunk, &n, nullptr)) return false;
            length += n;
            if (n < chunk) {
                out.resize(length);
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
        return false; // a file too large to hold reads as unreadable
    }
}

bool ReadAll(HANDLE h, std::string& out) {
    if (!IsRegularFile(h)) return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(h, &size) || size.QuadPart < 0) return false;
    return ReadSized(h, static_cast<std::uint64_t>(size.QuadPart), out);
}

// The name an open file finally has, every link on the way followed.
std::optional<std::wstring> FinalName(HANDLE h) {
    std::wstring final(512, L'\0');
    DWORD n = ::GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                          FILE_NAME_NORMALIZED);
    if (n >= final.size()) {
        final.resize(n);
        n = ::GetFinalPathNameByHandleW(h, final.data(), n, FILE_NAME_NORMALIZED);
        if (n >= final.size()) return std::nullopt;
    }
    if (n == 0) return std::nullopt;
    final.resize(n);
    return final;
}

bool WriteAll(HANDLE h, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        std::size_t left = data.size() - done;
        DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        DWORD n = 0;
        if (!::WriteFile(h, data.data() + done, chunk, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

// Readers share everything, so a writer can rename its new file over one that is being read.
HANDLE OpenForReading(const std::wstring& path) {
    return ::CreateFileW(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The file a path finally names, every link (symbolic link, junction, link in a folder on the
// way) followed. An existing path must be a regular file; a missing one names the file to
// create. A link whose target is missing is refused: creating a file through it would need
// the link's own data, which the system does not resolve for a file that is not there.
std::optional<std::wstring> FinalTarget(const std::wstring& path) {
    Handle h(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.ok()) {
        if (!IsMissing(::GetLastError())) return std::nullopt;
        if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return std::nullopt; // the name is there (a dangling link) but leads nowhere
        }
        DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        if (n == 0) return std::nullopt;
        std::wstring full(n, L'\0');
        n = ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
        if (n == 0 || n >= full.size()) return std::nullopt;
        full.resize(n);
        return full;
    }
    if (!IsRegularFile(h.get())) return std::nullopt;
    return FinalName(h.get());
}

// CreateDirectory for each missing folder on the way; new folders take the parent's access.
bool MakeDirs(const std::wstring& dir) {
    DWORD attributes = ::GetFileAttributesW(dir.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    std::size_t parent = LastSeparator(dir);
    if (parent != std::wstring::npos && parent > 0 && dir[parent - 1] != L':' &&
        !IsSeparator(dir[parent - 1])) {
        if (!MakeDirs(dir.substr(0, parent))) return false;
    }
    if (::CreateDirectoryW(dir.c_str(), nullptr)) return true;
    attributes = ::GetFileAttributesW(dir.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// What the lock wait watches: a writer replaces the file by a rename of a file it has just
// written, so any write gives it a new write time or size.
profilelock::FileStamp StampOf(const std::wstring& target) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &data)) return {};
    return {(std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                data.ftLastWriteTime.dwLowDateTime,
            ((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow) + 1, 0, 0};
}

// The exclusive lock on the lock file's first byte, waited for within the patience. Windows
// releases it when the handle is closed or the process ends. The wait polls: a pending
// overlapped lock request is not completed by every implementation of the interface (Wine's
// never completes), and a write holds the lock only for milliseconds.
// Without `patient`, only tries the lock: this dispatch has already waited in vain once.
bool LockWithin(HANDLE lock, const std::wstring& target, bool patient) {
    std::optional<profilelock::LockWait> wait; // made only when the lock is not free at once
    for (;;) {
        OVERLAPPED at = {};
        if (::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            return true;
        }
        DWORD error = ::GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return false;
        if (!wait) {
            const auto now = profilelock::LockWait::Clock::now();
            wait.emplace(StampOf(target), patient ? now : now - profilelock::kBusyLockWait);
        }
        if (!wait->Lasts(StampOf(target))) return false;
        ::Sleep(kRetryMs);
    }
}

// Temporary files are only ever made by the holder of the lock, so any left while we hold
// it belong to a writer that died before its rename.
void SweepTemps(const std::wstring& dir, const std::wstring& prefix) {
    WIN32_FIND_DATAW found;
    std::wstring pattern = dir + L"\\" + prefix + L"*";
    HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::wstring name = found.cFileName;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
            ::DeleteFileW((dir + L"\\" + name).c_str());
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// A new file of its own beside the target, named prefix + six letters.
HANDLE CreateTemp(const std::wstring& dir, const std::wstring& prefix, DWORD attributes,
                  std::wstring& name) {
    std::uint64_t seed = ::GetTickCount64() ^ (std::uint64_t{::GetCurrentProcessId()} << 32) ^
                         reinterpret_cast<std::uintptr_t>(&name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring suffix;
        for (int i = 0; i < 6; ++i) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            suffix += static_cast<wchar_t>(L'a' + (seed >> 59) % 26);
        }
        name = dir + L"\\" + prefix + suffix;
        HANDLE h =
            ::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
        if (h != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

// The rename with POSIX semantics (Windows 10 on NTFS): it replaces the file even while others
// read it, since readers share deletion. Other systems and volumes refuse the request.
// FileRenameInfoEx is named by its number, the toolchain declaring it only for later targets.
bool RenameSharingReaders(const std::wstring& temp, const std::wstring& target) {
    constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD kReplaceIfExists = 0x1, kPosixSemantics = 0x2;
    Handle h(::CreateFileW(temp.c_str(), DELETE | SYNCHRONIZE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.ok()) return false;
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    std::string buffer(sizeof(FILE_RENAME_INFO) + nameBytes, '\0');
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = kReplaceIfExists | kPosixSemantics;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, target.data(), nameBytes);
    return ::SetFileInformationByHandle(h.get(), kFileRenameInfoEx, info,
                                        static_cast<DWORD>(buffer.size()));
}

// The rename that replaces the file in one step. Where readers block it (the classic rename,
// or another program that has the file open without sharing deletion, such as an editor or a
// scanner), they hold the file only for a moment, so the rename is tried again for a while.
bool MoveIntoPlace(const std::wstring& temp, const std::wstring& target) {
    const ULONGLONG deadline =
        ::GetTickCount64() + static_cast<ULONGLONG>(profilelock::kLockWait.count());
    for (;;) {
        if (RenameSharingReaders(temp, target)) return true;
        if (::MoveFileExW(temp.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return true;
        }
        DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_LOCK_VIOLATION) {
            return false;
        }
        if (::GetTickCount64() >= deadline) return false;
        ::Sleep(1);
    }
}

} // namespace

std::optional<std::string> ResolvePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    if (std::strpbrk(file, "\\/:") != nullptr) return std::string(file);
    std::optional<std::wstring> folder = RoamingAppData();
    if (!folder) return std::nullopt;
    while (folder->size() > 3 && IsSeparator(folder->back())) folder->pop_back();
    std::optional<std::string> narrow = Narrow(*folder);
    if (!narrow) return std::nullopt;
    if (!narrow->empty() && narrow->back() != '\\' && narrow->back() != '/') *narrow += '\\';
    return *narrow + file;
}

} // namespace profilestore

namespace profiletx::store {

using namespace profilestore;

// The Windows store's hold on a profile: the lock file's handle (its lock goes with it) and
// what a replacement needs.
struct Lock {
    Handle lock;
    std::wstring dir, base, target;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
};

void LockDeleter::operator()(Lock* lock) const {
    delete lock;
}

namespace {

std::string Why(const char* what, DWORD error = ::GetLastError()) {
    return std::string(what) + " (error " + std::to_string(error) + ")";
}

// The file as it is, read without the lock; nothing when missing or unreadable.
std::optional<std::string> ReadWhole(const std::wstring& path) {
    Handle h(OpenForReading(path));
    std::string text;
    if (!h.ok() || !ReadAll(h.get(), text)) return std::nullopt;
    return text;
}

Opened Refused(std::string reason, std::optional<std::string> text = std::nullopt) {
    Opened opened;
    opened.state = Opened::State::Refused;
    opened.reason = std::move(reason);
    opened.text = std::move(text);
    return opened;
}

// Whether a name is there but no regular file leads from it (a device such as NUL, a
// folder, a pipe); a device goes without a word, being the way to keep nothing.
bool IsDeviceName(const std::wstring& path) {
    Handle h(::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return h.ok() && ::GetFileType(h.get()) == FILE_TYPE_CHAR;
}

} // namespace

std::string Target(const std::string& path) {
    std::optional<std::wstring> wide = Wide(path);
    std::optional<std::wstring> target = wide ? FinalTarget(*wide) : std::nullopt;
    std::optional<std::string> narrow = target ? Narrow(*target) : std::nullopt;
    return narrow ? *narrow : path;
}

Opened Open(const std::string& path, const std::string& known, bool create, bool wait) {
    std::optional<std::wstring> wide = Wide(path);
    if (!wide || wide->empty()) return Refused("it names no file");
    // Every question to the system costs a round trip to Wine's server, and the list's
    // dispatch asks them all: the common case, an existing regular file, is opened for reading
    // through its links at once, and its handle names the target and is read once locked.
    // (A folder does not open without backup semantics; a pipe or a device is no disk file.)
    Handle file(OpenForReading(*wide));
    std::optional<std::wstring> target;
    if (file.ok() && ::GetFileType(file.get()) == FILE_TYPE_DISK) {
        target = FinalName(file.get());
    } else {
        file.reset();
        target = known != path && !known.empty() ? Wide(known) : FinalTarget(*wide);
    }
    if (!target) return Refused(IsDeviceName(*wide) ? "" : "it is no regular file");
    const std::wstring dir = DirOf(*target);
    const std::wstring base = BaseOf(*target);
    if (base.empty() || base == L"." || base == L"..") return Refused("it names no file");
    if (!file.ok()) {
        const DWORD dirAttributes = ::GetFileAttributesW(dir.c_str());
        if (dirAttributes == INVALID_FILE_ATTRIBUTES && IsMissing(::GetLastError()) && !create) {
            // No folder, so no file: nothing to lock until a write makes both.
            Opened opened;
            opened.state = Opened::State::Deferred;
            return opened;
        }
        if (!MakeDirs(dir)) return Refused(Why("its folder cannot be made"));
    }

    auto held = std::make_unique<Lock>();
    held->dir = dir;
    held->base = base;
    held->target = *target;
    const std::wstring lockName = dir + L"\\." + base + L".lock";
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    held->lock.reset(::CreateFileW(lockName.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!held->lock.ok() && ::GetLastError() == ERROR_ACCESS_DENIED) {
        held->lock.reset(::CreateFileW(lockName.c_str(), GENERIC_READ, share, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    // A folder under the lock's name does not open without backup semantics.
    if (!held->lock.ok()) {
        return Refused(Why("its lock file cannot be opened"), ReadWhole(*target));
    }
    // A file held open keeps the classic rename (and Wine's) from replacing it: the holder of
    // the lock is not made to wait for this one, which lets go of the file before it waits.
    OVERLAPPED at = {};
    const bool free = ::LockFileEx(
        held->lock.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
    if (!free) file.reset();
    if (!free && !LockWithin(held->lock.get(), *target, wait)) {
        Opened busy = Refused("another program holds its lock", ReadWhole(*target));
        busy.busy = true;
        return busy;
    }
    // Whoever holds the lock clears what a writer killed before its rename left: a program
    // at its first transaction on the file, whether or not it writes, and every replacement.
    static std::set<std::wstring> swept;
    if (swept.insert(*target).second) SweepTemps(dir, L"." + base + L".tmp.");

    Opened opened;
    {
        // The file opened before the lock is the one to read unless a writer replaced it
        // meanwhile, which leaves it without a name.
        BY_HANDLE_FILE_INFORMATION info;
        if (file.ok() &&
            (!::GetFileInformationByHandle(file.get(), &info) || info.nNumberOfLinks == 0 ||
             (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
            file.reset();
        }
        if (!file.ok()) {
            file.reset(OpenForReading(*target));
            if (file.ok() &&
                (!IsRegularFile(file.get()) || !::GetFileInformationByHandle(file.get(), &info))) {
                return Refused("it is no regular file");
            }
        }
        Handle in(file.release());
        if (in.ok()) {
            std::string text;
            if (!ReadSized(in.get(), (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow,
                           text)) {
                return Refused(Why("it cannot be read"));
            }
            if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
                return Refused("it is read-only", std::move(text));
            }
            // The new file keeps the old one's visible attributes (hidden, archive and so on).
            held->attributes = info.dwFileAttributes &
                               (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
            if (held->attributes == 0) held->attributes = FILE_ATTRIBUTE_NORMAL;
            opened.text = std::move(text);
        } else if (!IsMissing(::GetLastError())) {
            return Refused(Why("it cannot be read"));
        }
    }
    opened.state = Opened::State::Locked;
    opened.lock.reset(held.release());
    return opened;
}

bool Replace(Lock& held, const std::string& text, std::string& reason) {
    const std::wstring tempPrefix = L"." + held.base + L".tmp.";
    SweepTemps(held.dir, tempPrefix);
    std::wstring temp;
    Handle out(CreateTemp(held.dir, tempPrefix, held.attributes, temp));
    if (!out.ok()) {
        reason = Why("no new file can be made beside it");
        return false;
    }
    bool ok = WriteAll(out.get(), text) && ::FlushFileBuffers(out.get());
    if (!ok) reason = Why("the new file cannot be written");
    out.reset();
    if (ok && !MoveIntoPlace(temp, held.target)) {
        reason = Why("the new file cannot replace it");
        ok = false;
    }
    if (!ok) {
        ::DeleteFileW(temp.c_str());
        return false;
    }
    return true;
}

void Report(const std::string& line) {
    const std::optional<std::wstring> wide = Wide(line + "\n");
    ::OutputDebugStringW(wide ? wide->c_str() : L"pelmora: the profile was not written\n");
}

} // namespace profiletx::store
