// Build tool of the web page, run under node: draws the page's icons from the program's own icon
// resource IDI_APP, as PNG files at the sizes a phone's home screen asks for (nearest neighbour,
// so every pixel stays as drawn), for the web app manifest and the page's favicon.
// Usage: make_web_icons <folder> <size>...; writes <folder>/icon-<n>.png for each size.
#include "core/icon.h"
#include "resource.h"
#include "win16.h"

#include <cstddef>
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

// Deflate with the fixed Huffman codes: icons scaled by nearest neighbour repeat each pixel and
// each row many times, so matches at the distance of one pixel or of one row take nearly all
// of the image, and no compression library is needed.
class Deflater {
public:
    explicit Deflater(std::vector<unsigned char>& out) : out_(out) {}

    void Compress(const std::vector<unsigned char>& data, std::size_t row) {
        Bits(1, 1); // the last block
        Bits(1, 2); // fixed codes
        const std::size_t distances[] = {3, row};
        for (std::size_t at = 0; at < data.size();) {
            std::size_t bestLength = 0, bestDistance = 0;
            for (const std::size_t distance : distances) {
                if (distance > at || distance > 32768) continue;
                std::size_t n = 0;
                while (n < 258 && at + n < data.size() && data[at + n] == data[at + n - distance])
                    ++n;
                if (n > bestLength) bestLength = n, bestDistance = distance;
            }
            if (bestLength >= 3) {
                Match(bestLength, bestDistance);
                at += bestLength;
            } else {
                Symbol(data[at++]);
            }
        }
        Symbol(256);
        if (count_ > 0) out_.push_back(static_cast<unsigned char>(buffer_));
    }

private:
    // Extra bits and plain fields go least significant bit first.
    void Bits(std::uint32_t value, int n) {
        for (int i = 0; i < n; ++i) {
            buffer_ |= ((value >> i) & 1u) << count_;
            if (++count_ == 8) {
                out_.push_back(static_cast<unsigned char>(buffer_));
                buffer_ = 0;
                count_ = 0;
            }
        }
    }
    // Huffman codes go most significant bit first.
    void Code(std::uint32_t code, int n) {
        for (int i = n - 1; i >= 0; --i) Bits((code >> i) & 1u, 1);
    }
    void Symbol(int v) {
        if (v < 144)
            Code(0x30 + v, 8);
        else if (v < 256)
            Code(0x190 + (v - 144), 9);
        else if (v < 280)
            Code(v - 256, 7);
        else
            Code(0xC0 + (v - 280), 8);
    }
    void Match(std::size_t length, std::size_t distance) {
        static const int kLengthBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const int kDistanceBase[] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        int l = 28;
        while (kLengthBase[l] > static_cast<int>(length)) --l;
        Symbol(257 + l);
        Bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
        int d = 29;
        while (kDistanceBase[d] > static_cast<int>(distance)) --d;
        Code(static_cast<std::uint32_t>(d), 5);
        Bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), d < 4 ? 0 : d / 2 - 1);
    }

    std::vector<unsigned char>& out_;
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

// An RGB PNG of the pixels, its image data compressed by the Deflater.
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
    Deflater(z).Compress(raw, static_cast<std::size_t>(size) * 3 + 1);
    std::uint32_t a = 1, b = 0;
    for (const unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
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
