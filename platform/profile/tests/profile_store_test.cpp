// Where the profile file lives and how it is written: folders and permissions, symbolic
// links, writes that cannot complete, several processes at once, and writers killed mid-way.
// The whole-file helpers of the fixture stand where the program is back in its loop: the
// profile calls before them are one transaction, stored first.
#include "config_folder.h"
#include "profile/transaction.h"
#include "win16.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using ProfileStore = ConfigFolder;

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A read in a transaction of its own, as a dispatch that only reads.
std::string ReadString(const char* section, const char* key, const char* file = "pelmora.ini") {
    char buffer[256];
    GetPrivateProfileString(section, key, "<none>", buffer, 256, file);
    EndProfileTransaction();
    return buffer;
}

// A write in a transaction of its own: whether it was taken and stored.
bool WriteAlone(const char* section, const char* key, const char* value,
                const char* file = "pelmora.ini") {
    const bool taken = WritePrivateProfileString(section, key, value, file) == TRUE;
    return EndProfileTransaction() && taken;
}

// Runs `body` in a child process and gives its exit status (-1 when it did not exit).
template <class Body> int InChild(Body body) {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProfileStore, WhereTheFileLives) {
    const std::string home = Folder() + "/home";
    ASSERT_EQ(::setenv("HOME", home.c_str(), 1), 0);
    // XDG_CONFIG_HOME unset, empty, or relative (which the folder convention ignores)
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        if (xdg == nullptr) {
            ::unsetenv("XDG_CONFIG_HOME");
        } else {
            ::setenv("XDG_CONFIG_HOME", xdg, 1);
        }
        fs::remove_all(home);
        ASSERT_EQ(WritePrivateProfileString("S", "a", "1", "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(home + "/.config/pelmora.ini"), "[S]\na=1\n");
        EXPECT_EQ(ReadString("S", "a"), "1");
    }
    EXPECT_FALSE(fs::exists("relative"));

    // Missing folders are made, private to the user; a new file is private too. Reads and
    // removals make nothing.
    const std::string nested = Folder() + "/a/b";
    ::setenv("XDG_CONFIG_HOME", nested.c_str(), 1);
    EXPECT_EQ(ReadString("S", "a"), "<none>");
    EXPECT_EQ(WritePrivateProfileString("S", nullptr, nullptr, "pelmora.ini"), TRUE);
    EXPECT_EQ(WritePrivateProfileString("S", "a", nullptr, "pelmora.ini"), TRUE);
    EXPECT_FALSE(fs::exists(Folder() + "/a"));
    ASSERT_TRUE(WriteAlone("S", "a", "1"));
    EXPECT_EQ(ModeOf(Folder() + "/a"), 0700u);
    EXPECT_EQ(ModeOf(nested), 0700u);
    EXPECT_EQ(ModeOf(nested + "/pelmora.ini"), 0600u);

    // A name with '/' is a path, used as given.
    const std::string path = Folder() + "/elsewhere/x.ini";
    ASSERT_EQ(WritePrivateProfileString("S", "b", "2", path.c_str()), TRUE);
    EXPECT_EQ(ReadBytes(path), "[S]\nb=2\n");
    EXPECT_EQ(ReadString("S", "b", path.c_str()), "2");
}

TEST_F(ProfileStore, WritesKeepPermissions) {
    for (mode_t mode : {0640u, 0444u, 0604u}) {
        WriteBytes(Ini(), "[S]\na=1\n");
        ASSERT_EQ(::chmod(Ini().c_str(), mode), 0);
        ASSERT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), "[S]\na=2\n");
        EXPECT_EQ(ModeOf(Ini()), mode);
    }
}

TEST_F(ProfileStore, WritesGoThroughSymbolicLinks) {
    fs::create_directories(Folder() + "/real");
    const std::string target = Folder() + "/real/target.ini";
    WriteBytes(target, "[S]\na=1\n");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    fs::create_symlink("real/target.ini", Ini());
    fs::create_symlink("pelmora.ini", Folder() + "/chain.ini");

    ASSERT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), TRUE);
    const std::string chain = Folder() + "/chain.ini";
    ASSERT_EQ(WritePrivateProfileString("S", "b", "3", chain.c_str()), TRUE);
    EXPECT_EQ(ReadBytes(target), "[S]\na=2\nb=3\n");
    EXPECT_EQ(fs::read_symlink(Ini()), "real/target.ini");
    EXPECT_EQ(fs::read_symlink(chain), "pelmora.ini");
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_EQ(Names(Folder() + "/real"), (std::set<std::string>{"target.ini", ".target.ini.lock"}));
    EXPECT_EQ(Names(Folder()), (std::set<std::string>{"real", "pelmora.ini", "chain.ini"}));

    // A link to a file not yet there names the file to make.
    fs::remove(target);
    ASSERT_EQ(WritePrivateProfileString("S", "c", "4", "pelmora.ini"), TRUE);
    EXPECT_EQ(ReadBytes(target), "[S]\nc=4\n");
    EXPECT_TRUE(fs::is_symlink(Ini()));

    // A link into a folder that is not there makes no folder at the far end: the write fails.
    fs::remove(Ini());
    fs::create_symlink("gone/target.ini", Ini());
    EXPECT_EQ(WritePrivateProfileString("S", "a", "1", "pelmora.ini"), FALSE);
    EXPECT_FALSE(fs::exists(Folder() + "/gone"));
    EXPECT_EQ(ReadString("S", "a"), "<none>");
}

// A profile that is a link to something other than a regular file (pelmora.ini -> /dev/null
// says "do not save") is never written, and nothing is made anywhere, not even a lock beside
// the link's target; reads give the defaults.
TEST_F(ProfileStore, LinksToWhatIsNoFileAreNeverWritten) {
    const std::string dir = Folder() + "/dir";
    const std::string fifo = Folder() + "/fifo";
    fs::create_directory(dir);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/null", Folder() + "/null");
    const bool devLockThere = fs::exists("/dev/.null.lock");
    struct {
        const char* what;
        std::string target;
    } links[] = {
        {"a device", "/dev/null"},
        {"a folder", dir},
        {"a FIFO", fifo},
        {"a link to a device", "null"},
    };
    for (const auto& link : links) {
        fs::remove(Ini());
        fs::create_symlink(link.target, Ini());
        const std::set<std::string> before = Names(Folder());
        EXPECT_EQ(WritePrivateProfileString("Pelmora", "Width", "9", "pelmora.ini"), FALSE)
            << link.what;
        EXPECT_EQ(WritePrivateProfileString("Pelmora", nullptr, nullptr, "pelmora.ini"), FALSE)
            << link.what;
        EXPECT_EQ(GetPrivateProfileInt("Pelmora", "Width", 6, "pelmora.ini"), 6) << link.what;
        EXPECT_EQ(ReadString("Pelmora", "Width"), "<none>") << link.what;
        EXPECT_EQ(Names(Folder()), before) << link.what;
        EXPECT_TRUE(Names(dir).empty()) << link.what;
        EXPECT_TRUE(fs::is_symlink(Ini())) << link.what;
    }
    EXPECT_EQ(fs::exists("/dev/.null.lock"), devLockThere);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A lock that another process keeps (a copy stopped in the middle of a write, a stale lock on
// a network home) is waited out for a bounded time only: the write then fails as any failed
// write does, the file as it was, and reads go on. A lock let go within the wait is taken.
// Both kinds of holder count: another copy of this program (flock), and the Windows program
// under Wine, whose lock Wine keeps as a record lock on the lock file's first byte.
TEST_F(ProfileStore, ALockKeptElsewhereFailsTheWrite) {
    const std::string lockPath = Folder() + "/.pelmora.ini.lock";
    // The holder takes the lock and stops itself, as Ctrl+Z would stop it; when `briefly`, it
    // lets go of the lock soon after it is continued instead.
    auto holdLock = [&](bool record, bool briefly) {
        pid_t pid = ::fork();
        if (pid == 0) {
            int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd < 0) ::_exit(1);
            struct flock firstByte {};
            firstByte.l_type = F_WRLCK;
            firstByte.l_whence = SEEK_SET;
            firstByte.l_len = 1;
            if (record ? ::fcntl(fd, F_SETLKW, &firstByte) != 0 : ::flock(fd, LOCK_EX) != 0) {
                ::_exit(1);
            }
            ::raise(SIGSTOP);
            if (briefly) ::usleep(200 * 1000);
            ::_exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
        EXPECT_TRUE(WIFSTOPPED(status)) << "the holder did not take the lock";
        return pid;
    };

    for (bool record : {false, true}) {
        SCOPED_TRACE(record ? "a record lock on the first byte" : "flock");
        const std::string before = "[S]\na=1\n";
        WriteBytes(Ini(), before);
        pid_t holder = holdLock(record, false);
        // One transaction waits once: its reads see the file as it is, and all its writes fail.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), FALSE);
        EXPECT_EQ(GetPrivateProfileInt("S", "a", 0, "pelmora.ini"), 1u);
        EXPECT_EQ(WritePrivateProfileString("T", "b", "3", "pelmora.ini"), FALSE);
        EXPECT_EQ(WritePrivateProfileString("S", nullptr, nullptr, "pelmora.ini"), FALSE);
        EXPECT_FALSE(EndProfileTransaction());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
        EXPECT_EQ(ReadBytes(Ini()), before);
        EXPECT_EQ(ReadString("S", "a"), "1");
        EXPECT_EQ(Names(Folder()), (std::set<std::string>{"pelmora.ini", ".pelmora.ini.lock"}));
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), "[S]\na=2\n");

        holder = holdLock(record, true);
        ::kill(holder, SIGCONT);
        EXPECT_EQ(WritePrivateProfileString("S", "a", "3", "pelmora.ini"), TRUE);
        EXPECT_EQ(ReadBytes(Ini()), "[S]\na=3\n");
        ::waitpid(holder, nullptr, 0);
    }
}

// Only a holder that gets nowhere is waited out: while the profile keeps changing (other copies
// taking their turns, in whatever order the kernel hands the lock out), a write waits on, here
// for 2.5 s, longer than a stuck holder is given.
TEST_F(ProfileStore, ALockPassedAroundIsWaitedFor) {
    WriteBytes(Ini(), "[S]\na=0\n");
    pid_t holder = ::fork();
    if (holder == 0) {
        int fd = ::open((Folder() + "/.pelmora.ini.lock").c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        ::raise(SIGSTOP);
        for (int i = 1; i <= 25; ++i) {
            ::usleep(100 * 1000);
            const std::string temp = Folder() + "/next";
            WriteBytes(temp, "[S]\na=" + std::to_string(i) + "\n");
            if (::rename(temp.c_str(), Ini().c_str()) != 0) ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, WUNTRACED), holder);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the holder did not take the lock";
    ::kill(holder, SIGCONT);
    EXPECT_EQ(WritePrivateProfileString("S", "b", "1", "pelmora.ini"), TRUE);
    EXPECT_EQ(ReadBytes(Ini()), "[S]\na=25\nb=1\n");
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Each way a write can fail leaves the file byte for byte as it was and no temporary file,
// and reads go on. Tests often run as root, so most of these are failures root meets too.
TEST_F(ProfileStore, FailedWritesLeaveTheFileAsItWas) {
    const std::string before = "; keep\r\n[S]\r\na=1\r\n";
    auto expectUnchanged = [&](const char* how) {
        EXPECT_EQ(ReadBytes(Ini()), before) << how;
        for (const std::string& name : Names(Folder())) {
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << how << ": " << name;
        }
        EXPECT_EQ(ReadString("S", "a"), "1") << how;
    };

    // A full disk: the child may not write a file of this size.
    WriteBytes(Ini(), before);
    int status = InChild([] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {8, 8};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return WriteAlone("S", "a", "2") ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    expectUnchanged("full disk");

    // The lock cannot be taken: its name is held by a folder.
    fs::remove(Folder() + "/.pelmora.ini.lock");
    fs::create_directory(Folder() + "/.pelmora.ini.lock");
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), FALSE);
    expectUnchanged("no lock file");
    fs::remove(Folder() + "/.pelmora.ini.lock");

    // A folder without write permission refuses the new file, with or without a lock file
    // there already, though the writer owns the file itself. Root ignores permissions, so as
    // root the folder and its files go to nobody and the writer runs as nobody.
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    for (bool withLock : {false, true}) {
        const char* how = withLock ? "read-only folder, lock file there" : "read-only folder";
        if (withLock) WriteBytes(Folder() + "/.pelmora.ini.lock", "");
        ASSERT_EQ(::chmod(Ini().c_str(), 0644), 0);
        ASSERT_EQ(::chmod(Folder().c_str(), 0555), 0);
        if (root) {
            for (const std::string& name : Names(Folder())) {
                ASSERT_EQ(::chown((Folder() + "/" + name).c_str(), kNobody, kNobody), 0) << name;
            }
            ASSERT_EQ(::chown(Folder().c_str(), kNobody, kNobody), 0);
        }
        int status = InChild([&] {
            if (root) {
                if (::setgroups(0, nullptr) != 0 && errno != EPERM) return 2;
                if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return 3;
                if (::access(Folder().c_str(), R_OK | X_OK) != 0) return 4;
            }
            if (WriteAlone("S", "a", "2")) return 5;
            return ReadString("S", "a") == "1" ? 0 : 6;
        });
        ASSERT_EQ(::chmod(Folder().c_str(), 0700), 0);
        EXPECT_EQ(status, 0) << how << " (2, 3: privileges not dropped; 4: folder out of reach"
                             << " of nobody; 5: the write succeeded; 6: the old value is lost)";
        expectUnchanged(how);
    }

    // The profile's folder cannot be made: a regular file holds its name.
    const std::string plain = Folder() + "/plain";
    WriteBytes(plain, "not a folder");
    ::setenv("XDG_CONFIG_HOME", (plain + "/sub").c_str(), 1);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), FALSE);
    EXPECT_EQ(ReadString("S", "a"), "<none>");
    EXPECT_EQ(ReadBytes(plain), "not a folder");
    ::setenv("XDG_CONFIG_HOME", Folder().c_str(), 1);

    // The profile's name is held by a folder.
    const std::string dirIni = Folder() + "/dir.ini";
    fs::create_directory(dirIni);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", dirIni.c_str()), FALSE);
    EXPECT_EQ(ReadString("S", "a", dirIni.c_str()), "<none>");
    expectUnchanged("a folder in the file's place");

    // After all that a write works again.
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), TRUE);
    EXPECT_EQ(ReadBytes(Ini()), "; keep\r\n[S]\r\na=2\r\n");
}

// A FIFO under the profile's name must not stall a read or a write.
TEST_F(ProfileStore, NoRegularFileNoHang) {
    ASSERT_EQ(::mkfifo(Ini().c_str(), 0600), 0);
    EXPECT_EQ(ReadString("S", "a"), "<none>");
    EXPECT_EQ(GetPrivateProfileInt("S", "a", 5, "pelmora.ini"), 5);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "1", "pelmora.ini"), FALSE);
}

// Eight processes write their own keys into one section at once while a ninth reads.
TEST_F(ProfileStore, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 8;
    constexpr int kWrites = 250;
    WriteBytes(Ini(), "[Head]\nSentinel=here\n[Shared]\n[Tail]\nEnd=1\n");

    // done[w]: how many writes writer w has completed; go and stop steer the processes.
    struct Shared {
        std::atomic<int> done[kWriters];
        std::atomic<int> go, stop, reads;
    };
    void* memory =
        ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* shared = new (memory) Shared{};

    auto keyOf = [](int w, int i) { return "w" + std::to_string(w) + "k" + std::to_string(i); };
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = ::fork();
        if (pid == 0) {
            while (shared->go.load() == 0) {
            }
            for (int i = 0; i < kWrites; ++i) {
                std::string value = std::to_string(i);
                if (!WriteAlone("Shared", keyOf(w, i).c_str(), value.c_str())) ::_exit(1);
                shared->done[w].store(i + 1);
            }
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    // Every read sees the first and the last section and every key completed before it.
    pid_t reader = ::fork();
    if (reader == 0) {
        std::mt19937 random(7);
        while (shared->go.load() == 0) {
        }
        while (shared->stop.load() == 0) {
            int w = static_cast<int>(random() % kWriters);
            int n = shared->done[w].load();
            if (ReadString("Head", "Sentinel") != "here") ::_exit(2);
            if (ReadString("Tail", "End") != "1") ::_exit(3);
            if (n > 0) {
                int i = static_cast<int>(random() % static_cast<unsigned>(n));
                if (ReadString("Shared", keyOf(w, i).c_str()) != std::to_string(i)) ::_exit(4);
                if (ReadString("Shared", keyOf(w, n - 1).c_str()) != std::to_string(n - 1)) {
                    ::_exit(5);
                }
            }
            shared->reads.fetch_add(1);
        }
        ::_exit(0);
    }

    shared->go.store(1);
    for (pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a write failed";
    }
    shared->stop.store(1);
    int status = 0;
    ::waitpid(reader, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reader saw a partial file (exit " << WEXITSTATUS(status) << ")";
    EXPECT_GT(shared->reads.load(), 0);

    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kWrites; ++i) {
            ASSERT_EQ(ReadString("Shared", keyOf(w, i).c_str()), std::to_string(i)) << keyOf(w, i);
        }
    }
    EXPECT_EQ(ReadString("Head", "Sentinel"), "here");
    EXPECT_EQ(ReadString("Tail", "End"), "1");
    ::munmap(memory, sizeof(Shared));
}

// A writer killed at any moment leaves the old or the new complete file, never a mix; its
// abandoned temporary file is cleared by the next write.
TEST_F(ProfileStore, KilledWriterLeavesOldOrNewFile) {
    std::string file = "[Pelmora]\nWidth=6\nHeight=6\n";
    for (int s = 0; s < 3000; ++s) {
        file += "[" + std::to_string(s) + "x3]\nTime0=" + std::to_string(s) +
                "\nName0=" + std::string(300, 'n') + "\n";
    }
    WriteBytes(Ini(), file);
    const std::string scratch = Folder() + "/scratch/expected.ini";

    // How long one write takes here, so the kills spread over the whole of it.
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(WriteAlone("Pelmora", "Width", "7"));
    auto oneWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();

    std::mt19937 random(99);
    int keptOld = 0, gotNew = 0;
    for (int round = 0; round < 150; ++round) {
        const std::optional<std::string> old = ReadBytes(Ini());
        ASSERT_TRUE(old);
        const std::string value = "w" + std::to_string(round);
        fs::create_directories(Folder() + "/scratch");
        WriteBytes(scratch, *old);
        ASSERT_EQ(WritePrivateProfileString("Pelmora", "Width", value.c_str(), scratch.c_str()),
                  TRUE);
        const std::optional<std::string> expected = ReadBytes(scratch);

        pid_t pid = ::fork();
        if (pid == 0) {
            WriteAlone("Pelmora", "Width", value.c_str());
            ::_exit(0);
        }
        if (round % 10 != 9) { // every tenth writer is left to finish
            ::usleep(static_cast<useconds_t>(random() % (2 * oneWrite + 1)));
            ::kill(pid, SIGKILL);
        }
        ::waitpid(pid, nullptr, 0);

        const std::optional<std::string> now = ReadBytes(Ini());
        ASSERT_TRUE(now == old || now == expected) << "round " << round << ": a torn file";
        (now == old ? keptOld : gotNew) += 1;
    }
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(gotNew, 0);

    ASSERT_EQ(WritePrivateProfileString("Pelmora", "Height", "9", "pelmora.ini"), TRUE);
    EXPECT_EQ(Names(Folder()),
              (std::set<std::string>{"pelmora.ini", ".pelmora.ini.lock", "scratch"}));
    EXPECT_EQ(GetPrivateProfileInt("Pelmora", "Height", 0, "pelmora.ini"), 9);
}

} // namespace
