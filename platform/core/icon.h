// The program's icons as plain pixels: the one conversion of an ICONIMAGE that the backends and
// the build's icon tool share, so the window's icon and the desktop's icons cannot disagree.
#pragma once

#include "win16.h"

#include <cstdint>
#include <vector>

namespace core {

// The icon drawn at width x height by nearest neighbour, rows from the top, each pixel
// 0x00RRGGBB. Pixel (x, y) is the icon's pixel (x * icon.width / width, y * icon.height /
// height), so at a whole multiple of the icon's size each of its pixels becomes an exact
// square. A pixel names its palette entry by its low four bits; an icon without palette, pixels
// or size is black. Empty for a width or height below 1.
std::vector<std::uint32_t> IconPixels(const ICONIMAGE& icon, int width, int height);

} // namespace core
