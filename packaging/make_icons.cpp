// Build tool: draws the desktop icons, one vector drawing of a 3 x 3 board (three colours of
// bevelled cells, the centre one pressed, on the window background) rendered for each size with
// every edge on a whole pixel, into the hicolor theme layout; and checks icons drawn before (the
// build tree's, or an installed tree's).
// Usage: make_icons <folder> <size>...; a number writes <folder>/<n>x<n>/apps/pelmora.png,
//        "scalable" writes <folder>/scalable/apps/pelmora.svg.
//        make_icons --check <folder> <size>...; exits 1 at the first file that is not as drawn:
//        a PNG of another size, with a colour the drawing has not, or a pixel that differs
//        (at 32 pixels also from the program's own icon, IDI_APP), an SVG that differs.

#include "common/resources.h"
#include "core/icon.h"
#include "resource.h"
#include "win16.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPolygon>
#include <QSaveFile>
#include <QString>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

// The drawing, in the design grid of the 32-pixel icon: a margin of one unit, cells of ten
// units and bevels of one. Its coordinates are not numbers but lines of that grid, so that each
// size places them on whole pixels of its own (Place): a point is a board line (0 to 3 from the
// top or left; kOuter is the icon's edge beyond the margin) moved inwards or outwards by whole
// bevels.
constexpr int kOuterStart = -1, kOuterEnd = 4;
struct Coordinate {
    int line;   // kOuterStart, 0..3, kOuterEnd
    int bevels; // added bevel widths
};
struct Point {
    Coordinate x, y;
};
struct Shape {
    std::uint32_t rgb;
    std::vector<Point> outline;
};

// The game's colours: the window background, the cells' edges and fills.
constexpr std::uint32_t kOlive = 0x808000, kBlack = 0x000000;
struct CellColour {
    std::uint32_t light, fill;
};
constexpr CellColour kRed{0xFF0000, 0x800000}, kGreen{0x00FF00, 0x008000},
    kBlue{0x0000FF, 0x000080};
// Row by row green, green, blue / blue, red, red / red, blue, green; the centre cell pressed.
constexpr std::array<CellColour, 9> kCells = {kGreen, kGreen, kBlue, kBlue, kRed,
                                              kRed,   kRed,   kBlue, kGreen};
constexpr int kPressed = 4;

Point At(int x, int dx, int y, int dy) {
    return {{x, dx}, {y, dy}};
}

// A raised cell: its fill, the light edge along the top and left, the dark one along the right
// and bottom; each edge leaves the far corner of its side to the fill. A pressed cell is dark
// along the whole top and left.
std::vector<Shape> Drawing() {
    std::vector<Shape> shapes;
    shapes.push_back({kOlive,
                      {At(kOuterStart, 0, kOuterStart, 0), At(kOuterEnd, 0, kOuterStart, 0),
                       At(kOuterEnd, 0, kOuterEnd, 0), At(kOuterStart, 0, kOuterEnd, 0)}});
    for (int i = 0; i < 9; ++i) {
        const int x0 = i % 3, y0 = i / 3, x1 = x0 + 1, y1 = y0 + 1;
        const CellColour colour = kCells[static_cast<std::size_t>(i)];
        shapes.push_back(
            {colour.fill,
             {At(x0, 0, y0, 0), At(x1, 0, y0, 0), At(x1, 0, y1, 0), At(x0, 0, y1, 0)}});
        if (i == kPressed) {
            shapes.push_back({kBlack,
                              {At(x0, 0, y0, 0), At(x1, 0, y0, 0), At(x1, 0, y0, 1),
                               At(x0, 1, y0, 1), At(x0, 1, y1, 0), At(x0, 0, y1, 0)}});
            continue;
        }
        shapes.push_back({colour.light,
                          {At(x0, 0, y0, 0), At(x1, -1, y0, 0), At(x1, -1, y0, 1), At(x0, 1, y0, 1),
                           At(x0, 1, y1, -1), At(x0, 0, y1, -1)}});
        shapes.push_back({kBlack,
                          {At(x1, 0, y0, 1), At(x1, 0, y1, 0), At(x0, 1, y1, 0), At(x0, 1, y1, -1),
                           At(x1, -1, y1, -1), At(x1, -1, y0, 1)}});
    }
    return shapes;
}

// The drawing's lines on the pixels of one size: the margin and the bevel are a 32nd of the
// size rounded, at least one pixel; the board between the margins is split into three cells
// by rounding, so the margins are equal on all four sides and the cells differ by at most one
// pixel (at 16 pixels 5, 4 and 5). At 32 pixels that is the design grid itself.
struct Placement {
    int size;
    int margin;
    int bevel;
    int Line(int line) const {
        if (line == kOuterStart) return 0;
        if (line == kOuterEnd) return size;
        const int board = size - 2 * margin;
        return margin + static_cast<int>(std::lround(line * board / 3.0));
    }
    int Place(Coordinate c) const { return Line(c.line) + c.bevels * bevel; }
};

Placement PlacementFor(int size) {
    const int unit = static_cast<int>(std::lround(size / 32.0));
    return {size, std::max(1, unit), std::max(1, unit)};
}

// The drawing at size x size, with antialiasing on: every edge is on a whole pixel, so no
// pixel comes out blended.
QImage Render(int size) {
    const Placement place = PlacementFor(size);
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (const Shape& shape : Drawing()) {
        QPolygon polygon;
        for (const Point& p : shape.outline) polygon << QPoint(place.Place(p.x), place.Place(p.y));
        painter.setBrush(QColor::fromRgb(0xFF000000u | shape.rgb));
        painter.drawPolygon(polygon);
    }
    painter.end();
    return image;
}

QString Hex(std::uint32_t rgb) {
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

QString Argb(std::uint32_t argb) {
    return QStringLiteral("#%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

// The drawing as an SVG in the design grid: one path per shape, painted in order.
QByteArray Svg() {
    const Placement grid = PlacementFor(32);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                 "width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                                 "<title>Pelmora</title>\n");
    for (const Shape& shape : Drawing()) {
        QString path;
        for (const Point& p : shape.outline) {
            path += QStringLiteral("%1%2 %3")
                        .arg(path.isEmpty() ? QStringLiteral("M") : QStringLiteral(" L"))
                        .arg(grid.Place(p.x))
                        .arg(grid.Place(p.y));
        }
        svg += QStringLiteral("<path d=\"%1 Z\" fill=\"%2\"/>\n").arg(path, Hex(shape.rgb));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

bool Fail(const QString& file, const QString& why) {
    std::fprintf(stderr, "make_icons: %s: %s\n", qPrintable(file), qPrintable(why));
    return false;
}

// A PNG as drawn: its size, only the drawing's colours and fully opaque (so every edge on a
// whole pixel), every pixel as the drawing's; at the program icon's own size every pixel as
// IDI_APP's too.
bool CheckPng(int size, const QString& file, const ICONIMAGE& icon) {
    QImage image;
    if (!image.load(file, "PNG")) return Fail(file, QStringLiteral("cannot read it as a PNG"));
    if (image.width() != size || image.height() != size) {
        return Fail(file, QStringLiteral("it is %1x%2, not %3x%3")
                              .arg(image.width())
                              .arg(image.height())
                              .arg(size));
    }
    // In one format whatever the file's encoding (palette, grey, with or without alpha).
    image = image.convertToFormat(QImage::Format_ARGB32);
    std::set<std::uint32_t> palette;
    for (const Shape& shape : Drawing()) palette.insert(0xFF000000u | shape.rgb);
    const QImage want = Render(size);
    const bool native = size == icon.width && size == icon.height;
    const std::vector<std::uint32_t> program =
        native ? core::IconPixels(icon, size, size) : std::vector<std::uint32_t>();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t got = image.pixel(x, y);
            if (palette.count(got) == 0) {
                return Fail(file, QStringLiteral("pixel (%1, %2) is %3 (ARGB), no colour of the "
                                                 "drawing: an edge off whole pixels")
                                      .arg(x)
                                      .arg(y)
                                      .arg(Argb(got)));
            }
            if (got != want.pixel(x, y)) {
                return Fail(file, QStringLiteral("pixel (%1, %2) is %3 (ARGB), the drawing's is %4")
                                      .arg(x)
                                      .arg(y)
                                      .arg(Argb(got))
                                      .arg(Argb(want.pixel(x, y))));
            }
            if (native) {
                const std::uint32_t mine =
                    0xFF000000u | program[static_cast<std::size_t>(y) * size + x];
                if (got != mine) {
                    return Fail(file, QStringLiteral("pixel (%1, %2) is %3 (ARGB), the program's "
                                                     "icon's is %4")
                                          .arg(x)
                                          .arg(y)
                                          .arg(Argb(got))
                                          .arg(Argb(mine)));
                }
            }
        }
    }
    return true;
}

// The SVG as this tool writes it, line by line.
bool CheckSvg(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return Fail(file, QStringLiteral("cannot read it: %1").arg(in.errorString()));
    const QList<QByteArray> got = in.readAll().split('\n');
    const QList<QByteArray> want = Svg().split('\n');
    for (qsizetype i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (i >= got.size() || i >= want.size() || got[i] != want[i]) {
            return Fail(file,
                        QStringLiteral("line %1 differs from the drawing: \"%2\", not \"%3\"")
                            .arg(i + 1)
                            .arg(QString::fromUtf8(i < got.size() ? got[i] : QByteArray()))
                            .arg(QString::fromUtf8(i < want.size() ? want[i] : QByteArray())));
        }
    }
    return true;
}

bool Write(const QString& file, const QByteArray& bytes) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit())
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
    const QString folder = QString::fromLocal8Bit(argv[first]);
    for (int i = first + 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "scalable") == 0) {
            const QString dir = folder + QStringLiteral("/scalable/apps");
            const QString file = dir + QStringLiteral("/pelmora.svg");
            if (check ? !CheckSvg(file) : !QDir().mkpath(dir) || !Write(file, Svg())) return 1;
            continue;
        }
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (*end != '\0' || size < 16 || size > 1024) {
            std::fprintf(stderr, "make_icons: not an icon size (16 to 1024): %s\n", argv[i]);
            return 2;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = dir + QStringLiteral("/pelmora.png");
        if (check) {
            if (!CheckPng(static_cast<int>(size), file, *icon)) return 1;
            continue;
        }
        if (!QDir().mkpath(dir) || !Render(static_cast<int>(size)).save(file, "PNG")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
