// Shared ground for the program-level tests: a fresh profile folder per test, the real
// program run through WinMain with scripted steps, and readers of the caption and the profile.
#pragma once

#include "boardview.h"
#include "config_folder.h"
#include "mainwindow.h"
#include "testing.h"
#include "win16.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace program_test {

namespace tp = testing_platform;

inline std::string GameCaption(int width, int height, int moves) {
    return "ペルモラ - (" + std::to_string(width) + "x" + std::to_string(height) + ") " +
           std::to_string(moves) + "手";
}

// Client point at the centre of a cell, by the view's current layout.
inline int CellX(int col) {
    return g_view.originX + col * g_view.cellSize + g_view.cellSize / 2;
}
inline int CellY(int row) {
    return g_view.originY + row * g_view.cellSize + g_view.cellSize / 2;
}

// Runs the program until its window is gone and returns WinMain's result. The queued steps
// act meanwhile, one each time a message loop (the main one or a dialog's) has nothing to do.
inline int RunProgram() {
    char commandLine[] = "";
    return WinMain(1, 0, commandLine, SW_SHOWNORMAL);
}
inline void Step(std::function<void()> step) {
    tp::Script(std::move(step));
}
inline void CloseProgram() {
    Step([] { tp::Close(g_view.hwnd); });
}

// Each test gets a profile folder of its own, and the platform forgets every window, counter
// and step between tests.
class ProgramTest : public ConfigFolder {
protected:
    void SetUp() override {
        tp::Reset();
        ConfigFolder::SetUp();
    }

    void TearDown() override {
        tp::Reset();
        ConfigFolder::TearDown();
    }
};

} // namespace program_test
