// make_icons --check against icons make_icons drew: it passes them as drawn and fails, naming
// the first difference, on a file that is missing, of another size, or off in one pixel.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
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

class MakeIconsCheck : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString Icon(int size) const {
        return QStringLiteral("%1/%2x%2/apps/pelmora.png").arg(dir_.path()).arg(size);
    }
    Outcome Draw() { return MakeIcons({dir_.path(), QStringLiteral("32"), QStringLiteral("48")}); }
    Outcome Check() {
        return MakeIcons(
            {QStringLiteral("--check"), dir_.path(), QStringLiteral("32"), QStringLiteral("48")});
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

TEST_F(MakeIconsCheck, PassesTheIconsAsDrawn) {
    ASSERT_EQ(Draw().status, 0);
    const Outcome run = Check();
    EXPECT_EQ(run.status, 0) << run.error.toStdString();
    EXPECT_TRUE(run.error.isEmpty()) << run.error.toStdString();
}

TEST_F(MakeIconsCheck, NamesTheFirstDifference) {
    struct Case {
        const char* name;
        std::function<void(const QString& icon32, const QString& icon48)> spoil;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"the last pixel's blue one step off",
         [](const QString&, const QString& icon48) { Alter(icon48, 47, 47, 1); },
         "pelmora.png: pixel (47, 47) is #"},
        {"one pixel not quite opaque",
         [](const QString&, const QString& icon48) { Alter(icon48, 10, 20, 0x01000000); },
         "pelmora.png: pixel (10, 20) is #FE"},
        {"the 32 pixel icon in the 48 pixel place",
         [](const QString& icon32, const QString& icon48) {
             ASSERT_TRUE(QFile::remove(icon48));
             ASSERT_TRUE(QFile::copy(icon32, icon48));
         },
         "pelmora.png is 32x32, not 48x48"},
        {"no 48 pixel icon",
         [](const QString&, const QString& icon48) { ASSERT_TRUE(QFile::remove(icon48)); },
         "cannot read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Draw().status, 0);
        c.spoil(Icon(32), Icon(48));
        const Outcome run = Check();
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.error.contains(QString::fromUtf8(c.message))) << run.error.toStdString();
    }
}

} // namespace
