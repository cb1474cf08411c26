// Build tool, run on the build machine: writes pelmora.ico, the program's icon for Explorer,
// from the icon resource IDI_APP at 16 to 256 pixels, scaled by nearest neighbour (no
// smoothing, as the desktop icons on Linux are drawn) and fully opaque.
// Usage: make_ico <file.ico>
#include "core/icon.h"
#include "templates.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, unsigned long v) {
    Put16(out, static_cast<unsigned>(v & 0xFFFF));
    Put16(out, static_cast<unsigned>((v >> 16) & 0xFFFF));
}

// One image in the icon format's bitmap form: a header for twice the height (colour rows,
// then the mask's), 32-bit rows from the bottom, and an all-clear mask.
std::vector<std::uint8_t> Image(const ICONIMAGE& icon, int size) {
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<unsigned long>(size));
    Put32(out, static_cast<unsigned long>(size * 2));
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, 0); // no compression
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    const std::vector<std::uint32_t> pixels = core::IconPixels(icon, size, size);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * size + x];
            out.push_back(static_cast<std::uint8_t>(rgb));       // blue
            out.push_back(static_cast<std::uint8_t>(rgb >> 8));  // green
            out.push_back(static_cast<std::uint8_t>(rgb >> 16)); // red
            out.push_back(0xFF);
        }
    }
    const int maskRow = ((size + 31) / 32) * 4;
    out.insert(out.end(), static_cast<std::size_t>(maskRow * size), 0);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_ico <file.ico>\n");
        return 2;
    }
    const int count = static_cast<int>(sizeof kSizes / sizeof kSizes[0]);
    std::vector<std::vector<std::uint8_t>> images;
    for (int size : kSizes) images.push_back(Image(kAppIcon, size));
    std::vector<std::uint8_t> file;
    Put16(file, 0);
    Put16(file, 1); // an icon
    Put16(file, static_cast<unsigned>(count));
    unsigned long offset = 6 + 16UL * static_cast<unsigned long>(count);
    for (int i = 0; i < count; ++i) {
        const int size = kSizes[i];
        file.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size)); // 0 means 256
        file.push_back(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        file.push_back(0); // no palette
        file.push_back(0);
        Put16(file, 1);  // planes
        Put16(file, 32); // bits per pixel
        Put32(file, static_cast<unsigned long>(images[static_cast<std::size_t>(i)].size()));
        Put32(file, offset);
        offset += static_cast<unsigned long>(images[static_cast<std::size_t>(i)].size());
    }
    for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    if (std::fclose(f) != 0 || !written) {
        std::fprintf(stderr, "make_ico: could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
