// The smallest Qt program with a main window and the game's menu bar, in the window: it shows
// itself and waits to be ended. Start-up and size benchmarks measure the game against it.
#include "game_menu_bar.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    AddGameMenuBar(window);
    window.setCentralWidget(new QWidget);
    // The game's first window has a 640 x 400 client area below its menu bar.
    window.resize(640, 400 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
