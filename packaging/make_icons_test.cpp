// make_icons --check against icons make_icons drew: it passes them as drawn and fails, naming
// the first difference, on a file that is missing, of another size, or off in one pixel, and on
// a scalable icon that is not the icon's grid of crisp rectangles.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Runs the make_icons program as a child process and judges it by its exit code and by what it
// writes to standard error. The fixture gives a test its own temporary directory: Draw fills it
// with the 32, 48 and scalable icons, and Check then has the program examine the same directory
// for the same sizes, so Draw must come first. The table of cases spoils one file at a time,
// through Alter, Edit or plain file operations, and looks for a piece of the expected message.
struct Outcome {
    int status; // the exit code, or -1 when it did not end normally within the time
    QString error;
};

// A program that cannot be started also ends in status -1, since waitForFinished returns false for
// it just as on a timeout. That keeps it apart from the 1 that the cases expect of a failed check.
Outcome MakeIcons(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(MAKE_ICONS), arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, QStringLiteral("make_icons did not end normally within 20 s")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

class MakeIconsCheck : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no icons are drawn under an
    // unusable path.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // One arg call fills both places marked %2, so 48 gives the directory 48x48.
    QString Icon(int size) const {
        return QStringLiteral("%1/%2x%2/apps/pelmora.png").arg(dir_.path()).arg(size);
    }
    QString Svg() const { return dir_.path() + QStringLiteral("/scalable/apps/pelmora.svg"); }
    Outcome Draw() {
        return MakeIcons(
            {dir_.path(), QStringLiteral("32"), QStringLiteral("48"), QStringLiteral("scalable")});
    }
    // The sizes must stay the same as in Draw; a size listed only here would be reported as a file
    // that cannot be read.
    Outcome Check() {
        return MakeIcons({QStringLiteral("--check"), dir_.path(), QStringLiteral("32"),
                          QStringLiteral("48"), QStringLiteral("scalable")});
    }

private:
    // Deleted with its contents when the fixture goes, and each test has a new fixture, so spoiled
    // icons never reach another test.
    QTemporaryDir dir_;
};

// Changes one pixel of the file by the smallest step in colour or in opacity.
void Alter(const QString& file, int x, int y, QRgb change) {
    QImage image(file);
    ASSERT_FALSE(image.isNull()) << file.toStdString();
    // With 32 bits per pixel setPixel takes a colour; in an indexed image it would take a palette
    // index, and without an alpha channel a change of opacity would be lost.
    image = image.convertToFormat(QImage::Format_ARGB32);
    // The exclusive or flips just the bits set in change: 1 turns blue 00 into 01, and 0x01000000
    // turns opacity FF into FE.
    image.setPixel(x, y, image.pixel(x, y) ^ change);
    ASSERT_TRUE(image.save(file, "PNG"));
}

// Replaces the first occurrence of a text in the file.
void Edit(const QString& file, const char* from, const char* to) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    // The same QFile is opened again for writing below, which fails while it is still open.
    f.close();
    const qsizetype at = text.indexOf(from);
    // A text that is not found would leave the icon as drawn, and the case would then test
    // nothing.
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

TEST_F(MakeIconsCheck, NamesTheFirstDifference) {
    struct Case {
        const char* name;
        std::function<void(const QString& icon32, const QString& icon48, const QString& svg)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the last pixel's blue one step off",
         [](const QString&, const QString& icon48, const QString&) { Alter(icon48, 47, 47, 1); },
         "pelmora.png: pixel (47, 47) is #"},
        {"one pixel not quite opaque",
         [](const QString&, const QString& icon48, const QString&) {
             // Opacity FF becomes FE, and the expected message stops after those two digits, so
             // the case does not depend on the pixel's colour.
             Alter(icon48, 10, 20, 0x01000000);
         },
         "pelmora.png: pixel (10, 20) is #FE"},
        {"the 32 pixel icon in the 48 pixel place",
         [](const QString& icon32, const QString& icon48, const QString&) {
             // QFile::copy does not overwrite an existing file, so the old icon has to go first.
             ASSERT_TRUE(QFile::remove(icon48));
             ASSERT_TRUE(QFile::copy(icon32, icon48));
         },
         "pelmora.png is 32x32, not 48x48"},
        {"no 48 pixel icon",
         [](const QString&, const QString& icon48, const QString&) {
             ASSERT_TRUE(QFile::remove(icon48));
         },
         "cannot read"},
        // The first row is one olive run, the second starts with one olive pixel.
        {"a rectangle's fill one step off",
         [](const QString&, const QString&, const QString& svg) {
             Edit(svg, "fill=\"#808000\"", "fill=\"#808001\"");
         },
         "pelmora.svg: pixel (0, 0) is #FF808001"},
        {"a pixel no rectangle covers",
         [](const QString&, const QString&, const QString& svg) {
             // With its rectangle gone the pixel counts as fully transparent, hence the eight
             // zeros in the message.
             Edit(svg, "<rect x=\"0\" y=\"1\" width=\"1\" height=\"1\" fill=\"#808000\"/>", "");
         },
         "pelmora.svg: pixel (0, 1) is #00000000"},
        {"a rectangle between grid cells",
         [](const QString&, const QString&, const QString& svg) {
             Edit(svg, "<rect x=\"0\" y=\"1\"", "<rect x=\"0.5\" y=\"1\"");
         },
         "not whole cells of the 32 x 32 grid"},
        {"a shape that is no rectangle",
         [](const QString&, const QString&, const QString& svg) {
             Edit(svg, "</svg>", "<path d=\"M0 0h1v1z\" fill=\"#808000\"/></svg>");
         },
         "<path>, which is no rectangle"},
        {"a rectangle moved by a transform",
         [](const QString&, const QString&, const QString& svg) {
             // The position and size attributes stay as drawn, so only the added transform can
             // make the check fail.
             Edit(svg, "<rect x=\"0\" y=\"1\"", "<rect transform=\"scale(2)\" x=\"0\" y=\"1\"");
         },
         "a rectangle with the attribute transform"},
        {"soft edges, blended at sizes that are no multiple",
         [](const QString&, const QString&, const QString& svg) {
             Edit(svg, " shape-rendering=\"crispEdges\"", "");
         },
         "not drawn with crisp edges"},
        {"no SVG",
         [](const QString&, const QString&, const QString& svg) {
             ASSERT_TRUE(QFile::remove(svg));
         },
         "pelmora.svg: cannot read it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawing again undoes the previous case's damage, removed files included, so each case
        // starts from good icons with one thing wrong.
        ASSERT_EQ(Draw().status, 0);
        c.spoil(Icon(32), Icon(48), Svg());
        const Outcome run = Check();
        EXPECT_EQ(run.status, 1);
        // An EXPECT rather than an ASSERT, so one wrong message does not keep the remaining cases
        // from running.
        EXPECT_TRUE(run.error.contains(QString::fromUtf8(c.message))) << run.error.toStdString();
    }
}

} // namespace
