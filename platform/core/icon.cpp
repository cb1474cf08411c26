// The icon conversion shared by the backends and the icon tool; toolkit-free.
#include "core/icon.h"

#include <cstddef>

namespace core {

std::vector<std::uint32_t> IconPixels(const ICONIMAGE& icon, int width, int height) {
    if (width < 1 || height < 1) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0);
    if (!icon.palette || !icon.pixels || icon.width == 0 || icon.height == 0) return pixels;
    for (int y = 0; y < height; ++y) {
        // In 64 bits: a large target times the icon's size overflows an int.
        const auto sy = static_cast<std::size_t>(std::int64_t{y} * icon.height / height);
        for (int x = 0; x < width; ++x) {
            const auto sx = static_cast<std::size_t>(std::int64_t{x} * icon.width / width);
            const COLORREF c = icon.palette[icon.pixels[sy * icon.width + sx] & 0x0F];
            pixels[static_cast<std::size_t>(y) * width + x] =
                std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
        }
    }
    return pixels;
}

} // namespace core
