// Build tool: draws the desktop icons from the program's own icon resource IDI_APP into the
// hicolor theme layout, and checks icons drawn before (the build tree's, or an installed tree's)
// pixel by pixel. PNGs are scaled by nearest neighbour (no smoothing, so the pixels stay as
// drawn); the scalable icon is an SVG of one rectangle per run of equal pixels in a row, drawn
// with crisp edges, so it stays as sharp at any size.
// Usage: make_icons <folder> <size>...; a number writes <folder>/<n>x<n>/apps/pelmora.png,
//        "scalable" writes <folder>/scalable/apps/pelmora.svg.
//        make_icons --check <folder> <size>...; exits 1 at the first file or pixel that differs.

#include "common/resources.h"
#include "core/icon.h"
#include "resource.h"
#include "win16.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The icon at size x size as a PNG's pixels: opaque, as the resource has no transparent pixels.
QImage Scale(const ICONIMAGE& icon, int size) {
    const std::vector<std::uint32_t> pixels = core::IconPixels(icon, size, size);
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, 0xFF000000u | pixels[static_cast<std::size_t>(y) * size + x]);
    }
    return image;
}

QString Hex(std::uint32_t rgb) {
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

QString Argb(std::uint32_t argb) {
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// The icon in its own pixel grid as the view box; shape-rendering keeps renderers from blending
// the edges of neighbouring runs at sizes that are no whole multiple.
QByteArray Svg(const ICONIMAGE& icon) {
    const int w = icon.width, h = icon.height;
    const std::vector<std::uint32_t> pixels = core::IconPixels(icon, w, h);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                 "width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\" "
                                 "shape-rendering=\"crispEdges\">\n")
                      .arg(w)
                      .arg(h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w;) {
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * w + x];
            int end = x + 1;
            while (end < w && pixels[static_cast<std::size_t>(y) * w + end] == rgb) ++end;
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                                  "fill=\"%4\"/>\n")
                       .arg(x)
                       .arg(y)
                       .arg(end - x)
                       .arg(Hex(rgb));
            x = end;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

bool Fail(const QString& file, const QString& why) {
    std::fprintf(stderr, "make_icons: %s: %s\n", qPrintable(file), qPrintable(why));
    return false;
}

// Compares pixels read from a file (0xAARRGGBB) with the icon at that size; reports the first
// pixel that differs, with the icon pixel it stands for.
bool Compare(const ICONIMAGE& icon, int size, const std::vector<std::uint32_t>& got,
             const QString& file) {
    const std::vector<std::uint32_t> want = core::IconPixels(icon, size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            if (got[i] != (0xFF000000u | want[i])) {
                return Fail(file, QStringLiteral("pixel (%1, %2) is %3 (ARGB), the icon's "
                                                 "source pixel (%4, %5) is %6")
                                      .arg(x)
                                      .arg(y)
                                      .arg(Argb(got[i]))
                                      .arg(x * icon.width / size)
                                      .arg(y * icon.height / size)
                                      .arg(Argb(0xFF000000u | want[i])));
            }
        }
    }
    return true;
}

bool CheckPng(const ICONIMAGE& icon, int size, const QString& file) {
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
    std::vector<std::uint32_t> got;
    got.reserve(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) got.push_back(image.pixel(x, y));
    }
    return Compare(icon, size, got, file);
}

bool IntegerAttribute(const QXmlStreamAttributes& attributes, const char* name, int& value) {
    bool ok = false;
    value = attributes.value(QLatin1String(name)).toInt(&ok);
    return ok;
}

// Reads the scalable icon the way a renderer would for the form this tool writes: an <svg> with
// the icon's grid as view box, crisp edges, and integer <rect>s with #rrggbb fills painted in
// order; anything else (another element, a fractional or missing coordinate, a transform) is
// refused rather than guessed at. Then every grid cell against the icon; one that no rectangle
// covers is transparent.
bool CheckSvg(const ICONIMAGE& icon, const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(file, QStringLiteral("cannot read it: %1").arg(in.errorString()));
    const int w = icon.width, h = icon.height;
    std::vector<std::uint32_t> got(static_cast<std::size_t>(w) * h, 0);
    QXmlStreamReader xml(&in);
    bool root = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString name = xml.name().toString();
        if (!root) {
            if (name != QLatin1String("svg") ||
                xml.namespaceUri() != QLatin1String("http://www.w3.org/2000/svg"))
                return Fail(file, QStringLiteral("the root is not an SVG <svg> element"));
            const QString box = QStringLiteral("0 0 %1 %2").arg(w).arg(h);
            if (a.value(QLatin1String("viewBox")) != box)
                return Fail(file, QStringLiteral("the view box is not \"%1\"").arg(box));
            if (a.value(QLatin1String("shape-rendering")) != QLatin1String("crispEdges"))
                return Fail(file, QStringLiteral("its shapes are not drawn with crisp edges"));
            root = true;
            continue;
        }
        if (name != QLatin1String("rect"))
            return Fail(file, QStringLiteral("an element <%1>, which is no rectangle").arg(name));
        for (const QXmlStreamAttribute& attribute : a) {
            static const QStringList known = {QStringLiteral("x"), QStringLiteral("y"),
                                              QStringLiteral("width"), QStringLiteral("height"),
                                              QStringLiteral("fill")};
            if (!known.contains(attribute.name().toString()))
                return Fail(file, QStringLiteral("a rectangle with the attribute %1")
                                      .arg(attribute.name().toString()));
        }
        int x = 0, y = 0, rw = 0, rh = 0;
        if (!IntegerAttribute(a, "x", x) || !IntegerAttribute(a, "y", y) ||
            !IntegerAttribute(a, "width", rw) || !IntegerAttribute(a, "height", rh) || x < 0 ||
            y < 0 || rw < 1 || rh < 1 || x + rw > w || y + rh > h)
            return Fail(file, QStringLiteral("a rectangle that is not whole cells of the %1 x %2 "
                                             "grid (line %3)")
                                  .arg(w)
                                  .arg(h)
                                  .arg(xml.lineNumber()));
        const QString fill = a.value(QLatin1String("fill")).toString();
        bool ok = fill.size() == 7 && fill.startsWith(QLatin1Char('#'));
        const std::uint32_t rgb = ok ? fill.mid(1).toUInt(&ok, 16) : 0;
        if (!ok)
            return Fail(file, QStringLiteral("the fill \"%1\" is not #rrggbb (line %2)")
                                  .arg(fill)
                                  .arg(xml.lineNumber()));
        for (int py = y; py < y + rh; ++py) {
            for (int px = x; px < x + rw; ++px)
                got[static_cast<std::size_t>(py) * w + px] = 0xFF000000u | rgb;
        }
    }
    if (xml.hasError())
        return Fail(file, QStringLiteral("not well-formed XML: %1 (line %2)")
                              .arg(xml.errorString())
                              .arg(xml.lineNumber()));
    if (!root) return Fail(file, QStringLiteral("no <svg> element"));
    return w == h ? Compare(icon, w, got, file)
                  : Fail(file, QStringLiteral("the icon is not square"));
}

bool WriteSvg(const ICONIMAGE& icon, const QString& file) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(Svg(icon)) < 0 || !out.commit())
        return Fail(file, QStringLiteral("cannot write it: %1").arg(out.errorString()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    const int first = check ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--check] <folder> <size>|scalable...\n", argv[0]);
        return 2;
    }
    const auto* icon =
        static_cast<const ICONIMAGE*>(common::FindResource(ResourceType::Icon, IDI_APP));
    if (icon == nullptr || icon->width == 0 || icon->height == 0 || !icon->palette ||
        !icon->pixels) {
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
        if (std::strcmp(argv[i], "scalable") == 0) {
            const QString dir = folder + QStringLiteral("/scalable/apps");
            const QString file = dir + QStringLiteral("/pelmora.svg");
            if (check ? !CheckSvg(*icon, file) : !QDir().mkpath(dir) || !WriteSvg(*icon, file))
                return 1;
            continue;
        }
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 1 || size > 1024) {
            std::fprintf(stderr, "make_icons: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = dir + QStringLiteral("/pelmora.png");
        if (check) {
            if (!CheckPng(*icon, static_cast<int>(size), file)) return 1;
            continue;
        }
        if (!QDir().mkpath(dir) || !Scale(*icon, static_cast<int>(size)).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
