// The Windows profile store: where the file lives, the lock another program holds, the file
// replaced in one step while others read and write, links, and writes that cannot complete.
#include "profile/transaction.h"
#include "profile_store_test_support.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace storetest;

// How long a test waits for a child program to get going or to end; far beyond what either
// takes, so only a hang reaches it.
constexpr unsigned kPatience = 60000;

class WindowsStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = NewTempFolder();
        ASSERT_FALSE(folder_.empty());
        SetAppData(folder_);
    }
    void TearDown() override { RemoveTree(folder_); }

    const std::string& Folder() const { return folder_; }
    std::string Ini() const { return folder_ + "\\pelmora.ini"; }

    // No temporary file is left beside the profile.
    void ExpectNoTemps(const std::string& folder, const char* how) {
        for (const std::string& name : Names(folder)) {
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << how << ": " << name;
        }
    }

    // A child program holding `path` (its lock, or the file itself) until it is ended or ms
    // have passed; started and ready, or the test fails.
    Child HoldInChild(const std::string& path, bool lock, unsigned ms) {
        const std::string ready = Folder() + "\\ready-" + std::to_string(++children_);
        Child child = Start({lock ? "lock" : "hold", path, ready, std::to_string(ms)});
        EXPECT_NE(child.process, nullptr)
            << "the child program did not start: error " << child.error;
        EXPECT_TRUE(WaitForFile(ready, kPatience)) << "the child program did not take hold";
        Remove(ready);
        return child;
    }

private:
    std::string folder_;
    int children_ = 0;
};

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

TEST_F(WindowsStore, WhereTheFileLives) {
    // %APPDATA% names the folder; missing folders are made by a write, not by a read or removal.
    const std::string nested = Folder() + "\\a\\b";
    SetAppData(nested);
    EXPECT_EQ(ReadString("S", "a"), "<none>");
    EXPECT_EQ(WritePrivateProfileString("S", nullptr, nullptr, "pelmora.ini"), TRUE);
    EXPECT_EQ(WritePrivateProfileString("S", "a", nullptr, "pelmora.ini"), TRUE);
    EXPECT_FALSE(Exists(Folder() + "\\a"));
    ASSERT_EQ(WritePrivateProfileString("S", "a", "1", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(nested + "\\pelmora.ini"), "[S]\na=1\n");
    EXPECT_EQ(ReadString("S", "a"), "1");

    // Names in UTF-8 reach the system as the same characters, in the folder and the file.
    const std::string japanese = Folder() + "\\\xE3\x83\x9A\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\xA9";
    SetAppData(japanese);
    ASSERT_EQ(WritePrivateProfileString("S", "name", "\xE8\xB5\xA4", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(japanese + "\\pelmora.ini"), "[S]\nname=\xE8\xB5\xA4\n");
    EXPECT_EQ(ReadString("S", "name"), "\xE8\xB5\xA4");
    const std::string path = japanese + "\\\xE8\xB5\xA4.ini";
    ASSERT_EQ(WritePrivateProfileString("S", "b", "2", path.c_str()), TRUE);
    EXPECT_EQ(Names(japanese),
              (std::set<std::string>{"pelmora.ini", ".pelmora.ini.lock", "\xE8\xB5\xA4.ini",
                                     ".\xE8\xB5\xA4.ini.lock"}));

    // A name with a separator or a drive is a path, used as given.
    SetAppData(Folder());
    for (const std::string& given : {Folder() + "\\elsewhere\\x.ini", Folder() + "/other/y.ini"}) {
        ASSERT_EQ(WritePrivateProfileString("S", "c", "3", given.c_str()), TRUE) << given;
        EXPECT_EQ(Read(given), "[S]\nc=3\n") << given;
        EXPECT_EQ(ReadString("S", "c", given.c_str()), "3") << given;
    }
    // Bytes that are no UTF-8 name no file.
    const std::string broken = Folder() + "\\\xFF.ini";
    EXPECT_EQ(WritePrivateProfileString("S", "d", "4", broken.c_str()), FALSE);
    EXPECT_EQ(ReadString("S", "d", broken.c_str()), "<none>");

    // Without a usable %APPDATA% the system's roaming folder is used. A name of this test's
    // own, so a real profile there is never touched.
    const std::optional<std::string> roaming = KnownRoamingFolder();
    ASSERT_TRUE(roaming);
    const std::string own = "pelmora-store-test-" + std::to_string(std::random_device()()) + ".ini";
    for (const std::optional<std::string>& appData :
         {std::optional<std::string>(), std::optional<std::string>("relative\\dir")}) {
        SetAppData(appData);
        ASSERT_EQ(WritePrivateProfileString("S", "e", "5", own.c_str()), TRUE);
        EXPECT_EQ(Read(*roaming + "\\" + own), "[S]\ne=5\n");
        EXPECT_EQ(ReadString("S", "e", own.c_str()), "5");
        EXPECT_TRUE(Remove(*roaming + "\\" + own));
        EXPECT_TRUE(Remove(*roaming + "\\." + own + ".lock"));
    }
    EXPECT_FALSE(Exists("relative"));
    SetAppData(Folder());
}

// Another program holds the lock: a write waits a moment for it, then fails with the file as
// it was, and reads, which take no lock, go on.
TEST_F(WindowsStore, LockHeldByAnotherProgram) {
    ASSERT_TRUE(Write(Ini(), "[S]\r\na=1\r\n"));
    const std::string lock = Folder() + "\\.pelmora.ini.lock";

    Child holder = HoldInChild(lock, true, kPatience);
    // One transaction waits once: its reads see the file as it is, and all its writes fail.
    const double start = NowMs();
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), FALSE);
    EXPECT_EQ(GetPrivateProfileInt("S", "a", 0, "pelmora.ini"), 1u);
    EXPECT_EQ(WritePrivateProfileString("T", "b", "3", "pelmora.ini"), FALSE);
    EXPECT_FALSE(EndProfileTransaction());
    EXPECT_LT(NowMs() - start, 2500.0);
    EXPECT_EQ(Read(Ini()), "[S]\r\na=1\r\n");
    EXPECT_EQ(ReadString("S", "a"), "1");
    ExpectNoTemps(Folder(), "lock held");
    Kill(holder);

    // A lock held briefly is waited for.
    Child brief = HoldInChild(lock, true, 300);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "3", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(Ini()), "[S]\r\na=3\r\n");
    EXPECT_EQ(Wait(brief, kPatience), 0);

    // Only a holder that gets nowhere is waited out: while the profile keeps changing (other
    // programs taking their turns, in no particular order), a write waits on, here 2.5 s.
    const std::string ready = Folder() + "\\passing";
    Child passing = Start({"pass", lock, Ini(), ready, "2500"});
    ASSERT_NE(passing.process, nullptr) << "error " << passing.error;
    ASSERT_TRUE(WaitForFile(ready, kPatience)) << "the child program did not take hold";
    EXPECT_EQ(WritePrivateProfileString("S", "b", "1", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(Ini()), "[S]\na=25\nb=1\n");
    EXPECT_EQ(Wait(passing, kPatience), 0);
    Remove(ready);

    // The lock goes with the process that held it, however it ended.
    Child killed = HoldInChild(lock, true, kPatience);
    Kill(killed);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "4", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(Ini()), "[S]\na=4\nb=1\n");
}

// A program that has the file open without letting it be replaced (an editor, a scanner)
// delays a write while it holds it briefly; held longer, the write fails and nothing changes.
TEST_F(WindowsStore, FileHeldOpenByAnotherProgram) {
    ASSERT_TRUE(Write(Ini(), "[S]\na=1\n"));
    Child brief = HoldInChild(Ini(), false, 300);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(Ini()), "[S]\na=2\n");
    EXPECT_EQ(Wait(brief, kPatience), 0);

    Child holder = HoldInChild(Ini(), false, kPatience);
    EXPECT_FALSE(WriteAlone("S", "a", "3"));
    EXPECT_EQ(Read(Ini()), "[S]\na=2\n");
    ExpectNoTemps(Folder(), "file held open");
    Kill(holder);
    EXPECT_EQ(WritePrivateProfileString("S", "a", "3", "pelmora.ini"), TRUE);
}

// Four programs write their own keys into one section at once while this one reads, as often
// as a player's actions make the game read: every read sees a whole file, and no write is lost.
// (A reader that never pauses would keep the classic rename, which waits for readers to close
// the file, from ever replacing it.)
TEST_F(WindowsStore, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kWrites = 60;
    ASSERT_TRUE(Write(Ini(), "[Head]\nSentinel=here\n[Shared]\n[Tail]\nEnd=1\n"));
    std::vector<Child> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(Start({"write", Ini(), std::to_string(w), std::to_string(kWrites)}));
        ASSERT_NE(writers.back().process, nullptr) << "error " << writers.back().error;
    }
    int reads = 0;
    bool whole = true;
    for (bool running = true; running && whole;) {
        whole = ReadString("Head", "Sentinel") == "here" && ReadString("Tail", "End") == "1";
        ++reads;
        Sleep(5);
        running = false;
        for (const Child& writer : writers) running = running || Running(writer);
    }
    EXPECT_TRUE(whole) << "a read saw a partial file after " << reads << " reads";
    for (Child& writer : writers) EXPECT_EQ(Wait(writer, kPatience), 0) << "a write failed";
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = "w" + std::to_string(w) + "k" + std::to_string(i);
            ASSERT_EQ(ReadString("Shared", key.c_str()), std::to_string(i)) << key;
        }
    }
}

// A writer ended at any moment leaves the old or the new complete file, never a mix; its
// abandoned temporary file is cleared by the next write.
TEST_F(WindowsStore, KilledWriterLeavesOldOrNewFile) {
    std::string file = "[Pelmora]\nWidth=6\nHeight=6\n";
    for (int s = 0; s < 3000; ++s) {
        file += "[" + std::to_string(s) + "x3]\nTime0=" + std::to_string(s) +
                "\nName0=" + std::string(300, 'n') + "\n";
    }
    ASSERT_TRUE(Write(Ini(), file));
    const std::string scratch = Folder() + "\\scratch\\expected.ini";
    ASSERT_TRUE(MakeFolder(Folder() + "\\scratch"));

    // How long a child's whole write takes here, start-up included, so the ends spread over it.
    double start = NowMs();
    Child timed = Start({"once", Ini(), "7"});
    ASSERT_EQ(Wait(timed, kPatience), 0);
    const unsigned window = static_cast<unsigned>(NowMs() - start) + 1;

    std::mt19937 random(99);
    int keptOld = 0, gotNew = 0;
    for (int round = 0; round < 40; ++round) {
        const std::optional<std::string> old = Read(Ini());
        ASSERT_TRUE(old);
        const std::string value = "w" + std::to_string(round);
        ASSERT_TRUE(Write(scratch, *old));
        ASSERT_EQ(WritePrivateProfileString("Pelmora", "Width", value.c_str(), scratch.c_str()),
                  TRUE);
        const std::optional<std::string> expected = Read(scratch);

        Child writer = Start({"once", Ini(), value});
        ASSERT_NE(writer.process, nullptr) << "error " << writer.error;
        if (round % 8 != 7) { // every eighth writer is left to finish
            Sleep(static_cast<unsigned>(random() % (window + 1)));
            Kill(writer);
        }
        Wait(writer, kPatience);

        const std::optional<std::string> now = Read(Ini());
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

// The game's score entry ended at any moment of its twenty profile calls and their one write:
// every table is the one before or the one after, and the next start leaves no temporary file.
TEST_F(WindowsStore, KilledScoreEntryLeavesOldOrNewTable) {
    std::string before = "[Pelmora]\nWidth=3\nHeight=1\n[3x1]\n";
    for (int n = 0; n < 10; ++n) {
        before += "Time" + std::to_string(n) + "=" + std::to_string(n + 2) + "\nName" +
                  std::to_string(n) + "=P" + std::to_string(n) + "\n";
    }
    for (int s = 0; s < 2000; ++s) {
        before += "[" + std::to_string(s) + "x3]\nTime0=" + std::to_string(s) +
                  "\nName0=" + std::string(300, 'n') + "\n";
    }
    ASSERT_TRUE(Write(Ini(), before));
    const double start = NowMs();
    Child timed = Start({"enter"});
    ASSERT_EQ(Wait(timed, kPatience), 0);
    const unsigned window = static_cast<unsigned>(NowMs() - start) + 1;
    const std::optional<std::string> after = Read(Ini());
    ASSERT_TRUE(after && *after != before);

    std::mt19937 random(50);
    int keptOld = 0, gotNew = 0;
    for (int round = 0; round < 50; ++round) {
        ASSERT_TRUE(Write(Ini(), before));
        Child writer = Start({"enter"});
        ASSERT_NE(writer.process, nullptr) << "error " << writer.error;
        Sleep(static_cast<unsigned>(random() % (window + 1)));
        Kill(writer);
        Wait(writer, kPatience);
        const std::optional<std::string> now = Read(Ini());
        ASSERT_TRUE(now == before || now == after) << "round " << round << ": a broken table";
        (now == before ? keptOld : gotNew) += 1;
    }
    // The next start reads the size and writes it back unchanged; what a killed entry left is
    // gone after it.
    Child next = Start({"start"});
    EXPECT_EQ(Wait(next, kPatience), 0);
    ExpectNoTemps(Folder(), "after the next start");
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(gotNew, 0);
    std::printf("50 ends: %d tables as before, %d as after\n", keptOld, gotNew);
}

// Links, made by the test command on the host (Wine shows the host's symbolic links) or by
// this system: real\target.ini, pelmora.ini and chain.ini leading to it, folder-link leading
// to real, folder.ini leading to a folder, and on the host null.ini leading to a device.
TEST_F(WindowsStore, WritesGoThroughLinks) {
    std::string links;
    bool device = false;
    if (const char* host = std::getenv("PELMORA_STORE_LINKS"); host != nullptr && *host) {
        links = host;
        device = true;
    } else {
        links = Folder() + "\\links";
        ASSERT_TRUE(MakeFolder(links) && MakeFolder(links + "\\real"));
        ASSERT_TRUE(Write(links + "\\real\\target.ini", "[S]\na=1\n"));
        if (!MakeLink(links + "\\pelmora.ini", "real\\target.ini", false)) {
            GTEST_SKIP() << "this system makes no symbolic links for this user";
        }
        ASSERT_TRUE(MakeLink(links + "\\chain.ini", "pelmora.ini", false));
        ASSERT_TRUE(MakeLink(links + "\\folder-link", "real", true));
        ASSERT_TRUE(MakeLink(links + "\\folder.ini", "real", true));
    }
    const std::set<std::string> linkNames = Names(links);
    const std::string target = links + "\\real\\target.ini";
    ASSERT_EQ(Read(target), "[S]\na=1\n");

    const std::string viaLink = links + "\\pelmora.ini";
    const std::string viaChain = links + "\\chain.ini";
    const std::string viaFolder = links + "\\folder-link\\target.ini";
    ASSERT_EQ(WritePrivateProfileString("S", "a", "2", viaLink.c_str()), TRUE);
    ASSERT_EQ(WritePrivateProfileString("S", "b", "3", viaChain.c_str()), TRUE);
    ASSERT_EQ(WritePrivateProfileString("S", "c", "4", viaFolder.c_str()), TRUE);
    EXPECT_EQ(Read(target), "[S]\na=2\nb=3\nc=4\n");
    EXPECT_EQ(ReadString("S", "b", viaLink.c_str()), "3");
    // The links stay links, and the lock lives beside the file they lead to.
    EXPECT_EQ(Names(links), linkNames);
    EXPECT_EQ(Names(links + "\\real"), (std::set<std::string>{"target.ini", ".target.ini.lock"}));

    // A link to a folder or to a device is never written.
    std::vector<std::string> refused = {links + "\\folder.ini"};
    if (device) refused.push_back(links + "\\null.ini");
    for (const std::string& path : refused) {
        EXPECT_EQ(WritePrivateProfileString("S", "a", "5", path.c_str()), FALSE) << path;
        EXPECT_EQ(ReadString("S", "a", path.c_str()), "<none>") << path;
    }
    EXPECT_EQ(Names(links), linkNames);
    EXPECT_EQ(Names(links + "\\real"), (std::set<std::string>{"target.ini", ".target.ini.lock"}));

    // Put back as it was, for the host's check that the links are still links.
    ASSERT_EQ(WritePrivateProfileString("S", nullptr, nullptr, viaLink.c_str()), TRUE);
    ASSERT_EQ(WritePrivateProfileString("S", "a", "1", viaLink.c_str()), TRUE);
    EXPECT_EQ(Read(target), "[S]\na=1\n");
}

// Each way a write can fail leaves the file byte for byte as it was and no temporary file,
// and reads go on.
TEST_F(WindowsStore, FailedWritesLeaveTheFileAsItWas) {
    const std::string before = "; keep\r\n[S]\r\na=1\r\n";
    ASSERT_TRUE(Write(Ini(), before));
    auto expectUnchanged = [&](const char* how) {
        EXPECT_EQ(Read(Ini()), before) << how;
        ExpectNoTemps(Folder(), how);
        EXPECT_EQ(ReadString("S", "a"), "1") << how;
    };

    // The lock cannot be taken: its name is held by a folder.
    Remove(Folder() + "\\.pelmora.ini.lock");
    ASSERT_TRUE(MakeFolder(Folder() + "\\.pelmora.ini.lock"));
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), FALSE);
    expectUnchanged("no lock file");
    ASSERT_TRUE(Remove(Folder() + "\\.pelmora.ini.lock"));

    // The file is marked read-only: it stays as it is, and stays read-only.
    ASSERT_TRUE(SetReadOnly(Ini(), true));
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), FALSE);
    EXPECT_TRUE(IsReadOnly(Ini()));
    expectUnchanged("read-only file");
    ASSERT_TRUE(SetReadOnly(Ini(), false));

    // The profile's folder cannot be made: a file holds its name.
    const std::string plain = Folder() + "\\plain";
    ASSERT_TRUE(Write(plain, "not a folder"));
    SetAppData(plain + "\\sub");
    EXPECT_FALSE(WriteAlone("S", "a", "2"));
    EXPECT_EQ(ReadString("S", "a"), "<none>");
    EXPECT_EQ(Read(plain), "not a folder");
    SetAppData(Folder());

    // The profile's name is held by a folder.
    const std::string dirIni = Folder() + "\\dir.ini";
    ASSERT_TRUE(MakeFolder(dirIni));
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", dirIni.c_str()), FALSE);
    EXPECT_EQ(ReadString("S", "a", dirIni.c_str()), "<none>");
    expectUnchanged("a folder in the file's place");

    // After all that a write works again.
    EXPECT_EQ(WritePrivateProfileString("S", "a", "2", "pelmora.ini"), TRUE);
    EXPECT_EQ(Read(Ini()), "; keep\r\n[S]\r\na=2\r\n");
}

// A pipe or a device under the profile's name must not stall a read or a write.
TEST_F(WindowsStore, NoRegularFileNoHang) {
    const std::string pipe =
        MakePipe("pelmora-store-test-" + std::to_string(std::random_device()()));
    ASSERT_FALSE(pipe.empty());
    for (const std::string& path : {pipe, std::string("\\\\.\\NUL"), Folder() + "\\CON"}) {
        EXPECT_EQ(ReadString("S", "a", path.c_str()), "<none>") << path;
        EXPECT_EQ(GetPrivateProfileInt("S", "a", 5, path.c_str()), 5) << path;
        EXPECT_EQ(WritePrivateProfileString("S", "a", "1", path.c_str()), FALSE) << path;
    }
}

} // namespace
