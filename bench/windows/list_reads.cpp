// Measures under Wine what opening the high-score list costs in profile calls: the list's
// twenty reads of a full table, as one dispatch makes them, repeated; prints the milliseconds
// per list. Built by the Windows build; bench/windows/list_reads.sh runs it.
// Usage: profile_list_reads.exe LISTS
#include "scores.h"
#include "win16.h"
#if __has_include("profile/transaction.h")
#include "profile/transaction.h"
#define PELMORA_HAS_TRANSACTIONS 1
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const int lists = argc > 1 ? std::atoi(argv[1]) : 50;
    for (int n = 0; n < 10; ++n) {
        const std::string time = std::to_string(n + 2), name = "P" + std::to_string(n);
        WritePrivateProfileString("3x1", ("Time" + std::to_string(n)).c_str(), time.c_str(),
                                  "pelmora.ini");
        WritePrivateProfileString("3x1", ("Name" + std::to_string(n)).c_str(), name.c_str(),
                                  "pelmora.ini");
    }
#ifdef PELMORA_HAS_TRANSACTIONS
    EndProfileTransaction();
#endif
    std::size_t entries = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < lists; ++i) {
        entries += ReadScores(3, 1).size();
#ifdef PELMORA_HAS_TRANSACTIONS
        EndProfileTransaction(); // the list's dialog procedure returns to the dialog's loop
#endif
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (entries != static_cast<std::size_t>(lists) * 10) return 1;
    std::printf("%.3f ms per list (%d lists)\n", ms / lists, lists);
    return 0;
}
