// What a profile call costs on a realistic file: the settings section and 30 full score
// tables. Every call reads the whole file; every write that changes it is a locked,
// synced rename. Runs in a temporary folder, never in the real configuration folder.
#include "board.h"
#include "scores.h"
#include "settings.h"
#include "win16.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string g_ini;

// [Pelmora] and 30 sizes with ten entries each, names of six Japanese characters.
std::string RealisticFile() {
    std::string file = "[Pelmora]\nWidth=6\nHeight=6\n";
    char line[96];
    for (int s = 0; s < 30; ++s) {
        std::snprintf(line, sizeof line, "[%dx%d]\n", 3 + s, 3 * (s + 1));
        file.append(line);
        for (int n = 0; n < 10; ++n) {
            std::snprintf(
                line, sizeof line, "Time%d=%d\nName%d=%s\n", n, 40 + 7 * n, n,
                "\xE3\x81\xB7\xE3\x82\x8C\xE3\x81\x84\xE3\x82\x84\xE3\x83\xBC\xE3\x81\x82");
            file.append(line);
        }
    }
    return file;
}

void Restore() {
    static const std::string file = RealisticFile();
    std::ofstream(g_ini, std::ios::binary | std::ios::trunc) << file;
}

void BM_ReadString(benchmark::State& state) {
    Restore();
    char buffer[256];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetPrivateProfileString("32x90", "Name9", "", buffer, 256, kProfileFile));
    }
}
BENCHMARK(BM_ReadString);

void BM_ReadInt(benchmark::State& state) {
    Restore();
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPrivateProfileInt("Pelmora", "Width", 6, kProfileFile));
    }
}
BENCHMARK(BM_ReadInt);

// The high-score list: ten counts and ten names, twenty whole-file reads.
void BM_ReadScores(benchmark::State& state) {
    Restore();
    for (auto _ : state) benchmark::DoNotOptimize(ReadScores(32, 90));
}
BENCHMARK(BM_ReadScores);

// A write that changes the file: lock, read, edit, write a temporary file, fsync, rename.
void BM_Write(benchmark::State& state) {
    Restore();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        WritePrivateProfileString("Pelmora", "Width", flip ? "9" : "6", kProfileFile);
    }
}
BENCHMARK(BM_Write);

// What every new game of the same size does: the value is already there.
void BM_WriteUnchanged(benchmark::State& state) {
    Restore();
    for (auto _ : state) WritePrivateProfileString("Pelmora", "Width", "6", kProfileFile);
}
BENCHMARK(BM_WriteUnchanged);

// A result better than all of a full table: nine shifts, 20 writes and 18 reads.
void BM_InsertRecordFullTable(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Restore();
        state.ResumeTiming();
        InsertRecord(32, 90, 1, "\xE3\x81\x97\xE3\x82\x93");
    }
}
BENCHMARK(BM_InsertRecordFullTable);

} // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "pelmora-bench-XXXXXX");
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    g_ini = folder + "/pelmora.ini";

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
