// Build tool: draws the desktop icons from the program's own icon resource IDI_APP, scaled by
// nearest neighbour (no smoothing, so the pixels stay as drawn), into the hicolor theme layout.
// Usage: make_icons <folder> <size>...; writes <folder>/<size>x<size>/apps/pelmora.png.

#include "resource.h"
#include "win16.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

const ICONIMAGE* FindIcon(WORD id) {
    for (WORD i = 0; i < g_programResourceCount; ++i) {
        const RESOURCE& r = g_programResources[i];
        if (r.type == ResourceType::Icon && r.id == id)
            return static_cast<const ICONIMAGE*>(r.data);
    }
    return nullptr;
}

// Each target pixel takes the source pixel under its centre; for a whole multiple of the
// source size every source pixel becomes an exact square block.
QImage Scale(const ICONIMAGE& icon, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        const int sy = (2 * y + 1) * icon.height / (2 * size);
        for (int x = 0; x < size; ++x) {
            const int sx = (2 * x + 1) * icon.width / (2 * size);
            const COLORREF c = icon.palette[icon.pixels[sy * icon.width + sx]];
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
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
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "make_icons: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = dir + QStringLiteral("/pelmora.png");
        if (!QDir().mkpath(dir) || !Scale(*icon, static_cast<int>(size)).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
