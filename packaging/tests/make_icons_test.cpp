// The desktop icons make_icons draws: at every size only the drawing's colours, with its edges
// on whole pixels, equal margins and a bevel on every cell; and make_icons --check, which passes
// them as drawn and fails, naming the first difference, on a file that is missing, of another
// size, off in one pixel or blended, and on a scalable icon that is not the drawing.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <vector>

namespace {

struct Outcome {
    int status; // the exit code, or -1 when it did not end normally within the time
    QString error;
};

Outcome MakeIcons(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(MAKE_ICONS), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("make_icons did not end normally within 20 s")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

const QStringList kSizes = {
    QStringLiteral("16"),  QStringLiteral("22"),  QStringLiteral("24"),
    QStringLiteral("32"),  QStringLiteral("48"),  QStringLiteral("64"),
    QStringLiteral("128"), QStringLiteral("256"), QStringLiteral("scalable")};

class MakeIconsCheck : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Icon(int size) const {
        return QStringLiteral("%1/%2x%2/apps/pelmora.png").arg(dir_.path()).arg(size);
    }
    QString Svg() const { return dir_.path() + QStringLiteral("/scalable/apps/pelmora.svg"); }
    Outcome Draw() { return MakeIcons(QStringList{dir_.path()} + kSizes); }
    Outcome Check() {
        return MakeIcons(QStringList{QStringLiteral("--check"), dir_.path()} + kSizes);
    }

private:
    QTemporaryDir dir_;
};

// Changes one pixel of the file by the smallest step in colour or in opacity.
void Alter(const QString& file, int x, int y, QRgb change) {
    QImage image(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    image = image.convertToFormat(QImage::Format_ARGB32);
    image.setPixel(x, y, image.pixel(x, y) ^ change);
    ASSERT_TRUE(image.save(file, "PNG"));
}

// Replaces the first occurrence of a text in the file.
void Edit(const QString& file, const char* from, const char* to) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    const qsizetype at = text.indexOf(from);
    ASSERT_GE(at, 0) << from;
    text.replace(at, qsizetype(std::strlen(from)), to);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(text), text.size());
}

TEST_F(MakeIconsCheck, PassesTheIconsAsDrawn) {
    ASSERT_EQ(Draw().status, 0);
    const Outcome run = Check();
    EXPECT_EQ(run.status, 0) << run.error.toStdString();
    EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
}

// What a person checks by eye, at every size: the eight colours of the game (the background,
// black, and a light and a fill colour of each of red, green and blue) and none blended, all of
// them there (so no size loses its bevels), the background's margin as wide on every side, and
// along the board's top row three cells, each a light edge and a corner of its fill, of widths
// that differ by at most a pixel.
TEST_F(MakeIconsCheck, EverySizeIsDrawnOnWholePixels) {
    ASSERT_EQ(Draw().status, 0);
    constexpr QRgb kOlive = 0xFF808000;
    const std::set<QRgb> colours = {kOlive,     0xFF000000, 0xFFFF0000, 0xFF800000,
                                    0xFF00FF00, 0xFF008000, 0xFF0000FF, 0xFF000080};
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        QImage image(Icon(size));
        ASSERT_EQ(image.size(), QSize(size, size));
        image = image.convertToFormat(QImage::Format_ARGB32);
        std::set<QRgb> seen;
        int left = size, top = size, right = -1, bottom = -1;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                ASSERT_EQ(colours.count(pixel), 1u)
                    << "pixel (" << x << ", " << y << ") is " << std::hex << pixel;
                seen.insert(pixel);
                if (pixel == kOlive) continue;
                left = std::min(left, x), top = std::min(top, y);
                right = std::max(right, x), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ(seen, colours);
        const int margin = left;
        EXPECT_GE(margin, 1);
        EXPECT_EQ(top, margin);
        EXPECT_EQ(size - 1 - right, margin);
        EXPECT_EQ(size - 1 - bottom, margin);
        // Runs of one colour along the top row: light, fill, light, fill, light, fill.
        std::vector<std::pair<QRgb, int>> runs;
        for (int x = margin; x < size - margin; ++x) {
            const QRgb pixel = image.pixel(x, margin);
            if (runs.empty() || runs.back().first != pixel) runs.push_back({pixel, 0});
            ++runs.back().second;
        }
        ASSERT_EQ(runs.size(), 6u);
        std::vector<int> widths;
        for (std::size_t i = 0; i < 6; i += 2) {
            EXPECT_GT(qGreen(runs[i].first) | qRed(runs[i].first) | qBlue(runs[i].first), 0x80)
                << "cell " << i / 2 << " has no light edge";
            EXPECT_EQ(runs[i + 1].second, runs[1].second) << "cell " << i / 2 << "'s corner";
            widths.push_back(runs[i].second + runs[i + 1].second);
        }
        EXPECT_LE(std::abs(widths[0] - widths[1]), 1);
        EXPECT_EQ(widths[0], widths[2]);
    }
}

TEST_F(MakeIconsCheck, NamesTheFirstDifference) {
    struct Case {
        const char* name;
        std::function<void(const QString& icon32, const QString& icon48, const QString& svg)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the last pixel's blue one step off",
         [](const QString&, const QString& icon48, const QString&) { Alter(icon48, 47, 47, 1); },
         "pelmora.png: pixel (47, 47) is #FF808001 (ARGB), no colour of the drawing"},
        {"one pixel not quite opaque",
         [](const QString&, const QString& icon48, const QString&) {
             Alter(icon48, 10, 20, 0x01000000);
         },
         "pelmora.png: pixel (10, 20) is #FE"},
        {"a colour of the drawing where another belongs",
         [](const QString& icon32, const QString&, const QString&) {
             Alter(icon32, 0, 0, 0x00808000); // the olive corner black
         },
         "pelmora.png: pixel (0, 0) is #FF000000 (ARGB), the drawing's is #FF808000"},
        {"the 32 pixel icon in the 48 pixel place",
         [](const QString& icon32, const QString& icon48, const QString&) {
             ASSERT_TRUE(QFile::remove(icon48));
             ASSERT_TRUE(QFile::copy(icon32, icon48));
         },
         "pelmora.png: it is 32x32, not 48x48"},
        {"no 48 pixel icon",
         [](const QString&, const QString& icon48, const QString&) {
             ASSERT_TRUE(QFile::remove(icon48));
         },
         "cannot read"},
        {"a path's fill one step off",
         [](const QString&, const QString&, const QString& svg) {
             Edit(svg, "fill=\"#808000\"", "fill=\"#808001\"");
         },
         "pelmora.svg: line 4 differs from the drawing"},
        {"a shape left out",
         [](const QString&, const QString&, const QString& svg) {
             Edit(svg, "<path d=\"M1 1 L11 1 L11 11 L1 11 Z\" fill=\"#008000\"/>\n", "");
         },
         "pelmora.svg: line 5 differs from the drawing"},
        {"no SVG",
         [](const QString&, const QString&, const QString& svg) {
             ASSERT_TRUE(QFile::remove(svg));
         },
         "pelmora.svg: cannot read it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Draw().status, 0);
        c.spoil(Icon(32), Icon(48), Svg());
        const Outcome run = Check();
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.error.contains(QString::fromUtf8(c.message))) << run.error.toStdString();
    }
}

} // namespace
