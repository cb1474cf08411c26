// The smallest Qt program with a main window and a menu bar: it shows itself and quits at its
// first paint. Start-up benchmarks measure the game against it.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

namespace {

class QuitOnPaint : public QWidget {
protected:
    // Queued, so that the painted frame still reaches the screen.
    void paintEvent(QPaintEvent*) override {
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"));
    window.setCentralWidget(new QuitOnPaint);
    window.resize(320, 240);
    window.show();
    return app.exec();
}
