// The help document as Qt's rich text reads it: both halves in proportional fonts, whatever the
// dialog font, and the example cells drawn as the board draws its tiles.
#include "board.h"
#include "qtbackend.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

QColor Colour(std::uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class HelpDocument : public ::testing::Test {
protected:
    void SetUp() override {
        backend::Init(); // the application, with the dialog font as its font
        QFile file(QStringLiteral(PELMORA_HELP_DOCUMENT));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // What the document leaves unsaid is set in the dialog font, whose Latin letters are
        // all one width: the document's own fonts must be proportional.
        document.setDefaultFont(QApplication::font());
        document.setHtml(QString::fromUtf8(file.readAll()));
    }
    QTextDocument document;
};

TEST_F(HelpDocument, BothHalvesAreSetInProportionalFonts) {
    const struct {
        const char* opening; // how the half's first paragraph begins
    } halves[] = {{"ペルモラは"}, {"Pelmora is"}};
    for (const auto& half : halves) {
        SCOPED_TRACE(half.opening);
        QTextBlock block = document.begin();
        while (block.isValid() && !block.text().startsWith(QString::fromUtf8(half.opening)))
            block = block.next();
        ASSERT_TRUE(block.isValid());
        const QFont font = block.begin().fragment().charFormat().font();
        EXPECT_FALSE(QFontInfo(font).fixedPitch()) << QFontInfo(font).family().toStdString();
        const QFontMetricsF metrics(font);
        EXPECT_LT(metrics.horizontalAdvance(QLatin1Char('i')),
                  metrics.horizontalAdvance(QLatin1Char('W')));
    }
}

// Every cell with a fill is one of the board's: the colour at half intensity, raised with the
// full colour at the top and the left and black at the right and the bottom, or pressed with
// black at the top and the left only.
TEST_F(HelpDocument, ExampleCellsAreTheBoardsTiles) {
    const Board board;
    std::set<QRgb> fills;
    int pressed = 0;
    std::vector<QTextFrame*> frames{document.rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        for (QTextFrame* child : frame->childFrames()) frames.push_back(child);
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table) continue;
        for (int row = 0; row < table->rows(); ++row) {
            for (int col = 0; col < table->columns(); ++col) {
                const QTextTableCellFormat cell =
                    table->cellAt(row, col).format().toTableCellFormat();
                if (cell.background().style() == Qt::NoBrush) continue;
                const QColor fill = cell.background().color();
                SCOPED_TRACE(fill.name().toStdString());
                int colour = -1;
                for (int c = 0; c < 3; ++c)
                    if (fill == Colour(board.palette[c] & 0x808080)) colour = c;
                ASSERT_GE(colour, 0) << "not a board colour at half intensity";
                fills.insert(fill.rgb());
                const QColor full = Colour(board.palette[colour]);
                const bool isPressed = cell.topBorderBrush().color() == Qt::black;
                pressed += isPressed;
                const QColor light = isPressed ? QColor(Qt::black) : full;
                const QColor dark = isPressed ? fill : QColor(Qt::black);
                EXPECT_EQ(cell.topBorder(), 1);
                EXPECT_EQ(cell.topBorderStyle(), QTextFrameFormat::BorderStyle_Solid);
                EXPECT_EQ(cell.topBorderBrush().color(), light);
                EXPECT_EQ(cell.leftBorderBrush().color(), light);
                EXPECT_EQ(cell.rightBorderBrush().color(), dark);
                EXPECT_EQ(cell.bottomBorderBrush().color(), dark);
            }
        }
    }
    EXPECT_EQ(fills.size(), 3u) << "every colour of the board shows";
    EXPECT_GT(pressed, 0) << "the selected cell shows pressed";
}

} // namespace
