// Build tool of the web page, run under node: draws the page's icons from the program's own icon
// resource IDI_APP, as PNG files at the sizes a phone's home screen asks for (nearest neighbour,
// so every pixel stays as drawn), for the web app manifest and the page's favicon.
// Usage: make_web_icons <folder> <size>...; writes <folder>/icon-<n>.png for each size.
#include "core/icon.h"
#include "resource.h"
#include "win16.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const ICONIMAGE* FindIcon(WORD id) {
    for (WORD i = 0; i < g_programResourceCount; ++i) {
        const RESOURCE& r = g_programResources[i];
        if (r.type == ResourceType::Icon && r.id == id)
            return static_cast<const ICONIMAGE*>(r.data);
    }
    return nullptr;
}

std::uint32_t Crc(const std::vector<unsigned char>& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

void Chunk(std::vector<unsigned char>& png, const char* type,
           const std::vector<unsigned char>& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Put32(png, Crc(png, start));
}

// An RGB PNG whose image data is zlib's stored form: no compression is needed for files that
// the server compresses anyway, and no library.
std::vector<unsigned char> Png(const std::vector<std::uint32_t>& pixels, int size) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < size; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * size + x];
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    std::vector<unsigned char> z{0x78, 0x01};
    std::uint32_t a = 1, b = 0;
    for (const unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n));
        z.push_back(static_cast<unsigned char>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (last) break;
    }
    Put32(z, b << 16 | a);
    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    Put32(header, static_cast<std::uint32_t>(size));
    Put32(header, static_cast<std::uint32_t>(size));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace

int main(int argc, char** argv) {
    const ICONIMAGE* icon = FindIcon(IDI_APP);
    if (argc < 3 || !icon) {
        std::fprintf(stderr, "usage: make_web_icons <folder> <size>...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) {
            std::fprintf(stderr, "make_web_icons: no such size: %s\n", argv[i]);
            return 2;
        }
        const std::vector<unsigned char> png = Png(core::IconPixels(*icon, size, size), size);
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out || std::fwrite(png.data(), 1, png.size(), out) != png.size() ||
            std::fclose(out) != 0) {
            std::fprintf(stderr, "make_web_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
