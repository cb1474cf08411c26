// Profile file storage on POSIX: path resolution, whole-file reads, and the locked,
// synced, rename-into-place write that leaves either the old or the new file at any moment.
#include "store.h"

#include "common/lock_wait.h"
#include "common/profile_transaction.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace profilestore {
namespace {

using Clock = profilelock::LockWait::Clock;

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    void reset(int fd) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string DirOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkdir -p; new folders are private to the user.
bool MakeDirs(const std::string& dir) {
    struct stat existing;
    if (::stat(dir.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) return true;
    for (std::size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos < dir.size() && dir[pos] != '/') continue;
        std::string prefix = dir.substr(0, pos);
        if (::mkdir(prefix.c_str(), 0700) == 0) continue;
        if (errno != EEXIST) return false;
        struct stat st;
        if (::stat(prefix.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

// The file that a path finally names once every symbolic link on its last component is
// followed; the result may not exist yet (a dangling link names the file to create).
bool FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
        if (!S_ISLNK(st.st_mode)) return true;
        std::string link(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 256, '\0');
        for (;;) {
            ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
            if (n < 0) return false;
            if (static_cast<std::size_t>(n) < link.size()) {
                link.resize(static_cast<std::size_t>(n));
                break;
            }
            link.resize(link.size() * 2);
        }
        if (link.empty()) return false;
        target = link.front() == '/' ? link : DirOf(target) + "/" + link;
    }
    return false; // a loop of links
}

bool ReadAll(int fd, std::string& out) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    try {
        // Sized from fstat, grown if the file is longer than it said.
        out.resize(static_cast<std::size_t>(st.st_size) + 1);
        std::size_t length = 0;
        for (;;) {
            if (length == out.size()) out.resize(out.size() * 2);
            ssize_t n = ::read(fd, out.data() + length, out.size() - length);
            if (n == 0) {
                out.resize(length);
                return true;
            }
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            length += static_cast<std::size_t>(n);
        }
    } catch (const std::bad_alloc&) {
        return false; // a file too large to hold reads as unreadable
    }
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Non-blocking, so a FIFO or device under the profile's name cannot stall the game.
int OpenForReading(int dirfd, const char* path) {
    return ::openat(dirfd, path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// What the lock wait watches: a writer replaces the file by a rename, so any write gives it
// a new inode, size or change time.
profilelock::FileStamp StampOf(int dirfd, const std::string& name) {
    struct stat st;
    if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size) + 1,
            static_cast<std::uint64_t>(st.st_ctim.tv_sec),
            static_cast<std::uint64_t>(st.st_ctim.tv_nsec)};
}

// A lock wait and the file it watches.
struct Patience {
    int dirfd;
    std::string name;
    profilelock::LockWait wait;
    bool Lasts() { return wait.Lasts(StampOf(dirfd, name)); }
    Clock::time_point NextCheck() const { return wait.NextCheck(); }
};

// Takes the exclusive lock on `fd` within the patience's deadline. The wait is a blocking one,
// in a thread of its own: polling would nearly always lose to a writer that lets go and takes
// the lock again at once. A wait that times out is abandoned, not cancelled: its thread keeps
// a duplicate of the descriptor and, should the lock ever come, lets it go at once and ends.
bool LockWithin(int fd, Patience& patience) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (!patience.Lasts()) return false;

    struct Wait {
        std::mutex mutex;
        std::condition_variable finishedOrLate;
        bool finished = false, locked = false, abandoned = false;
    };
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0); // the same lock, kept open by the thread
    if (own < 0) return false;
    auto wait = std::make_shared<Wait>();
    try {
        std::thread([wait, own] {
            int result;
            do {
                result = ::flock(own, LOCK_EX);
            } while (result != 0 && errno == EINTR);
            std::lock_guard<std::mutex> hold(wait->mutex);
            wait->finished = true;
            wait->locked = result == 0;
            if (wait->locked && wait->abandoned) ::flock(own, LOCK_UN);
            ::close(own);
            wait->finishedOrLate.notify_one();
        }).detach();
    } catch (const std::system_error&) {
        ::close(own);
        return false;
    }
    std::unique_lock<std::mutex> hold(wait->mutex);
    while (!wait->finishedOrLate.wait_until(hold, patience.NextCheck(),
                                            [&] { return wait->finished; })) {
        if (!patience.Lasts()) {
            wait->abandoned = true;
            return false;
        }
    }
    return wait->locked;
}

// The lock as Windows programs on this system see it. Wine keeps a Windows program's
// LockFileEx as a record lock on the file's bytes, which flock never meets, so the holder of
// the flock takes a record lock on the lock file's first byte too: one of the open file
// description, which goes with the descriptor as the flock does. Only a Windows program ever
// holds it against us, for the milliseconds of its write, so the wait polls. A file system
// without record locks leaves the flock alone in charge.
bool LockFirstByteWithin(int fd, Patience& patience) {
#ifdef F_OFD_SETLK
    const int access = ::fcntl(fd, F_GETFL);
    struct flock firstByte {};
    // A lock file that only opens for reading takes a shared lock, which still keeps out
    // the exclusive one of a Windows program.
    firstByte.l_type = access >= 0 && (access & O_ACCMODE) != O_RDONLY ? F_WRLCK : F_RDLCK;
    firstByte.l_whence = SEEK_SET;
    firstByte.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &firstByte) == 0) return true;
        if (errno == ENOLCK || errno == EINVAL || errno == ENOSYS) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (!patience.Lasts()) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
#else
    (void)fd;
    (void)patience;
    return true;
#endif
}

// Temporary files are only ever made by the holder of the lock, so any left while we hold
// it belong to a writer that died before its rename.
void SweepTemps(int dirfd, const std::string& prefix) {
    int copy = ::dup(dirfd);
    if (copy < 0) return;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix) {
            ::unlinkat(dirfd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

} // namespace

std::optional<std::string> ResolvePath(const char* file) {
    if (file == nullptr || *file == '\0') return std::nullopt;
    if (std::strchr(file, '/') != nullptr) return std::string(file);
    std::string folder;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            const struct passwd* pw = ::getpwuid(::getuid());
            home = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (home == nullptr || *home == '\0') return std::nullopt;
        folder = std::string(home) + "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder + "/" + file;
}

} // namespace profilestore

namespace profiletx::store {

using namespace profilestore;

// The POSIX store's hold on a profile: the lock file's descriptor (its flock and record lock go
// with it) and what a replacement needs.
struct Lock {
    Fd dirfd, lock;
    std::string dir, base, target;
    bool existed = false;
    mode_t mode = 0600;
};

void LockDeleter::operator()(Lock* lock) const {
    delete lock;
}

namespace {

std::string Why(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The file as it is, read without the lock; nothing when missing or unreadable.
std::optional<std::string> ReadWhole(const std::string& path) {
    Fd fd(OpenForReading(AT_FDCWD, path.c_str()));
    std::string text;
    if (!fd.ok() || !ReadAll(fd.get(), text)) return std::nullopt;
    return text;
}

Opened Refused(std::string reason, std::optional<std::string> text = std::nullopt) {
    Opened opened;
    opened.state = Opened::State::Refused;
    opened.reason = std::move(reason);
    opened.text = std::move(text);
    return opened;
}

} // namespace

std::string Target(const std::string& path) {
    std::string target;
    return FollowLinks(path, target) ? target : path;
}

Opened Open(const std::string& path, const std::string& /*target*/, bool create, bool wait) {
    std::string target;
    if (!FollowLinks(path, target)) return Refused("its symbolic link leads nowhere");
    const std::string dir = DirOf(target);
    const std::string base = BaseOf(target);
    if (base.empty() || base == "." || base == "..") return Refused("it names no file");
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) {
        // Something that is not a regular file under the name (a device such as /dev/null,
        // a folder, a FIFO) is never written, and no lock is made beside it. A device is the
        // documented way to keep nothing, so it goes without a word.
        if (!S_ISREG(st.st_mode)) {
            return Refused(S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? ""
                                                                      : "it is no regular file");
        }
    } else {
        if (errno != ENOENT) return Refused(Why("it cannot be reached"));
        if (::stat(dir.c_str(), &st) != 0) {
            // A folder is made for the profile's own path, never at the far end of a link;
            // and none for a transaction that may only read.
            if (target != path) return Refused("the folder its link leads to is missing");
            if (!create) {
                Opened opened;
                opened.state = Opened::State::Deferred;
                return opened;
            }
        }
    }
    if (!MakeDirs(dir)) return Refused(Why("its folder cannot be made"));

    auto held = std::make_unique<Lock>();
    held->dir = dir;
    held->base = base;
    held->target = target;
    held->dirfd.reset(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!held->dirfd.ok()) return Refused(Why("its folder cannot be opened"), ReadWhole(target));
    const std::string lockName = "." + base + ".lock";
    held->lock.reset(::openat(held->dirfd.get(), lockName.c_str(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!held->lock.ok() && errno == EACCES) {
        held->lock.reset(
            ::openat(held->dirfd.get(), lockName.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    }
    if (!held->lock.ok()) return Refused(Why("its lock file cannot be opened"), ReadWhole(target));
    // A wait that has already run out only tries the lock.
    const auto start = wait ? Clock::now() : Clock::now() - profilelock::kBusyLockWait;
    Patience patience{held->dirfd.get(), base,
                      profilelock::LockWait(StampOf(held->dirfd.get(), base), start)};
    if (!LockWithin(held->lock.get(), patience) ||
        !LockFirstByteWithin(held->lock.get(), patience)) {
        Opened busy = Refused("another program holds its lock", ReadWhole(target));
        busy.busy = true;
        return busy;
    }
    // Whoever holds the lock clears what a writer killed before its rename left, whether or
    // not this transaction writes.
    SweepTemps(held->dirfd.get(), "." + base + ".tmp.");

    Opened opened;
    Fd in(OpenForReading(held->dirfd.get(), base.c_str()));
    if (in.ok()) {
        std::string text;
        if (::fstat(in.get(), &st) != 0 || !ReadAll(in.get(), text)) {
            return Refused(Why("it cannot be read"));
        }
        held->mode = st.st_mode & 07777;
        held->existed = true;
        opened.text = std::move(text);
    } else if (errno != ENOENT) {
        return Refused(Why("it cannot be read"));
    }
    opened.state = Opened::State::Locked;
    opened.lock.reset(held.release());
    return opened;
}

bool Replace(Lock& held, const std::string& text, std::string& reason) {
    const std::string tempPrefix = "." + held.base + ".tmp.";
    std::string temp = held.dir + "/" + tempPrefix + "XXXXXX";
    int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        reason = Why("no new file can be made beside it");
        return false;
    }
    bool ok = WriteAll(out, text) && (!held.existed || ::fchmod(out, held.mode) == 0) &&
              ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    if (!ok) reason = Why("the new file cannot be written");
    if (ok && ::rename(temp.c_str(), held.target.c_str()) != 0) {
        reason = Why("the new file cannot replace it");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    ::fsync(held.dirfd.get()); // the rename itself survives a crash
    held.existed = true;
    return true;
}

void Report(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

} // namespace profiletx::store
