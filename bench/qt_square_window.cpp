// The reference for the click benchmark: the empty Qt window with the game's menu bar, whose
// client area is a grid of 66-pixel squares; a left press turns the square under it light or
// dark and repaints that square alone, as little as a window can do for a click.
#include "game_menu_bar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSet>
#include <QWidget>

namespace {

// The game's cell size in its first window (a 6 x 6 board in a 640 x 400 client area).
constexpr int kSquare = 66;

class Squares : public QWidget {
public:
    Squares() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        const QPoint at = event->position().toPoint();
        const QPoint square(at.x() / kSquare, at.y() / kSquare);
        if (!light.remove(square)) light.insert(square);
        update(QRect(square * kSquare, QSize(kSquare, kSquare)));
    }
    // A second press in a row at one place comes as a double-click: a press like any other.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect area = event->rect();
        for (int y = area.top() / kSquare; y <= area.bottom() / kSquare; ++y) {
            for (int x = area.left() / kSquare; x <= area.right() / kSquare; ++x) {
                const QColor colour = light.contains(QPoint(x, y)) ? QColor(0x80, 0x80, 0x80)
                                                                   : QColor(0x20, 0x20, 0x20);
                painter.fillRect(QRect(x * kSquare, y * kSquare, kSquare, kSquare), colour);
            }
        }
    }

private:
    QSet<QPoint> light;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("click reference"));
    AddGameMenuBar(window);
    auto* squares = new Squares;
    squares->setMouseTracking(true); // as the game's client area, which reports every motion
    window.setCentralWidget(squares);
    window.resize(640, 400 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
