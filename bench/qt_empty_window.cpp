// The smallest Qt program with a main window and the game's menu bar, in the window: it shows
// itself and waits to be ended. Start-up and size benchmarks measure the game against it.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenuBar* bar = window.menuBar();
    bar->setNativeMenuBar(false);
    QMenu* game = bar->addMenu(QString::fromUtf8("ゲーム(&G)"));
    for (const char* item :
         {"新規ゲーム(&N)", "", "超初級(&3x3)", "初級(&6x6)", "中級(&9x9)", "上級(&12x12)",
          "メガトン級(99x99)", "盤面の変更(&C)...", "", "ハイスコア(&H)...", "", "終了(&X)"}) {
        if (*item)
            game->addAction(QString::fromUtf8(item));
        else
            game->addSeparator();
    }
    QMenu* help = bar->addMenu(QString::fromUtf8("ヘルプ(&H)"));
    help->addAction(QString::fromUtf8("ペルモラの遊び方(&H)"));
    help->addSeparator();
    help->addAction(QString::fromUtf8("バージョン情報(&A)..."));
    window.setCentralWidget(new QWidget);
    // The game's first window has a 640 x 400 client area below its menu bar.
    window.resize(640, 400 + bar->sizeHint().height());
    window.show();
    return app.exec();
}
