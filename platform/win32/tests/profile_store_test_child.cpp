// The other program in the Windows profile store's tests: it holds the lock or the file the
// way a second copy of the game or an editor would, or writes alongside the test.
//   lock <lock file> <ready file> <ms>   take the exclusive lock, say so, hold it for ms
//   hold <file> <ready file> <ms>        keep the file open without sharing deletion
//   pass <lock file> <profile> <ready file> <ms>
//                                        hold the lock, replacing the profile all the while
//   write <profile> <writer> <count>     write keys w<writer>k0.. into [Shared], one by one
//   once <profile> <value>               one write of [Pelmora] Width=value
//   enter                                the game's entry of a won 3 x 1 game in one move
//                                        into pelmora.ini, then its list, each one dispatch
//   start                                the game's start: the size read and written back
// Exit status 0 when the step worked.
#include "profile/transaction.h"
#include "profile_store_test_support.h"
#include "scores.h"
#include "win16.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    const std::string what = argv[1];
    if ((what == "lock" || what == "hold") && argc == 5) {
        return storetest::HoldFile(argv[2], argv[3], static_cast<unsigned>(std::atol(argv[4])),
                                   what == "lock");
    }
    if (what == "pass" && argc == 6) {
        return storetest::HoldLockChanging(argv[2], argv[3], argv[4],
                                           static_cast<unsigned>(std::atol(argv[5])));
    }
    if (what == "write" && argc == 5) {
        const int count = std::atoi(argv[4]);
        for (int i = 0; i < count; ++i) {
            std::string key = "w" + std::string(argv[3]) + "k" + std::to_string(i);
            // Each write a transaction of its own, as one dispatch of the game.
            const bool taken = WritePrivateProfileString("Shared", key.c_str(),
                                                         std::to_string(i).c_str(), argv[2]);
            if (!EndProfileTransaction() || !taken) return 1;
        }
        return 0;
    }
    if (what == "once" && argc == 4) {
        const bool taken = WritePrivateProfileString("Pelmora", "Width", argv[3], argv[2]);
        return EndProfileTransaction() && taken ? 0 : 1;
    }
    if (what == "enter" && argc == 2) {
        if (IsNewRecord(3, 1, 1)) InsertRecord(3, 1, 1, "Neu");
        const bool stored = EndProfileTransaction();
        ReadScores(3, 1);
        return EndProfileTransaction() && stored ? 0 : 1;
    }
    if (what == "start" && argc == 2) {
        const UINT width = GetPrivateProfileInt("Pelmora", "Width", 6, "pelmora.ini");
        WritePrivateProfileString("Pelmora", "Width", std::to_string(width).c_str(), "pelmora.ini");
        return EndProfileTransaction() ? 0 : 1;
    }
    return 64;
}
