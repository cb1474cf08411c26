// The headless backend's fixed metrics: no display, the same numbers on every machine, so
// layout and dialog units come out the same in every test run.
#pragma once

#include "win16.h"

#include <cstdint>

namespace headless {

// The available screen area.
constexpr RECT kWorkArea{0, 0, 1280, 800};

// A main window's frame: 4-pixel borders; the top holds the border, a 20-pixel caption and a
// 19-pixel menu bar.
constexpr std::int16_t kFrameLeft = 4;
constexpr std::int16_t kFrameTop = 4 + 20 + 19;
constexpr std::int16_t kFrameRight = 4;
constexpr std::int16_t kFrameBottom = 4;

// A dialog's frame: 3-pixel borders; the top holds the border and a 20-pixel caption.
constexpr std::int16_t kDialogFrameLeft = 3;
constexpr std::int16_t kDialogFrameTop = 3 + 20;
constexpr std::int16_t kDialogFrameRight = 3;
constexpr std::int16_t kDialogFrameBottom = 3;

// The dialog font: one dialog unit is 8 / 4 = 2 pixels across and 16 / 8 = 2 pixels down.
constexpr std::int16_t kFontAverageWidth = 8;
constexpr std::int16_t kFontHeight = 16;

} // namespace headless
