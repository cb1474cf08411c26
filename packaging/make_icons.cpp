// Build tool: draws the desktop icons from the program's own icon resource IDI_APP, scaled by
// nearest neighbour (no smoothing, so the pixels stay as drawn), into the hicolor theme layout,
// and checks icons drawn before (the build tree's, or an installed tree's) pixel by pixel.
// Usage: make_icons <folder> <size>...; writes <folder>/<size>x<size>/apps/pelmora.png.
//        make_icons --check <folder> <size>...; exits 1 at the first file or pixel that differs.

#include "resource.h"
#include "win16.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const ICONIMAGE* FindIcon(WORD id) {
    for (WORD i = 0; i < g_programResourceCount; ++i) {
        const RESOURCE& r = g_programResources[i];
        if (r.type == ResourceType::Icon && r.id == id)
            return static_cast<const ICONIMAGE*>(r.data);
    }
    return nullptr;
}

// The colour of pixel (x, y) of the icon drawn at size x size: the source pixel
// (x * width / size, y * height / size), so for a whole multiple of the source size every source
// pixel becomes an exact square block. Opaque, as the resource has no transparent pixels.
QRgb Expected(const ICONIMAGE& icon, int size, int x, int y) {
    const int sx = x * icon.width / size;
    const int sy = y * icon.height / size;
    const COLORREF c = icon.palette[icon.pixels[sy * icon.width + sx]];
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

QImage Scale(const ICONIMAGE& icon, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) image.setPixel(x, y, Expected(icon, size, x, y));
    }
    return image;
}

// Reports the first way the file differs from the icon drawn at that size.
bool Check(const ICONIMAGE& icon, int size, const QString& file) {
    QImage image;
    if (!image.load(file, "PNG")) {
        std::fprintf(stderr, "make_icons: cannot read %s as a PNG\n", qPrintable(file));
        return false;
    }
    if (image.width() != size || image.height() != size) {
        std::fprintf(stderr, "make_icons: %s is %dx%d, not %dx%d\n", qPrintable(file),
                     image.width(), image.height(), size, size);
        return false;
    }
    // In one format whatever the file's encoding (palette, grey, with or without alpha).
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb want = Expected(icon, size, x, y);
            const QRgb got = image.pixel(x, y);
            if (got != want) {
                std::fprintf(stderr,
                             "make_icons: %s: pixel (%d, %d) is #%08X (ARGB), the icon's source "
                             "pixel (%d, %d) is #%08X\n",
                             qPrintable(file), x, y, got, x * icon.width / size,
                             y * icon.height / size, want);
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int first = check ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--check] <folder> <size>...\n", argv[0]);
        return 2;
    }
    const ICONIMAGE* icon = FindIcon(IDI_APP);
    if (icon == nullptr || icon->width == 0 || icon->height == 0) {
        std::fprintf(stderr, "make_icons: the resources hold no icon %d\n", IDI_APP);
        return 1;
    }
    for (int i = 0; i < icon->width * icon->height; ++i) {
        if (icon->pixels[i] >= 16) {
            std::fprintf(stderr, "make_icons: icon pixel %d names palette entry %d\n", i,
                         icon->pixels[i]);
            return 1;
        }
    }
    const QString folder = QString::fromLocal8Bit(argv[first]);
    for (int i = first + 1; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "make_icons: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = dir + QStringLiteral("/pelmora.png");
        if (check) {
            if (!Check(*icon, static_cast<int>(size), file)) return 1;
            continue;
        }
        if (!QDir().mkpath(dir) || !Scale(*icon, static_cast<int>(size)).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
