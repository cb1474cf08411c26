// The ten best results of every board size, one profile section per size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScoreEntry {
    std::int16_t moves;
    std::string name; // bytes as stored, at most 255
};

// "%dx%d" of width and height.
std::string ScoreSection(std::int16_t width, std::int16_t height);
bool IsNewRecord(std::int16_t width, std::int16_t height, std::int16_t moves);
// Relies on IsNewRecord having answered yes; never compares with rank 10.
void InsertRecord(std::int16_t width, std::int16_t height, std::int16_t moves, const char* name);
std::vector<ScoreEntry> ReadScores(std::int16_t width, std::int16_t height);
void ClearScores(std::int16_t width, std::int16_t height);
